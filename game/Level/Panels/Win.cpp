/*
 * Reports the finished level each time the screen is enabled, then fills in the coin label from
 * the static tally that the level added to.
 */
#include "game/Level/Panels/Win.h"

#include "game/Core/EventManager.h"
#include "game/Store/GamePlayActionBIManager.h"
#include "game/Store/QvbGameLevelEndEventData.h"
#include "game/Store/QvbPublisher.h"

#include "engine/core/GameObject.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

void Win::OnEnable() {
    QvbPublisher::PublishEvent(QvbGameLevelEndEventData());
    // A failed chapter report is only logged, so the coin label below is still set.
    try {
        GamePlayActionBIManager::Instance()->CompleteChapter(rewardCoin, 0);
    } catch (const std::exception& e) {
        engine::Debug::LogError(fmt::format("[Win] CompleteChapter 埋点失败: {0}", e.what()));
    }
    if (engine::Text* coins = textCoin.get()) {
        coins->SetText("+" + std::to_string(levelCoins_));
        // The label sits on its coin pill; both hide when the level gave no coins.
        engine::GameObject* holder =
            coins->transform()->parent() ? coins->transform()->parent()->gameObject() : coins->gameObject();
        // With a tally of 30 the label reads "+30"; at 0 the text "+0" is written but hidden.
        holder->SetActive(levelCoins_ > 0);
    }
}

}  // namespace game
