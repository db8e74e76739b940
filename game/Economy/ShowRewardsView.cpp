#include "game/Economy/ShowRewardsView.h"

#include "engine/ui/Text.h"

#include <string>

namespace game {

void ShowRewardsView::SetData(const std::vector<std::shared_ptr<NormalRewardModel>>& rewardsList,
                              bool isNeedClaim, bool isOneByOne, LAYERS from) {
    rewards.clear();
    for (const auto& line : rewardsList)
        if (line) rewards.push_back(line->Copy());
    needClaim = isNeedClaim;
    oneByOne = isOneByOne;
    layFrom = from;
    engine::Text* text = contentText.get();
    if (!text) return;
    std::string lines;
    for (const auto& line : rewards) {
        if (!lines.empty()) lines += "\n";
        const std::string name =
            line->childKey.empty() ? std::string(engine::json::EnumName(line->rewardType)) : line->childKey;
        lines += name + " x" + std::to_string(line->rewardNumber);
    }
    text->SetText(lines.empty() ? std::string("Nothing this time.") : lines);
}

}  // namespace game
