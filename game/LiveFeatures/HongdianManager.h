// Badge counts by key: one integer per key in the preferences store (the key itself, no prefix),
// with listeners per key. Features raise and clear counts; badge views only listen.
#pragma once

#include "game/Core/Singleton.h"

#include "engine/events/Delegate.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct HongdianChangedEvent {
    std::string key;
    int count = 0;
};

class HongdianManager : public Singleton<HongdianManager> {
  public:
    using Callback = engine::Delegate<void(const HongdianChangedEvent&)>;

    [[nodiscard]] int GetHongdianCount(std::string_view key) const;
    // Negative counts are stored as 0; the store is saved at once, then the key's listeners hear.
    void SetHongdianCount(std::string_view key, int count);
    void IncreaseHongdian(std::string_view key, int increment);
    void DecreaseHongdian(std::string_view key, int decrement);
    void ClearHongdian(std::string_view key) { SetHongdianCount(key, 0); }

    void AddListener(std::string_view key, Callback callback);
    // Removes one registration of the callback.
    void RemoveListener(std::string_view key, const Callback& callback);
    void RemoveAllListeners(std::string_view key) { listeners.erase(std::string(key)); }
    void RemoveAllListeners() { listeners.clear(); }
    // Some listened key, split at '&', has a part equal to `key` with a count above 0.
    [[nodiscard]] bool ContainsKey(std::string_view key) const;
    // Runs the key's callbacks in the order they were added, each guarded: a throw is logged with the
    // key, once per failing listener, and the later callbacks still run.
    void TriggerEvent(std::string_view key, int count);

    std::map<std::string, std::vector<Callback>, std::less<>> listeners;
};

}  // namespace game
