// The typewriter: writes a text into a rich-text label one UTF-16 unit at a time on the game clock (so
// it stalls while game time is paused), shows an indicator once the text is complete, and shows the
// whole text at once on its skip button. Markup is typed like any other text.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class TypeCharByChar : public engine::ComponentBase<TypeCharByChar> {
  public:
    engine::Ref<engine::Text> tmpText;
    std::string fullText;
    float charInterval = 0.01f;
    bool playOnStart = true;
    engine::Ref<engine::GameObject> typingImage;  // shown once a text has been typed in full
    engine::Ref<engine::Button> skipButton;

    // Stops the running loop, empties the label and starts typing `fullText`.
    void StartTypeText();
    // Stops the typing and shows the whole text; the indicator keeps its state.
    void ShowAllText();
    [[nodiscard]] bool IsTyping() const { return typing_ && !typing_->IsCancellationRequested(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void StopTyping();
    engine::Task<void> TypeLoop(std::string text, engine::CancellationToken token);

    std::shared_ptr<engine::CancellationTokenSource> typing_;
    bool skipBound_ = false;
};

}  // namespace game
