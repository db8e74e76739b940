// The process-wide stores of the running game: the preferences database beside the persistent data
// folder and the save-game store inside it. Both follow Application's folders, so a test that starts
// a runtime on a fresh data folder gets fresh stores.
#pragma once

#include "engine/storage/Preferences.h"
#include "engine/storage/SaveGameStore.h"

namespace engine {

class Storage {
  public:
    // "preferences.db" in Application::dataRoot().
    static Preferences& Prefs();
    // The save files in Application::persistentDataPath().
    static SaveGameStore& SaveGames();
    // Closes both (they reopen on next use).
    static void Close();
};

}  // namespace engine
