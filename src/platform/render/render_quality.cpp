#include "platform/render/render_quality.h"

#include <iterator>

namespace afus {
namespace {

struct QualityRow {
    const char* name;
    RenderSize size;
};

// High repeats Medium's size and Ultra stops at 920 rows: the settings menu
// has always offered these exact sizes, and saved choices refer to them.
constexpr QualityRow kQualityTable[] = {
    {"VeryLow", {256, 128}},  {"Low", {512, 256}},   {"MediumLow", {810, 420}},
    {"Medium", {1024, 512}},  {"High", {1024, 512}}, {"Ultra", {1920, 920}},
};

}  // namespace

std::optional<RenderSize> quality_level_size(int level) {
    if (level < 0 || level >= static_cast<int>(std::size(kQualityTable))) return std::nullopt;
    return kQualityTable[level].size;
}

const char* quality_level_name(int level) {
    if (level < 0 || level >= static_cast<int>(std::size(kQualityTable))) return nullptr;
    return kQualityTable[level].name;
}

}  // namespace afus
