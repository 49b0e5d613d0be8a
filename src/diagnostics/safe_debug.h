// SafeDebug: a logging facade whose calls cost nothing and print nothing, for
// builds that must stay quiet. The game's own components log directly.
#pragma once

namespace afus {

class Object;

struct SafeDebug {
    template <class Message>
    static void Log(const Message&, const Object* = nullptr) {}
    template <class Message>
    static void LogWarning(const Message&, const Object* = nullptr) {}
    template <class Message>
    static void LogError(const Message&, const Object* = nullptr) {}
};

}  // namespace afus
