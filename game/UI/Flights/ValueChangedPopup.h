// The floating "+N" label that rises and fades where an amount was won, styled in four tiers by a
// display level. Pooled popups go back to their pool when their animation ends; free-standing ones
// destroy themselves.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/particles/ObjectPool.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Color.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffect.h"

#include <memory>

namespace game {

class ValueChangedPopup : public engine::ComponentBase<ValueChangedPopup> {
  public:
    using Pool = engine::ObjectPool<ValueChangedPopup>;

    float floatDistance = 80;
    float duration = 1.2f;
    float delayBeforeStart = 0.35f;
    // Seconds after the rise starts before the fade is set up; the fade itself waits this long again.
    float fadeOutStartTime = 0.5f;
    engine::Ref<engine::Text> _label;
    engine::Ref<engine::TextEffect> _textEffect;
    engine::Ref<engine::Image> glowImage;
    bool simpleAnimation = true;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    // The pool that made this popup; empty for free-standing popups.
    std::weak_ptr<Pool> popupPool;
    int playbackVersion = 0;
    bool returnedToPool = false;
    engine::Ref<engine::UIParticle> uiPSEffect;
    // Shared by every popup so that successive popups step sideways instead of stacking.
    static inline float lastPositionXOffset = 0;
    engine::Color colorT0{1, 0.95f, 0.75f, 1};
    engine::Color outlineColorT0{0.55f, 0.32f, 0.08f, 1};
    engine::Color colorT1{0.35f, 1, 0.65f, 1};
    engine::Color outlineColorT1{0.05f, 0.42f, 0.22f, 1};
    engine::Color colorT2{0.25f, 0.75f, 1, 1};
    engine::Color outlineColorT2{0.04f, 0.18f, 0.65f, 1};
    engine::Color colorT3{1, 0.45f, 0.95f, 1};
    engine::Color outlineColorT3{0.45f, 0.05f, 0.55f, 1};
    int displayLevel = 0;

    // Shows "+value" and starts the animation without waiting for it.
    void Show(int value, float delay, int displayLevel, bool shakePositionRandom, bool pingpongPosition,
              float pingpongAmplitude, float shakeRange, float rotationMin, float rotationMax);
    // Pool callbacks: taken (a fresh showing; older ones stop at their next step) and returned.
    void PrepareForPoolUse();
    void PrepareForPoolRelease();
    // Ends the showing that started with `currentPlaybackVersion`; ignored once that showing is stale,
    // so a popup is never released twice.
    void CompletePlayback(int currentPlaybackVersion);
    // Applies the tier of displayLevel.
    void UpdateUI();
    engine::Task<void> AnimateSimple(int version);
    engine::Task<void> Animate(float delay, int version);

    [[nodiscard]] bool IsPlaybackCurrent(int version) const {
        return version == playbackVersion && !returnedToPool;
    }

  protected:
    void Awake() override;

  private:
    void Run(engine::Task<void> task);
};

}  // namespace game
