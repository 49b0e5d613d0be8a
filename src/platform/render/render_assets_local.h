// Asset names inside the render module: "asset:PATH" or a plain built-in name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/mesh.h"

namespace afus {

// "asset:meshes/rock.obj" -> "meshes/rock.obj"; anything else as it is.
inline std::string_view strip_asset_prefix(std::string_view name) {
    constexpr std::string_view kPrefix = "asset:";
    return name.substr(0, kPrefix.size()) == kPrefix ? name.substr(kPrefix.size()) : name;
}

// A mesh file under content/ ("asset:PATH.obj"), loaded once per path.
std::shared_ptr<Mesh> load_mesh_asset(std::string_view name, std::string& error);

}  // namespace afus
