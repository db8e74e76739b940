// The business events' content of a test's own (dialogue, event and entry records in a catalogue of an
// override folder, pictures that load at once) and the managers made as the boot makes them; with
// `BuildHome` the home scene as the game builds it, its screens and an event feature naming entry "E1".
#pragma once

#include "game/Boot/HotUpdateManager.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Core/EventManager.h"
#include "game/Gifts/FunctionController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/LiveFeatures/BizEventContent.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/LiveFeatures/BizEventControllerAddressableManager.h"
#include "game/LiveFeatures/BizEventEnterAddressableManager.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Roles/DialogueAddressableManager.h"
#include "game/Roles/RoleContent.h"
#include "game/Roles/RoleDialogueView.h"
#include "game/Roles/TypeCharByChar.h"
#include "game/Home/HomeShell.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"

#include "engine/async/Task.h"
#include "engine/content/ContentSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace game::testing_dialogue {

// A record of a label: catalogue key, label, JSON text.
struct Record {
    // The key also names the file: "dlg/D1" is written as dlg/D1.json, while its catalogue
    // location stays "dlg/D1" without the extension.
    std::string key;
    std::string label;
    std::string text;
};

// A group as (sentence key, illustration, background).
struct Group {
    // The sentence key comes first and the pictures default to empty, so {"S1"} is a full group
    // that names no picture of its own.
    std::string sentences;
    std::string illustration{};
    std::string background{};
};
struct Scene {
    // Written as a bare number into "sceneType". StandardContent uses 2 for the start, 6 for a day
    // group and 3 for the completion; an order of -1 goes with the scenes that belong to no day
    // group.
    int kind = 2;  // BizEventStart
    int order = -1;
    bool once = true;
    std::vector<Group> groups;
    std::string illustration = "pic/ill";
    std::string background = "pic/bg";
    std::string bgm{};
};

// Doubled braces are fmt's way to write one literal brace. The values go in unescaped, so keys and
// names given to these builders must hold no quotes or backslashes.
inline std::string SceneJson(const Scene& s) {
    std::string groups;
    // The separator is chosen before the new text is appended, so the first group gets none and
    // each later one a leading comma. An empty list gives "sentenceGroups":[].
    for (const Group& g : s.groups)
        groups += fmt::format(R"({}{{"sentences":"{}","RoleIllustration":"{}","Background":"{}"}})",
                              groups.empty() ? "" : ",", g.sentences, g.illustration, g.background);
    return fmt::format(
        R"({{"IsOnce":{},"sceneType":{},"RoleIllustration":"{}","Background":"{}","BGM":"{}","Order":{},"sentenceGroups":[{}]}})",
        s.once ? "true" : "false", s.kind, s.illustration, s.background, s.bgm, s.order, groups);
}
inline std::string DialogueJson(const std::string& id, const std::vector<Scene>& scenes,
                                const std::string& name = "Mira") {
    // The avatar is fixed to "pic/avatar", so a test that passes its own picture list to
    // WriteContent has to keep that key if the avatar should load.
    std::string list;
    for (const Scene& s : scenes) list += (list.empty() ? "" : ",") + SceneJson(s);
    return fmt::format(R"({{"Id":"{}","Name":"{}","Avatar":"pic/avatar","SceneDialogues":[{}]}})", id, name,
                       list);
}
inline std::string EventJson(const std::string& id, const std::string& dialogueId,
                             const std::string& bg = "pic/bg", const std::string& icon = "pic/icon") {
    // The id also forms the text keys: "V1" gives "Title.V1" and "Desc.V1".
    return fmt::format(
        R"({{"id":"{}","version":"1","eventTitle":"Title.{}","eventDesc":"Desc.{}","eventBgUrl":"{}","eventIconUrl":"{}","dialogueId":"{}"}})",
        id, id, id, bg, icon, dialogueId);
}
// An entry (E1 unless named) with roles (role id, event id), each card's picture "pic/ill".
inline std::string EntryJson(const std::vector<std::pair<std::string, std::string>>& roles,
                             const std::string& bg = "pic/bg", const std::string& id = "E1") {
    // The pair {"R1", "V1"} becomes a role with "Name.R1", "Tag.R1" and BizEventId "V1". The
    // entry's own title and description keys stay "Title.E1" and "Desc.E1" whatever id is passed.
    std::string list;
    for (const auto& [role, event] : roles)
        list += fmt::format(
            R"({}{{"id":"{}","RoleIllustration":"pic/ill","RoleName":"Name.{}","RoleTag":"Tag.{}","BizEventId":"{}","RoleSprite":"pic/avatar"}})",
            list.empty() ? "" : ",", role, role, role, event);
    return fmt::format(
        R"({{"id":"{}","version":"1","durationDays":7,"eventTitle":"Title.E1","eventDesc":"Desc.E1","eventBgUrl":"{}","eventIconUrl":"pic/icon","roles":[{}]}})",
        id, bg, list);
}

// The standard content: entry E1 offering R1 (event V1, dialogue D1) and R2 (V2, D2). D1's scenes: the
// once-only start (three groups), day groups 0 and 2, the completion (not once-only, one group).
inline std::vector<Record> StandardContent() {
    // Braces fill kind, order, once and groups in the order of declaration; the scene's pictures
    // keep their defaults. S2 names both pictures, so the scene changes its look at the second
    // group, and S3 names none.
    const Scene start{2, -1, true, {{"S1"}, {"S2", "pic/ill2", "pic/bg2"}, {"S3"}}};
    const Scene day0{6, 0, true, {{"A1"}}};
    const Scene day2{6, 2, true, {{"B1"}, {"B2"}}};
    const Scene complete{3, -1, false, {{"C1"}}};
    // The records refer to each other by the ids inside their JSON, not by catalogue keys: E1's
    // role R1 names V1, and V1 names D1. Rename an id in both places or the chain breaks.
    return {{"dlg/D1", "DialogueRole", DialogueJson("D1", {start, day0, day2, complete})},
            {"dlg/D2", "DialogueRole", DialogueJson("D2", {start}, "Kai")},
            {"biz/V1", "BizEventSO", EventJson("V1", "D1")},
            {"biz/V2", "BizEventSO", EventJson("V2", "D2")},
            {"enter/E1", "BizEventEnterSO", EntryJson({{"R1", "V1"}, {"R2", "V2"}})}};
}

class DialogueTest : public testing_support::RuntimeTest {
  protected:
    // Static and singleton state outlives a test, so leftovers are dropped before the override
    // folder is set. No content is loaded here: a test calls WriteContent first, then Boot or
    // LoadAll.
    void SetUp() override {
        RuntimeTest::SetUp();
        HotUpdateManager::Reset();
        engine::ContentSystem::Shutdown();
        engine::Resources::SetOverrideDir(override_.path());
        BizEventController::Reset();
        HongdianManager::Instance().RemoveAllListeners();
    }
    void TearDown() override {
        EventManager::OnCloseRoleDialogue.Clear();
        EventManager::OnActivityPageSwitchBackgroundEvent.Clear();
        PagesServices::Reset();
        FunctionController::Reset();
        GameCommonController::ResetForTests();
        OnboardingController::Reset();
        HongdianManager::Instance().RemoveAllListeners();
        RuntimeTest::TearDown();  // the scene objects go first, giving their content back
        HotUpdateManager::Reset();
        engine::ContentSystem::Shutdown();
        // Unset while override_ still exists, so resource lookups don't keep pointing at this
        // test's folder once the fixture is gone.
        engine::Resources::SetOverrideDir(std::nullopt);
        BizEventController::Reset();
    }

    // The records and the pictures named in them ("pic/..."), in catalogue order.
    void WriteContent(const std::vector<Record>& records,
                      const std::vector<std::string>& pictures = {"pic/ill", "pic/ill2", "pic/bg", "pic/bg2",
                                                                  "pic/icon", "pic/avatar"}) {
        std::string list;
        auto add = [&list](const std::string& entry) { list += (list.empty() ? "" : ",\n") + entry; };
        for (const Record& r : records) {
            override_.WriteFile(r.key + ".json", r.text);
            add(fmt::format(R"({{"key": "{0}", "kind": "record", "labels": ["{1}"], "location": "{0}"}})",
                            r.key, r.label));
        }
        for (const std::string& key : pictures) {
            // The file holds its own key as text, not an image; the sprite loader registered below
            // never looks at the data. Unlike a record's, a picture's location includes the
            // extension.
            override_.WriteFile(key + ".txt", key);
            add(fmt::format(R"({{"key": "{0}", "kind": "sprite", "location": "{0}.txt"}})", key));
        }
        // The catalogue and the files it lists are all on disk before the content system is
        // initialized with them.
        override_.WriteFile("ContentCatalog.json", R"({"id": "t", "assets": [)" + list + "]}");
        engine::ContentSettings settings;
        settings.cacheFolder = dataDir_.Subdir("content-cache");
        engine::ContentSystem::Initialize(settings);
        RoleContent::Install();
        BizEventContent::Install();
        // Every sprite is the same single pixel made on the spot, so tests can tell pictures apart
        // by key but not by how they look.
        engine::ContentSystem::RegisterLoader<engine::Sprite>([](const engine::ContentData&) {
            const uint8_t pixel[4] = {255, 255, 255, 255};
            return engine::Sprite::Create(engine::Texture2D::FromPixels(1, 1, pixel));
        });
    }

    // The managers as the boot makes them, then the content update succeeding.
    DialogueAddressableManager* Boot() {
        // These calls are made for their effect, so their results are dropped: all three managers
        // exist before the update is marked as succeeded.
        BizEventEnterAddressableManager::Instance();
        BizEventControllerAddressableManager::Instance();
        DialogueAddressableManager* manager = DialogueAddressableManager::Instance();
        HotUpdateManager::MarkSucceeded();
        return manager;
    }
    DialogueAddressableManager* LoadAll() {
        DialogueAddressableManager* manager = Boot();
        // The wait gives up after 3.0 and its result isn't asserted, so the manager comes back in
        // either case. A test that depends on the content should check IsLoaded itself.
        engine::Runtime::PumpUntil([] { return DialogueAddressableManager::IsLoaded(); }, 3.0);
        StepFrames(2);
        return manager;
    }

    // The home scene with its screens; the event feature (open, shown, free) names entry E1.
    void BuildHome() {
        auto& loader = AppConfig::Data().GameCommonConfig;
        // Stored under the loader's own key before InitializeAsync starts. The feature's UnlockId
        // 0 names the unlock entry with Id 0, and its BizId "E1" matches the default id of
        // EntryJson.
        engine::Storage::Prefs().SetString(
            loader.StorageKey(),
            R"({"unlockConfig":[{"Id":0,"Type":0}],"functionConfig":[{"Function":"BizEventIcon","FunctionName":"BizEventIcon","IsOpen":true,"IsShow":true,"FunctionGroups":["RightColumn"],"UnlockId":0,"LangKey":"Function.BizEvent","BizId":"E1"}]})");
        auto task = loader.InitializeAsync(std::nullopt);
        // On a timeout this leaves BuildHome alone, with pages_ still null; Screen and Shown cope
        // with that, View and Line don't.
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        ConfigurationManager::Instance()->MarkReadyForTesting();
        InstallHomeServices();
        // The builder runs when the scene is loaded and captures the fixture, so MainScene may be
        // loaded only while this fixture lives. It is also what sets pages_.
        engine::SceneManager::RegisterScene("MainScene", [this](engine::Scene&) {
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
            BuildHomeShell(canvas->transform());
            pages_ = BuildPagesRoot(canvas->transform());
            BuildScreenCards(pages_);
        });
        engine::SceneManager::LoadScene("MainScene");
        StepFrames(2);
    }

    // Gives null before BuildHome has run and for a name that isn't found under the pages root.
    engine::GameObject* Screen(const char* name) const {
        engine::Transform* screen = pages_ ? pages_->transform()->Find(name) : nullptr;
        return screen ? screen->gameObject() : nullptr;
    }
    // A missing screen counts as not shown, so a false result alone doesn't prove that the screen
    // exists and is hidden.
    bool Shown(const char* name) const {
        engine::GameObject* screen = Screen(name);
        return screen && screen->activeSelf();
    }
    // Dereferences the screen without a check, so BuildHome must have succeeded first. Line and
    // PressNext rest on the same condition.
    RoleDialogueView* View() const { return Screen("DialoguePanel")->GetComponent<RoleDialogueView>(); }
    std::string Line() const { return View()->textShowLineByLine->tmpText->text(); }
    // Calls the click listeners directly, without pointer input, then steps one frame so the
    // effects can be seen by the next check.
    void PressNext() {
        View()->nextBtn->onClick().Invoke();
        StepFrames(1);
    }
    static int Count(const std::string& key) { return HongdianManager::Instance().GetHongdianCount(key); }

    testing_support::TempDir override_{"dialogue-content"};
    // Not owned: the pages belong to the scene, whose objects go in RuntimeTest::TearDown, so the
    // pointer mustn't be used after that.
    Pages* pages_ = nullptr;
};

}  // namespace game::testing_dialogue
