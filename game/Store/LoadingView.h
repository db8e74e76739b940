// The wait screen of a rewarded advert: "Loading" while the advert is fetched, "LoadingFail" with the
// close button when it failed; the close button also appears after 5 s of real time. Whenever it goes
// away before the advert plays, the waiting request is cancelled.
#pragma once

#include "game/Store/AdStatus.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Layers/BaseLayer.h"
#include "game/UI/Buttons/ICloseBtnHandler.h"

#include "engine/async/Scheduler.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

#include <memory>

namespace game {

class LoadingView : public engine::ComponentBase<LoadingView, BaseLayer>, public ICloseBtnHandler {
  public:
    static constexpr double kCloseButtonSeconds = 5.0;

    engine::Ref<engine::Text> fillText;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::GameObject> LoadingFail;
    engine::Ref<engine::GameObject> closeBtn;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::LoadingView; }
    // Makes the wait screen of a page manager's "LoadingView" screen: the shared card (its close button
    // closes through Close), its text as "Loading", a failure line as "LoadingFail".
    static LoadingView* Install(engine::Transform* screen);
    void Close();
    // A close button inside the overlay only ends the wait while the overlay is showing.
    bool HandleCloseBtn() override;
    void UpdateStatus(AdStatus adStatus);
    void ShowLoading(bool isShow);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<engine::Scheduler::TimerEntry> closeTimeout_;
    engine::Ref<RewardedAdManager> adManager_;
};

}  // namespace game
