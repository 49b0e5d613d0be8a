// A dynamic value: what reflection reads and writes, what named methods take
// as their one argument, and what scene bindings carry. Load-time and tool
// currency only; the frame loop's hot paths never build one.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace afus {

class Value {
public:
    enum class Kind { Null, Bool, Int, Float, String, Vector, Object, Component, List, Map };

    Value() = default;
    static Value boolean(bool b) { Value v; v.kind_ = Kind::Bool; v.b_ = b; return v; }
    static Value integer(std::int64_t i) { Value v; v.kind_ = Kind::Int; v.i_ = i; return v; }
    static Value number(double f) { Value v; v.kind_ = Kind::Float; v.f_ = f; return v; }
    static Value string(std::string s) { Value v; v.kind_ = Kind::String; v.s_ = std::move(s); return v; }
    // 2, 3 or 4 components (Vec2, Vec3 and Euler angles, Color).
    static Value vector(std::initializer_list<float> c);
    static Value vector(Vec2 a) { return vector({a.x, a.y}); }
    static Value vector(Vec3 a) { return vector({a.x, a.y, a.z}); }
    static Value vector(Color c) { return vector({c.r, c.g, c.b, c.a}); }
    static Value object(Handle h) { Value v; v.kind_ = Kind::Object; v.h_ = h; return v; }
    static Value component(Handle h) { Value v; v.kind_ = Kind::Component; v.h_ = h; return v; }
    static Value list(std::vector<Value> items) { Value v; v.kind_ = Kind::List; v.list_ = std::move(items); return v; }
    static Value map(std::vector<std::pair<std::string, Value>> items) {
        Value v; v.kind_ = Kind::Map; v.map_ = std::move(items); return v;
    }

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::Null; }
    bool is_number() const { return kind_ == Kind::Int || kind_ == Kind::Float; }
    bool as_bool() const { return kind_ == Kind::Bool ? b_ : (is_number() ? as_double() != 0 : false); }
    std::int64_t as_int() const { return kind_ == Kind::Int ? i_ : static_cast<std::int64_t>(f_); }
    double as_double() const { return kind_ == Kind::Float ? f_ : static_cast<double>(i_); }
    float as_float() const { return static_cast<float>(as_double()); }
    const std::string& as_string() const { return s_; }
    int vector_size() const { return n_; }
    float at(int i) const { return c_[i]; }
    Vec2 as_vec2() const { return {c_[0], c_[1]}; }
    Vec3 as_vec3() const { return {c_[0], c_[1], c_[2]}; }
    Color as_color() const { return {c_[0], c_[1], c_[2], n_ >= 4 ? c_[3] : 1.0f}; }
    Handle as_handle() const { return h_; }
    const std::vector<Value>& as_list() const { return list_; }
    std::vector<Value>& as_list() { return list_; }
    const std::vector<std::pair<std::string, Value>>& as_map() const { return map_; }
    std::vector<std::pair<std::string, Value>>& as_map() { return map_; }
    const Value* find(std::string_view key) const;

    // Human-readable form used by dumps and scenario reports: numbers with
    // round-trip precision, vectors as [x, y, z], references as #name.
    std::string to_string() const;
    const char* kind_name() const;
    bool operator==(const Value& o) const;

private:
    Kind kind_ = Kind::Null;
    bool b_ = false;
    std::int64_t i_ = 0;
    double f_ = 0;
    std::string s_;
    float c_[4] = {0, 0, 0, 0};
    int n_ = 0;
    Handle h_;
    std::vector<Value> list_;
    std::vector<std::pair<std::string, Value>> map_;
};

}  // namespace afus
