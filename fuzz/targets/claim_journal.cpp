// The claim journals' reader: a journal that an interrupted claim left in the save folder is put back
// whole at the next start, or kept aside byte for byte with nothing put back. Whatever it holds, the
// records it does not name stay as they were, and no journal is left to be applied again.
//
// Input: one byte choosing the journal (the assets' claims or the onboarding rewards), one byte saying
// which of the first eight covered records stand in the folder before the start, then the journal text.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzRuntime.h"

#include "game/Core/ClaimJournal.h"
#include "game/Core/SaveRecords.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Onboarding/OnboardingRewardJournal.h"

#include "engine/crypto/Base64.h"
#include "engine/storage/Storage.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using game::ClaimJournal;

engine::SaveGameStore& Store() {
    return engine::Storage::SaveGames();
}

// Every file of the save folder by name.
std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Store().folder(), ec)) {
        const std::string name = entry.path().filename().string();
        const engine::SaveGameRead read = Store().Read(name);
        files[name] = read.state == engine::SaveGameRead::State::Text ? read.text : "<not a file>";
    }
    return files;
}

// The keys a journal text names, as a JSON reader sees them; none when it is no JSON object.
std::optional<std::set<std::string>> NamedKeys(const std::string& text) {
    const nlohmann::json journal = nlohmann::json::parse(text, nullptr, false);
    if (journal.is_discarded() || !journal.is_object()) return std::nullopt;
    std::set<std::string> keys;
    for (auto it = journal.begin(); it != journal.end(); ++it) keys.insert(it.key());
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzRuntime::Start("claim_journal");
    fuzzing::FuzzInput input(data, size);
    ClaimJournal& journal =
        input.Bool() ? game::UserAssetsClaimJournal::Journal() : game::OnboardingRewardJournal::Instance();
    const std::uint8_t standing = input.Byte();
    const std::string text(input.Rest());

    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Store().folder(), ec)) fs::remove_all(entry.path(), ec);
    const auto& keys = ClaimJournal::Keys();
    for (std::size_t i = 0; i < 8 && i < keys.size(); ++i) {
        // A record, or one that was already broken before the claim.
        if (standing & (1u << i))
            Store().WriteText(keys[i], i % 3 == 2 ? "{broken" : "[{\"id\":" + std::to_string(i) + "}]");
    }
    Store().WriteText(journal.FileName(), text);
    const std::map<std::string, std::string> before = Files();

    const bool recovered = journal.Recover();
    game::SaveRecords::ForgetCachedRecords();
    const std::map<std::string, std::string> after = Files();

    FUZZ_CHECK(!after.contains(journal.FileName()),
               "the journal is still there to be applied (recovered: {})", recovered);
    FUZZ_CHECK(ClaimJournal::Waiting() == nullptr, "claims are refused after a start");
    // What the journal became: gone once applied, else kept aside unchanged.
    bool aside = false;
    for (const auto& [name, bytes] : after)
        if (name.starts_with(journal.FileName() + ".corrupt-") && bytes == text) aside = true;
    FUZZ_CHECK(recovered != aside, "recovered: {}, kept aside: {}", recovered, aside);

    const std::optional<std::set<std::string>> named = NamedKeys(text);
    FUZZ_CHECK(!recovered || named, "a journal that is no JSON object was applied");
    for (const std::string& key : keys) {
        const auto was = before.find(key);
        const auto now = after.find(key);
        const bool same = (was == before.end()) == (now == after.end()) &&
                          (was == before.end() || was->second == now->second);
        if (same) continue;
        FUZZ_CHECK(recovered, "{} changed though the journal was not applied", key);
        FUZZ_CHECK(named->contains(key), "{} changed though the journal does not name it", key);
        // What was put back is the journal's copy of it (or no file).
        if (now == after.end()) continue;
        const nlohmann::json member = nlohmann::json::parse(text)[key];
        FUZZ_CHECK(
            member.is_string() && engine::Base64::DecodeToString(member.get<std::string>()) == now->second,
            "{} was put back as bytes the journal does not hold", key);
    }
    return 0;
}
