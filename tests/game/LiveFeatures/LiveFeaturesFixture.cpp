/*
 * Drives the home's screens through their scene objects: a search by name finds a button, its
 * click handlers are invoked, and half a second of steps passes before the outcome is read. The
 * tap and close helpers need BuildHome to have run first.
 */
#include "tests/game/LiveFeatures/LiveFeaturesFixture.h"

#include "game/Home/Home.h"
#include "game/UI/Toasts/ToastItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace live_testing {

namespace {

// Depth first, starting with the node itself. The first match wins when a name occurs twice,
// hidden objects are searched too, and no match gives null.
engine::Transform* FindDeep(engine::Transform* node, const std::string& name) {
    if (node->gameObject()->name() == name) return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (engine::Transform* hit = FindDeep(node->GetChild(i), name)) return hit;
    return nullptr;
}

}  // namespace

void LiveFeaturesTest::TapHomeIcon(const char* name) {
    engine::Transform* icon = FindDeep(parts_.home->transform(), name);
    // A failed assertion ends only this helper; the calling test goes on.
    ASSERT_NE(icon, nullptr) << name;
    auto* button = icon->gameObject()->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << name;
    button->onClick().Invoke();
    StepSeconds(0.5);
}

bool LiveFeaturesTest::CloseBack(const char* screen) {
    engine::Transform* close = FindDeep(Screen(screen)->transform(), "CloseButton");
    if (!close) return false;
    close->gameObject()->GetComponent<engine::Button>()->onClick().Invoke();
    StepSeconds(0.5);
    // Both must hold: the screen hidden and the home enabled again.
    return !Screen(screen)->activeSelf() && parts_.home->isActiveAndEnabled();
}

std::vector<std::string> LiveFeaturesTest::Toasts() const {
    std::vector<std::string> out;
    // The toast layer outlives the scene it was first built in; later copies give way to it.
    game::ToastsManager* toasts = game::ToastsManager::Existing();
    if (!toasts || !toasts->toastItemParent) return out;
    engine::Transform* column = toasts->toastItemParent.get();
    for (int i = 0; i < column->childCount(); ++i)
        if (auto* item = column->GetChild(i)->gameObject()->GetComponent<game::ToastItem>())
            if (column->GetChild(i)->gameObject()->activeSelf()) out.push_back(item->message().Content);
    return out;
}

}  // namespace live_testing
