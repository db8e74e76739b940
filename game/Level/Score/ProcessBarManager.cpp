/*
 * Drives a fill image past a row of doors placed at the same fractions of the bar as their unlock
 * levels. SetData clears the bar, builds the doors and then starts a straight fill, which opens
 * the crossed doors when it completes. A star-by-star fill goes only to the next crossed level,
 * and its kill notice leads to _ProcessCallback, which opens that door and then either continues
 * with the same amount or leaves the bar to its owner. doorManagers and starFillAmounts run in
 * parallel, so one index serves both.
 */
#include "game/Level/Score/ProcessBarManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace game {

// A missing image reads as an empty bar, so every star with a positive level then counts as not
// yet reached.
float ProcessBarManager::FillAmount() const {
    const engine::Image* image = fill.get();
    return image ? image->fillAmount() : 0.0f;
}

void ProcessBarManager::SetData(int stars, int currentStar, float amount) {
    // The order matters: the fill goes back to 0 and the star levels are rebuilt before
    // SetFillAmount works out which stars are crossed.
    InitFillAndStars();
    SetStars(stars, currentStar);
    SetFillAmount(amount, false);
}

void ProcessBarManager::InitFillAndStars() {
    // Walks from the last child to the first, so a child leaving the list cannot shift the ones
    // still to visit.
    if (engine::Transform* parent = doorParent.get())
        for (int c = parent->childCount() - 1; c >= 0; --c)
            engine::Object::Destroy(parent->GetChild(c)->gameObject());
    if (engine::Image* image = fill.get()) {
        // Stops a running fill first, or its next step would write over the 0 set below.
        engine::Tweens::Kill(image);
        image->SetFillAmount(0);
    }
    doorManagers.clear();
    starFillAmounts.clear();
}

// Appends to the two lists, so InitFillAndStars has to run first on a bar that already has doors.
void ProcessBarManager::SetStars(int stars, int currentStar) {
    const auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    const float w = rect ? rect->rect().width : 0.0f;
    for (int i = 0; i < stars; ++i) {
        const std::string name = fmt::format("Door_{0}", i);
        engine::GameObject* go = engine::Templates::Instantiate(door, doorParent.get());
        DoorManager* manager = go ? go->GetComponent<DoorManager>() : nullptr;
        if (!manager) {
            // Without a door the bar would index past its doors; it keeps the stars it could make.
            engine::Debug::LogError(fmt::format("[StarProgressbar] Door template unusable: {0}", door));
            if (go) engine::Object::Destroy(go);
            return;
        }
        manager->SetData(i, name).Forget();
        engine::Transform* t = go->transform();
        t->SetLocalScale(glm::vec3(0));
        engine::DOScale(t, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
        // With a width of 300 and three stars the doors stand at x = 100, 200 and 300 and their
        // levels are 1/3, 2/3 and 1, so the fill edge meets each door at its level.
        t->SetLocalPosition({w * static_cast<float>(i + 1) / static_cast<float>(stars), 0, 0});
        starFillAmounts.push_back(static_cast<float>(i + 1) / static_cast<float>(stars));
        doorManagers.emplace_back(manager);
        if (i < currentStar) manager->SetOpened(true).Forget();
    }
}

// Strictly below on the current side: a bar resting exactly on a star does not cross it again,
// which lets a star-by-star fill move on from there.
bool ProcessBarManager::Crossed(float amount, float level) const {
    return amount >= level && FillAmount() < level;
}

// For levels 1/3, 2/3 and 1, a fill at 0.4 going to 1 crosses indexes 1 and 2. A move downwards
// crosses none.
std::vector<int> ProcessBarManager::CrossedStars(const std::vector<float>& levels, float current,
                                                 float amount) {
    std::vector<int> crossed;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const float level = levels[static_cast<size_t>(i)];
        if (amount >= level && current < level) crossed.push_back(i);
    }
    return crossed;
}

std::vector<int> ProcessBarManager::GetUnlockStars(float amount) const {
    return CrossedStars(starFillAmounts, FillAmount(), amount);
}

// Levels ascend, so the first match is the nearest star. From an empty bar with three stars,
// amount 0.8 gives target 1/3, index 0 and a remainder of about 0.467. Without a match
// remainingFillAmount keeps its former value.
void ProcessBarManager::GetNextUnlockStar(float amount, float& needFillAmount, int& nextStarIndex) {
    for (int i = 0; i < static_cast<int>(starFillAmounts.size()); ++i) {
        const float level = starFillAmounts[static_cast<size_t>(i)];
        if (!Crossed(amount, level)) continue;
        needFillAmount = level;
        nextStarIndex = i;
        remainingFillAmount = std::max(0.0f, amount - level);
        return;
    }
    needFillAmount = amount;
    nextStarIndex = -1;
}

void ProcessBarManager::SetFillAmount(float amount, bool isFillStarsOneByOne, FillCallback callback) {
    engine::Image* image = fill.get();
    if (!image) return;
    // A running fill stops where it is; a star-by-star one still takes its own star step.
    engine::Tweens::Kill(image);

    if (!isFillStarsOneByOne) {
        // Worked out before the tween starts: at completion the fill already stands at amount, and
        // no star would count as crossed any more.
        const std::vector<int> stars = GetUnlockStars(amount);
        engine::Tween tween = engine::DOFillAmount(image, amount, 0.5f).SetEase(engine::Ease::InCirc);
        auto shared = std::make_shared<engine::Tween>(tween);
        tween.OnComplete([this, stars, callback] {
            for (int i : stars) doorManagers[static_cast<size_t>(i)]->SetOpened(true).Forget();
            // Here the second argument is the number of crossed stars, not an index. A fill
            // stopped early neither opens doors nor calls back.
            if (callback) callback(true, static_cast<int>(stars.size()), true);
        });
        tween.OnKill([this, shared] {
            if (!shared->IsComplete())
                engine::Debug::Log(
                    fmt::format("[StarProgressbar] Fill amount tween killed at {0}", FillAmount()));
        });
        return;
    }

    float target = amount;
    int index = -1;
    GetNextUnlockStar(amount, target, index);
    engine::Debug::Log(
        fmt::format("[StarProgressbar] GetNextUnlockStar: amount={0}, needFillAmount={1}, nextStarIndex={2}",
                    amount, target, index));
    engine::Tween tween = engine::DOFillAmount(image, target, 0.5f).SetEase(engine::Ease::InCirc);
    // The kill handler needs the tween's own handle to tell completion from a stop, so a copy is
    // kept alive for it.
    auto shared = std::make_shared<engine::Tween>(tween);
    // The kill notice comes once, after a completion or a stop: the step runs exactly once.
    tween.OnKill([this, shared, amount, index, callback] {
        if (shared->IsComplete())
            engine::Debug::Log(
                fmt::format("[StarProgressbar] Fill amount tween completed at {0}", FillAmount()));
        else
            engine::Debug::Log(
                fmt::format("[StarProgressbar] Fill amount tween killed at {0}", FillAmount()));
        // Passes on the full amount rather than this leg's target, so the step can continue
        // towards the original goal.
        _ProcessCallback(amount, index, callback);
    });
}

void ProcessBarManager::_ProcessCallback(float amount, int nextStarIndex, FillCallback callback) {
    // Index -1 means that no star lay on the way, and the owner is told that no door was reached.
    if (nextStarIndex < 0 || nextStarIndex >= DoorCount()) {
        isOpeningBox = false;
        if (callback) callback(false, -1, false);
        return;
    }
    // Raised before the door is asked to open, so it already holds if the door answers at once.
    isOpeningBox = true;
    DoorManager* target = doorManagers[static_cast<size_t>(nextStarIndex)].get();
    if (!target) {
        isOpeningBox = false;
        if (callback) callback(false, -1, false);
        return;
    }
    target
        ->SetOpened(true,
                    [this, amount, callback](bool isOpened, int starIndex) {
                        // isOpeningBox stays true on this path and the remaining fill is not
                        // started here.
                        if (isOpened) {
                            // The owner moves the bar on when it is ready.
                            if (callback) callback(true, starIndex, true);
                            return;
                        }
                        // With the fill at this star's level the same amount now finds the next
                        // one: for 0.8 and three stars, after 1/3 comes 2/3. The owner hears of
                        // this star before the next leg begins.
                        if (remainingFillAmount > 0) {
                            if (callback) callback(true, starIndex, false);
                            SetFillAmount(amount, true, callback);
                            return;
                        }
                        isOpeningBox = false;
                        if (callback) callback(true, starIndex, false);
                    })
        .Forget();
}

}  // namespace game
