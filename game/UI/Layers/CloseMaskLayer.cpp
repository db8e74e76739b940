/*
 * Turns a click on this object's button into hiding the screen around it. The button is looked up
 * once in Awake, and the listener is attached only between OnEnable and OnDisable. Close turns the
 * parent object's name into a LAYERS value and hands it to Pages.
 */
#include "game/UI/Layers/CloseMaskLayer.h"

#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/TopPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"

#include <string>

namespace game {

void CloseMaskLayer::Awake() {
    maskBG = gameObject()->GetComponent<engine::Button>();
    if (!maskBG) engine::Debug::LogWarning("CloseMaskLayer requires a Button component.", this);
}

void CloseMaskLayer::OnEnable() {
    if (engine::Button* button = maskBG.get())
        button->onClick().AddListener(engine::Bind<&CloseMaskLayer::Close>(this));
}

void CloseMaskLayer::OnDisable() {
    if (engine::Button* button = maskBG.get())
        button->onClick().RemoveListener(engine::Bind<&CloseMaskLayer::Close>(this));
}

void CloseMaskLayer::Close() {
    TopPanel::Instance()->Show();
    engine::Transform* parent = transform()->parent();
    if (!parent) return;
    const std::string name = parent->gameObject()->name();
    const auto named = LayerFromName(name);
    // The spelling must match exactly: a parent called "VIP" hides LAYERS::VIP, while "Vip" stops
    // here with a warning.
    if (!named) {
        engine::Debug::LogWarning("无法识别的层级名称：" + name);
        return;
    }
    if (Pages* pages = Pages::Instance()) pages->Hide(*named);
}

}  // namespace game
