/*
 * Gives each request for a slot a version number and accepts a result only while that number is
 * current. If requests 4 and 5 overlap and 4 finishes last, its lease is disposed and the asset of
 * 5 stays.
 */
#include "game/Core/AddressableAssetOwnerScope.h"

#include <utility>
#include <vector>

namespace game {

int AddressableAssetOwnerScope::BeginRequest(const std::string& slot) {
    if (_isDestroyed) return -1;
    return ++_slots[slot].Version;
}

// Takes charge of the lease either way: an accepted one is stored, a refused one is disposed here,
// so the caller must not use it after false.
bool AddressableAssetOwnerScope::TryCommit(const std::string& slot, int version,
                                           std::shared_ptr<IDisposable> lease) {
    if (!lease) return false;
    auto it = _slots.find(slot);
    if (_isDestroyed || it == _slots.end() || it->second.Version != version) {
        lease->Dispose();
        return false;
    }
    // The new lease is in place before the old one is disposed, so the slot never refers to a
    // disposed lease.
    std::shared_ptr<IDisposable> previous = std::exchange(it->second.Lease, std::move(lease));
    if (previous) previous->Dispose();
    return true;
}

void AddressableAssetOwnerScope::Release(const std::string& slot) {
    if (slot.empty()) return;
    auto it = _slots.find(slot);
    if (it == _slots.end()) return;
    std::shared_ptr<IDisposable> taken = std::move(it->second.Lease);
    it->second.Lease = nullptr;
    // Raised even when the slot holds nothing, so that a load still running cannot fill it after
    // the release.
    ++it->second.Version;
    if (taken) taken->Dispose();
}

void AddressableAssetOwnerScope::ReleaseAll() {
    // Names first: a lease's disposal must not disturb the walk over the slots.
    std::vector<std::string> names;
    for (const auto& [name, state] : _slots) names.push_back(name);
    for (const auto& name : names) Release(name);
}

const AddressableAssetOwnerScope::SlotState* AddressableAssetOwnerScope::Slot(const std::string& slot) const {
    auto it = _slots.find(slot);
    return it == _slots.end() ? nullptr : &it->second;
}

void AddressableAssetOwnerScope::OnDestroy() {
    // Set first, so that no request can begin or commit while the leases are being disposed.
    _isDestroyed = true;
    ReleaseAll();
    _slots.clear();
}

}  // namespace game
