// Holds one loaded content asset: the load's handle is released exactly once, when the lease is
// disposed (a lease that was never disposed releases it when it goes).
#pragma once

#include "game/Core/IDisposable.h"

#include "engine/content/AsyncOperationHandle.h"

#include <memory>
#include <utility>

namespace game {

template <class T>
class AddressableAssetLease : public IDisposable {
  public:
    explicit AddressableAssetLease(engine::AsyncOperationHandle<T> handle)
        : _handle(std::move(handle)), asset_(_handle.Result()) {}
    ~AddressableAssetLease() override { Dispose(); }
    AddressableAssetLease(const AddressableAssetLease&) = delete;
    AddressableAssetLease& operator=(const AddressableAssetLease&) = delete;

    // Taken from the handle when the lease was made.
    const std::shared_ptr<T>& Asset() const { return asset_; }
    bool disposed() const { return _disposed; }

    void Dispose() override {
        if (_disposed) return;
        _disposed = true;
        if (_handle.IsValid()) _handle.Release();
    }

  private:
    engine::AsyncOperationHandle<T> _handle;
    bool _disposed = false;
    std::shared_ptr<T> asset_;
};

}  // namespace game
