// Opens the sign-in window on the home half a second after it shows, when the tutorial is not
// running and today's claim is still open; a window already open is not opened again.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"

#include <memory>

namespace game {

class QiandaoBtn : public engine::ComponentBase<QiandaoBtn> {
  public:
    static constexpr double kOpenDelaySeconds = 0.5;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> OpenLater(engine::CancellationToken token);
    std::shared_ptr<engine::CancellationTokenSource> wait_;
};

}  // namespace game
