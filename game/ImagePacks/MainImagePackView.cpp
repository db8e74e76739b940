/*
 * Rebuilds the role list under `content` each time the view is enabled, with one copy of the
 * template per entry, in the order the controller returns.
 */
#include "game/ImagePacks/MainImagePackView.h"

#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackRoleView.h"

#include "engine/core/Templates.h"

namespace game {

void MainImagePackView::OnEnable() {
    engine::Transform* parent = content.get();
    engine::GameObject* prototype = roleViewTemplate.get();
    if (!parent || !prototype) return;
    // Runs backwards because detaching a child shifts the indices of those after it. The template
    // may itself sit under `content` and must survive for the copies below.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = parent->GetChild(i)->gameObject();
        if (child == prototype) continue;
        child->transform()->SetParent(nullptr);
        engine::Object::Destroy(child);
    }
    for (const ImagePackGameDataUnlockInfo& entry :
         ImagePackGameController::GetAllRoleOrThemeMainConfigsOrderByUnlock(true)) {
        engine::GameObject* view = engine::Instantiate(prototype, parent);
        view->transform()->SetLocalScale(glm::vec3(1));
        view->SetActive(true);
        if (auto* role = view->GetComponent<ImagePackRoleView>()) role->SetData(entry.ImagePackGameModel);
    }
}

}  // namespace game
