// The advert countdown of the level (COUNTDOWN): "3", "2", "1" a second each, then an interstitial,
// unless the player takes the no-ads offer. It closes itself at once when no interstitial could show.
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
class Image;
class Text;
}  // namespace engine

namespace game {

class AdsInGame : public engine::ComponentBase<AdsInGame> {
  public:
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::GameObject> countdownObj;
    engine::Ref<engine::Button> noADsButton;
    // The number pictures: the sprites under this folder named by the number's text ("3", "2", "1").
    std::string numberAtlas = "CountDown";
    engine::Ref<engine::Image> numberImg;
    int countdown = 3;
    float effectDuration = 0.5f;

    void NoADsClick();
    // Starts the countdown over.
    void ShowAdContinue();
    // Pulses the countdown text.
    void Effect(float duration);
    // The buy-package screen closed: without the no-ads purchase the stopped countdown goes on, with it
    // the countdown closes.
    void OnBuyPackageClosed();
    [[nodiscard]] bool Stopped() const { return stopped_; }
    [[nodiscard]] int Shown() const { return shown_; }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Countdown();
    void StopRoutines();
    void ShowNumber(int number);
    void Close();
    engine::Task<void> CountdownRoutine(int from, engine::CancellationToken token);
    std::shared_ptr<engine::CancellationTokenSource> routines_;
    bool stopped_ = false;
    int shown_ = -1;
};

// On the buy-package screen of the level: tells the countdown when that screen closes.
class AdsInGameResume : public engine::ComponentBase<AdsInGameResume> {
  public:
    engine::Ref<AdsInGame> countdown;

  protected:
    void OnDisable() override;
};

}  // namespace game
