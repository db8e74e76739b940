// Records whose write failed (a full disk) are saved again until they are: every few seconds, at each
// scene change and at exit; each owner writes what it holds then, not the text that failed. A claim
// whose undo could not put its records back is put back from its journal at the same times. The first
// failure of a spell tells the player once with a toast.
#pragma once

namespace game {

class SaveRetry {
  public:
    SaveRetry() = delete;

    // Seconds of real time between two tries while a record waits.
    static constexpr double kIntervalSeconds = 3.0;
    // The localisation key of the toast.
    static constexpr const char* kToastKey = "save_failed_retrying";

    // At start-up: the owners of every save key, the toast, the frame hook and the scene and exit
    // notices.
    static void Install();
    // The owner of each key of the save-game store, as UnsavedRecords::SetResaver takes them.
    static void RegisterOwners();
};

}  // namespace game
