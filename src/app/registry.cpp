/*
 * Fills two process-wide tables: the component types that scene files name, and the functions
 * through which scenario steps reach input, interface, animation, ads and reachability. The runner
 * knows just the hook struct and passes its own World in; the lambdas capture nothing, so one set
 * serves whichever World arrives. Hooks that return a string use an empty one for success. main
 * calls both functions before it loads a scene or runs a scenario.
 */
#include "app/registry.h"

#include "ads/register.h"
#include "app/recorder.h"
#include "app/samples.h"
#include "app/scenario.h"
#include "camera/register.h"
#include "context/register.h"
#include "controls/register.h"
#include "diagnostics/register.h"
#include "effects/register.h"
#include "enemies/register.h"
#include "hazards/register.h"
#include "menus/register.h"
#include "objects/register.h"
#include "player/register.h"
#include "progress/register.h"
#include "puzzles/register.h"
#include "settings/register.h"
#include "platform/ads/ads.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "platform/audio/audio_system.h"
#include "platform/device/reachability.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/video/video.h"

namespace afus {

void register_all_components() {
    register_sample_components();
    register_audio_components();
    register_ui_components();
    register_input_components();
    register_physics_components();
    register_animation_components();
    register_render_components();
    register_navigation_components();
    register_ads_components();
    register_video_components();
    register_controls_components();
    register_player_components();
    register_camera_components();
    register_context_components();
    register_menus_components();
    register_progress_components();
    register_hazards_components();
    register_objects_components();
    register_enemies_components();
    register_puzzles_components();
    register_settings_components();
    register_game_ads_components();
    register_diagnostics_components();
    register_effects_components();
}

void install_scenario_hooks() {
    ScenarioHooks& h = scenario_hooks();
    h.prepare_world = [](World& w) {
        // Input and interface need the same size, because the click hook feeds a position taken
        // from interface rectangles straight into the input system.
        w.system<InputSystem>().set_screen_size(kScenarioScreen);
        w.system<UiSystem>().set_screen_size(kScenarioScreen);
    };
    // "gamepad.LeftX" and the like (a recorded session's sticks) move the
    // gamepad; any other name is a scripted virtual axis.
    h.set_axis = [](World& w, const std::string& axis, float value) {
        // The number found is the axis's place in the recorder's name table, cast directly to
        // GamepadAxis; -1 means the name is not a gamepad one.
        if (const int pad = gamepad_axis_of_step_name(axis); pad >= 0)
            w.system<InputSystem>().feed_gamepad_axis(static_cast<GamepadAxis>(pad), value);
        else
            w.system<InputSystem>().set_virtual_axis(axis, value);
    };
    h.key = [](World& w, const std::string& key, bool down) { w.system<InputSystem>().feed_key(key, down); };
    h.gamepad_button = [](World& w, int button, bool down) { w.system<InputSystem>().feed_gamepad_button(button, down); };
    // Button 0 stands for the primary pointer, the one pointer the recorder keeps.
    h.pointer = [](World& w, Vec2 p, bool down) { w.system<InputSystem>().feed_mouse_button(0, down, p); };
    h.play_state = [](World&, Object& target, const std::string& state) -> std::string {
        // Tested first, so that a missing animator and an unknown state give different messages.
        if (!find_animator(target)) return "\"" + target.path() + "\" has no Animator";
        if (!force_animator_state(target, state))
            return "the animator of \"" + target.path() + "\" has no state \"" + state + "\"";
        return {};
    };
    h.current_state = [](World&, Object& target) -> std::optional<std::string> {
        // No value means there is no animator; the runner reports that as a failed check instead
        // of comparing an empty name.
        if (!find_animator(target)) return std::nullopt;
        return current_animator_state(target);
    };
    h.click = [](World& w, Object& target) -> std::string {
        auto rect = ui_screen_rect(target);
        if (!rect) return "\"" + target.path() + "\" is not an interface element under a canvas";
        // Aims at the middle: a rectangle from (100, 200) to (300, 260) is clicked at (200, 230).
        // Move, press and release are fed back to back, with no frame stepped between them.
        Vec2 c = (rect->min + rect->max) * 0.5f;
        auto& input = w.system<InputSystem>();
        input.feed_pointer_move(c);
        input.feed_mouse_button(0, true, c);
        input.feed_mouse_button(0, false, c);
        return {};
    };
    h.set_ads = [](World& w, const std::string& mode) {
        // This hook returns nothing, so a refused mode can only be logged. The runner checks the
        // mode's name before it gets here.
        std::string err = set_ads_mode(w, mode);
        if (!err.empty()) log_error("scenario: " + err);
    };
    h.ad = [](World& w, const std::string& action) {
        // Anything but "close" counts as "watch"; the runner lets no other word through.
        return action == "close" ? close_showing_ad(w) : watch_showing_ad(w);
    };
    h.set_reachable = [](World&, bool reachable) {
        set_reachability_override(reachable ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable);
    };
}

}  // namespace afus
