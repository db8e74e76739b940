// The level's top bar inside the HUD: it names the day (chapter) being played.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

class FunctionPanel : public engine::ComponentBase<FunctionPanel> {
  public:
    // The live top bar, or null outside the level scene.
    [[nodiscard]] static FunctionPanel* Instance() { return _instance.get(); }

    engine::Ref<engine::Text> label;

    // "Date " and the current chapter of the pack being played.
    [[nodiscard]] static std::string DayLabel();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static inline engine::Ref<FunctionPanel> _instance;
};

}  // namespace game
