/*
 * Covers the ways code is reached by name: messages sent up the hierarchy, direct method calls,
 * event bindings and reflected fields. Calls end in Recorder and Quiet counters, so each test
 * reads those to see what ran. Bindings are checked twice, when set through FieldTraits and again
 * when the event is invoked, and a mismatch gives an error text or a log line instead of a call.
 * LogCapture collects log lines while it is in scope, so it is created before the action under
 * test. The last test covers the log listeners themselves.
 */
#include <gtest/gtest.h>

#include "platform/core/event.h"
#include "platform/core/log.h"
#include "test_components.h"

namespace afus {
namespace {

using test::Quiet;
using test::Recorder;

class Messages : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so world has to come before the objects made
    // from it, and each parent before its child. The chain is root, then hit, then below.
    World world;
    Object& root = world.create_object("door frame");
    Object& hit = world.create_object("door", &root);
    Object& below = world.create_object("handle", &hit);
};

TEST_F(Messages, UpwardMessageReachesTheHitObjectAndItsAncestorsEnabledOrNot) {
    auto& on_hit = hit.add_component<Recorder>();
    auto& disabled_on_hit = hit.add_component<Quiet>();
    disabled_on_hit.set_enabled(false);
    auto& on_root = root.add_component<Quiet>();
    auto& on_child = below.add_component<Quiet>();
    // The three receivers are both components on hit, the disabled one included, and the one on
    // root.
    int calls = world.send_message_upwards(hit, "Hit");
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(on_hit.hits, 1);
    EXPECT_EQ(disabled_on_hit.hits, 1);
    EXPECT_EQ(on_root.hits, 1);
    EXPECT_EQ(on_child.hits, 0);  // never down to a child
}

TEST_F(Messages, NoReceiverMeansNothingHappensAndNothingIsLogged) {
    LogCapture capture;
    EXPECT_EQ(world.send_message_upwards(hit, "Afus"), 0);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(Messages, MethodsWithOneArgumentAndUnknownMethods) {
    auto& r = hit.add_component<Recorder>();
    // The return value tells whether the method was found and called; the number arrives as
    // SetSpeed's float.
    EXPECT_TRUE(r.call_method("SetSpeed", Value::number(4.5)));
    EXPECT_FLOAT_EQ(r.speed, 4.5f);
    EXPECT_FALSE(r.call_method("Nope"));
}

TEST_F(Messages, EventBindingsCallMethodsAndSetActive) {
    auto& r = hit.add_component<Recorder>();
    Event e;
    // Bindings hold handles, not pointers, which is what lets invoke notice later that a target is
    // gone.
    e.bindings.push_back({Value::component(r.handle()), "Hit", {}});
    e.bindings.push_back({Value::object(below.handle()), "SetActive", Value::boolean(false)});
    e.bindings.push_back({Value::component(r.handle()), "SetSpeed", {}});  // takes the event's value
    int heard = 0;
    e.add_listener([&](const Value&) { ++heard; });
    e.invoke(Value::number(2.0));
    EXPECT_EQ(r.hits, 1);
    EXPECT_FALSE(below.active_self());
    EXPECT_FLOAT_EQ(r.speed, 2.0f);
    EXPECT_EQ(heard, 1);
    // The handle is copied now because below is destroyed along with its parent hit and may not be
    // touched after the next step.
    Handle destroyed_object = below.handle();
    world.destroy(hit);
    world.step_frame(0.016f);
    // Destroyed targets are skipped: nothing is called, nothing logged, and no
    // slot the targets left behind is touched (it may hold something new now).
    Object& newcomer = world.create_object("newcomer");
    auto& fresh = newcomer.add_component<Recorder>();
    LogCapture capture;
    // Both bound targets are gone, so only the listener reacts. The newcomer must keep its
    // starting state: no hits, speed 1.5 and active.
    e.invoke(Value::number(1.0));
    EXPECT_EQ(HandleTable::kind_of(destroyed_object), HandleKind::Empty);
    EXPECT_EQ(fresh.hits, 0);
    EXPECT_FLOAT_EQ(fresh.speed, 1.5f);
    EXPECT_TRUE(newcomer.active_self());
    EXPECT_EQ(heard, 2);  // listeners still hear it
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(Messages, BindingsNeverCallAMethodWithAnArgumentItCannotTake) {
    auto& r = hit.add_component<Recorder>();
    Event e;
    e.bindings.push_back({Value::component(r.handle()), "SetSpeed", Value::string("fast")});
    e.bindings.push_back({Value::component(r.handle()), "Aim", Value::component(r.handle())});
    // With no argument of its own, this binding would take the event's value, and invoke is called
    // below without one.
    e.bindings.push_back({Value::object(below.handle()), "SetActive", {}});  // a click carries no value
    LogCapture capture;
    e.invoke();
    EXPECT_FLOAT_EQ(r.speed, 1.5f);
    EXPECT_EQ(r.aimed, nullptr);
    EXPECT_TRUE(below.active_self());
    // One line per refused binding, in binding order. This is an ASSERT because the lines are
    // indexed next.
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.lines()[0].text,
              "event binding: Recorder.SetSpeed on \"door frame/door\" takes a number, got \"fast\"; not called");
    // A component reference is not turned into the object that owns it, so Aim refuses it although
    // the object could be found.
    EXPECT_EQ(capture.lines()[1].text,
              "event binding: Recorder.Aim on \"door frame/door\" takes an object, got a component reference; not called");
    EXPECT_EQ(capture.lines()[2].text,
              "event binding: SetActive of \"door frame/door/handle\" takes a bool, got nothing; not called");
    // The right kinds go through.
    e.bindings = {{Value::component(r.handle()), "Aim", Value::object(root.handle())}};
    e.invoke();
    EXPECT_EQ(r.aimed, &root);
}

TEST_F(Messages, BindingsSetByNameAreCheckedAgainstLiveTargets) {
    auto& r = hit.add_component<Recorder>();
    // Builds the generic form that from_value reads: a list with one map holding target, method
    // and arg.
    auto binding = [&](Value target, const char* method, Value arg) {
        return Value::list({Value::map({{"target", target}, {"method", Value::string(method)}, {"arg", arg}})});
    };
    const struct {
        Value bindings;
        const char* error;
    } cases[] = {
        {binding(Value::component(r.handle()), "SetSpeed", Value::boolean(true)),
         "binding 0: method \"SetSpeed\" takes a number, got true"},
        {binding(Value::component(r.handle()), "Hit", Value::integer(3)), "binding 0: method \"Hit\" takes no argument, got 3"},
        {binding(Value::component(r.handle()), "Aim", Value::component(r.handle())),
         "binding 0: method \"Aim\" takes an object, got a component reference"},
        {binding(Value::object(below.handle()), "SetActive", Value::string("yes")),
         "binding 0: method \"SetActive\" takes a bool, got \"yes\""},
        {binding(Value::component(r.handle()), "SetSpeed", Value::integer(2)), ""},
    };
    for (const auto& c : cases) {
        Event e;
        EXPECT_EQ(FieldTraits<Event>::from_value(e, c.bindings), c.error);
        // A refused list leaves no binding behind and an accepted one leaves exactly one; which is
        // expected follows from whether the case names an error.
        EXPECT_EQ(e.bindings.size(), std::string(c.error).empty() ? 1u : 0u) << c.error;
    }
}

TEST_F(Messages, FieldsReadAndWriteByName) {
    auto& r = hit.add_component<Recorder>();
    const TypeInfo& t = r.type();
    const FieldInfo* speed = t.find_field("speed");
    ASSERT_NE(speed, nullptr);
    // t.self turns the component pointer into the form the field accessors take, so reads and
    // writes both go through it.
    EXPECT_EQ(speed->get(t.self(&r)).as_float(), 1.5f);
    EXPECT_EQ(speed->set(t.self(&r), Value::string("fast")), "expected a number, got a string \"fast\"");
    // An integer is accepted for a float field and converted, 3 to 3.0, whereas the string above
    // is refused and leaves the value alone.
    EXPECT_EQ(speed->set(t.self(&r), Value::integer(3)), "");
    EXPECT_FLOAT_EQ(r.speed, 3.0f);
    // Recorder's describe does not list "enabled", yet it is found by name, and writing it changes
    // the component's real enabled state.
    const FieldInfo* enabled = t.find_field("enabled");
    ASSERT_NE(enabled, nullptr);
    enabled->set(t.self(&r), Value::boolean(false));
    EXPECT_FALSE(r.enabled());
}

TEST(LogListeners, CanBeAddedAndRemovedWhileLogging) {
    LogCapture capture;
    int first = 0, second = 0;
    // Declared before the first listener, which captures it by reference and so sees the id
    // assigned further down.
    LogListenerId b = 0;
    LogListenerId a = add_log_listener([&](LogLevel, std::string_view) {
        ++first;
        // Runs during the first message before the second listener has its turn, so that one is
        // never called. The next message repeats the removal with an id that is already gone.
        remove_log_listener(b);
    });
    b = add_log_listener([&](LogLevel, std::string_view) { ++second; });
    log_warning("⚠️ تحذير");
    log_message("again");
    // The listener refers to locals of this test, so it has to be removed before they go out of
    // scope.
    remove_log_listener(a);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(capture.contains("⚠️ تحذير"));
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
}

}  // namespace
}  // namespace afus
