// The jigsaw puzzle's one save record ("PuzzleData"): the picture being played, every picture reached,
// the fragments owned, the tiles still covering the picture and the pieces lying in the tray.
#pragma once

#include "engine/json/JsonRecord.h"

#include <vector>

namespace game {

class PuzzleData {
  public:
    struct LevelData {
        int levelID = 0;
        // The picture's sprite name in number form; the game makes it equal to levelID.
        int imageID = 0;
        bool IsDone = false;
        bool IsDownLoad = false;  // carried, never read
        ENGINE_JSON_MEMBERS(LevelData, levelID, imageID, IsDone, IsDownLoad)
    };

    int currentLevel = 1;
    std::vector<LevelData> levels;
    int currentPuzzleNum = 0;      // fragments owned
    std::vector<int> upIndex;      // numbers (0 to 8) of the tiles still covering the picture
    std::vector<int> buttomIndex;  // numbers of the pieces in the tray, at most three

    ENGINE_JSON_MEMBERS(PuzzleData, currentLevel, levels, currentPuzzleNum, upIndex, buttomIndex)
};

}  // namespace game
