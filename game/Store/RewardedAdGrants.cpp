/*
 * Keeps a saved list of earned adverts and pays each entry through the asset part registered for
 * its kind. Earn appends and saves an entry, then Grant runs the part and sets the mark inside one
 * journal claim, so that both are kept or neither. GrantLeftOver repeats the Grant step for
 * unmarked entries, and InstallRecovery arranges for that at start-up. The functions share one
 * cached list reached through List, so a pointer into it must not be held across a change.
 */
#include "game/Store/RewardedAdGrants.h"

#include "game/Config/AppConfig.h"
#include "game/Core/SaveRecords.h"
#include "game/Economy/UserAssetsClaimJournal.h"

#include "engine/core/Runtime.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <random>
#include <stdexcept>

namespace game {

namespace {

// Built on first use, so an owner can register its kind even while other static objects are still
// being set up.
std::map<std::string, RewardedAdGrants::AssetPart>& Kinds() {
    static std::map<std::string, RewardedAdGrants::AssetPart> kinds;
    return kinds;
}

CachedSaveRecord<std::vector<RewardedAdGrantModel>>& Kept() {
    static CachedSaveRecord<std::vector<RewardedAdGrantModel>> kept;
    return kept;
}

std::vector<RewardedAdGrantModel>& List() {
    // The loader yields an empty list both when nothing is saved and when reading failed; a
    // reported problem is logged.
    return Kept().Get([] {
        std::string problem;
        auto list = SaveRecords::Load<std::vector<RewardedAdGrantModel>>(RewardedAdGrants::kSaveKey, &problem);
        if (!problem.empty())
            engine::Debug::LogError("[RewardedAdGrants] The saved advert grants could not be read: " + problem);
        return list.value_or(std::vector<RewardedAdGrantModel>{});
    });
}

// The pointer goes into the vector: adding or erasing an entry, or Kept().Reset(), can make it
// invalid, so it has to be looked up again after such a step.
RewardedAdGrantModel* Find(const std::string& requestId) {
    auto& list = List();
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const RewardedAdGrantModel& g) { return g.RequestId == requestId; });
    return it == list.end() ? nullptr : &*it;
}

// Only the newest granted entries stay; every earned one not yet granted stays.
void Prune() {
    auto& list = List();
    std::size_t granted = std::count_if(list.begin(), list.end(), [](const auto& g) { return g.Granted; });
    // New entries are appended, so erasing from the front drops the oldest granted ones. With 22
    // granted and 3 owed, the first 2 granted go and 23 entries stay.
    for (auto it = list.begin(); it != list.end() && granted > RewardedAdGrants::kKeptGranted;) {
        if (it->Granted) {
            it = list.erase(it);
            --granted;
        } else {
            ++it;
        }
    }
}

bool SaveList() {
    Prune();
    return SaveRecords::Save(RewardedAdGrants::kSaveKey, List());
}

// Id of the frame hook set by InstallRecovery; -1 while none is set.
int g_recoveryHook = -1;

// The asset part and the mark in one claim. True when the assets were saved or nothing is owed.
bool Grant(const std::string& requestId, std::string* result) {
    RewardedAdGrantModel* entry = Find(requestId);
    if (!entry || entry->Granted) return false;
    auto kind = Kinds().find(entry->Kind);
    if (kind == Kinds().end()) {
        engine::Debug::LogError(fmt::format(
            "[RewardedAdGrants] No owner registered the grant kind \"{0}\"; advert {1} waits for it", entry->Kind,
            requestId));
        return false;
    }
    // Copies are needed because pruning in SaveList or the reset below can invalidate `entry`, and
    // the steps after the claim still use its values.
    const RewardedAdGrantModel earned = *entry;
    const std::string kindName = entry->Kind;
    const std::string data = entry->Data;
    const RewardedAdGrants::AssetPart part = kind->second;
    std::string answer;
    RewardedAdGrants::Paid paid = RewardedAdGrants::Paid::NotSaved;
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        answer.clear();
        paid = part(data, answer);
        // A throw in here makes the claim fail as a whole, which takes back the assets already
        // written. That is why the mark is set and saved inside the claim and not after it.
        if (paid == RewardedAdGrants::Paid::NotSaved)
            throw std::runtime_error("the grant's assets could not be saved");
        RewardedAdGrantModel* mark = Find(requestId);
        if (!mark) throw std::runtime_error("the grant is gone from its list");
        mark->Granted = true;
        if (!SaveList()) throw std::runtime_error("the grant could not be marked granted");
    });
    if (!committed) {
        // The put-back files are the truth: the list is read again.
        Kept().Reset();
        if (!Find(requestId)) List().push_back(earned);  // its own save had failed: kept for the save retry
        engine::Debug::LogError(fmt::format(
            "[RewardedAdGrants] The grant \"{0}\" of advert {1} was not saved; it is granted at the next start",
            kindName, requestId));
        return false;
    }
    if (paid == RewardedAdGrants::Paid::Nothing)
        engine::Debug::LogWarning(fmt::format(
            "[RewardedAdGrants] The grant \"{0}\" of advert {1} is owed no more; closed without assets", kindName,
            requestId));
    else
        engine::Debug::Log(fmt::format("[RewardedAdGrants] Granted \"{0}\" for advert {1}", kindName, requestId));
    if (result) *result = answer;
    // Paid::Nothing gives false although the entry is now marked, so GrantLeftOver does not count
    // it and Earn leaves the request's outcome untouched.
    return paid == RewardedAdGrants::Paid::Paid;
}

}  // namespace

void RewardedAdGrants::RegisterKind(const std::string& kind, AssetPart assetPart) {
    Kinds()[kind] = std::move(assetPart);
}

bool RewardedAdGrants::IsRegistered(const std::string& kind) {
    return Kinds().count(kind) > 0;
}

bool RewardedAdGrants::Earn(const std::string& requestId, const RewardedAdGrant& grant) {
    if (Find(requestId)) return false;  // earned already: once per view
    RewardedAdGrantModel entry;
    entry.RequestId = requestId;
    entry.Kind = grant.kind;
    entry.Data = grant.data;
    entry.EarnedTime = engine::DateTime::UtcNow();
    List().push_back(entry);
    // Saved before anything is paid: a stop from here on is granted at the next start. A failed write
    // leaves it in memory (the save retry writes it) and the claim below saves it with the mark.
    (void)SaveList();
    std::string result;
    const bool granted = Grant(requestId, &result);
    // The outcome is shared with the copy of the grant the screen kept, so what is written here is
    // what the screen reads later.
    if (granted && grant.outcome) {
        grant.outcome->granted = true;
        grant.outcome->result = std::move(result);
    }
    return granted;
}

int RewardedAdGrants::GrantLeftOver() {
    // The ids are collected first because Grant may prune or reload the list, which would break a
    // loop running over it.
    std::vector<std::string> owed;
    for (const RewardedAdGrantModel& g : List())
        if (!g.Granted) owed.push_back(g.RequestId);
    int granted = 0;
    for (const std::string& id : owed) {
        engine::Debug::Log("[RewardedAdGrants] Granting advert " + id + " left unpaid by a stopped run");
        if (Grant(id, nullptr)) ++granted;
    }
    return granted;
}

void RewardedAdGrants::InstallRecovery() {
    if (g_recoveryHook >= 0) engine::Runtime::RemoveFrameHook(g_recoveryHook);
    g_recoveryHook = engine::Runtime::AddFrameHook(engine::Runtime::FramePhase::AfterLateUpdate, [] {
        // The hook stays for as many frames as the configuration takes. It is removed before
        // GrantLeftOver runs, so the recovery happens once.
        if (!AppConfig::IsReady()) return;
        engine::Runtime::RemoveFrameHook(g_recoveryHook);
        g_recoveryHook = -1;
        GrantLeftOver();
    });
}

std::vector<RewardedAdGrantModel> RewardedAdGrants::Grants() {
    return List();
}

bool RewardedAdGrants::SaveGrants() {
    return SaveList();
}

std::string RewardedAdGrants::NewRequestId() {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    // The salt is drawn once per run and the counter keeps two ids of one millisecond apart: with
    // a salt of 255 the third id ends in "-000000ff-3".
    return fmt::format("{0}-{1:08x}-{2}", engine::DateTime::UtcNow().ToUnixTimeMilliseconds(), salt, ++counter);
}

void RewardedAdGrants::ResetForTests() {
    // Registered kinds stay; only the cached list and the hook go.
    Kept().Reset();
    if (g_recoveryHook >= 0) engine::Runtime::RemoveFrameHook(g_recoveryHook);
    g_recoveryHook = -1;
}

}  // namespace game
