// The guide overlay: the visible face of every lesson. An angel flies in beside a cream speech card,
// a hand points at the lesson's target, a dimming layer cuts a hole around it, and optional buttons
// confirm a message or open the skip dialog. Built once in code under the runner's persistent object;
// the runner decides what shows, the overlay how it looks and moves. Everything runs on unscaled time.
#pragma once

#include "game/Level/LuckyStar/LuckyStarButtonFeedback.h"
#include "game/Onboarding/OnboardingContent.h"
#include "game/Onboarding/OnboardingOverlay.h"
#include "game/Onboarding/OnboardingPanelGraphic.h"
#include "game/Onboarding/OnboardingRevealGraphic.h"
#include "game/Onboarding/OnboardingSpotlight.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Rect.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class CanvasGroup;
class FontAsset;
class Image;
class Text;
}  // namespace engine

namespace game {

class OnboardingView : public engine::ComponentBase<OnboardingView>, public OnboardingOverlay {
  public:
    static inline const engine::Color ConfirmColor{0.44f, 0.28f, 0.61f, 1};
    // The dimming around the lesson's target.
    static inline const engine::Color SpotlightColor{0.08f, 0.05f, 0.14f, 0.8f};
    static constexpr int SortingOrder = 30000;

    // Builds "AngelGuideCanvas" under `parent` from the art record, hidden.
    static OnboardingView* Create(engine::GameObject* parent, const OnboardingContent& content);
    // The factory the runner is given at boot.
    static OnboardingOverlay* Factory(engine::GameObject* parent, const OnboardingContent& content) {
        return Create(parent, content);
    }

    void Show(bool isStrong, const std::string& text, bool showConfirm, FingerMoveType motion,
              std::function<void()> callback, const std::string& confirmationKey) override;
    void Hide() override;
    void Exit(bool isStrong, std::function<void()> completed) override;
    void Success(const std::string& text) override;
    void SetText(const std::string& text) override;
    void SetSuspended(bool value) override;
    void Track(engine::RectTransform* target) override;
    void TrackWorld(const engine::Bounds& bounds, engine::Camera* camera) override;
    void TrackRect(const engine::Rect& rect);
    void TrackCentered() override;
    void Recommend(engine::RectTransform* target) override;

    [[nodiscard]] bool IsVisible() const override;
    [[nodiscard]] bool EntranceComplete() const override { return entranceComplete_; }
    [[nodiscard]] bool CanSkip() const override { return strong_ && !departing_ && !confirmPending_; }
    [[nodiscard]] engine::Transform* Root() const override;
    [[nodiscard]] engine::Text* Dialogue() const { return dialogue_.get(); }

    // The confirm button's click handler.
    void Confirm();
    void ResetConfirmation();
    void FitSafe();
    // Places the angel's visual centre at `position` in the safe area (or portrait), with the arrival
    // flight and the bob.
    void PositionAngel(glm::vec2 position, float scale);

    // ---- what tests and the lessons read ----
    [[nodiscard]] engine::RectTransform* Card() const;
    [[nodiscard]] engine::RectTransform* ConfirmArea() const;
    [[nodiscard]] engine::RectTransform* Face() const;
    [[nodiscard]] engine::Text* ConfirmLabel() const { return confirmText_.get(); }
    [[nodiscard]] engine::Text* SkipLabel() const { return skipLabel_.get(); }
    [[nodiscard]] engine::Button* SkipButton() const { return skipButton_.get(); }
    [[nodiscard]] engine::Button* ConfirmButton() const { return confirmButton_.get(); }
    [[nodiscard]] LuckyStarButtonFeedback* ConfirmPress() const { return confirmPress_.get(); }
    [[nodiscard]] OnboardingSpotlight* Spotlight() const { return spotlight_.get(); }
    [[nodiscard]] engine::GameObject* Hand() const;
    [[nodiscard]] engine::GameObject* Portrait() const;
    [[nodiscard]] engine::RectTransform* Angel() const;
    [[nodiscard]] engine::RectTransform* SafeArea() const;
    [[nodiscard]] glm::vec2 FocusCenter() const { return focusCenter_; }
    [[nodiscard]] float Born() const { return born_; }
    [[nodiscard]] bool Departing() const { return departing_; }
    [[nodiscard]] bool Suspended() const { return suspended_; }
    [[nodiscard]] bool Strong() const { return strong_; }
    [[nodiscard]] int ConfirmationVersion() const { return confirmationVersion_; }
    [[nodiscard]] float CanvasHeight() const;

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void Build(const OnboardingContent& content);
    void KillAnimations();
    void ApplyEntrance(float t);
    void ApplyPress(float t);
    [[nodiscard]] float Now() const;
    [[nodiscard]] glm::vec2 CanvasPointOfScreen(glm::vec2 screen) const;

    bool entranceComplete_ = false;
    bool departing_ = false;
    bool suspended_ = false;
    float suspendedAt_ = 0;
    bool strong_ = false;
    bool hasConfirm_ = false;
    FingerMoveType gesture_ = FingerMoveType::None;
    float born_ = 0;
    float successAt_ = -100;
    bool confirmPending_ = false;
    int confirmationVersion_ = 0;
    std::function<void()> onConfirm_;
    std::string confirmKey_ = "Continue";
    std::string text_;
    glm::vec2 focusCenter_{0, 0};
    glm::vec2 angelPivot_{0.5f, 0.5f};
    glm::vec3 angelScale_{1, 1, 1};
    engine::Rect lastSafe_{-1, -1, -1, -1};
    float cardWidth_ = 880;
    engine::Tween sequence_;
    engine::Tween exit_;
    engine::Tween confirmation_;
    engine::Tween punch_;

    engine::Ref<engine::CanvasGroup> fade_;
    engine::Ref<engine::RectTransform> root_, safe_, bubble_, angel_, hand_, portrait_;
    engine::Ref<engine::CanvasGroup> bubbleFade_;
    engine::Ref<OnboardingRevealGraphic> sparkles_;
    engine::Ref<engine::RectTransform> confirm_, confirmFace_;
    engine::Ref<OnboardingPanelGraphic> confirmBackground_, confirmFlash_, confirmRipple_, confirmShadow_;
    std::array<engine::Ref<OnboardingPanelGraphic>, 4> confirmSparks_;
    engine::Ref<engine::Button> confirmButton_;
    // The press feedback on the confirm face, as on the level's buttons.
    engine::Ref<LuckyStarButtonFeedback> confirmPress_;
    engine::Ref<engine::Text> confirmText_, dialogue_;
    engine::Ref<engine::Button> skipButton_;
    engine::Ref<engine::Text> skipLabel_;
    engine::Ref<OnboardingSpotlight> spotlight_;
    engine::Ref<OnboardingPanelGraphic> focus_;
    engine::FontAsset* font_ = nullptr;
    // The tracked target asks for the card at the top of the screen.
    bool cardAtTop_ = false;
};

}  // namespace game
