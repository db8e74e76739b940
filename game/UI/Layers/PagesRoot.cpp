/*
 * Builds the object tree that a scene's screens and toasts live in. BuildPagesRoot makes one
 * stretched shell per usable layer value and puts the manager on their common parent. It then has
 * BuildToastLayer add the toast branch as a later sibling of that parent, which is what draws
 * toasts on top. The shells hold no content yet: BuildScreenCard can fill one afterwards, working
 * from the object name given here.
 */
#include "game/UI/Layers/PagesRoot.h"

#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastItem.h"
#include "game/UI/Toasts/ToastStatusGraphic.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace game {

namespace {
constexpr float kToastSpacing = 16.0f;
}  // namespace

ToastsManager* BuildToastLayer(engine::Transform* canvasRoot) {
    engine::RectTransform* layer = engine::UIFactory::CreateStretched("ToastsManager", canvasRoot);
    layer->gameObject()->AddComponent<engine::Canvas>();
    // The template sits beside the column, inactive, so that clearing the column keeps it. The column's
    // layout places each item; its animation moves the presentation inside it.
    engine::RectTransform* item =
        engine::UIFactory::CreateRect("ToastItem", layer, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 156});
    engine::RectTransform* presentation = engine::UIFactory::CreateStretched("Presentation", item);
    auto* background = engine::UIFactory::CreateImage("Background", presentation, "");
    background->rectTransform()->SetAnchors({0, 0}, {1, 1});
    background->rectTransform()->SetOffsetMin({0, 0});
    background->rectTransform()->SetOffsetMax({0, 0});
    engine::RectTransform* iconRect = engine::UIFactory::CreateRect("StatusIcon", presentation, {0, 0.5f},
                                                                    {0, 0.5f}, {0, 0.5f}, {40, 0}, {72, 72});
    auto* icon = iconRect->gameObject()->AddComponent<ToastStatusGraphic>();
    engine::Text* text =
        engine::UIFactory::CreateLabel(presentation, "", 30, engine::Color{0.2f, 0.1f, 0.3f, 1});
    text->rectTransform()->SetAnchors({0, 0}, {1, 1});
    // The icon spans 40 to 112 from the left edge, so text starting at 136 keeps a gap of 24. In
    // the 600 wide column the text gets 600 - 136 - 48 = 416 units, and at the template's height
    // of 156 it gets 156 - 38 - 38 = 80.
    text->rectTransform()->SetOffsetMin({136, 38});
    text->rectTransform()->SetOffsetMax({-48, -38});
    auto* toast = item->gameObject()->AddComponent<ToastItem>();
    toast->root = item;
    toast->presentation = presentation;
    toast->canvasGroup = item->gameObject()->AddComponent<engine::CanvasGroup>();
    // The layout element has to sit on the item itself, because the column's layout group reads
    // its direct children, not the presentation below them.
    toast->layoutElement = item->gameObject()->AddComponent<engine::LayoutElement>();
    toast->background = background;
    toast->messageText = text;
    toast->statusIcon = icon;
    item->gameObject()->SetActive(false);

    // With its pivot on the top edge and its anchors at the centre, the column hangs from the
    // middle of the layer downwards, 600 units deep.
    engine::RectTransform* column = engine::UIFactory::CreateRect("Column", layer, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                                  {0.5f, 1}, {0, 0}, {600, 600});
    // Toasts shown together stack down from the column's top, each as tall as its text needs.
    auto* stack = column->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    stack->SetSpacing(kToastSpacing);
    stack->SetChildAlignment(engine::TextAnchor::UpperCenter);
    stack->SetChildControlWidth(true);
    stack->SetChildControlHeight(true);
    stack->SetChildForceExpandWidth(true);
    // If this were on, the group would hand out the spare height and a lone toast would be
    // stretched to the column's full 600.
    stack->SetChildForceExpandHeight(false);
    auto* service = layer->gameObject()->AddComponent<ToastsManager>();
    service->toastItemTemplate = item->gameObject();
    service->toastItemParent = column;
    return service;
}

Pages* BuildPagesRoot(engine::Transform* canvasRoot) {
    engine::RectTransform* root = engine::UIFactory::CreateStretched("Pages", canvasRoot);
    for (int value = 0; value < kLayerCount; ++value) {
        auto lay = static_cast<LAYERS>(value);
        // Values without a name are skipped too, as the object name is what ties a screen to its
        // layer.
        if (lay == LAYERS::None || lay == LAYERS::TemporaryGemStorePanel || LayerName(lay).empty()) continue;
        engine::RectTransform* screen = engine::UIFactory::CreateStretched(std::string(LayerName(lay)), root);
        // BuildScreenCard looks this child up by its exact name and builds nothing when it is
        // absent.
        engine::UIFactory::CreateStretched("[PageObject]", screen);
    }
    auto* pages = root->gameObject()->AddComponent<Pages>();
    BuildToastLayer(canvasRoot);
    return pages;
}

}  // namespace game
