// The claim journal: a claim that writes several save records commits whole or is put back whole, in
// this run when it throws and at the next start when the process stopped inside it.
#include "game/Core/ClaimJournal.h"

#include "game/Core/LocalKeyData.h"
#include "game/Core/SaveRecords.h"

#include "engine/crypto/Base64.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game::ClaimJournal;
using game::LocalKeyData;
using game::LocalUserSGFKey;

constexpr const char* kCoins = LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey;
constexpr const char* kBoxes = LocalUserSGFKey::LocalUserAssetsBoxDatas_SGFkey;

class ClaimJournalTest : public testing_support::RuntimeTest {
  protected:
    ClaimJournal& Journal() { return journal_; }
    engine::SaveGameStore& Store() { return engine::Storage::SaveGames(); }
    std::string Read(const char* key) { return Store().ReadText(key).value_or("<none>"); }
    // A feature's cached record of the coin key, as the owners keep theirs.
    std::string Cached() {
        return cache_.Get([this] { return Read(kCoins); });
    }
    // The journal's files left in the folder.
    std::set<std::string> JournalFiles() {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(Store().folder())) {
            std::string name = entry.path().filename().string();
            if (name.starts_with(".test-claim")) found.insert(name);
        }
        return found;
    }
    void WriteJournal(const nlohmann::ordered_json& journal) {
        dataDir_.WriteFile("persistent/.test-claim", journal.dump());
    }

    game::CachedSaveRecord<std::string> cache_;
    std::string afterUndo_;
    ClaimJournal journal_{
        ".test-claim",
        {"[TestJournal]", "An interrupted test claim must recover.", "Invalid test journal save key."},
        [this] { afterUndo_ += Cached() + ";"; }};
};

TEST_F(ClaimJournalTest, TheCoveredKeysAreTheListKeysThenTheTwoPlayerRecords) {
    const auto& keys = ClaimJournal::Keys();
    ASSERT_EQ(keys.size(), LocalUserSGFKey::All.size() + 2);
    EXPECT_EQ(keys.front(), "LocalUserImagePackGameDatas");
    EXPECT_EQ(keys[keys.size() - 2], LocalKeyData::UserGameData);
    EXPECT_EQ(keys.back(), LocalKeyData::UserData);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    EXPECT_EQ(keys.size(), 29u);  // the lists (the won levels' pay due, the advert grants, the shop
                                  // deliveries and the puzzle among them), and the two records
}

TEST_F(ClaimJournalTest, AClaimRunsUnderAJournalOfEveryCoveredFileAndCommitsWithoutLeavingOne) {
    Store().WriteText(kCoins, "[1]");
    Store().WriteText(LocalKeyData::UserData, std::string("\x00\xff{", 3));
    nlohmann::ordered_json seen;
    const bool ok = Journal().Apply([&] {
        seen = nlohmann::ordered_json::parse(dataDir_.ReadFile("persistent/.test-claim"));
        Store().WriteText(kCoins, "[2]");
        Store().WriteText(kBoxes, "[3]");
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Read(kCoins), "[2]");
    EXPECT_EQ(Read(kBoxes), "[3]");
    EXPECT_TRUE(JournalFiles().empty());
    EXPECT_TRUE(afterUndo_.empty());

    // One member per covered key in order; a file as Base64 of its bytes, a missing one as null.
    ASSERT_TRUE(seen.is_object());
    std::vector<std::string> members;
    for (auto it = seen.begin(); it != seen.end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members, ClaimJournal::Keys());
    EXPECT_EQ(seen[kCoins], engine::Base64::Encode(std::string_view("[1]")));
    EXPECT_EQ(engine::Base64::DecodeToString(seen[LocalKeyData::UserData].get<std::string>()),
              std::string("\x00\xff{", 3));
    EXPECT_TRUE(seen[kBoxes].is_null());
}

TEST_F(ClaimJournalTest, AThrowingClaimPutsBackFilesAndCachedRecordsAtOnceAndAnswersFalse) {
    Store().WriteText(kCoins, "[1]");
    EXPECT_EQ(Cached(), "[1]");
    const bool ok = Journal().Apply([&] {
        Store().WriteText(kCoins, "[2]");
        cache_.Get([] { return std::string(); }) = "changed in memory";
        Store().WriteText(kBoxes, "[3]");  // created by the claim
        throw std::runtime_error("half way");
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(Read(kCoins), "[1]");
    EXPECT_FALSE(Store().Exists(kBoxes)) << "a file the claim created is removed";
    EXPECT_EQ(Cached(), "[1]") << "the owners hold again what they held before the claim";
    EXPECT_EQ(afterUndo_, "[1];") << "the redraw runs once, after the caches were put back";
    EXPECT_TRUE(JournalFiles().empty());
    EXPECT_EQ(
        log_->Count("[TestJournal] The claim failed: std::runtime_error: half way", engine::LogLevel::Error),
        1);

    // A failed claim blocks nothing.
    EXPECT_TRUE(Journal().Apply([&] { Store().WriteText(kCoins, "[4]"); }));
    EXPECT_EQ(Read(kCoins), "[4]");
}

TEST_F(ClaimJournalTest, AClaimInsideAClaimJoinsItAndItsFailureUndoesTheOuterOne) {
    Store().WriteText(kCoins, "[1]");
    std::set<std::string> filesInside;
    EXPECT_TRUE(Journal().Apply([&] {
        Store().WriteText(kCoins, "[2]");
        EXPECT_TRUE(ClaimJournal::InClaim());
        EXPECT_TRUE(Journal().Apply([&] {
            Store().WriteText(kBoxes, "[5]");
            filesInside = JournalFiles();
        }));
    }));
    EXPECT_EQ(filesInside, std::set<std::string>{".test-claim"}) << "no second journal";
    EXPECT_EQ(Read(kCoins), "[2]");
    EXPECT_EQ(Read(kBoxes), "[5]") << "the inner claim committed with the outer one";
    EXPECT_FALSE(ClaimJournal::InClaim());

    // An inner claim that throws answers false, and the outer one, which did not throw, is undone.
    bool inner = true;
    EXPECT_FALSE(Journal().Apply([&] {
        Store().WriteText(kCoins, "[3]");
        inner = Journal().Apply([&] {
            Store().WriteText(kBoxes, "[6]");
            throw std::runtime_error("inner");
        });
    }));
    EXPECT_FALSE(inner);
    EXPECT_EQ(Read(kCoins), "[2]");
    EXPECT_EQ(Read(kBoxes), "[5]");
    EXPECT_TRUE(JournalFiles().empty());
}

TEST_F(ClaimJournalTest, AClaimWhoseJournalCannotBeWrittenDoesNotRun) {
    Store().WriteText(kCoins, "[1]");
    bool ran = false;
    // A folder where the temporary journal goes: the journal cannot be written.
    dataDir_.Subdir("persistent/.test-claim.tmp");
    EXPECT_FALSE(Journal().Apply([&] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(log_->Count("[TestJournal] The claim did not run: its journal cannot be written",
                          engine::LogLevel::Error),
              1);
    std::filesystem::remove(Store().folder() / ".test-claim.tmp");

    // A covered file that cannot be read cannot be kept either.
    Store().InjectFaults({EIO, 0, 0});
    EXPECT_FALSE(Journal().Apply([&] { ran = true; }));
    Store().InjectFaults({});
    EXPECT_FALSE(ran);
    EXPECT_EQ(Read(kCoins), "[1]");
    EXPECT_FALSE(std::filesystem::exists(Journal().Journal()));
}

TEST_F(ClaimJournalTest, RecoveryPutsBackEveryFileOfAnUncommittedJournal) {
    Store().WriteText(kCoins, "[after]");
    Store().WriteText(kBoxes, "[created by the claim]");
    EXPECT_EQ(Cached(), "[after]");
    nlohmann::ordered_json journal;
    journal[kCoins] = engine::Base64::Encode(std::string_view("[0]"));
    journal[kBoxes] = nullptr;
    WriteJournal(journal);

    // While it waits, no claim runs on top of it.
    bool ran = false;
    EXPECT_FALSE(Journal().Apply([&] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(log_->Count("[TestJournal] An interrupted test claim must recover.", engine::LogLevel::Error),
              1);

    EXPECT_TRUE(Journal().Recover());
    EXPECT_EQ(Read(kCoins), "[0]");
    EXPECT_FALSE(Store().Exists(kBoxes));
    EXPECT_EQ(Cached(), "[0]");
    EXPECT_TRUE(JournalFiles().empty());
    EXPECT_TRUE(Journal().Recover()) << "nothing to do the second time";
}

TEST_F(ClaimJournalTest, ABrokenJournalNamingAnythingButACoveredKeyIsKeptAsideWhole) {
    for (const char* key : {"../UserData", "sub/UserData", "/etc/passwd", "Settings", ""}) {
        SCOPED_TRACE(key);
        Store().WriteText(kCoins, "[after]");
        nlohmann::ordered_json journal;
        journal[kCoins] = engine::Base64::Encode(std::string_view("[0]"));
        journal[key] = engine::Base64::Encode(std::string_view("owned"));
        WriteJournal(journal);
        const std::string bytes = dataDir_.ReadFile("persistent/.test-claim");
        log_->Clear();
        EXPECT_FALSE(Journal().Recover());
        EXPECT_EQ(Read(kCoins), "[after]") << "not one member is applied";
        EXPECT_EQ(log_->Count("Invalid test journal save key.", engine::LogLevel::Error), 1);
        EXPECT_FALSE(std::filesystem::exists(Journal().Journal()));
        const std::set<std::string> files = JournalFiles();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(files.begin()->starts_with(".test-claim.corrupt-")) << *files.begin();
        EXPECT_EQ(dataDir_.ReadFile("persistent/" + *files.begin()), bytes) << "kept byte for byte";
        std::filesystem::remove(Store().folder() / *files.begin());
    }
    EXPECT_FALSE(std::filesystem::exists(dataDir_.path() / "UserData"));
}

TEST_F(ClaimJournalTest, ACopyEqualToItsFileIsNotCheckedAndLeftoversThatAreFoldersAreMovedAside) {
    // A record that was already broken before the claim: its copy puts nothing back, the rest is applied.
    Store().WriteText(LocalKeyData::UserData, "not json");
    Store().WriteText(kCoins, "[after]");
    nlohmann::ordered_json journal;
    journal[kCoins] = engine::Base64::Encode(std::string_view("[0]"));
    journal[LocalKeyData::UserData] = engine::Base64::Encode(std::string_view("not json"));
    WriteJournal(journal);
    dataDir_.Subdir("persistent/.test-claim.tmp");
    dataDir_.Subdir("persistent/.test-claim.committed");
    EXPECT_TRUE(Journal().Recover());
    EXPECT_EQ(Read(kCoins), "[0]");
    EXPECT_EQ(Read(LocalKeyData::UserData), "not json");
    EXPECT_EQ(JournalFiles().size(), 2u) << "the two folders, kept aside";
    for (const std::string& name : JournalFiles())
        EXPECT_NE(name.find(".corrupt-"), std::string::npos) << name;
    EXPECT_TRUE(Journal().Apply([&] { Store().WriteText(kCoins, "[2]"); })) << "claims run again";
    EXPECT_EQ(Read(kCoins), "[2]");
}

TEST_F(ClaimJournalTest, LeftoversOfACommitOrOfAnUnfinishedJournalDoNotBlock) {
    Store().WriteText(kCoins, "[1]");
    dataDir_.WriteFile("persistent/.test-claim.committed", "{\"UserData\":null}");
    dataDir_.WriteFile("persistent/.test-claim.tmp", "{\"UserDa");
    EXPECT_TRUE(Journal().Recover()) << "only the journal itself means an unfinished claim";
    EXPECT_EQ(Read(kCoins), "[1]");
    EXPECT_TRUE(Journal().Apply([&] { Store().WriteText(kCoins, "[2]"); }));
    EXPECT_EQ(Read(kCoins), "[2]");
    EXPECT_TRUE(JournalFiles().empty());
}

// The folder may hold files under names no save key could have (a control character): the undo and the
// put-back at the next start look past them for the broken record the claim kept aside, and run to their
// end instead of stopping half way with the claim half put back.
TEST_F(ClaimJournalTest, ARecordBrokenBeforeTheClaimIsPutBackPastFilesNoKeyCouldName) {
    const std::string aside = std::string(kCoins) + ".corrupt-";
    // Several, so that the folder lists one before the kept-aside record whatever its order.
    for (char odd : std::string("\x01\x02\x03\x04\x05\x06\x07\x7f"))
        std::ofstream(Store().folder() / (aside + odd)) << "not json";
    auto keptAside = [&] {
        int found = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Store().folder())) {
            const std::string name = entry.path().filename().string();
            found += name.starts_with(aside) && engine::SaveGameStore::IsValidKey(name);
        }
        return found;
    };
    for (bool undoneNow : {true, false}) {
        SCOPED_TRACE(undoneNow ? "undone in this run" : "a journal left by a stopped run");
        Store().WriteText(kCoins, "not json");
        Store().WriteText(kBoxes, "[1]");
        auto claim = [&] {
            (void)Store().KeepAside(kCoins);  // as every owner does before it writes over a broken record
            Store().WriteText(kCoins, "[100]");
            Store().WriteText(kBoxes, "[2]");
        };
        if (undoneNow) {
            bool ok = true;
            EXPECT_NO_THROW(ok = Journal().Apply([&] {
                claim();
                throw std::runtime_error("refused");
            }));
            EXPECT_FALSE(ok);
        } else {
            nlohmann::ordered_json journal;
            journal[kCoins] = engine::Base64::Encode(std::string_view("not json"));
            journal[kBoxes] = engine::Base64::Encode(std::string_view("[1]"));
            claim();
            WriteJournal(journal);
            EXPECT_TRUE(Journal().Recover());
        }
        EXPECT_FALSE(Store().Exists(kCoins)) << "put back as no record";
        EXPECT_EQ(keptAside(), 1) << "the broken bytes stay aside";
        EXPECT_EQ(Read(kBoxes), "[1]");
        EXPECT_TRUE(JournalFiles().empty());
        EXPECT_TRUE(Journal().Apply([] {})) << "claims run again";
        for (const auto& entry : std::filesystem::directory_iterator(Store().folder()))
            if (entry.path().filename().string().starts_with(aside) &&
                engine::SaveGameStore::IsValidKey(entry.path().filename().string()))
                std::filesystem::remove(entry.path());
    }
}

}  // namespace
