// A role's content record: its illustrations and its photo sets, each with its unlock rule. Role
// records arrive as content assets with the label "Role"; picture, video and music fields hold the
// content keys of their assets.
#pragma once

#include "game/LiveFeatures/BizEventEnterSO.h"
#include "game/Roles/CharacterPhoto.h"

#include <string>
#include <vector>

namespace game {

enum class PromotionType : int { None = 0, Hot = 1, Limited = 2 };

struct CharacterIllustrationItem {
    std::string RoleIllustrationId;
    HotUpdateDownloadStage DownloadStage = HotUpdateDownloadStage::DownloadOnDemand;
    std::string IllustrationVideo;
    std::string RoleIllustration;
    std::string RoleIllustrationIcon;
    std::string Background;
    std::string RoleIllustrationBGM;
    int UnlockId = 0;
    game::PromotionType PromotionType = game::PromotionType::None;
    Rarity RoleIllustrationRarity = Rarity::R;
    std::string IllustrationCategory;
};

struct RoleSO {
    std::string RoleId;
    std::vector<CharacterIllustrationItem> CharacterIllustrations;
    std::vector<CharacterPhotoItem> CharacterPhotos;
};

}  // namespace game
