// A small level counter: it shows the player level a level began with and, a second later, the level
// reached with a success line.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Text;
}

namespace game {

class UserLevelUpView : public engine::ComponentBase<UserLevelUpView> {
  public:
    static constexpr double kSwitchDelaySeconds = 1.0;

    engine::Ref<engine::Text> LevelLangKey;
    engine::Ref<engine::Text> LevelText;
    int BeforeLevel = 0;
    int AfterLevel = 0;

    // Shows the change from `beforeLevel` to the player level now (at once when it did not rise).
    void SetData(int beforeLevel);
};

}  // namespace game
