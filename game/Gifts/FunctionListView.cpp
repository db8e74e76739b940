/*
 * Fills its own transform with feature icons and switches them on later events. The group is
 * chosen by the game object's name, so renaming the object changes what the list holds. Events are
 * heard only between OnEnable and OnDisable, and each enabling rebuilds the icons from the
 * catalogue.
 */
#include "game/Gifts/FunctionListView.h"

#include "game/Core/EventManager.h"
#include "game/Gifts/FunctionController.h"
#include "game/Gifts/FunctionIconViewController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/meta/EnumNames.h"

#include <string>
#include <vector>

namespace game {

void FunctionListView::OnEnable() {
    InitListFunction();
    EventManager::OnUpdateFunctionList.Subscribe(engine::Bind<&FunctionListView::OnFunctionListUpdate>(this));
}

void FunctionListView::OnDisable() {
    EventManager::OnUpdateFunctionList.Unsubscribe(
        engine::Bind<&FunctionListView::OnFunctionListUpdate>(this));
}

void FunctionListView::ClearFunctionBtn() {
    // Collected first, because detaching a child changes childCount and the indexes during the
    // loop.
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < transform()->childCount(); ++i)
        children.push_back(transform()->GetChild(i)->gameObject());
    // Out of the list at once, so that the new icons are its only children from this frame on.
    for (engine::GameObject* child : children) {
        child->transform()->SetParent(nullptr, false);
        child->SetActive(false);
        engine::Object::Destroy(child);
    }
}

void FunctionListView::InitListFunction() {
    ClearFunctionBtn();
    // Holds all the group's open entries, including those that get no icon below.
    functionGroupDatas = FunctionController::GetFunctionsByGroup(gameObject()->name());
    for (const auto& entry : functionGroupDatas) {
        const FunctionIconViewController::GeneratedFunction made =
            FunctionIconViewController::GenerateFunction(entry->FunctionName, transform(), false);
        // An entry the configuration does not show gets no icon; a locked one shows its lock itself.
        if (made.prefabPath.empty() || !made.isShow) continue;
        engine::Templates::Instantiate(made.prefabPath, transform());
    }
}

void FunctionListView::OnFunctionListUpdate(FunctionEnum functionEnum, bool isOpen) {
    const std::string name(engine::EnumName(functionEnum));
    // An empty name would be found in every object name and so switch all the icons.
    if (name.empty()) return;
    for (int i = 0; i < transform()->childCount(); ++i) {
        engine::GameObject* child = transform()->GetChild(i)->gameObject();
        // Only icons already built are switched; an entry that got none in InitListFunction does
        // not gain one here.
        if (child->name().find(name) != std::string::npos) child->SetActive(isOpen);
    }
}

}  // namespace game
