/*
 * Holds the table of quality levels and switches between them. The post-processing flag is stored
 * apart from the level index, so the two can differ after a change that skips the expensive part.
 */
#include "engine/render/QualitySettings.h"

namespace engine {

const std::vector<QualityLevel>& QualitySettings::levels() {
    static const std::vector<QualityLevel> table = {
        {"Mobile_PowerSaving", true, false},
        {"Mobile_High", false, true},
    };
    return table;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const QualityLevel& level : levels()) out.push_back(level.name);
    return out;
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    const int last = static_cast<int>(levels().size()) - 1;
    // With two levels, -3 becomes 0 and 7 becomes 1, so the index into the table stays in range.
    level_ = index < 0 ? 0 : (index > last ? last : index);
    if (applyExpensiveChanges) postProcessing_ = levels()[static_cast<std::size_t>(level_)].postProcessing;
}

}  // namespace engine
