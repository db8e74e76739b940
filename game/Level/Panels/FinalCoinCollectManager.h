// The coin collector of a won level: it brings the collector onto the screen, paces the gifts' turns
// into coins (an eased timeline whose length depends on how many gifts there are), reacts to every
// arriving coin (burst, jolt, flash, the running total) and shows the exact total before it leaves.
// Its canvas is drawn by the level camera, so `collectorTarget` is a world point the coins can reach.
#pragma once

#include "game/Core/MonoSingleton.h"
#include "game/Level/Panels/CoinPool.h"
#include "game/UI/Flights/ValueChangedPopup.h"

#include "engine/async/Task.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct ElementToCoinTimingTier {
    int maxElementCount = 0;
    float maxDurationSeconds = 0;  // per gift
};

class FinalCoinCollectManager : public MonoSingleton<FinalCoinCollectManager> {
  public:
    static constexpr const char* CoinSpriteTag = "<sprite name=\"金币1\">";

    engine::Ref<engine::Transform> collector;
    engine::Ref<engine::Transform> collectorTarget;
    int coinCount = 3;
    engine::Ease elementToCoinIntervalEase = engine::Ease::InSine;
    std::vector<ElementToCoinTimingTier> elementToCoinTimingTiers = {
        {10, 0.1f}, {20, 0.08f}, {30, 0.06f}, {40, 0.04f}, {60, 0.02f}, {2147483647, 0.01f}};
    float elementToCoinFallbackDuration = 2.0f;
    std::optional<engine::AnimationCurve> elementToCoinAnimationSpeedCurve =
        engine::AnimationCurve::Linear(0, 1, 1, 1);
    float elementToCoinAnimationSpeedCoefficient = 1.0f;
    bool logComplete = true;
    engine::Ref<engine::Canvas> effectCanvas;
    engine::Ref<engine::Camera> effectCamera;
    engine::Ref<engine::UIParticle> collectUIParticle;
    engine::Ref<engine::ParticleSystem> collectParticleSystem;
    engine::Ref<engine::UIEffect> highlightEffect;
    engine::Ref<engine::Transform> hitAnimationTarget;
    // The floating amount's template and parent (the effect canvas's rectangle when unset).
    engine::Ref<ValueChangedPopup> floatingTextPrefab;
    engine::Ref<engine::RectTransform> floatingTextRoot;
    // The frame of the last developer test started by a click.
    std::int64_t lastClickPlayFrame = -1;
    engine::Ref<engine::Text> coinCountText;
    int currentCoinCount = 0;

    // ---- the conversion's timeline ----
    [[nodiscard]] float GetElementToCoinMaxDuration(int elementCount) const;
    [[nodiscard]] float GetElementToCoinTriggerTime(int elementIndex, int totalElementCount) const;
    [[nodiscard]] float GetElementToCoinIntervalDelay(int elementIndex, int totalElementCount) const;
    [[nodiscard]] float GetElementToCoinAnimationSpeed(int elementIndex, int totalElementCount) const;

    // ---- the collector ----
    // Starts the entry and returns at once.
    void ShowCollector();
    engine::Task<void> HideCollector();
    // The listener of the coin pool's arrivals.
    engine::Task<void> OnCoinArrived(const CoinArriveInfo& info);
    void UpdateCoinCount(int amount);
    // Shows the exact total, whatever the running total showed.
    void SetCoinCount(int finalAmount);
    [[nodiscard]] static std::string CoinText(int amount);
    // A floating "+amount" (at least 1) rising where the world position falls on the effect canvas;
    // answers the copy shown, or null (with a warning) without a template.
    ValueChangedPopup* ShowFloatingText(glm::vec3 worldPosition, int amount);

    // ---- the developer test ----
    // Flies coinCount coins from the world origin to the collector's target.
    void PlayCoinPoolTest();
    // The same from a button: at most once per frame.
    void PlayCoinPoolTestFromClick();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    engine::Task<void> ShowParticlesNextFrame();
    engine::Task<void> PlayCoinCollectEffect(engine::Ref<engine::GameObject> coin, glm::vec3 worldPosition);
    engine::Task<void> PlayHitAnimation();
    engine::Task<void> PlayHighlightAnimation();
    void PlayCollectParticle(glm::vec3 worldPosition);
    [[nodiscard]] engine::Canvas* EffectCanvas() const;
    // Where a world position shows on the effect canvas, as a world point of that canvas; the world
    // position itself when it cannot be converted.
    [[nodiscard]] glm::vec3 ToEffectCanvas(glm::vec3 worldPosition) const;
    void KeepTargetOnCollector();

    engine::Tween hitSequence, highlightSequence, countPunch_, drift_, entry_;
    glm::vec3 collectorRest_{0};
    bool restKnown_ = false;
};

}  // namespace game
