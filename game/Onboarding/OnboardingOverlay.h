// What the lesson runner asks of the guide overlay: show a lesson, praise it, let it leave, follow its
// target. The overlay decides how all of it looks and moves; it never chooses a lesson. The runner
// creates it once, through the installed factory, under its own persistent object.
#pragma once

#include "game/Onboarding/OnboardingRule.h"

#include "engine/render/Bounds.h"

#include <functional>
#include <string>

namespace engine {
class Camera;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

struct OnboardingContent;

class OnboardingOverlay {
  public:
    virtual ~OnboardingOverlay() = default;

    // Starts presenting a lesson: `text` is already localised; `callback` is what a completed confirm
    // press calls; `confirmationKey` is the text key of the confirm label.
    virtual void Show(bool isStrong, const std::string& text, bool showConfirm, FingerMoveType motion,
                      std::function<void()> callback, const std::string& confirmationKey) = 0;
    virtual void Hide() = 0;
    // Plays the exit and then calls `completed`.
    virtual void Exit(bool isStrong, std::function<void()> completed) = 0;
    virtual void Success(const std::string& text) = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetSuspended(bool value) = 0;
    // Follows a UI target (or none) for the current frame.
    virtual void Track(engine::RectTransform* target) = 0;
    virtual void TrackWorld(const engine::Bounds& bounds, engine::Camera* camera) = 0;
    virtual void TrackCentered() = 0;
    // In a weak lesson, outlines a target while keeping the weak layout.
    virtual void Recommend(engine::RectTransform* target) = 0;

    [[nodiscard]] virtual bool IsVisible() const = 0;
    [[nodiscard]] virtual bool EntranceComplete() const = 0;
    [[nodiscard]] virtual bool CanSkip() const = 0;
    // The overlay's own root: elements under it always take input.
    [[nodiscard]] virtual engine::Transform* Root() const = 0;

    // Builds the overlay under `parent` from the art record, hidden.
    using Factory = std::function<OnboardingOverlay*(engine::GameObject* parent, const OnboardingContent&)>;
};

}  // namespace game
