// Loads content for an owner (a component) into a named slot of it: the newest request of a slot
// wins, a result that comes late (after a newer request, a release or the owner's end) is released at
// once, and the owner's slots are released with its scene object. Loads never throw: a failed,
// cancelled or stale load answers none.
#pragma once

#include "game/Core/AddressableAssetLease.h"
#include "game/Core/AddressableAssetOwnerScope.h"
#include "game/Core/SingletonNames.h"

#include "engine/async/Async.h"
#include "engine/content/AssetReference.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/ContentTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/object/Ref.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Sprite;
class VideoClip;
}  // namespace engine

namespace game {

class ImageFrame;

class AddressableAssetHelper {
  public:
    // `r` is copied before the first wait, so the caller's reference may go at once.
    template <class T>
    static engine::Task<std::shared_ptr<T>> LoadAssetReference(const engine::AssetReference* r,
                                                               engine::Component* owner, std::string slot,
                                                               engine::CancellationToken token = {});

    static engine::Task<std::shared_ptr<engine::Sprite>> LoadAssetReferenceSprite(
        const engine::AssetReference* r, engine::Component* owner, std::string slot,
        engine::CancellationToken token = {});
    static engine::Task<std::shared_ptr<engine::VideoClip>> LoadAssetReferenceVideo(
        const engine::AssetReference* r, engine::Component* owner, std::string slot,
        engine::CancellationToken token = {});
    static engine::Task<std::shared_ptr<engine::ContentTemplate>> LoadAssetReferenceGameObject(
        const engine::AssetReference* r, engine::Component* owner, std::string slot,
        engine::CancellationToken token = {});

    // Loads a clip into the owner's slot and shows it in the frame: true when the frame shows it;
    // false for a missing reference, frame or owner, a failed, cancelled or stale load (a failed one
    // warned under `logContext` when that is not empty) or a clip the frame could not prepare.
    static engine::Task<bool> LoadAndSetVideoClip(const engine::AssetReference* r, ImageFrame* image,
                                                  engine::Component* owner, std::string slot,
                                                  engine::CancellationToken token = {},
                                                  std::string logContext = {});

    // Nothing for an owner that never loaded anything (no scope is added).
    static void Release(engine::Component* owner, const std::string& slot);
    static void ReleaseAll(engine::Component* owner);

  private:
    static AddressableAssetOwnerScope* ScopeOf(engine::Component* owner, bool create);
};

template <class T>
engine::Task<std::shared_ptr<T>> AddressableAssetHelper::LoadAssetReference(const engine::AssetReference* r,
                                                                            engine::Component* owner,
                                                                            std::string slot,
                                                                            engine::CancellationToken token) {
    const std::string& type = SimpleTypeName<T>();
    if (!r || !owner || owner->IsDestroyed() || slot.empty()) {
        engine::Debug::LogWarning("[AddressableAssetHelper] Invalid load request. Type=" + type +
                                  ", slot=" + slot);
        co_return nullptr;
    }
    if (!r->RuntimeKeyIsValid()) {
        engine::Debug::LogWarning("[AddressableAssetHelper] Invalid runtime key. Type=" + type +
                                  ", slot=" + slot);
        co_return nullptr;
    }
    const std::string key = r->RuntimeKey();
    engine::Ref<AddressableAssetOwnerScope> scope(ScopeOf(owner, true));
    const int version = scope->BeginRequest(slot);

    engine::AsyncOperationHandle<T> handle;
    bool handedOver = false;
    std::shared_ptr<T> answer;
    try {
        handle = engine::ContentSystem::LoadAssetAsync<T>(key);
        // The awaiter is named, not a temporary of the co_await: GCC 12 destroys non-trivial
        // temporaries there twice (the predicate's std::function copy among them).
        auto done = engine::WaitUntil([handle] { return handle.IsDone(); }, token);
        co_await done;
        if (handle.Status() == engine::AsyncOperationStatus::Succeeded && handle.Result()) {
            auto lease = std::make_shared<AddressableAssetLease<T>>(handle);
            handedOver = true;
            AddressableAssetOwnerScope* live = scope.get();
            if (token.IsCancellationRequested() || !live || live->isDestroyed()) {
                lease->Dispose();
            } else if (live->TryCommit(slot, version, lease)) {
                answer = lease->Asset();
            }
        }
    } catch (const engine::OperationCanceledException&) {
    } catch (...) {
        engine::Debug::LogError("[AddressableAssetHelper] Load exception: " +
                                engine::DescribeException(std::current_exception()));
    }
    if (!handedOver) handle.Release();
    co_return answer;
}

}  // namespace game
