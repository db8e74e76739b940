// The content slots of one owner: each slot holds at most one lease, the newest request of a slot wins,
// and every lease is released when the owner's scene object is destroyed.
#pragma once

#include "game/Core/IDisposable.h"

#include "engine/core/Component.h"

#include <map>
#include <memory>
#include <string>

namespace game {

class AddressableAssetOwnerScope : public engine::ComponentBase<AddressableAssetOwnerScope> {
  public:
    struct SlotState {
        int Version = 0;
        std::shared_ptr<IDisposable> Lease;
    };

    AddressableAssetOwnerScope() = default;
    // A clone starts with no slots: leases are never shared.
    AddressableAssetOwnerScope(const AddressableAssetOwnerScope& other) : ComponentBase(other) {}

    // The slot's new version; -1 once the scope is destroyed.
    int BeginRequest(const std::string& slot);
    // Puts the lease into the slot when `version` is still the slot's newest request (disposing the
    // lease it held); otherwise disposes `lease`. False for a null lease.
    bool TryCommit(const std::string& slot, int version, std::shared_ptr<IDisposable> lease);
    void Release(const std::string& slot);
    void ReleaseAll();

    bool isDestroyed() const { return _isDestroyed; }
    // The slot's state, or null (tests and diagnostics).
    const SlotState* Slot(const std::string& slot) const;

  protected:
    void OnDestroy() override;

  private:
    std::map<std::string, SlotState> _slots;
    bool _isDestroyed = false;
};

}  // namespace game
