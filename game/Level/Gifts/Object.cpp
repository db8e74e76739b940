/*
 * Prepares a gift model's outline and hands a tap on to the ElementPrefab that owns the model,
 * found by climbing the hierarchy.
 */
#include "game/Level/Gifts/Object.h"

#include "game/Level/Gifts/ElementPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Outline.h"

namespace game {

void Object::Awake() {
    if (auto* outline = gameObject()->GetComponent<engine::Outline>()) {
        outline->SetOutlineMode(engine::Outline::Mode::OutlineAll);
        outline->SetOutlineColor(engine::Color::white());
        outline->SetOutlineWidth(2);
        outline->SetEnabled(false);
    }
}

void Object::Start() {
    // Stored as a mask bit, not as an index: layer 3 becomes 1 << 3 = 8.
    layer = 1 << gameObject()->layer();
}

ElementPrefab* Object::ElementParent() const {
    engine::Transform* parent = transform()->parent();
    // Each step up is checked, so a model detached from its holder or gift gives null.
    engine::Transform* gift = parent ? parent->parent() : nullptr;
    return gift ? gift->GetComponent<ElementPrefab>() : nullptr;
}

void Object::HandleObjectClickedGameScene() {
    ElementPrefab* gift = ElementParent();
    if (!gift) {
        engine::Debug::LogWarning("物品" + gameObject()->name() + "对应的ElementPrefab未找到！");
        return;
    }
    gift->AnimateMoveToDock();
}

}  // namespace game
