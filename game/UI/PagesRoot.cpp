/*
 * Builds the "Pages" root under the canvas with one stretched screen per usable layer, each named
 * after its layer and holding an empty "[PageObject]" for content.
 */
#include "game/UI/PagesRoot.h"

#include "game/UI/LAYERS.h"
#include "game/UI/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

namespace game {

Pages* BuildPagesRoot(engine::Transform* canvasRoot) {
    engine::RectTransform* root = engine::UIFactory::CreateStretched("Pages", canvasRoot);
    for (int value = 0; value < kLayerCount; ++value) {
        auto lay = static_cast<LAYERS>(value);
        if (lay == LAYERS::None || lay == LAYERS::TemporaryGemStorePanel || LayerName(lay).empty()) continue;
        engine::RectTransform* screen = engine::UIFactory::CreateStretched(std::string(LayerName(lay)), root);
        engine::UIFactory::CreateStretched("[PageObject]", screen);
    }
    // Added after the loop, so the screens are already children when the component is created.
    return root->gameObject()->AddComponent<Pages>();
}

}  // namespace game
