/*
 * Registers what levels draw on: the GiftSO record type, the gift templates and the unit preview's
 * template.
 */
#include "game/Level/LevelContent.h"

#include "game/Core/ContentLoaders.h"
#include "game/Gifts/UnitPreview.h"
#include "game/Level/GiftSO.h"
#include "game/Level/GiftTemplates.h"

namespace game {

void LevelContent::Install() {
    ContentLoaders::RegisterRecord<GiftSO>();
    GiftTemplates::RegisterAll();
    UnitPreview::RegisterTemplate();
}

}  // namespace game
