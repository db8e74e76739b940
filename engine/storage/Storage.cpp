/*
 * Keeps one preferences database and one save-game store in a function-local static, opens each on
 * first use and replaces it when Application reports another folder. A returned reference lasts
 * until that switch or Close.
 */
#include "engine/storage/Storage.h"

#include "engine/core/Application.h"

#include <filesystem>
#include <memory>

namespace engine {
namespace {

struct Stores {
    std::unique_ptr<Preferences> prefs;
    std::string prefsRoot;
    std::unique_ptr<SaveGameStore> saves;
    std::string savesRoot;
};

Stores& S() {
    static Stores stores;
    return stores;
}

}  // namespace

Preferences& Storage::Prefs() {
    auto& s = S();
    const std::string& root = Application::dataRoot();
    if (!s.prefs || s.prefsRoot != root) {
        // The old database closes before the new one opens. The root is stored last, so after a
        // constructor that throws the next call tries again.
        s.prefs.reset();
        s.prefs = std::make_unique<Preferences>(std::filesystem::path(root) / "preferences.db");
        s.prefsRoot = root;
    }
    return *s.prefs;
}

SaveGameStore& Storage::SaveGames() {
    auto& s = S();
    const std::string& folder = Application::persistentDataPath();
    if (!s.saves || s.savesRoot != folder) {
        s.saves = std::make_unique<SaveGameStore>(folder);
        s.savesRoot = folder;
    }
    return *s.saves;
}

void Storage::Close() {
    S().prefs.reset();
    S().saves.reset();
    S().prefsRoot.clear();
    S().savesRoot.clear();
}

}  // namespace engine
