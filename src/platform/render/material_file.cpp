// Material files: the one place the render module reads JSON.
#include <nlohmann/json.hpp>

#include <map>

#include "platform/core/content.h"
#include "platform/render/material.h"

namespace afus {
namespace {

using json = nlohmann::json;

// Thrown by the readers below with the field's name in the message. load_material_asset() catches
// it and puts the path in front, so the readers need not know which file they are in.
struct FieldError {
    std::string message;
};

float number_at(const json& j, std::size_t i, const char* field) {
    // The bounds test has to come before j[i], because indexing a const json array past its end is
    // undefined.
    if (!j.is_array() || i >= j.size() || !j[i].is_number())
        throw FieldError{std::string("field \"") + field + "\": expected an array of numbers"};
    return j[i].get<float>();
}

Vec2 read_vec2(const json& j, const char* field) { return {number_at(j, 0, field), number_at(j, 1, field)}; }

Color read_color(const json& j, const char* field) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
        throw FieldError{std::string("field \"") + field + "\": expected [r, g, b] or [r, g, b, a]"};
    // Three numbers leave alpha at 1, so [0.2, 0.4, 0.6] reads as an opaque colour.
    return {number_at(j, 0, field), number_at(j, 1, field), number_at(j, 2, field),
            j.size() == 4 ? number_at(j, 3, field) : 1.0f};
}

// Compares whole keys built from the prefix, so "mainTexture" also picks up "mainTextureScale" and
// its siblings while the detail keys fall through. A key left out keeps the slot's default.
void read_slot(const json& doc, TextureSlot& slot, const char* prefix) {
    const std::string p = prefix;
    for (const auto& [key, value] : doc.items()) {
        if (key == p) {
            if (!value.is_string()) throw FieldError{"field \"" + key + "\": expected a texture name"};
            slot.texture = value.get<std::string>();
        } else if (key == p + "Scale") {
            slot.scale = read_vec2(value, key.c_str());
        } else if (key == p + "Offset") {
            slot.offset = read_vec2(value, key.c_str());
        } else if (key == p + "Scroll") {
            slot.scroll = read_vec2(value, key.c_str());
        }
    }
}

bool read_bool(const json& j, const char* field) {
    if (!j.is_boolean()) throw FieldError{std::string("field \"") + field + "\": expected true or false"};
    return j.get<bool>();
}

std::shared_ptr<Material> parse_material(const std::string& text, const std::string& name) {
    json doc = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    if (!doc.is_object()) throw FieldError{"expected an object of material settings"};
    // A misspelt key fails the whole file instead of being dropped silently. A new setting
    // therefore needs an entry here as well as the code that reads it below.
    static const char* const kKnown[] = {"color", "emission", "lit", "doubleSided", "transparent", "renderQueue",
                                         "mainTexture", "mainTextureScale", "mainTextureOffset", "mainTextureScroll",
                                         "detailTexture", "detailTextureScale", "detailTextureOffset",
                                         "detailTextureScroll"};
    for (const auto& [key, value] : doc.items()) {
        bool known = false;
        for (const char* k : kKnown) known = known || key == k;
        if (!known) throw FieldError{"unknown field \"" + key + "\""};
    }
    auto m = std::make_shared<Material>();
    m->name = name;
    if (doc.contains("color")) m->color = read_color(doc["color"], "color");
    if (doc.contains("emission")) m->emission = read_color(doc["emission"], "emission");
    if (doc.contains("lit")) m->lit = read_bool(doc["lit"], "lit");
    if (doc.contains("doubleSided")) m->double_sided = read_bool(doc["doubleSided"], "doubleSided");
    if (doc.contains("transparent")) m->set_transparent(read_bool(doc["transparent"], "transparent"));
    // Read after "transparent", because set_transparent() also sets the queue; a file that gives
    // both keeps its explicit number.
    if (doc.contains("renderQueue")) {
        if (!doc["renderQueue"].is_number_integer()) throw FieldError{"field \"renderQueue\": expected an integer"};
        m->render_queue = doc["renderQueue"].get<int>();
    }
    read_slot(doc, m->main_texture, "mainTexture");
    read_slot(doc, m->detail_texture, "detailTexture");
    return m;
}

}  // namespace

std::shared_ptr<const Material> load_material_asset(std::string_view asset_path, std::string& error) {
    // Keyed by the path as given; std::less<> lets find() take the string_view without building a
    // string. A file edited after its first successful load is not read again.
    static std::map<std::string, std::shared_ptr<const Material>, std::less<>> cache;
    if (auto it = cache.find(asset_path); it != cache.end()) return it->second;
    const std::string shown(asset_path);
    std::optional<std::string> full = resolve_asset_path(asset_path);
    if (!full) {
        error = shown + ": no such material file under the content folder";
        return nullptr;
    }
    std::optional<std::string> text = read_text_file(*full);
    if (!text) {
        error = shown + ": cannot be read";
        return nullptr;
    }
    try {
        auto m = parse_material(*text, shown);
        // Only a successful parse is stored, so after an error the next call reads the file again.
        // The cached object is the one handed out, const because the users of a path share it.
        cache.emplace(shown, m);
        return m;
    } catch (const FieldError& e) {
        error = shown + ": " + e.message;
    } catch (const json::exception& e) {
        // Covers malformed JSON, which json::parse() reports by throwing.
        error = shown + ": " + e.what();
    }
    return nullptr;
}

}  // namespace afus
