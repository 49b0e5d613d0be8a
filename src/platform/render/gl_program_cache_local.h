// Linked GPU programs kept on disk between runs, where the driver can hand
// them out (GL_ARB_get_program_binary, core in OpenGL 4.1 and ES 3.0).
//
// One file per program under the cache folder, named by a digest of the
// driver and the program's full source. A file is used only when its header
// names this driver and this source and the driver accepts the binary;
// anything else (another driver version, a torn or foreign file) is deleted
// and the program built from source, then stored again. Files are written
// to a temporary name and renamed, so runs side by side never read half a file.
//
// Render module internals (epoxy types).
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace afus {

class ProgramBinaryCache {
public:
    // `folder` empty, or a driver that offers no binary formats: nothing is
    // read or written. `driver` tells drivers apart ("renderer | version").
    ProgramBinaryCache(std::string folder, std::string driver);

    bool enabled() const { return enabled_; }
    // A linked program made from the stored binary of `source`, or 0.
    GLuint load(std::string_view source);
    // Call on a freshly linked program (made with the retrievable hint).
    void store(GLuint program, std::string_view source);

    // $AFUS_CACHE_DIR, else $XDG_CACHE_HOME/afus, else $HOME/.cache/afus;
    // with "/gl-programs" after it. Empty when none of them is set.
    static std::string default_folder();

private:
    std::string path_for(std::string_view source) const;

    std::string folder_;
    std::string driver_;
    bool enabled_ = false;
};

// 64-bit FNV-1a: names and checks cache files (not a security measure).
std::uint64_t cache_digest(std::string_view bytes, std::uint64_t seed = 0xcbf29ce484222325ull);

}  // namespace afus
