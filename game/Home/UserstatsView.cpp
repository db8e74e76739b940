/*
 * Fills one label from the action log: it clears the text, queries the matching records and
 * reduces them to a single string.
 */
#include "game/Home/UserstatsView.h"

#include "game/LiveFeatures/UserActionsController.h"

#include "engine/json/Decimal.h"
#include "engine/ui/Text.h"

namespace game {

void UserstatsView::Refresh() {
    engine::Text* label = statsText.get();
    if (!label) return;
    label->SetText("");
    const std::vector<UserActionsModel> records = UserActionsController::GetUserActionsRecords(
        userActionsType, std::string(), statsWay, engine::DateTime(), engine::DateTime(), -1);
    if (records.empty()) {
        label->SetText("0");
        return;
    }
    // front() relies on the empty check above and on the query putting the latest record first.
    if (statsWay == StatsWay::LatestEntry) {
        label->SetText(records.front().Date.ToLocalTime().ToString("yyyy-MM-dd HH:mm:ss"));
        return;
    }
    engine::Decimal total;
    for (const UserActionsModel& record : records) total += record.Count;
    label->SetText(total.ToString());
}

}  // namespace game
