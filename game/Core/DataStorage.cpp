/*
 * Routes record operations to one of two stores by StorageType: the save-game store or the
 * preferences. The existence test, the read and the write let a store's exception reach the
 * caller. The keep-aside step is built on the existence test and the write, and turns their
 * failure into a log line and an empty answer.
 */
#include "game/Core/DataStorage.h"

#include "engine/storage/Storage.h"

namespace game::detail {

bool StoreHasKey(StorageType storage, const std::string& key) {
    switch (storage) {
        case StorageType::SaveStore:
            return engine::Storage::SaveGames().Exists(key);
        case StorageType::PreferencesStore:
            return engine::Storage::Prefs().HasKey(key);
    }
    return false;
}

std::optional<std::string> StoreRead(StorageType storage, const std::string& key) {
    switch (storage) {
        case StorageType::SaveStore: {
            auto& store = engine::Storage::SaveGames();
            // A missing key answers nullopt, which keeps it distinct from a record stored as an
            // empty text.
            if (!store.Exists(key)) return std::nullopt;
            return store.ReadText(key);
        }
        case StorageType::PreferencesStore: {
            auto& prefs = engine::Storage::Prefs();
            if (!prefs.HasKey(key)) return std::nullopt;
            return prefs.GetString(key);
        }
    }
    return std::nullopt;
}

void StoreWrite(StorageType storage, const std::string& key, const std::string& text) {
    switch (storage) {
        case StorageType::SaveStore:
            engine::Storage::SaveGames().WriteText(key, text);
            return;
        case StorageType::PreferencesStore: {
            auto& prefs = engine::Storage::Prefs();
            prefs.SetString(key, text);
            // Saved with every write, so the change does not depend on a later caller's Save.
            prefs.Save();
            return;
        }
    }
}

std::string StoreKeepAside(StorageType storage, const std::string& key, const std::string& text) {
    try {
        // Seconds and a tick count, so that two failures in one second keep both texts.
        engine::DateTime now = engine::DateTime::UtcNow();
        std::string aside = key + ".corrupt-" + now.ToString("yyyyMMdd'T'HHmmss'Z'");
        // Added only when the plain name is taken: the last seven digits of the tick count without
        // leading zeros, so ticks ending in 0000042 add "-42".
        if (StoreHasKey(storage, aside)) aside += "-" + std::to_string(now.Ticks() % 10'000'000);
        StoreWrite(storage, aside, text);
        return aside;
    } catch (...) {
        engine::Debug::LogError("[DataStorage] keeping an unreadable record aside failed: " +
                                engine::DescribeException(std::current_exception()));
        // An empty name tells the caller that no copy was confirmed.
        return {};
    }
}

}  // namespace game::detail
