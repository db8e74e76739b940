// Buttons of a scene that lead on: up to four "next" buttons load the next scene, up to five "return"
// buttons open the picker layer.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace engine {
class Button;
}

namespace game {

class FadeToNextScene : public engine::ComponentBase<FadeToNextScene> {
  public:
    engine::Ref<engine::Button> Nextbutton1, Nextbutton2, Nextbutton3, Nextbutton4;
    engine::Ref<engine::Button> Returnbutton1, Returnbutton2, Returnbutton3, Returnbutton4, Returnbutton5;
    std::string nextScene;
    std::string returnScene;
    // The scene being loaded.
    std::string gotoscence;

    // Loads `returnScene` with the click sound.
    void NextLevelAfterSelectPet();
    void Next();
    void Return();

  protected:
    void Awake() override;

  private:
    void Load(const std::string& scene);
};

}  // namespace game
