// Two ways to meet a broken expectation, and nothing else:
//
//   AFUS_ASSERT(cond)   a programmer error: stops a debug build at the spot,
//                       costs nothing in release (the code after it must
//                       still fall back to safe data).
//   AFUS_FAIL_SOFT(cond, message[, fallback])
//                       bad arguments at run time (data, a script, a scene):
//                       logs one error line "Class::function: message" and
//                       returns `fallback` (nothing for a void function).
//                       The frame loop goes on.
//
// The message is only built when the check fails, so it may concatenate.
#pragma once

#include <string>
#include <string_view>

namespace afus::detail {

// "void afus::PhysicsWorld::move_character(afus::CharacterId, afus::Vec3)"
// becomes "PhysicsWorld::move_character".
std::string function_label(std::string_view pretty_function);
void fail_soft(std::string_view pretty_function, std::string_view message);
[[noreturn]] void assert_failed(const char* condition, const char* file, int line, std::string_view pretty_function);

}  // namespace afus::detail

#ifdef NDEBUG
#define AFUS_ASSERT(cond) static_cast<void>(0)
#else
#define AFUS_ASSERT(cond) \
    ((cond) ? static_cast<void>(0) : ::afus::detail::assert_failed(#cond, __FILE__, __LINE__, __PRETTY_FUNCTION__))
#endif

#define AFUS_FAIL_SOFT(cond, message, ...)                              \
    do {                                                                \
        if (!(cond)) [[unlikely]] {                                     \
            ::afus::detail::fail_soft(__PRETTY_FUNCTION__, (message));  \
            return __VA_ARGS__;                                         \
        }                                                               \
    } while (0)
