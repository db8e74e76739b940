// Analytics record of the event "LevelEnd", read from the level's play state when it is sent.
#pragma once

#include "game/Store/QvbBaseGameEventData.h"

namespace game {

class QvbGameLevelEndEventData : public QvbBaseGameEventData {
  public:
    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::LevelEnd; }
    [[nodiscard]] engine::json::Json ToDictionary() const override;
};

}  // namespace game
