// The entry record of a business event, delivered as content: the roles on offer and the entry
// period; a new version makes the player's entry record out of date.
#pragma once

#include "game/Boot/HotUpdateDownloadStage.h"

#include "engine/content/AssetReference.h"
#include "engine/content/AssetReferenceJson.h"
#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <string>
#include <vector>

namespace game {

struct BizEventEnterRolesConfig {
    std::string id;
    HotUpdateDownloadStage DownloadStage = HotUpdateDownloadStage::DownloadOnDemand;
    engine::AssetReference RoleIllustration;  // the picture of the role's card
    std::string RoleName;                     // localisation key
    std::string RoleTag;                      // localisation key
    std::string BizEventId;                   // the BizEventSO this role leads to
    std::string RoleSprite;                   // sprite content key: the home icon's small picture
};
ENGINE_JSON_RECORD(BizEventEnterRolesConfig, id, DownloadStage, RoleIllustration, RoleName, RoleTag,
                   BizEventId, RoleSprite)

struct BizEventEnterSO {
    std::string id;
    std::string version;
    int durationDays = 0;
    std::string eventDesc;
    std::string eventTitle;
    engine::AssetReference eventIconUrl;
    engine::AssetReference eventBgUrl;  // the entry page's background
    std::vector<BizEventEnterRolesConfig> roles;
};
ENGINE_JSON_RECORD(BizEventEnterSO, id, version, durationDays, eventDesc, eventTitle, eventIconUrl,
                   eventBgUrl, roles)

// The player's record of one entry, saved in the list "LocalUserBizEventEnterDatas".
struct UserBizEventEnterModel {
    std::string id;
    std::string version;
    engine::DateTime startDate;
    std::string selectedRoleId;
    bool resourceReadyPopupShown = false;
};
ENGINE_JSON_RECORD(UserBizEventEnterModel, id, version, startDate, selectedRoleId, resourceReadyPopupShown)

}  // namespace game
