/*
 * Keeps one tab button's look in step with the store's tab group. A click does not redraw the
 * button directly: it asks the group to show the tab, the group raises OnStoreTabSelected, and
 * each subscribed button then draws itself as selected or not. Awake makes the subscriptions that
 * OnDestroy takes back.
 */
#include "game/Store/StoreTabBtn.h"

#include "game/Store/StoreTabViewGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <fmt/format.h>

namespace game {

std::string StoreTabBtn::Key() const {
    return std::string(engine::EnumName(Name));
}

void StoreTabBtn::Awake() {
    _button = gameObject()->GetComponentInChildren<engine::Button>(true);
    if (engine::Button* b = _button.get())
        b->onClick().AddListener(engine::Bind<&StoreTabBtn::OnClick>(this));
    StoreTabViewGroup* group = StoreTabViewGroup::Instance();
    _group = group;
    if (group) group->OnStoreTabSelected.Subscribe(engine::Bind<&StoreTabBtn::OnStoreTabSelected>(this));
    if (engine::Image* icon = IconSelected.get()) icon->gameObject()->SetActive(false);
}

void StoreTabBtn::OnEnable() {
    RedDot::OnEnable();
    // The group may have shown its tab before this button listened: take the look of the shown tab.
    if (StoreTabViewGroup* group = _group.get())
        if (group->isActiveAndEnabled()) OnStoreTabSelected(Cache::Shop_temp_data::currentStoreTab);
}

// The bindings name the same method and object as in Awake, so the button and the group stop
// calling this object before it goes.
void StoreTabBtn::OnDestroy() {
    _punchTween.Kill();
    _iconTween.Kill();
    if (engine::Button* b = _button.get())
        b->onClick().RemoveListener(engine::Bind<&StoreTabBtn::OnClick>(this));
    if (StoreTabViewGroup* group = _group.get())
        group->OnStoreTabSelected.Unsubscribe(engine::Bind<&StoreTabBtn::OnStoreTabSelected>(this));
    RedDot::OnDestroy();
}

void StoreTabBtn::OnClick() {
    if (StoreTabViewGroup* group = _group.get()) group->ShowStoreTab(Name, true);
}

void StoreTabBtn::OnStoreTabSelected(StoreTabName tab) {
    engine::Debug::Log(fmt::format("[Store][StoreTabBtn] OnStoreTabSelected: {0}, my name: {1}",
                                   engine::EnumName(tab), engine::EnumName(Name)));
    engine::Image* selected = BGSelected.get();
    engine::Image* unselected = BGUnselected.get();
    engine::Image* icon = IconSelected.get();
    // A shrink still running from the last deselection would, at its end, switch off the icon that
    // is now to grow.
    _iconTween.Kill();
    if (tab == Name) {
        // The selected tab cannot be clicked again until another one is chosen.
        if (engine::Button* b = _button.get()) b->SetInteractable(false);
        if (selected) {
            selected->gameObject()->SetActive(true);
            _punchTween.Kill();
            // A punch swings around the scale it starts from: one cut off at 1.3 would make the
            // next swing around 1.3, so the scale goes back to 1 first.
            selected->transform()->SetLocalScale(glm::vec3(1.0f));
            _punchTween = engine::DOPunchScale(selected->transform(), {0.5f, 0, 0}, 0.3f, 3, 1.0f);
            ++punches_;
        }
        if (unselected) unselected->gameObject()->SetActive(false);
        if (icon) {
            icon->gameObject()->SetActive(true);
            icon->transform()->SetLocalScale(glm::vec3(0.0f));
            _iconTween = engine::DOScale(icon->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
        }
        return;
    }
    if (engine::Button* b = _button.get()) b->SetInteractable(true);
    if (selected) selected->gameObject()->SetActive(false);
    if (unselected) unselected->gameObject()->SetActive(true);
    // An icon that is already hidden, as Awake leaves it, has no shrink to play.
    if (icon && icon->gameObject()->activeSelf()) {
        // The image may be gone when the tween ends, so the callback keeps a Ref and looks it up
        // then.
        engine::Ref<engine::Image> ref(icon);
        _iconTween =
            engine::DOScale(icon->transform(), 0.0f, 0.2f).SetEase(engine::Ease::InBack).OnComplete([ref] {
                if (engine::Image* i = ref.get()) i->gameObject()->SetActive(false);
            });
    }
}

}  // namespace game
