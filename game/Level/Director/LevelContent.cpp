#include "game/Level/Director/LevelContent.h"

#include "game/Core/ContentLoaders.h"
#include "game/Gifts/UnitPreview.h"
#include "game/Level/Gifts/GiftSO.h"
#include "game/Level/Gifts/GiftTemplates.h"
#include "game/Level/Items/ItemTemplates.h"

namespace game {

void LevelContent::Install() {
    ContentLoaders::RegisterRecord<GiftSO>();
    GiftTemplates::RegisterAll();
    UnitPreview::RegisterTemplate();
    ItemTemplates::Register();
}

}  // namespace game
