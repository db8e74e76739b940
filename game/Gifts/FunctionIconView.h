// A home feature entry placed with its feature: it shows or hides itself by the feature catalogue,
// shows the lock state and caption, keeps the feature's badge, and hands a tap to the shared routing.
// The daily chest's caption counts down to the next UTC midnight. Every enabling repeats the set-up,
// so the lock, caption and badge follow the data each time the home screen shows.
#pragma once

#include "game/Gifts/FunctionEnum.h"
#include "game/LiveFeatures/RedDot.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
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

class UnlockView;

class FunctionIconView : public engine::ComponentBase<FunctionIconView, RedDot> {
  public:
    // A locked feature's button stays in sight, slightly faded.
    static constexpr float kLockedAlpha = 0.88f;
    static constexpr double kCountdownSeconds = 1.0;
    // The business event's icon shows its roles' pictures in turn, this long each.
    static constexpr double kEventIconSeconds = 3.0;

    FunctionEnum functionEnum = FunctionEnum::None;
    engine::Ref<UnlockView> unlockView;  // optional
    engine::Ref<engine::Button> button;  // optional
    engine::Ref<engine::Text> nameDesc;  // optional
    engine::Ref<engine::Image> icon;     // optional
    engine::Ref<engine::GameObject> redDotPoint;

    [[nodiscard]] std::string Key() const override;
    [[nodiscard]] engine::GameObject* RedDotObj() const override { return redDotPoint.get(); }

    // The tap: the shared routing of the feature.
    void OpenFunction();
    // The set-up of an enabling; false when the icon hid itself (no open shown entry, held back by the
    // tutorial, or the advert-free offer for a player without mandatory adverts).
    bool InitData();
    // The daily chest's caption: the time to the next UTC midnight on the device's clock.
    void RestTime();

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Task<void> CountdownLoop(engine::CancellationToken token);
    engine::Task<void> EventIconLoop(std::string bizId, engine::CancellationToken token);
    void StopRepeating();
    // The entry page's choice: the icon shows the chosen role from now on.
    void SelectGroup(std::string bizEventId);

    std::shared_ptr<engine::CancellationTokenSource> repeating_;
    std::string bizId_;
    bool bound_ = false;
};

}  // namespace game
