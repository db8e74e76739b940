// Logs the screen's size when it wakes, when it starts and whenever the width changes.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

class ScreenDebugTest : public engine::ComponentBase<ScreenDebugTest> {
  public:
    [[nodiscard]] int LastWidth() const { return lastWidth; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    static void LogSize(const char* moment);
    int lastWidth = 0;
};

}  // namespace game
