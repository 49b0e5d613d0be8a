#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/registry.h"
#include "platform/core/component.h"

namespace afus {
namespace {

// Every component class the program defines must be nameable in scene files.
// This binary links only the program's libraries (whole, see CMakeLists.txt),
// so test-only component classes are not among the defined ones; a class
// defined under tests/ would be skipped all the same.
TEST(Registration, RegistersEveryComponentClassTheProgramDefines) {
    register_all_components();
    std::string missing;
    std::size_t checked = 0;
    for (const DefinedComponent& d : TypeRegistry::defined()) {
        if (std::string_view(d.file).starts_with(AFUS_TEST_DATA_DIR "/")) continue;
        ++checked;
        if (!TypeRegistry::instance().find(d.name)) missing += std::string(" ") + d.name + " (" + d.file + ")";
    }
    EXPECT_GT(checked, 0u) << "no defined component classes were linked in";
    EXPECT_TRUE(missing.empty()) << "register_all_components() misses:" << missing;
}

}  // namespace
}  // namespace afus
