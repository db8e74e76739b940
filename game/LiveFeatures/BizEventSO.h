// The content record of a business event (label "BizEventSO"): its id and version, its texts, the
// pictures fetched ahead with the event's content, and the dialogue record that holds its scenes.
#pragma once

#include "engine/content/AssetReference.h"
#include "engine/content/AssetReferenceJson.h"
#include "engine/json/JsonRecord.h"

#include <string>

namespace game {

enum class BizEventType : int { RolesSelect = 0 };
ENGINE_JSON_ENUM(BizEventType, RolesSelect)

struct BizEventSO {
    std::string id;
    // A different version makes the player's record of the event out of date.
    std::string version = "default";
    game::BizEventType bizEventType = game::BizEventType::RolesSelect;
    int durationDays = 0;
    std::string eventDesc;   // localisation key
    std::string eventTitle;  // localisation key
    engine::AssetReference eventIconUrl;
    engine::AssetReference eventBgUrl;
    // The id of the DialogueSO with the event's scenes.
    std::string dialogueId;
};
ENGINE_JSON_RECORD(BizEventSO, id, version, bizEventType, durationDays, eventDesc, eventTitle, eventIconUrl,
                   eventBgUrl, dialogueId)

}  // namespace game
