// The experience of an elimination: count x per-gift experience (favourite factor included), capped
// by the level's threshold, times the combo multiplier (rounded half to even), times the lucky star's
// factor; with every step kept in the score record.
#pragma once

#include "game/Level/Score/LuckyStarScore.h"

#include <string>

namespace game {

class GameExpHelper {
  public:
    GameExpHelper() = delete;

    // The record of `count` gifts of a kind with the given cap and lucky-star factor, at this moment's
    // combo; all zero (logged) for a kind the level does not have.
    [[nodiscard]] static LuckyStarScore Capture(int elementId, int threshold, int count, int factor);
    // Capture with the level's cap and the lucky star's current factor: the score used in play.
    [[nodiscard]] static LuckyStarScore GetScoreInGame(int elementId, int count);
    [[nodiscard]] static int GetElementExpInGame(int elementId, int count);
    [[nodiscard]] static int GetElementExp(int elementId, const std::string& roleId, int threshold,
                                           int count);
};

}  // namespace game
