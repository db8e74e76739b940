/*
 * Reads and writes badge counts in the preferences store and tells listeners about changes.
 * Increase, decrease and clear all end in SetHongdianCount, the one place that clamps, saves and
 * notifies. Counts are not cached here, so every read goes to the store. Empty keys are ignored
 * throughout: they read as 0 and are neither stored nor listened to.
 */
#include "game/LiveFeatures/HongdianManager.h"

#include "engine/log/Debug.h"
#include "engine/storage/Storage.h"

#include <algorithm>
#include <exception>

namespace game {

int HongdianManager::GetHongdianCount(std::string_view key) const {
    if (key.empty()) return 0;
    return std::max(0, engine::Storage::Prefs().GetInt(key, 0));
}

void HongdianManager::SetHongdianCount(std::string_view key, int count) {
    if (key.empty()) return;
    count = std::max(0, count);
    auto& prefs = engine::Storage::Prefs();
    prefs.SetInt(key, count);
    prefs.Save();
    // Comes after the write, so a listener that reads the count back gets the new value. It runs
    // even if the count did not change.
    TriggerEvent(key, count);
}

void HongdianManager::IncreaseHongdian(std::string_view key, int increment) {
    if (key.empty()) return;
    SetHongdianCount(key, GetHongdianCount(key) + increment);
}

// Relies on the clamp in SetHongdianCount: taking 5 from a count of 2 gives -3, which is stored
// and announced as 0.
void HongdianManager::DecreaseHongdian(std::string_view key, int decrement) {
    if (key.empty()) return;
    SetHongdianCount(key, GetHongdianCount(key) - decrement);
}

void HongdianManager::AddListener(std::string_view key, Callback callback) {
    if (key.empty() || !callback) return;
    listeners[std::string(key)].push_back(std::move(callback));
}

void HongdianManager::RemoveListener(std::string_view key, const Callback& callback) {
    if (key.empty() || !callback) return;
    auto it = listeners.find(key);
    if (it == listeners.end()) return;
    auto& list = it->second;
    if (auto found = std::find(list.begin(), list.end(), callback); found != list.end()) list.erase(found);
    // Dropping the emptied entry matters to ContainsKey, which treats every key in the map as
    // listened to.
    if (list.empty()) listeners.erase(it);
}

// A listened key may join several badge keys. For "Task_1&Album", asking for "Album" skips the
// first part, matches the second and then depends on the count stored under "Album", not on one
// stored under the joined text.
bool HongdianManager::ContainsKey(std::string_view key) const {
    for (const auto& [listened, callbacks] : listeners) {
        std::string_view rest = listened;
        while (true) {
            const auto amp = rest.find('&');
            const std::string_view part = rest.substr(0, amp);
            if (part == key && GetHongdianCount(part) > 0) return true;
            if (amp == std::string_view::npos) break;
            rest.remove_prefix(amp + 1);
        }
    }
    return false;
}

void HongdianManager::TriggerEvent(std::string_view key, int count) {
    if (key.empty()) return;
    // Looks up the exact key only; joined keys are not split here as they are in ContainsKey.
    auto it = listeners.find(key);
    if (it == listeners.end() || it->second.empty()) return;
    const HongdianChangedEvent change{std::string(key), count};
    const auto callbacks = it->second;  // a callback may change the registrations
    // Each listener runs in its own guard: one broken badge view must not leave the others stale.
    for (const auto& callback : callbacks) {
        try {
            callback(change);
        } catch (const std::exception& e) {
            engine::Debug::LogError("[HongdianManager] Error triggering event for key '" + std::string(key) +
                                    "': " + e.what());
        } catch (...) {
            engine::Debug::LogError("[HongdianManager] Error triggering event for key '" + std::string(key) +
                                    "': unknown error");
        }
    }
}

}  // namespace game
