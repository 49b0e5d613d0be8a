/*
 * Builds, searches, prints and compares a tagged value, where kind_ decides which member holds the
 * content. Lists and maps contain further values, so to_string() and operator== recurse through
 * them. Objects and components are held as handles: printing resolves them at that moment, while
 * comparing uses the handles alone.
 */
#include "platform/core/value.h"

#include <cstdio>

#include "platform/core/object.h"

namespace afus {

Value Value::vector(std::initializer_list<float> c) {
    Value v;
    v.kind_ = Kind::Vector;
    int i = 0;
    // Components past the fourth are dropped: five floats give n_ = 4, and an empty list gives 0,
    // printed as "[]".
    for (float f : c)
        if (i < 4) v.c_[i++] = f;
    v.n_ = i;
    return v;
}

// Scans in stored order, so the first of two equal keys wins. The result points into map_, and
// changing the map can invalidate it.
const Value* Value::find(std::string_view key) const {
    for (const auto& [k, v] : map_)
        if (k == key) return &v;
    return nullptr;
}

static std::string number_text(double d) {
    char buf[40];
    // Fields are floats: nine significant digits round-trip them.
    std::snprintf(buf, sizeof buf, "%.9g", d);
    return buf;
}

std::string Value::to_string() const {
    switch (kind_) {
        case Kind::Null: return "null";
        case Kind::Bool: return b_ ? "true" : "false";
        case Kind::Int: return std::to_string(i_);
        case Kind::Float: return number_text(f_);
        case Kind::String: return "\"" + s_ + "\"";
        case Kind::Vector: {
            std::string out = "[";
            for (int i = 0; i < n_; ++i) out += (i ? ", " : "") + number_text(c_[i]);
            return out + "]";
        }
        case Kind::Object: {
            Object* o = HandleTable::resolve_object(h_);
            // A reference whose target is gone prints the same as a null value.
            return o ? "#" + o->path() : "null";
        }
        case Kind::Component: {
            Component* c = HandleTable::resolve_component(h_);
            return c ? "#" + c->object().path() + "/" + c->type().name : "null";
        }
        case Kind::List: {
            std::string out = "[";
            for (std::size_t i = 0; i < list_.size(); ++i) out += (i ? ", " : "") + list_[i].to_string();
            return out + "]";
        }
        case Kind::Map: {
            std::string out = "{";
            for (std::size_t i = 0; i < map_.size(); ++i)
                out += (i ? ", " : "") + ("\"" + map_[i].first + "\": ") + map_[i].second.to_string();
            return out + "}";
        }
    }
    return "null";
}

// The article is included so that the phrase fits into a sentence; a map is "an object", distinct
// from "an object reference".
const char* Value::kind_name() const {
    switch (kind_) {
        case Kind::Null: return "null";
        case Kind::Bool: return "a bool";
        case Kind::Int: return "an integer";
        case Kind::Float: return "a number";
        case Kind::String: return "a string";
        case Kind::Vector: return "a vector";
        case Kind::Object: return "an object reference";
        case Kind::Component: return "a component reference";
        case Kind::List: return "a list";
        case Kind::Map: return "an object";
    }
    return "null";
}

bool Value::operator==(const Value& o) const {
    // Numbers compare by value before the kinds are checked, so an integer 2 equals a float 2.0.
    if (is_number() && o.is_number()) return as_double() == o.as_double();
    if (kind_ != o.kind_) return false;
    switch (kind_) {
        case Kind::Null: return true;
        case Kind::Bool: return b_ == o.b_;
        case Kind::String: return s_ == o.s_;
        case Kind::Vector:
            if (n_ != o.n_) return false;
            for (int i = 0; i < n_; ++i)
                if (c_[i] != o.c_[i]) return false;
            return true;
        case Kind::Object:
        case Kind::Component: return h_ == o.h_;
        case Kind::List: return list_ == o.list_;
        // Entries are compared in stored order, so the same keys in another order make the maps
        // unequal.
        case Kind::Map: return map_ == o.map_;
        default: return false;
    }
}

}  // namespace afus
