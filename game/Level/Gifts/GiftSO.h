// The content record of one gift, loaded with the label "GiftSO": the gift's id as decimal text, the
// template of its scene object (its stage models, Object in play) and its flat picture per display
// stage.
#pragma once

#include "game/Boot/HotUpdateDownloadStage.h"

#include "engine/content/AssetReference.h"
#include "engine/content/AssetReferenceJson.h"
#include "engine/json/JsonRecord.h"

#include <string>
#include <vector>

namespace game {

struct GiftSO {
    std::string GiftId;
    engine::AssetReference GiftModelRef;                   // a template key
    std::vector<engine::AssetReference> GiftModelSprites;  // sprite keys, index = display stage
    HotUpdateDownloadStage DownloadStage = HotUpdateDownloadStage::DownloadOnDemand;
};
ENGINE_JSON_RECORD(GiftSO, GiftId, GiftModelRef, GiftModelSprites, DownloadStage)

}  // namespace game
