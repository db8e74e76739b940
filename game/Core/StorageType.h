// Which store a versioned record lives in.
#pragma once

namespace game {

enum class StorageType : int {
    SaveStore = 0,         // the save-game store: one file per key
    PreferencesStore = 1,  // the preferences database
};

}  // namespace game
