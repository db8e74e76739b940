// One progress strip per chapter of the current pack, only the current chapter's strip visible;
// rebuilt when enabled and whenever the current pack changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class ImagePackChaptersView : public engine::ComponentBase<ImagePackChaptersView> {
  public:
    engine::Ref<engine::GameObject> imagePackChapterViewTemplate;

    void Rebuild();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
