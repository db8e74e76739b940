// The base of the records of one game run: the game session id and the level session id, each made
// from the UTC time ("yyyyMMddHHmmssfff") at its first use; the game session id is kept for the rest of
// the process, the level session id is made anew when each level starts (UpdateLevelSessionId).
#pragma once

#include "game/Store/QvbBaseData.h"

#include <string>

namespace game {

class QvbBaseGameEventData : public QvbBaseData {
  public:
    [[nodiscard]] static const std::string& GetGameSessionId();
    [[nodiscard]] static const std::string& GetLevelSessionId();
    static void UpdateGameSessionId();
    static void UpdateLevelSessionId();
    // Forgets both ids (tests; a new process).
    static void ResetIds();
};

// The event records that read the level's play state.
class QvbGamePropUsedEventData : public QvbBaseGameEventData {
  public:
    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::PropUsed; }
    [[nodiscard]] engine::json::Json ToDictionary() const override;

    std::optional<std::string> PropType;
    std::optional<std::string> PropFrom;
};

}  // namespace game
