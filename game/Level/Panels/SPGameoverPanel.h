// The panel of a final game over (no three of a kind can be formed any more): it pauses the level,
// stops the music and pops in. Its retry and home buttons do what the final panel's do; the coin and
// advert retries and their price text have no behaviour and stay hidden. In the level scene it stands
// on the final panel's screen and shares its window and buttons.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class SPGameoverPanel : public engine::ComponentBase<SPGameoverPanel> {
  public:
    engine::Ref<engine::Button> Retrybtn, CoinRetrybtn, CoinADbtn, Returnbtn;
    engine::Ref<engine::RectTransform> losewindow;
    engine::Ref<engine::Text> currencytext;
    std::string nextScene = "LoadingScene";

  protected:
    // Whether it stands on the final panel's screen (the level scene's way), sharing its window and buttons.
    [[nodiscard]] bool Shared() const;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
