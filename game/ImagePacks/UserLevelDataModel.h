// The start data of a level in an image pack; its defaults are those of the tutorial level.
#pragma once

#include "game/ImagePacks/ImagePackGameConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

struct UserLevelDataModel {
    std::string PackageId = "Guide";
    int CurrentMainLevel = 1000;
    int CurrentSubLevel = 1;
    int CurrentResIndex = -1;
    int TotalResCount = 1;
    int NeedExp = 100;
    std::vector<int> SubLevelExp = {100};
    std::vector<int> SubLevelRes = {1};
    std::vector<int> CardGroupId = {1, 2, 3};
    game::Difficulty Difficulty = game::Difficulty::Normal;
    bool IsComplete = false;
    std::string RoleId = "Guide";
    int ElementExpThreshold = 0;
};

}  // namespace game
