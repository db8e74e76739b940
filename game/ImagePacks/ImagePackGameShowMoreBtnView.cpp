/*
 * On every enable the label scales itself to zero and rewrites its text from the current record
 * count, so three records read "3 Ready"; it does not follow later changes.
 */
#include "game/ImagePacks/ImagePackGameShowMoreBtnView.h"

#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Locale/LocaleManager.h"

#include "engine/core/Transform.h"

#include <fmt/format.h>

namespace game {

void ImagePackGameShowMoreBtnView::OnEnable() {
    transform()->SetLocalScale(glm::vec3(0));
    if (engine::Text* t = showMoreText.get())
        t->SetText(fmt::format("{0} {1}", ImagePackGameController::GetAllUserImagePackGameConfigs().size(),
                               LocaleManager::GetLocalizedString("Ready").value_or("Ready")));
}

}  // namespace game
