// The pack offers taking turns in one home slot (timing, the advert-free privilege, an icon its entry
// hides, the tutorial's hold), the icon templates a feature list resolves, and the feature list that
// rebuilds itself from its group.
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Core/EventManager.h"
#include "game/Economy/AssetTypes.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Gifts/FunctionController.h"
#include "game/Gifts/FunctionIconView.h"
#include "game/Gifts/FunctionIconViewController.h"
#include "game/Gifts/FunctionIcons.h"
#include "game/Gifts/FunctionIconsView.h"
#include "game/Gifts/FunctionListView.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/UnlockDetail.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Home/Home.h"
#include "game/Home/HomeShell.h"
#include "game/UI/Layers/MainPanel.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Layers/TabViewGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Builds one functionConfig entry with exactly one group. The group matters only to the feature
// list, which picks its entries by it; the tests of single icons leave it at its default. The
// joined text is not escaped, so names and groups must hold no quotes.
std::string Feature(const char* function, bool open = true, bool show = true, int unlockId = 0,
                    const char* group = "RightColumn") {
    return std::string(R"({"Function":")") + function + R"(","FunctionName":")" + function +
           R"(","IsOpen":)" + (open ? "true" : "false") + R"(,"IsShow":)" + (show ? "true" : "false") +
           R"(,"UnlockId":)" + std::to_string(unlockId) + R"(,"FunctionGroups":[")" + group +
           R"("],"LangKey":"Function.)" + function + R"("})";
}

class FunctionIconsViewTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        HongdianManager::Instance().RemoveAllListeners();
        // The player's assets are cached in a singleton. The advert-free privilege that one test
        // grants would otherwise still be held in the next, where the pair must take turns.
        UserAssetsManager::Instance().ResetCacheForTests();
        // Makes the "FunctionPrefabs/..." paths known. GenerateFunction and Templates::Instantiate
        // look icons up by these paths, and the feature list gets its children from them.
        RegisterFunctionIconTemplates();
    }
    void TearDown() override {
        UserAssetsManager::Instance().ResetCacheForTests();
        FunctionController::Reset();
        GameCommonController::ResetForTests();
        OnboardingController::Reset();
        HongdianManager::Instance().RemoveAllListeners();
        RuntimeTest::TearDown();
    }
    // Takes the entries already joined with commas, without the surrounding brackets and without a
    // trailing comma, since the text goes straight into the functionConfig array. Like every
    // reader of the configuration, the scene must be built after this call.
    void Load(const std::string& features, bool onboarding = false) {
        FunctionController::Reset();
        GameCommonController::ResetForTests();
        OnboardingController::Reset();
        auto& loader = AppConfig::Data().GameCommonConfig;
        // The privilege row carries the id "NoMandatoryAds", the same text GrantNoAds makes from
        // the enum's name. The two have to agree for the granted privilege to be found in the
        // configuration.
        const std::string common =
            R"({"unlockConfig":[{"Id":0,"Type":0},{"Id":705,"Type":7,"Value":5,"UnlockSimpleDesc":"Lv.5"}],)"
            R"("privilegeDetailsConfig":[{"PrivilegeId":"NoMandatoryAds","PrivilegeType":2,"PrivilegeLevel":1}],)"
            R"("functionConfig":[)" +
            features + "]" + (onboarding ? R"(,"onboardingConfig":{"Enabled":true})" : "") + "}";
        engine::Storage::Prefs().SetString(loader.StorageKey(), common);
        auto task = loader.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        ConfigurationManager::Instance()->MarkReadyForTesting();
    }
    // The two offers of the slot. adFreeOpen false closes only the advert-free entry, which leaves
    // the slot with a single icon that can show.
    void LoadPair(bool onboarding = false, bool adFreeOpen = true) {
        Load(Feature("MiniPackIcon") + "," + Feature("AdFreeIcon", adFreeOpen), onboarding);
    }
    // The home slot of the two pack offers, as the home builds it.
    void BuildPair() {
        engine::SceneManager::RegisterScene("MainScene", [this](engine::Scene&) {
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
            engine::RectTransform* home = engine::UIFactory::CreateStretched("Home", canvas->transform());
            home->gameObject()->AddComponent<Home>();
            engine::RectTransform* slot = engine::UIFactory::CreateStretched("PackIcons", home);
            mini_ = BuildFunctionIcon(slot, "MiniPack", "Icon/Gift", {0, 0}, FunctionEnum::MiniPackIcon);
            adFree_ = BuildFunctionIcon(slot, "AdFree", "Icon/NoAds", {0, 0}, FunctionEnum::AdFreeIcon);
            // The view finds its icons through the two fields below and not among its children.
            // They are filled inside the scene's builder, before the first frame runs.
            pair_ = slot->gameObject()->AddComponent<FunctionIconsView>();
            pair_->functionIconMiniPack = mini_;
            pair_->functionIconAdFree = adFree_;
        });
        engine::SceneManager::LoadScene("MainScene");
        // A single frame is enough to set the pair up and costs next to nothing on the clock, so
        // the tests can add up their steps from zero to know where in a turn they are.
        StepFrames(1);
    }
    // Reads x alone: the turns scale an icon as a whole, so one axis tells how far it has shrunk
    // or grown. An icon can thus be active and still invisible at scale 0.
    static float Scale(const FunctionIconView* icon) { return icon->transform()->localScale().x; }
    // Must run after the scene is built when a test wants the pair to start with turns, because
    // the advert-free icon checks the privilege as it sets up. A failed ASSERT ends only this
    // helper, not the test.
    static void GrantNoAds() {
        ASSERT_TRUE(UserAssetsController::AddUserAssetsPrivilegeDatas(
            std::string(engine::EnumName(Privilege::NoMandatoryAds)), engine::DateTime::MinValue(),
            ServiceType::FreeAd));
    }

    FunctionIconView* mini_ = nullptr;
    FunctionIconView* adFree_ = nullptr;
    FunctionIconsView* pair_ = nullptr;
};

TEST_F(FunctionIconsViewTest, FunctionIconsViewTakesTurnsEveryFiveSecondsFromHalfASecond) {
    LoadPair();
    BuildPair();
    // Both icons are active from the start; the one whose turn it is not is only scaled to 0.
    // _iconShowIndex is 0 for the mini pack and 1 for the advert-free pack.
    EXPECT_FLOAT_EQ(Scale(mini_), 1.0f);
    EXPECT_FLOAT_EQ(Scale(adFree_), 0.0f);
    EXPECT_EQ(pair_->_iconShowIndex, 0);
    EXPECT_TRUE(pair_->IsSwitching());

    // The steps add up from here: 0.45 s is still short of the first turn at 0.5 s.
    StepSeconds(0.45);
    EXPECT_FLOAT_EQ(Scale(mini_), 1.0f) << "the first turn waits half a second";
    // Now at 1.4 s, 0.9 s into the shrink. The mini pack is on its way down but not gone, and the
    // advert-free icon may not grow yet, or the two would overlap in the slot.
    StepSeconds(0.95);
    EXPECT_LT(Scale(mini_), 0.9f) << "the mini pack shrinks away";
    EXPECT_FLOAT_EQ(Scale(adFree_), 0.0f) << "the other one waits for the shrink to end";
    // At 2.1 s the shrink is over: the index has changed and the second icon has started to grow.
    // The index changes along with the handover, well after the turn's start at 0.5 s.
    StepSeconds(0.7);
    EXPECT_FLOAT_EQ(Scale(mini_), 0.0f);
    EXPECT_EQ(pair_->_iconShowIndex, 1);
    EXPECT_GT(Scale(adFree_), 0.0f) << "the advert-free pack grows in its place";
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Scale(adFree_), 1.0f);

    // The next turn comes five seconds after the first, and swaps back.
    StepSeconds(2.2);
    EXPECT_EQ(pair_->_iconShowIndex, 1);
    // At 6.6 s the second turn has run for 1.1 s, long enough for the advert-free pack to be gone
    // and the index to be back at 0. One more second lets the mini pack reach full size.
    StepSeconds(1.3);
    EXPECT_EQ(pair_->_iconShowIndex, 0);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Scale(mini_), 1.0f);
    EXPECT_FLOAT_EQ(Scale(adFree_), 0.0f);

    // Disabled, the turns stop; enabled again, the pair starts over with the mini pack.
    pair_->gameObject()->SetActive(false);
    EXPECT_FALSE(pair_->IsSwitching());
    // Longer than a whole five-second turn, so a countdown that had survived the disabling would
    // have moved the index.
    StepSeconds(6.0);
    EXPECT_EQ(pair_->_iconShowIndex, 0);
    pair_->gameObject()->SetActive(true);
    EXPECT_TRUE(pair_->IsSwitching());
    EXPECT_FLOAT_EQ(Scale(mini_), 1.0f);
}

TEST_F(FunctionIconsViewTest, FunctionIconsViewTheAdvertFreePrivilegeKeepsTheMiniPack) {
    LoadPair();
    BuildPair();
    StepSeconds(2.2);
    ASSERT_EQ(pair_->_iconShowIndex, 1) << "the advert-free pack shows";
    GrantNoAds();
    // 2.2 + 5.0 = 7.2 s, which is 1.7 s past the turn at 5.5 s. The privilege is acted on at a
    // turn, not at the moment it is granted, so a shorter step could find the advert-free pack
    // still showing.
    StepSeconds(5.0);
    EXPECT_EQ(pair_->_iconShowIndex, 0) << "at the next turn the mini pack comes back";
    EXPECT_FLOAT_EQ(Scale(mini_), 1.0f);
    EXPECT_FLOAT_EQ(Scale(adFree_), 0.0f);
    EXPECT_FALSE(pair_->IsSwitching()) << "and the turns stop";

    // Shown again, the advert-free icon hides itself and nothing takes turns.
    pair_->gameObject()->SetActive(false);
    pair_->gameObject()->SetActive(true);
    EXPECT_FALSE(adFree_->gameObject()->activeSelf());
    EXPECT_FALSE(pair_->IsSwitching());
    StepSeconds(6.0);
    EXPECT_FLOAT_EQ(Scale(mini_), 1.0f);
}

TEST_F(FunctionIconsViewTest, FunctionIconsViewAnIconItsEntryHidesLeavesNoEmptyTurn) {
    LoadPair(false, /*adFreeOpen=*/false);
    BuildPair();
    EXPECT_FALSE(adFree_->gameObject()->activeSelf()) << "a closed entry hides its icon";
    // Long enough for the turns that would start at 0.5, 5.5 and 10.5 s. If the pair counted the
    // hidden icon, the mini pack would shrink away and leave the slot empty for five seconds.
    StepSeconds(12.0);
    EXPECT_EQ(pair_->_iconShowIndex, 0);
    EXPECT_FLOAT_EQ(Scale(mini_), 1.0f) << "the mini pack keeps the slot";
}

TEST_F(FunctionIconsViewTest, FunctionIconsViewWhileTheTutorialRunsBothStayAtFullSize) {
    LoadPair(/*onboarding=*/true);
    // Guards the precondition: with the tutorial off the pair would take turns, and the checks
    // below would fail for a reason that has nothing to do with the view.
    ASSERT_TRUE(OnboardingController::Enabled());
    BuildPair();
    EXPECT_FALSE(pair_->IsSwitching());
    StepSeconds(6.0);
    // Without the tutorial the advert-free icon starts at scale 0. Here both keep scale 1, so
    // either can be seen and pointed at for as long as the tutorial runs.
    EXPECT_FLOAT_EQ(Scale(mini_), 1.0f);
    EXPECT_FLOAT_EQ(Scale(adFree_), 1.0f);
}

TEST_F(FunctionIconsViewTest, FunctionIconsViewGenerateFunctionResolvesTheIconTemplate) {
    // Four entries for four outcomes: an open one, one that is locked and not shown, a closed one,
    // and one that is open but has no template. The name "Nothing" in the table has no entry at
    // all.
    Load(Feature("TaskIcon") + "," + Feature("AchievementIcon", true, false, 705) + "," +
         Feature("SignInIcon", false) + "," + Feature("AdCountDown"));
    struct Case {
        const char* name;
        std::string path;
        bool isShow;
        bool detail;
        bool unlocked;
        const char* error;
    };
    // Locked or not shown, a feature still resolves its path and detail; only the flags differ. A
    // closed entry is treated like an unknown name, with no detail and the "is not defined" line.
    // When only the template is missing, the detail is kept and the path comes back empty.
    const Case cases[] = {
        {"TaskIcon", "FunctionPrefabs/TaskIcon", true, true, true, nullptr},
        {"AchievementIcon", "FunctionPrefabs/AchievementIcon", false, true, false, nullptr},
        {"SignInIcon", "", false, false, false,
         "ItemRuleConfig: functionData.FUNCTION_PATH SignInIcon is not defined"},
        {"Nothing", "", false, false, false,
         "ItemRuleConfig: functionData.FUNCTION_PATH Nothing is not defined"},
        // A feature without a home picture has no template: the path it names is logged.
        {"AdCountDown", "", false, true, true,
         "ItemRuleConfig: functionData.FUNCTION_PATH FunctionPrefabs/AdCountDown is null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each name, so that the single error line counted below belongs to this call
        // and a good name can be checked for leaving no line of any level.
        log_->Clear();
        const auto made = FunctionIconViewController::GenerateFunction(c.name, nullptr, true);
        EXPECT_EQ(made.prefabPath, c.path);
        EXPECT_EQ(made.isShow, c.isShow);
        // Compares presence first and stops on a mismatch, because IsUnlock is read through the
        // pointer on the next line.
        ASSERT_EQ(made.detail != nullptr, c.detail);
        if (made.detail) EXPECT_EQ(made.detail->IsUnlock, c.unlocked);
        if (c.error)
            EXPECT_EQ(log_->Count(c.error, engine::LogLevel::Error), 1);
        else
            EXPECT_EQ(log_->Count("ItemRuleConfig"), 0);
    }
    // A template builds the feature's icon, named after its feature.
    engine::GameObject* icon = engine::Templates::Instantiate("FunctionPrefabs/TaskIcon");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->GetComponent<FunctionIconView>(), nullptr);
    EXPECT_EQ(icon->GetComponent<FunctionIconView>()->functionEnum, FunctionEnum::TaskIcon);
    // The object's name matters beyond looks: the feature list's test recognises its children by
    // it.
    EXPECT_EQ(icon->name(), "TaskIcon");
}

TEST_F(FunctionIconsViewTest, FunctionIconsViewAFeatureListRebuildsFromItsGroup) {
    // Three open entries carry the group "Side"; DailyBoxIcon is closed and ChallengeIcon belongs
    // to another group. The list's object below is named "Side" as well, and that name is how it
    // finds its group.
    Load(Feature("TaskIcon", true, true, 0, "Side") + "," + Feature("SignInIcon", true, true, 0, "Side") +
         "," + Feature("VipIcon", true, false, 0, "Side") + "," +
         Feature("DailyBoxIcon", false, true, 0, "Side") + "," +
         Feature("ChallengeIcon", true, true, 0, "Other"));
    FunctionListView* list = nullptr;
    engine::SceneManager::RegisterScene("MainScene", [&list](engine::Scene&) {
        engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
        engine::RectTransform* side = engine::UIFactory::CreateStretched("Side", canvas->transform());
        // Stands for a child that is already there when the list starts. It must be gone after the
        // rebuild, or the positions read below would be off by one.
        engine::UIFactory::CreateStretched("Placeholder", side);
        list = side->gameObject()->AddComponent<FunctionListView>();
    });
    engine::SceneManager::LoadScene("MainScene");
    StepFrames(1);
    ASSERT_NE(list, nullptr);
    // Reads the children in sibling order, so comparing with it checks the order of the entries as
    // well as which ones got an icon.
    auto names = [list] {
        std::vector<std::string> out;
        for (int i = 0; i < list->transform()->childCount(); ++i)
            out.push_back(list->transform()->GetChild(i)->gameObject()->name());
        return out;
    };
    // TaskIcon, SignInIcon and VipIcon are kept as data, although VipIcon is not shown and gets no
    // child. The size of the data and the number of children are therefore not interchangeable.
    ASSERT_EQ(list->functionGroupDatas.size(), 3u) << "the open entries of the group named like the list";
    EXPECT_EQ(names(), (std::vector<std::string>{"TaskIcon", "SignInIcon"}))
        << "the old children go; an entry not shown gets no icon";

    // The event switches the existing child off and on instead of removing it, so child 1 is
    // SignInIcon before, between and after the two calls.
    EventManager::UpdateFunctionList(FunctionEnum::SignInIcon, false);
    EXPECT_FALSE(list->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_TRUE(list->transform()->GetChild(0)->gameObject()->activeSelf());
    EventManager::UpdateFunctionList(FunctionEnum::SignInIcon, true);
    EXPECT_TRUE(list->transform()->GetChild(1)->gameObject()->activeSelf());

    // Enabled again it builds the same icons anew; disabled it no longer listens.
    list->gameObject()->SetActive(false);
    // Sent while the list is disabled, so it must be lost: after the rebuild TaskIcon is active,
    // as its entry says.
    EventManager::UpdateFunctionList(FunctionEnum::TaskIcon, false);
    list->gameObject()->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"TaskIcon", "SignInIcon"}));
    EXPECT_TRUE(list->transform()->GetChild(0)->gameObject()->activeSelf());
}

// On the home, the pair sits at the top of the right column; the mini pack's feature only tells the
// tutorial of the tap, and the icon itself leads to the shop, where the pack is sold.
TEST_F(FunctionIconsViewTest, FunctionIconsViewTheHomesMiniPackLeadsToTheShop) {
    LoadPair();
    // The page services are global. They are emptied before the home's own are installed and again
    // at the end, so no other test routes its taps through this home.
    PagesServices::Reset();
    InstallHomeServices();
    // Declared outside the builder because the scene fills it while loading and the test reads it
    // afterwards. parts.mainPanel is usable only after LoadScene.
    HomeShellParts parts;
    engine::SceneManager::RegisterScene("MainScene", [&parts](engine::Scene&) {
        engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
        parts = BuildHomeShell(canvas->transform());
        BuildScreenCards(BuildPagesRoot(canvas->transform()));
    });
    engine::SceneManager::LoadScene("MainScene");
    StepFrames(2);
    engine::Transform* slot = parts.mainPanel->transform()->Find("RightColumn/PackIcons");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetSiblingIndex(), 0) << "the first slot of its column";
    // The pair is fetched from the shell that the home really builds, not from BuildPair, so this
    // also checks that the home attaches the view and fills its icon fields.
    auto* pair = slot->gameObject()->GetComponent<FunctionIconsView>();
    ASSERT_NE(pair, nullptr);
    EXPECT_TRUE(pair->IsSwitching());

    std::vector<FunctionEnum> told;
    // Collects every feature told and not just the last one, so the comparison below also fails if
    // one tap is reported twice.
    auto tell = [&told](FunctionEnum f) { told.push_back(f); };
    OnboardingController::EntryClicked.Subscribe(tell);
    // Starts on the main tab, so the value can become ShopPanel only through the tab group's
    // event.
    HomeTabName shown = HomeTabName::MainPanel;
    TabViewGroup::Instance()->OnTabSelected.Subscribe([&shown](HomeTabName t) { shown = t; });
    pair->functionIconMiniPack->button->Press();
    StepFrames(2);
    // Clears the event before the checks, since the handler writes to the local vector and must
    // not outlive it.
    OnboardingController::EntryClicked.Clear();
    EXPECT_EQ(told, (std::vector<FunctionEnum>{FunctionEnum::MiniPackIcon}));
    EXPECT_EQ(shown, HomeTabName::ShopPanel);
    PagesServices::Reset();
}

}  // namespace
}  // namespace game
