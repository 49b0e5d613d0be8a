#include <gtest/gtest.h>

#include "test_components.h"

namespace afus {
namespace {

using test::Quiet;
using test::Recorder;

// A Ref of the wrong kind is empty in release builds and stops a debug build
// at the spot (a programmer error).
template <class T>
void expect_wrong_kind_is_empty(const Ref<T>& ref) {
#ifdef NDEBUG
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(ref);
#else
    EXPECT_DEATH((void)ref.get(), "assertion failed");
#endif
}

class Handles : public ::testing::Test {
protected:
    World world;
    Object& o = world.create_object("holder");
    Recorder& recorder = o.add_component<Recorder>();
    Quiet& quiet = o.add_component<Quiet>();
};

TEST_F(Handles, ResolveOnlyToTheKindAndClassTheyWereMadeFor) {
    EXPECT_EQ(Ref<Recorder>(&recorder).get(), &recorder);
    EXPECT_EQ(Ref<Component>(&quiet).get(), &quiet);  // a base class sees every derived one
    EXPECT_EQ(ObjectRef(&o).get(), &o);

    EXPECT_EQ(HandleTable::kind_of(o.handle()), HandleKind::Object);
    EXPECT_EQ(HandleTable::kind_of(quiet.handle()), HandleKind::Component);
    EXPECT_EQ(HandleTable::resolve_object(recorder.handle()), nullptr);
    EXPECT_EQ(HandleTable::resolve_component(o.handle()), nullptr);
    EXPECT_EQ(HandleTable::resolve_component(quiet.handle(), Recorder::static_type()), nullptr);
    EXPECT_EQ(HandleTable::resolve_component(quiet.handle(), Quiet::static_type()), &quiet);
}

TEST_F(Handles, OfTheWrongKindAreEmpty) {
    expect_wrong_kind_is_empty(Ref<Recorder>::from_handle(quiet.handle()));  // another component class
    expect_wrong_kind_is_empty(Ref<Recorder>::from_handle(o.handle()));      // an object
    expect_wrong_kind_is_empty(ObjectRef::from_handle(recorder.handle()));   // a component
}

TEST_F(Handles, ADestroyedTargetsSlotReusedByAnotherClassStaysEmpty) {
    Ref<Quiet> old(&quiet);
    world.destroy(quiet);
    world.step_frame(0.016f);
    EXPECT_EQ(HandleTable::kind_of(old.handle()), HandleKind::Empty);
    EXPECT_FALSE(old);  // stale: empty without an assert
    Recorder& next = o.add_component<Recorder>();
    EXPECT_FALSE(old);
    EXPECT_EQ(Ref<Recorder>(&next).get(), &next);
}

}  // namespace
}  // namespace afus
