// The configuration loaders and the meta file. A loader reads the copy cached in the preferences (the
// last remote copy) and falls back to the built-in one: whatever the cached copy holds, it initialises
// or fails with an error line, never crashes and never hangs, and the record it holds writes out as text
// that reads back the same. The meta file reads into its record or fails with a JSON error.
//
// Input: one byte choosing the file (a loader's, or the meta file), then its text.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzRuntime.h"

#include "game/Config/Loaders/AdsConfigurationLoader.h"
#include "game/Config/Loaders/ChapterPackagesConfigurationLoader.h"
#include "game/Config/Loaders/FreeChestConfigurationLoader.h"
#include "game/Config/Loaders/GameLevelRewardConfigurationLoader.h"
#include "game/Config/Loaders/LevelConfigurationLoader.h"
#include "game/Config/MetaConfig.h"
#include "game/Core/Utils.h"
#include "game/Gifts/CurrencyItemsConfigurationLoader.h"
#include "game/Gifts/ElementConfigurationLoader.h"
#include "game/Gifts/GameCommonConfiguratioLoader.h"
#include "game/ImagePacks/ImagePackGameConfigurationLoader.h"
#include "game/ImagePacks/ImagePackInStoreConfigurationLoader.h"
#include "game/Level/BlackHole/BlackHoleConfigurationLoader.h"
#include "game/LiveFeatures/SignInConfigurationLoader.h"
#include "game/LiveFeatures/TasksConfigurationLoader.h"

#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"

#include <optional>
#include <string>

namespace {

using game::Utils;
using game::ConfigurationSystem::Loaders::ConfigDataLoaderSupport;

// Plants `text` as the loader's cached copy, steps frames until its initialisation ends, then
// accepts one of two outcomes: a faulted task with an error line logged, or a record that survives
// writing and reading. The records are compared through their JSON text, so a record type needs no
// equality of its own.
template <class Loader>
void CheckLoader(const std::string& text) {
    Loader loader;
    engine::Preferences& prefs = engine::Storage::Prefs();
    prefs.SetString(loader.StorageKey(), text);
    prefs.SetString(loader.VersionKey(), "7");

    // The task runs while StepUntil steps frames, up to its default of 600. A task still pending
    // after that makes StepUntil answer false, which is how a hang shows up here.
    engine::Task<void> task = loader.InitializeAsync(std::nullopt);
    FUZZ_CHECK(fuzzing::FuzzRuntime::StepUntil([&] { return task.IsCompleted(); }),
               "{} did not finish initialising", loader.ClassName());
    // Both keys go before the outcome is judged, because the faulted branch returns early. The
    // runtime starts once per process, so keys left behind would still be there for later inputs.
    prefs.DeleteKey(loader.StorageKey());
    prefs.DeleteKey(loader.VersionKey());
    if (task.IsFaulted()) {
        // The count runs from the ResetLog just before this check was called, so an error line
        // from an earlier input cannot satisfy it.
        FUZZ_CHECK(fuzzing::FuzzRuntime::Errors() > 0, "{} failed without an error line", loader.ClassName());
        FUZZ_CHECK(!loader.IsInitialized(), "{} failed, yet says it is initialised", loader.ClassName());
        return;
    }
    FUZZ_CHECK(loader.IsInitialized() && loader.Data(), "{} finished without a record", loader.ClassName());
    const std::string written = Utils::ToJson(*loader.Data());
    FUZZ_CHECK(!written.empty(), "{}: the record cannot be written", loader.ClassName());
    using Record = typename std::decay_t<decltype(*loader.Data())>;
    // Declared outside the try block so that the comparison after it can still use the result.
    std::optional<Record> back;
    try {
        // This text is the program's own output, so an exception of any standard kind is a failure
        // here, unlike a JsonException on the raw input in CheckMeta.
        back = Utils::ParseAs1<Record>(written);
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, "{}: the written record does not read back: {}", loader.ClassName(), e.what());
    }
    // An empty result fails as well as a differing one. The message quotes at most 200 characters
    // of the record.
    FUZZ_CHECK(back && Utils::ToJson(*back) == written, "{}: '{}' does not read back as written",
               loader.ClassName(), written.substr(0, 200));
}

// A JsonException is the one accepted way to refuse the text; an exception of another type leaves
// this function uncaught and ends the run.
void CheckMeta(const std::string& text) {
    std::optional<game::MetaConfig> meta;
    try {
        meta = Utils::ParseAs1<game::MetaConfig>(text);
    } catch (const engine::json::JsonException&) {
        return;
    }
    if (!meta) return;
    // Pointers avoid copying the optional members and keep absent ones in the loop: a missing URL
    // must also yield a version that is not empty and has no slash.
    for (const auto* url :
         {&meta->pkgUrl, &meta->levelUrl, &meta->adsUrl, &meta->taskUrl, &meta->signInUrl}) {
        const std::string version = ConfigDataLoaderSupport::VersionOfUrl(*url);
        FUZZ_CHECK(!version.empty(), "the URL '{}' has an empty version", url->value_or("<none>"));
        FUZZ_CHECK(version.find('/') == std::string::npos, "the URL '{}' has the version '{}'",
                   url->value_or("<none>"), version);
    }
    const std::string written = Utils::ToJson(*meta);
    // No try block is needed: if the written text fails to parse, the exception escapes and the
    // run stops there.
    const auto back = Utils::ParseAs1<game::MetaConfig>(written);
    FUZZ_CHECK(back && Utils::ToJson(*back) == written, "the meta file '{}' does not read back",
               written.substr(0, 200));
}

using Check = void (*)(const std::string&);
// The first input byte picks an entry by position, so inserting or reordering entries changes
// which file a saved input exercises. The template instances and CheckMeta share one signature,
// which lets them sit in one table.
const Check kFiles[] = {
    &CheckLoader<game::AdsConfigurationLoader>,
    &CheckLoader<game::ChapterPackagesConfigurationLoader>,
    &CheckLoader<game::FreeChestConfigurationLoader>,
    &CheckLoader<game::GameLevelRewardConfigurationLoader>,
    &CheckLoader<game::LevelConfigurationLoader>,
    &CheckLoader<game::CurrencyItemsConfigurationLoader>,
    &CheckLoader<game::ElementConfigurationLoader>,
    &CheckLoader<game::GameCommonConfiguratioLoader>,
    &CheckLoader<game::ImagePackGameConfigurationLoader>,
    &CheckLoader<game::ImagePackInStoreConfigurationLoader>,
    &CheckLoader<game::BlackHoleConfigurationLoader>,
    &CheckLoader<game::SignInConfigurationLoader>,
    &CheckLoader<game::TasksConfigurationLoader>,
    &CheckMeta,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzRuntime::Start("config_files");
    // Must be set before the check runs, since a loader that turns down the cached copy falls back
    // to the built-in file. ZEPHRIN_SOURCE_DIR has to be a string literal, as it is joined to the
    // path at compile time.
    engine::Resources::SetContentDir(ZEPHRIN_SOURCE_DIR "/content");
    fuzzing::FuzzInput input(data, size);
    const Check check = kFiles[input.Pick(std::size(kFiles))];
    const std::string text(input.Rest());
    // Comes after Start, so that lines logged while starting up do not count as this input's
    // errors.
    fuzzing::FuzzRuntime::ResetLog();
    check(text);
    return 0;
}
