// A role's content record: its illustrations and its photo sets, each with its unlock rule. Role
// records arrive as content assets with the label "Role"; picture, video and music fields hold the
// content keys of their assets. JSON keys are the member names, enumerations integers.
#pragma once

#include "game/Boot/HotUpdateDownloadStage.h"
#include "game/Roles/CharacterPhoto.h"

#include "engine/json/JsonRecord.h"

#include <string>
#include <vector>

namespace game {

enum class PromotionType : int { None = 0, Hot = 1, Limited = 2 };
ENGINE_JSON_ENUM(PromotionType, None, Hot, Limited)

struct CharacterIllustrationItem {
    std::string RoleIllustrationId;
    HotUpdateDownloadStage DownloadStage = HotUpdateDownloadStage::DownloadOnDemand;
    std::string IllustrationVideo;  // a video key, or empty
    std::string RoleIllustration;
    std::string RoleIllustrationIcon;
    std::string Background;
    std::string RoleIllustrationBGM;  // an audio clip key
    int UnlockId = 0;
    game::PromotionType PromotionType = game::PromotionType::None;
    Rarity RoleIllustrationRarity = Rarity::R;
    std::string IllustrationCategory;
};
ENGINE_JSON_RECORD(CharacterIllustrationItem, RoleIllustrationId, DownloadStage, IllustrationVideo,
                   RoleIllustration, RoleIllustrationIcon, Background, RoleIllustrationBGM, UnlockId,
                   PromotionType, RoleIllustrationRarity, IllustrationCategory)

struct RoleSO {
    std::string RoleId;
    std::vector<CharacterIllustrationItem> CharacterIllustrations;
    std::vector<CharacterPhotoItem> CharacterPhotos;
};
ENGINE_JSON_RECORD(RoleSO, RoleId, CharacterIllustrations, CharacterPhotos)

}  // namespace game
