// The data of one page of the home carousel: its position and the pack's chapter-package description.
#pragma once

#include "game/ChapterPackages/ImgPackageData.h"

namespace game {

struct ImagePackGameMasterItemData {
    int index = 0;
    ImgPackageData packageData;
};

}  // namespace game
