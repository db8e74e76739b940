// The options block of the gift-level pages: a title, two options (view the gifts, open the box
// store), the buttons and a guide character. Its intro slides them in one by one on unscaled time;
// then the guide character drifts and the options take turns to bounce (game time) until the block is
// disabled. A click on the block puts everything in place at once.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/EventHandlers.h"

#include <glm/vec3.hpp>

#include <memory>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ElementLevelPanelOptions : public engine::ComponentBase<ElementLevelPanelOptions>,
                                 public engine::IPointerClickHandler {
  public:
    static constexpr const char* kTitle = "[Title]";
    static constexpr const char* kOptionA = "[OptionA]";
    static constexpr const char* kOptionB = "[OptionB]";
    static constexpr const char* kButtons = "[Buttons]";
    static constexpr const char* kGuideChar = "[AnimGuideChar]";
    // When the intro has put every element in place (seconds of unscaled time after it starts).
    static constexpr double kIntroSeconds = 0.3 + 0.2 + 1.2 + 1.2 + 1.0;

    glm::vec3 titleFinalPosition{0};
    glm::vec3 optionAFinalPosition{0};
    glm::vec3 optionBFinalPosition{0};
    glm::vec3 buttonsFinalPosition{0};
    glm::vec3 guideCharFinalPosition{0};

    // True once every element stands in place (end of the intro, or a skip).
    [[nodiscard]] bool IsPresentationReady() const { return isPresentationReady_; }

    // The intro; ends at once without a cancellation source (block disabled). Cancellation ends it quietly.
    engine::Task<void> PlayAnimation();
    void SkipAnimation();
    void OnPointerClick(engine::PointerEventData& eventData) override;

    // The two options, bound to "[OptionA]" and "[OptionB]".
    void OnClickOptionViewGift();
    void OnClickOptionViewBoxInStore();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    engine::Task<void> PlayGuideCharAnimation(engine::CancellationToken token);
    engine::Task<void> RunIntro(engine::CancellationToken token);
    [[nodiscard]] engine::Transform* Child(const char* name) const;
    void KillChildTweens();
    void CancelAnimations();

    std::shared_ptr<engine::CancellationTokenSource> animationCancellationTokenSource_;
    bool skipAnimationRequested_ = false;
    bool isPresentationReady_ = false;
    engine::Ref<engine::GameObject> lessonOriginalAngel_;
    bool lessonAngelWasActive_ = false;
    bool positionsRecorded_ = false;
};

}  // namespace game
