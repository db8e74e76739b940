/*
 * Builds a row of stars along a fill image and tweens the fill, reporting how many star thresholds
 * the move passes. SetLevel finds the image through InitFill and stores one threshold per star in
 * starFillAmounts; IfSetStarFull and SetFillAmount hand those thresholds to ProcessBarManager with
 * the current fill and the target. SetLevel has to run first: without a fill image no stars are
 * built and no tween starts.
 */
#include "game/Level/Score/GameProcessPfb.h"

#include "game/Level/Score/ProcessBarManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

namespace game {

float GameProcessPfb::FillAmount() const {
    const engine::Image* image = fill.get();
    return image ? image->fillAmount() : 0.0f;
}

void GameProcessPfb::InitFill() {
    engine::Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    engine::Transform* child = first ? first->Find("Fill") : nullptr;
    fill = child ? child->GetComponent<engine::Image>() : nullptr;
    engine::Image* image = fill.get();
    if (!image) return;
    engine::Transform* t = image->transform();
    // Counting down keeps the remaining indices valid even if a destroyed child leaves the list at
    // once.
    for (int c = t->childCount() - 1; c >= 0; --c) engine::Object::Destroy(t->GetChild(c)->gameObject());
    // A tween still running on the image would overwrite the zero set next.
    engine::Tweens::Kill(image);
    image->SetFillAmount(0);
}

void GameProcessPfb::SetLevel(const UserLevelDataModel& model) {
    InitFill();
    // A rebuilt bar has only its own stars' levels.
    starFillAmounts.clear();
    engine::Image* image = fill.get();
    if (!image) return;
    const auto* rect = image->gameObject()->GetComponent<engine::RectTransform>();
    const float w = rect ? rect->rect().width : 0.0f;
    const int count = model.TotalResCount;
    for (int i = 0; i < count; ++i) {
        // Four stars get the levels 0.25, 0.5, 0.75 and 1; on a bar 200 wide, with x measured from
        // its middle, they stand at -50, 0, 50 and 100. A count of zero skips the loop, so there
        // is no division by it.
        const float level = static_cast<float>(i + 1) / static_cast<float>(count);
        const float x = w * level - w * 0.5f;
        if (engine::GameObject* go = engine::Templates::Instantiate(star, image->transform())) {
            engine::Transform* t = go->transform();
            t->SetLocalScale(glm::vec3(0));
            engine::DOScale(t, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
            t->SetLocalPosition({x, 0, 0});
        }
        // Stored even when no star object could be made, so index i still means star i.
        starFillAmounts.push_back(level);
        engine::Debug::Log(fmt::format("starFillAmounts[{0}] = {1}, x = {2}", i, level, x));
    }
}

bool GameProcessPfb::IfSetStarFull(float amount, int& starIndex) const {
    const std::vector<int> crossed = ProcessBarManager::CrossedStars(starFillAmounts, FillAmount(), amount);
    starIndex = crossed.empty() ? -1 : crossed.front();
    return !crossed.empty();
}

void GameProcessPfb::SetFillAmount(float amount, std::function<void(int)> onComplete) {
    engine::Image* image = fill.get();
    if (!image) return;
    // Counted before the tween starts, because FillAmount reads the live image and would change as
    // the fill moves.
    const int crossed =
        static_cast<int>(ProcessBarManager::CrossedStars(starFillAmounts, FillAmount(), amount).size());
    engine::Tweens::Kill(image);
    engine::DOFillAmount(image, amount, 0.5f).SetEase(engine::Ease::InBack).OnComplete([onComplete, crossed] {
        if (onComplete) onComplete(crossed);
    });
}

}  // namespace game
