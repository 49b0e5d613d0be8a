#include "app/registry.h"

#include "app/samples.h"
#include "app/scenario.h"
#include "platform/audio/audio_system.h"
#include "platform/device/reachability.h"

namespace afus {

void register_all_components() {
    register_sample_components();
    register_audio_components();
}

void install_scenario_hooks() {
    ScenarioHooks& h = scenario_hooks();
    h.set_reachable = [](World&, bool reachable) {
        set_reachability_override(reachable ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable);
    };
}

}  // namespace afus
