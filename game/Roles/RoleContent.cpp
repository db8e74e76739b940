/*
 * Registers both record types with the content loaders so that loads can produce them.
 */
#include "game/Roles/RoleContent.h"

#include "game/Core/ContentLoaders.h"
#include "game/Roles/DialogueSO.h"
#include "game/Roles/RoleSO.h"

namespace game {

void RoleContent::Install() {
    ContentLoaders::RegisterRecord<RoleSO>();
    ContentLoaders::RegisterRecord<DialogueSO>();
}

}  // namespace game
