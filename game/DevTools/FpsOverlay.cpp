/*
 * Counts frames and real time until half a second has passed, then shows their ratio and starts
 * counting again. Build makes the label inactive; counting runs only while it is shown.
 */
#include "game/DevTools/FpsOverlay.h"

#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

namespace game::Corvanta::DebugBox {

namespace {
constexpr int kOrder = 32600;
constexpr float kWindow = 0.5f;
}  // namespace

FpsOverlay* FpsOverlay::Build(engine::Transform* parent) {
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("FpsOverlay", kOrder);
    engine::GameObject* go = canvas->gameObject();
    // Inactive from the start, so the caller decides when it appears.
    go->SetActive(false);
    canvas->transform()->SetParent(parent, false);
    engine::RectTransform* box = engine::UIFactory::CreateRect("Box", canvas->transform(), {1, 1}, {1, 1},
                                                               {1, 1}, {-16, -16}, {190, 56});
    engine::Image* bg = engine::UIFactory::CreateImage("Bg", box, "UI/White", {190, 56});
    bg->SetColor(engine::Color(0.06f, 0.02f, 0.14f, 0.62f));
    // Lets clicks through to the screen below.
    bg->SetRaycastTarget(false);
    auto* overlay = go->AddComponent<FpsOverlay>();
    overlay->label =
        screen_layout::Label(box, "Fps", {0, 0}, {180, 48}, 30, engine::Color::white(), "FPS --");
    return overlay;
}

void FpsOverlay::OnEnable() {
    // Drops a window left half counted when the overlay was last hidden.
    elapsed_ = 0;
    frames_ = 0;
}

void FpsOverlay::Update() {
    // Unscaled time keeps the figure right while the game is paused or slowed.
    elapsed_ += engine::Time::unscaledDeltaTime();
    ++frames_;
    if (elapsed_ < kWindow) return;
    // Divides by the time really passed, not by kWindow: 31 frames in 0.52 s give 59.6.
    fps_ = static_cast<float>(frames_) / elapsed_;
    elapsed_ = 0;
    frames_ = 0;
    if (engine::Text* text = label.get()) text->SetText(fmt::format("FPS {:.1f}", fps_));
}

}  // namespace game::Corvanta::DebugBox
