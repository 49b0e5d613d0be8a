/*
 * Holds the one out-of-line definition that PointerRecorder's component macro needs.
 */
#include "ui_fixture.h"

namespace afus::test {

AFUS_DEFINE_COMPONENT(PointerRecorder)

}  // namespace afus::test
