/*
 * Lights the children of load one after another while the component is enabled. OnEnable darkens
 * and hides them and starts the Cycle coroutine with a new run number; OnDisable changes that
 * number, so the coroutine finds itself outdated when it wakes and returns.
 */
#include "game/UI/Effects/LoadEffect.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"

namespace game {

namespace {
constexpr const char* kNeverLit = "target";
void SetAlpha(engine::Image* image, float alpha) {
    if (image) image->SetColor(image->color().WithAlpha(alpha));
}
}  // namespace

void LoadEffect::OnEnable() {
    engine::Transform* lights = load.get();
    if (!lights) return;
    for (int i = 0; i < lights->childCount(); ++i) {
        engine::Transform* child = lights->GetChild(i);
        if (child->gameObject()->name() != kNeverLit)
            SetAlpha(child->gameObject()->GetComponent<engine::Image>(), 0);
        child->gameObject()->SetActive(false);
    }
    Cycle(++run_).BindTo(this).Forget();
}

void LoadEffect::OnDisable() {
    ++run_;  // the running cycle ends at its next wait
}

engine::Task<void> LoadEffect::Cycle(int run) {
    engine::Ref<LoadEffect> self = this;
    // self is tested before run_ is read, since the component may be destroyed during a wait.
    while (self && run == run_) {
        engine::Transform* lights = load.get();
        // With no children the inner loop would never reach its co_await, and the outer loop would
        // spin without giving up the thread.
        if (!lights || lights->childCount() == 0) co_return;
        for (int i = 0; i < lights->childCount(); ++i) {
            engine::Transform* child = lights->GetChild(i);
            if (child->gameObject()->name() != kNeverLit) {
                engine::Image* image = child->gameObject()->GetComponent<engine::Image>();
                SetAlpha(image, 0);
                child->gameObject()->SetActive(true);
                if (image) {
                    engine::Sequence light = engine::Tweens::Sequence().SetLink(child->gameObject());
                    light.Append(engine::DOFade(image, 1.0f, 1.0f).SetEase(engine::Ease::InOutQuad));
                    light.Append(engine::DOFade(image, 0.0f, 1.0f).SetEase(engine::Ease::InOutQuad));
                }
            }
            // Outside the name test, so a child named target stays hidden but still takes its turn
            // in the timing.
            auto wait = engine::Delay(duration);
            co_await wait;
            if (!self || run != run_) co_return;
            // Fetched again because load may have changed during the wait.
            lights = load.get();
            if (!lights) co_return;
        }
    }
}

}  // namespace game
