// Builds small UI trees for the UI tests: a screen-overlay canvas of a given screen size and rectangles,
// images and buttons placed in it.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

namespace engine::testui {

inline RectTransform* MakeRect(const char* name, Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                               glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
    return UIFactory::CreateRect(name, parent, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
}

// A centred box of that size at that anchored position.
inline RectTransform* MakeBox(const char* name, Transform* parent, glm::vec2 pos, glm::vec2 size) {
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the size
    // itself, and pos counts from the parent's centre to the box's centre.
    return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

class UiTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Tests work out pointer positions from this size: the centre of the screen is (180, 320).
        Screen::SetSize(360, 640);
        Screen::SetSafeArea({});
    }

    // The reference resolution is twice the 360 by 640 screen in both directions, so with the
    // scaler width and height agree on a scale of 0.5. The forced update comes last, when the
    // components are in place, so children are laid out against a canvas that already has its
    // size.
    Canvas* MakeCanvas(int sortingOrder = 0, bool scaler = false) {
        GameObject* go = GameObject::Create("Canvas");
        go->AddComponent<RectTransform>();
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        if (scaler) {
            auto* s = go->AddComponent<CanvasScaler>();
            s->SetReferenceResolution({720, 1280});
        }
        go->AddComponent<GraphicRaycaster>();
        Canvas::ForceUpdateCanvases();
        return canvas;
    }

    EventSystem* MakeEventSystem() {
        GameObject* go = GameObject::Create("EventSystem");
        auto* es = go->AddComponent<EventSystem>();
        // Keeps real input out: the tests hand pointer events to ProcessPointer themselves.
        es->SetReadInput(false);
        return es;
    }
};

}  // namespace engine::testui
