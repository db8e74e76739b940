// The shipped business event: entry E001's roles lead to loaded events, each event's dialogue has the
// five scenes the event raises, every sentence key is in both locale tables, and every picture and
// music key of the records is an asset of a catalogue (remote bundles present in the package folder).
#include "game/LiveFeatures/BizEventEnterSO.h"
#include "game/LiveFeatures/BizEventSO.h"
#include "game/Roles/DialogueSO.h"

#include "engine/content/ContentCatalog.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

// Reads the file in binary, so its bytes reach the parsers unchanged. A path that can't be opened
// gives an empty string instead of an error, so a missing file shows up as a failed parse in the
// caller.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DialogueContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::filesystem::path content = engine::Resources::ContentDir();
        packages_ = content / "Packages";
        auto remote = engine::ContentCatalog::Parse(ReadText(packages_ / "catalog_remote.json"), "remote");
        auto builtin = engine::ContentCatalog::Parse(ReadText(content / "ContentCatalog.json"), "builtin");
        // Both optionals must hold a catalogue before they are dereferenced below. A fatal failure
        // in SetUp also keeps the test body from running on empty catalogues.
        ASSERT_TRUE(remote && builtin);
        remote_ = *remote;
        builtin_ = *builtin;
        // nlohmann's parse throws on malformed or empty text, so a missing locale file fails the
        // test here and not as a long list of absent keys later.
        for (const char* locale : {"en", "zh-Hans"})
            tables_.push_back(
                nlohmann::json::parse(ReadText(content / "Locales" / (std::string(locale) + ".json"))));
    }
    // The records of a label, parsed from their bundles.
    template <class T>
    std::vector<T> Records(const std::string& label) const {
        // An entry whose bundle or record can't be had adds a failure and is left out, so the
        // result may be shorter than the number of labelled entries. Callers check the size before
        // relying on it.
        std::vector<T> out;
        for (const engine::ContentEntry& entry : remote_.entries()) {
            if (!entry.HasLabel(label)) continue;
            const engine::ContentBundle* bundle = remote_.FindBundle(entry.bundle);
            EXPECT_NE(bundle, nullptr) << entry.key;
            if (!bundle) continue;
            // Keeps what follows the last slash: "a/b/x.bundle" becomes "x.bundle". Without a
            // slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole id is kept.
            const std::string file = bundle->internalId.substr(bundle->internalId.find_last_of('/') + 1);
            auto record = engine::json::Parse<T>(ReadText(packages_ / file));
            EXPECT_TRUE(record.has_value()) << entry.key;
            if (record) out.push_back(*record);
        }
        return out;
    }
    // A key every catalogue in use can load: built in, or remote with its bundle in the package folder.
    void ExpectAsset(const std::string& key, engine::ContentKind kind) const {
        // Puts the key into the message of each failure below, including those that print nothing
        // of their own.
        SCOPED_TRACE(key);
        // The built-in catalogue is asked first, and a key found there never reaches the remote
        // one. It then needs only the right kind, with no bundle file to look for.
        if (const engine::ContentEntry* entry = builtin_.Find(key)) {
            EXPECT_EQ(entry->kind, kind);
            return;
        }
        const engine::ContentEntry* entry = remote_.Find(key);
        // A fatal assertion in a helper returns from the helper alone, so the null entry isn't
        // dereferenced and the test goes on to its next key.
        ASSERT_NE(entry, nullptr) << "no catalogue lists it";
        EXPECT_EQ(entry->kind, kind);
        const engine::ContentBundle* bundle = remote_.FindBundle(entry->bundle);
        ASSERT_NE(bundle, nullptr);
        // Only the presence of the file is tested; its contents aren't opened.
        EXPECT_TRUE(std::filesystem::exists(
            packages_ / bundle->internalId.substr(bundle->internalId.find_last_of('/') + 1)));
    }
    void ExpectText(const std::string& key) const {
        for (const auto& table : tables_) EXPECT_TRUE(table.contains(key)) << key;
    }

    std::filesystem::path packages_;
    engine::ContentCatalog remote_;
    engine::ContentCatalog builtin_;
    std::vector<nlohmann::json> tables_;
};

TEST_F(DialogueContentTest, EachRoleOfTheEntryLeadsToAnEventWhoseDialogueHasItsFiveScenes) {
    const auto entries = Records<BizEventEnterSO>("BizEventEnterSO");
    const auto events = Records<BizEventSO>("BizEventSO");
    const auto dialogues = Records<DialogueSO>("DialogueRole");
    // Exactly one entry has to exist before front() is called, which is undefined on an empty
    // vector.
    ASSERT_EQ(entries.size(), 1u);
    const BizEventEnterSO& entry = entries.front();
    EXPECT_EQ(entry.id, "E001");
    ExpectText(entry.eventTitle);
    ExpectText(entry.eventDesc);
    ExpectAsset(entry.eventBgUrl.RuntimeKey(), engine::ContentKind::Sprite);
    ExpectAsset(entry.eventIconUrl.RuntimeKey(), engine::ContentKind::Sprite);
    std::vector<std::string> roles;
    for (const BizEventEnterRolesConfig& role : entry.roles) roles.push_back(role.id);
    // Comparing vectors fixes the order of the roles as well as their ids.
    EXPECT_EQ(roles, (std::vector<std::string>{"P001", "P002", "P003", "P004"}));
    EXPECT_EQ(dialogues.size(), 4u);

    // (kind, order) of the scenes an event raises: the start, the three day groups, the completion.
    const std::set<std::pair<RoleDialogueScene, int>> raised{{RoleDialogueScene::BizEventStart, -1},
                                                             {RoleDialogueScene::BizEventDayComplete, 0},
                                                             {RoleDialogueScene::BizEventDayComplete, 1},
                                                             {RoleDialogueScene::BizEventDayComplete, 2},
                                                             {RoleDialogueScene::BizEventComplete, -1}};
    // Both flags gather over all roles and are tested after the loop: the content as a whole must
    // show each feature at least once, not every dialogue.
    bool changesMidScene = false;
    bool hasMarkup = false;
    for (const BizEventEnterRolesConfig& role : entry.roles) {
        SCOPED_TRACE(role.id);
        ExpectText(role.RoleName);
        ExpectText(role.RoleTag);
        ExpectAsset(role.RoleIllustration.RuntimeKey(), engine::ContentKind::Sprite);
        ExpectAsset(role.RoleSprite, engine::ContentKind::Sprite);
        // Follows the ids from role to event and from event to dialogue. The pointers point into
        // the vectors above, which stay unchanged for the whole test. A missing link ends the
        // test, since the lines after it dereference the result.
        const BizEventSO* event = nullptr;
        for (const BizEventSO& e : events)
            if (e.id == role.BizEventId) event = &e;
        ASSERT_NE(event, nullptr) << role.BizEventId;
        ExpectText(event->eventTitle);
        ExpectText(event->eventDesc);
        ExpectAsset(event->eventBgUrl.RuntimeKey(), engine::ContentKind::Sprite);
        ExpectAsset(event->eventIconUrl.RuntimeKey(), engine::ContentKind::Sprite);
        const DialogueSO* dialogue = nullptr;
        for (const DialogueSO& d : dialogues)
            if (d.Id == event->dialogueId) dialogue = &d;
        ASSERT_NE(dialogue, nullptr) << event->dialogueId;
        ExpectAsset(dialogue->Avatar, engine::ContentKind::Sprite);
        std::set<std::pair<RoleDialogueScene, int>> scenes;
        for (const SceneDialogueItem& scene : dialogue->SceneDialogues) {
            // The second member of the insert result is false for a pair already in the set. The
            // comparison of sets further down couldn't see such a duplicate, because a set holds
            // it once.
            EXPECT_TRUE(scenes.insert({scene.sceneType, scene.Order}).second)
                << "one scene per kind and order";
            EXPECT_TRUE(scene.IsOnce);
            EXPECT_GE(scene.sentenceGroups.size(), 3u);
            EXPECT_LE(scene.sentenceGroups.size(), 5u);
            ExpectAsset(scene.RoleIllustration, engine::ContentKind::Sprite);
            ExpectAsset(scene.Background, engine::ContentKind::Sprite);
            ExpectAsset(scene.BGM, engine::ContentKind::Audio);
            for (std::size_t i = 0; i < scene.sentenceGroups.size(); ++i) {
                const RoleSentences& group = scene.sentenceGroups[i];
                ExpectText(group.sentences);
                // A group may leave its pictures empty, and only a named one has to be an asset.
                // The scene's own pictures and music have no such exception.
                if (!group.RoleIllustration.empty())
                    ExpectAsset(group.RoleIllustration, engine::ContentKind::Sprite);
                if (!group.Background.empty()) ExpectAsset(group.Background, engine::ContentKind::Sprite);
                // The first group opens the scene, so its pictures don't count as a change. A
                // later group counts only when it names both an illustration and a background.
                if (i > 0 && !group.RoleIllustration.empty() && !group.Background.empty())
                    changesMidScene = true;
                // The default value makes a key absent from a table read as empty text, so this
                // search doesn't throw and ExpectText alone reports the gap.
                for (const auto& table : tables_)
                    if (table.value(group.sentences, std::string()).find("<b>") != std::string::npos)
                        hasMarkup = true;
            }
        }
        // Equality of the sets fails on a missing scene and on an extra one alike.
        EXPECT_EQ(scenes, raised);
    }
    EXPECT_TRUE(changesMidScene);
    EXPECT_TRUE(hasMarkup);
}

}  // namespace
}  // namespace game
