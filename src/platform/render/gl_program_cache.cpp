/*
 * Saves linked GL programs as files and turns them back into programs on a later run. The
 * constructor decides once whether the cache is usable, and load and store do nothing otherwise. A
 * caller tries load first; on 0 it builds from source and passes the result to store. Both derive
 * the path and the header digests from the same driver and source text, so the two must be given
 * identical source.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/render/gl_program_cache_local.h"

namespace afus {
namespace {

constexpr char kMagic[8] = {'a', 'f', 'u', 's', 'p', 'r', 'g', '1'};
// 16 MiB. store skips larger binaries and load limits its read to this plus the header, so the
// length also fits GLsizei.
constexpr std::size_t kMaxBinaryBytes = 16u << 20;

// File layout, little-endian as written by this machine:
//   magic[8] | driver digest u64 | source digest u64 | format u32 | length u32 | binary
struct Header {
    // The members fill 32 bytes without padding, so the struct is copied to and from the file
    // whole. Changing their order or size changes the format and calls for a new kMagic.
    char magic[8];
    std::uint64_t driver;
    std::uint64_t source;
    std::uint32_t format;
    std::uint32_t length;
};

std::string hex(std::uint64_t v) {
    // Sixteen digits and the terminator; 255 becomes 00000000000000ff, so names have a fixed
    // length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    // A relative path counts as unset, so the folder does not depend on the working directory.
    return v && v[0] == '/' ? std::string(v) : std::string();
}

}  // namespace

std::uint64_t cache_digest(std::string_view bytes, std::uint64_t seed) {
    std::uint64_t h = seed;
    // The bytes must be unsigned: a sign-extended one would flip the upper bits of h. The
    // multiplication wraps at 64 bits by design.
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

std::string ProgramBinaryCache::default_folder() {
    std::string base = env("AFUS_CACHE_DIR");
    if (base.empty()) {
        if (std::string xdg = env("XDG_CACHE_HOME"); !xdg.empty())
            base = xdg + "/afus";
        else if (std::string home = env("HOME"); !home.empty())
            base = home + "/.cache/afus";
    }
    // An empty base stays empty rather than becoming a folder at the file system's root; the
    // constructor then leaves the cache off.
    return base.empty() ? base : base + "/gl-programs";
}

ProgramBinaryCache::ProgramBinaryCache(std::string folder, std::string driver)
    : folder_(std::move(folder)), driver_(std::move(driver)) {
    if (folder_.empty()) return;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        // Only start-up time depends on it: say so once a run and build from source.
        static bool warned = false;
        if (!warned)
            log_warning("GL program cache: cannot make " + folder_ + " (" + ec.message() + "); programs are built each run");
        warned = true;
        return;
    }
    enabled_ = true;
}

std::string ProgramBinaryCache::path_for(std::string_view source) const {
    // The driver's digest seeds the source's, so one name covers both. The header keeps them as
    // separate digests, which lets load notice a file whose name merely collides.
    return folder_ + "/" + hex(cache_digest(source, cache_digest(driver_))) + ".bin";
}

GLuint ProgramBinaryCache::load(std::string_view source) {
    if (!enabled_) return 0;
    const std::string path = path_for(source);
    if (!std::filesystem::exists(path)) return 0;
    FileText file = read_data_file(path, sizeof(Header) + kMaxBinaryBytes);
    Header h{};
    const bool fits = file.text && file.text->size() >= sizeof h;
    if (fits) std::memcpy(&h, file.text->data(), sizeof h);
    // The size test comes first because file.text may be empty. The total must match exactly: a
    // length of 1000 needs a file of 1032 bytes, so a cut-off one is refused.
    if (!fits || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.driver != cache_digest(driver_) ||
        h.source != cache_digest(source) || file.text->size() != sizeof h + h.length) {
        std::remove(path.c_str());  // another driver's, another source's, or torn
        return 0;
    }
    GLuint program = glCreateProgram();
    glProgramBinary(program, h.format, file.text->data() + sizeof h, static_cast<GLsizei>(h.length));
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        // Drivers refuse binaries from before an update; that is expected.
        glDeleteProgram(program);
        std::remove(path.c_str());
        return 0;
    }
    return program;
}

void ProgramBinaryCache::store(GLuint program, std::string_view source) {
    if (!enabled_ || !program) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<std::size_t>(length) > kMaxBinaryBytes) return;
    // Header and binary share one buffer, with the driver writing behind the space left for the
    // header.
    std::string bytes(sizeof(Header) + static_cast<std::size_t>(length), '\0');
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, bytes.data() + sizeof(Header));
    if (written <= 0) return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.driver = cache_digest(driver_);
    h.source = cache_digest(source);
    h.format = format;
    h.length = static_cast<std::uint32_t>(written);
    std::memcpy(bytes.data(), &h, sizeof h);
    // The driver may write less than it announced. The file ends at the written size, because load
    // compares it with h.length.
    bytes.resize(sizeof h + static_cast<std::size_t>(written));

    const std::string path = path_for(source);
    // The process id keeps parallel runs off each other's temporary file, and staying in the same
    // folder keeps the rename within one file system.
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return;  // a read-only cache is no error: the next run builds again
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is tested first so that the file is closed even after a short write, and because
    // buffered data can still fail there. Any failure removes the temporary file.
    if (std::fclose(f) != 0 || !ok || std::rename(temporary.c_str(), path.c_str()) != 0) std::remove(temporary.c_str());
}

}  // namespace afus
