// Ad unit ids from content/ads/units.json, never from code.
#include <nlohmann/json.hpp>

#include "platform/ads/ads.h"
#include "platform/core/content.h"
#include "platform/core/log.h"

namespace afus {

// Returns an empty string on success, otherwise a message that starts with the path. The ids are
// collected in a local and moved to out only after every check, so a failure leaves out untouched.
std::string read_ad_units(const std::string& path, AdUnits& out) {
    using Json = nlohmann::json;
    FileText file = read_data_file(path);
    if (!file.text) return path + ": " + file.error;
    // The false turns off exceptions: malformed text yields a discarded value, which the next line
    // tests.
    Json j = Json::parse(*file.text, nullptr, false, true);  // comments allowed
    if (j.is_discarded() || !j.is_object()) return path + ": not a JSON object of ad unit ids";
    AdUnits units;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string* field = it.key() == "banner"         ? &units.banner
                             : it.key() == "interstitial" ? &units.interstitial
                             : it.key() == "rewarded"     ? &units.rewarded
                                                          : nullptr;
        if (!field) return path + ": unknown field \"" + it.key() + "\" (banner, interstitial or rewarded)";
        if (!it.value().is_string() || it.value().get<std::string>().empty())
            return path + ": field \"" + it.key() + "\": expected a non-empty string, got " + it.value().dump();
        *field = it.value().get<std::string>();
    }
    // Empty values were refused in the loop, so an empty id here means its key was absent. A file
    // with only "banner" fails on "interstitial".
    for (auto [name, value] : {std::pair{"banner", &units.banner}, {"interstitial", &units.interstitial},
                               {"rewarded", &units.rewarded}})
        if (value->empty()) return path + ": field \"" + name + "\" is missing";
    out = std::move(units);
    return {};
}

const AdUnits& ad_units() {
    // The static is initialised once, on the first call, so the file is read a single time and a
    // failed load is not retried; its ids then stay empty.
    static const AdUnits units = [] {
        AdUnits u;
        std::optional<std::string> path = resolve_asset_path("ads/units.json");
        std::string error = path ? read_ad_units(*path, u) : "ads/units.json: no such file under " + content_root();
        if (!error.empty()) log_error(error + "; ad loads will fail");
        return u;
    }();
    return units;
}

}  // namespace afus
