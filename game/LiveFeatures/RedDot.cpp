/*
 * Waits until the view has a key and a badge object, draws the badge from the current count, then
 * leaves later changes to a listener. Enabling starts this afresh, while disabling and destroying
 * both cancel the wait and drop the listener.
 */
#include "game/LiveFeatures/RedDot.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/object/Exceptions.h"

namespace game {

bool RedDot::Usable() const {
    return !IsDestroyed() && isActiveAndEnabled();
}

void RedDot::OnEnable() {
    CancelInitialization();
    _initializeCancellation = std::make_shared<engine::CancellationTokenSource>();
    engine::CancellationToken token = _initializeCancellation->Token();
    InitializeAsync(token).BindTo(this).Forget();
}

void RedDot::OnDisable() {
    CancelInitialization();
    RemoveListener();
}

void RedDot::OnDestroy() {
    CancelInitialization();
    RemoveListener();
}

engine::Task<void> RedDot::InitializeAsync(engine::CancellationToken token) {
    try {
        // Named first: GCC 12 destroys a std::function temporary inside co_await twice.
        auto ready = engine::WaitUntil([this] { return IsDataReady(); }, token);
        co_await ready;
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    if (!Usable()) co_return;
    // The listener works from change events, so the count that already stands is drawn here first.
    UpdateRedDot("初始化");
    ReAddListener();
}

bool RedDot::IsDataReady() const {
    return Usable() && !Key().empty() && RedDotObj() != nullptr;
}

void RedDot::UpdateRedDot(std::string_view /*when*/) {
    engine::GameObject* badge = RedDotObj();
    if (!badge) return;
    badge->SetActive(HongdianManager::Instance().GetHongdianCount(Key()) > 0);
}

void RedDot::ReAddListener() {
    if (!Usable()) return;
    RemoveListener();
    std::string key = Key();
    if (key.empty()) return;
    // Keeps the key used for registration, because Key() may answer differently later. A cell
    // moved from day 1 to day 2 must still be removed under day 1's key.
    _registeredKey = key;
    HongdianManager::Instance().AddListener(key, engine::Bind<&RedDot::ShowRedDot>(this));
}

void RedDot::ShowRedDot(const HongdianChangedEvent& e) {
    if (!Usable()) {
        RemoveListener();
        return;
    }
    if (engine::GameObject* badge = RedDotObj()) badge->SetActive(e.count > 0);
}

void RedDot::CancelInitialization() {
    if (!_initializeCancellation) return;
    _initializeCancellation->Cancel();
    _initializeCancellation.reset();
}

// Can be called repeatedly: once the stored key is cleared, further calls return at once, as when
// destroy follows disable.
void RedDot::RemoveListener() {
    if (!_registeredKey) return;
    HongdianManager::Instance().RemoveListener(*_registeredKey, engine::Bind<&RedDot::ShowRedDot>(this));
    _registeredKey.reset();
}

}  // namespace game
