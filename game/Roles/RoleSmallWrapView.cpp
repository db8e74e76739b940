/*
 * Drives one cell of a snapping list: SetRoleDataModel fills the card and stores the cell's index,
 * and SetSelected compares an incoming index with it. While the cell is enabled, OnSnapEvent feeds
 * SetSelected, so that one comparison decides whether the cell pulses or rests.
 */
#include "game/Roles/RoleSmallWrapView.h"

#include "game/Core/EventManager.h"
#include "game/Roles/RoleViewSimple.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/tween/TransformTweens.h"

#include <fmt/format.h>

namespace game {

void RoleSmallWrapView::OnEnable() {
    if (subscribed_) return;
    EventManager::OnSnapEvent.Subscribe(engine::Bind<&RoleSmallWrapView::SetSelected>(this));
    subscribed_ = true;
}

void RoleSmallWrapView::OnDisable() {
    if (subscribed_)
        EventManager::OnSnapEvent.Unsubscribe(engine::Bind<&RoleSmallWrapView::SetSelected>(this));
    subscribed_ = false;
    highlight_.Kill(true);
}

void RoleSmallWrapView::SetRoleDataModel(const RoleOrThemeModel* data, int index) {
    roleDataModel_ = data;
    _index = index;
    if (RoleViewSimple* card = roleInfoView.get()) card->SetData(data);
    // Index 1 counts as selected until a snap says otherwise, so _index has to be stored before
    // this call.
    SetSelected(1);
}

void RoleSmallWrapView::SetSelected(int index) {
    highlight_.Kill(true);
    highlight_ = {};
    // A pulse killed halfway could leave a scale between 1 and 1.05; the next one must start from
    // 1.
    transform()->SetLocalScale(glm::vec3(1));
    if (index != _index) {
        if (engine::GameObject* frame = bgFrame.get()) frame->SetActive(false);
        return;
    }
    engine::Debug::Log(
        fmt::format("[ImagePackSmallWrapView] Item {0} is selected, starting animation.", index));
    if (engine::GameObject* frame = bgFrame.get()) frame->SetActive(true);
    highlight_ = engine::DOScale(transform(), 1.05f, 0.5f)
                     .SetEase(engine::Ease::InOutSine)
                     .SetLoops(-1, engine::LoopType::Yoyo)
                     .SetUpdate(true);
}

}  // namespace game
