#include "progress/keys/progress_keys.h"

#include <charconv>
#include <cmath>

namespace afus::progress_keys {

namespace {

// std::to_chars ignores the locale and rounds the exact binary value, so the
// text is the same on every machine and in every run.
void append_coordinate(std::string& out, float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    if (ec != std::errc()) {  // cannot happen for a float in 64 characters; keep the key readable
        out += "nan";
        return;
    }
    std::string_view text(buf, static_cast<std::size_t>(end - buf));
    if (text == "-0.00") text = "0.00";
    out += text;
}

}  // namespace

void append_position_text(std::string& out, Vec3 p) {
    out += '(';
    append_coordinate(out, p.x);
    out += ", ";
    append_coordinate(out, p.y);
    out += ", ";
    append_coordinate(out, p.z);
    out += ')';
}

std::string position_text(Vec3 p) {
    std::string out;
    append_position_text(out, p);
    return out;
}

std::string save_point_id(std::string_view object_name, Vec3 position) {
    std::string id(object_name);
    id += '_';
    append_position_text(id, position);
    return id;
}

std::string save_point_key(std::string_view id) {
    std::string key(save_point_prefix);
    key += id;
    return key;
}

std::string coin_key(Vec3 position) {
    std::string key(coin_prefix);
    append_position_text(key, position);
    return key;
}

std::string barrel_key(std::string_view object_name) {
    std::string key(barrel_prefix);
    key += object_name;
    return key;
}

const KeyForm* find_key_form(std::string_view key) {
    for (const KeyForm& form : key_forms)
        if (form.family ? key.starts_with(form.key) : key == form.key) return &form;
    return nullptr;
}

bool flush_progress() { return prefs().flush(); }

}  // namespace afus::progress_keys
