/*
 * Keeps the start overlay up until the level's initial load leaves the Loading state, then hides
 * it through Pages. In black-hole mode the load state is not followed: a timed cartoon runs and
 * switches the object off itself. OnEnable picks one of the two ways, and OnDisable cleans up
 * after either.
 */
#include "game/Level/Panels/StartPanel.h"

#include "game/Core/Cache.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/events/Delegate.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

void StartPanel::Awake() {
    if (engine::RectTransform* content = go.get()) content->gameObject()->SetActive(false);
}

void StartPanel::OnEnable() {
    if (Cache::Game_cache::mode == Gamemode::BlackHolemode) {
        cartoon_ = std::make_shared<engine::CancellationTokenSource>();
        BlackHoleCartoon(cartoon_->Token()).BindTo(this).Forget();
        return;
    }
    if (engine::RectTransform* content = go.get()) content->gameObject()->SetActive(true);
    EventManager::OnInitialGameLoadStateChanged.Subscribe(engine::Bind<&StartPanel::HandleState>(this));
    // Applies the state already reached, so a load that ended before the subscription still closes
    // the overlay.
    HandleState(EventManager::CurrentInitialGameLoadState());
}

void StartPanel::OnDisable() {
    Unsubscribe();
    // The source exists only in black-hole mode; cancelling it keeps a hold from outliving the
    // panel's enabled time.
    if (cartoon_) {
        cartoon_->Cancel();
        cartoon_.reset();
    }
}

void StartPanel::Unsubscribe() {
    EventManager::OnInitialGameLoadStateChanged.Unsubscribe(engine::Bind<&StartPanel::HandleState>(this));
}

void StartPanel::HandleState(InitialGameLoadState state) {
    if (state == InitialGameLoadState::Loading) return;
    Unsubscribe();
    // A failed load leaves for home at once: no farewell animation.
    if (Pages* pages = Pages::Instance())
        pages->Hide(LAYERS::StartPanel, state == InitialGameLoadState::Failed);
}

engine::Task<void> StartPanel::BlackHoleCartoon(engine::CancellationToken token) {
    if (engine::RectTransform* content = go.get()) {
        content->gameObject()->SetActive(true);
        content->SetLocalScale(glm::vec3(0));
        engine::Tween pop = engine::DOScale(content, kPopScale, kPopSeconds).SetLink(gameObject());
        co_await pop;
    }
    // The hold follows the pop: 0.2 + 1.6 gives about 1.8 s at normal speed, or 1.6 s without
    // content.
    co_await engine::Delay(kHoldSeconds, engine::Clock::Game, token);
    gameObject()->SetActive(false);
}

}  // namespace game
