// The two gift-growth lessons on a stepped clock, over the home's real screens: the growth lesson inside
// the Hard warning (introduction, the free draw of a gem box, back, the bulk upgrade, its result, the
// start) and the failure-growth lesson on the level's fail page (its introduction, then short
// reminders pointing at the box store or the gift upgrade).
#include "tests/game/Onboarding/OnboardingFixture.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Core/PlayerGameDataManager.h"
#include "game/Core/Utils.h"
#include "game/Economy/BoxBlindData.h"
#include "game/Economy/BoxBlindShowView.h"
#include "game/Economy/OpenBoxView.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/ElementLevelPages.h"
#include "game/Gifts/ElementLevelWarning.h"
#include "game/Gifts/GameElementOptionsView.h"
#include "game/Gifts/GameLevelManager.h"
#include "game/Gifts/GiftScreens.h"
#include "game/Gifts/UserElementManager.h"
#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"
#include "game/ImagePacks/UserImagePackGameManager.h"
#include "game/Level/Hud/GuideArea.h"
#include "game/Level/Panels/AnimBrokenHeart.h"
#include "game/Level/Panels/ElementLevelPanelOptions.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingAttempt.h"
#include "game/Onboarding/OnboardingContent.h"
#include "game/Onboarding/OnboardingDrawEntitlements.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Home/HomeShell.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "tests/support/level/ChapterPackagesBoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/json/DateTime.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

using testing_support::LastOverlay;
using testing_support::RecordingOverlay;
using Stage = OnboardingGrowthStage;

// 10002 is the box store's gem box (two guaranteed lines), 10003 its coin box, 10001 its advert box;
// 10005 another gem box and 9000 a gem box no screen shows.
constexpr const char* kBoxes = R"([
  {"Id":10001,"BoxLevel":1,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"IsShow":true,"Reward":{"Type":1,"Key":"COIN","Value":"10","RewardLevel":1}}]},
  {"Id":10002,"BoxLevel":2,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"IsShow":true,"Reward":{"Type":1,"Key":"COIN","Value":"40","RewardLevel":1}},
    {"IsGuaranteed":true,"IsShow":true,"Reward":{"Type":1,"Key":"GEM","Value":"5","RewardLevel":2}}]},
  {"Id":10003,"BoxLevel":1,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"IsShow":true,"Reward":{"Type":1,"Key":"COIN","Value":"1","RewardLevel":1}}]},
  {"Id":10005,"BoxLevel":2,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"IsShow":true,"Reward":{"Type":1,"Key":"COIN","Value":"2","RewardLevel":1}}]},
  {"Id":9000,"BoxLevel":2,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"IsShow":true,"Reward":{"Type":1,"Key":"COIN","Value":"3","RewardLevel":1}}]}])";

// Gift experience and price 10 at level 1, then 11, 13, ...
constexpr const char* kGiftRules = R"([{"Id":1,"Rarity":1,"MaxLevel":30,"InitialExp":10,"InitialCost":10,
    "CostIncrementStepValue":1,"ExpIncrementStepValue":1}])";
// All three cards follow upgrade rule 1 of kGiftRules and have unlock id 0, and each pack in
// kPacks lists the same three. That is why the lesson's quick upgrade is expected to count 3 gifts
// and why a sum of gift levels starts at 3.
constexpr const char* kCards = R"({"elementConfigModels":[
  {"Id":1001,"Sort":1,"ElementUpgradeId":1,"UnlockId":0},{"Id":1002,"Sort":2,"ElementUpgradeId":1,"UnlockId":0},
  {"Id":1003,"Sort":3,"ElementUpgradeId":1,"UnlockId":0}]})";
// One main level with two sub-levels, the one that each pack names with "LevelConfigId":1. Two
// sub-levels let a test tell the sub-level the lesson was taken on (1) from the next one (2).
constexpr const char* kLevels = R"({"gameLevel":[{"mainLevelId":1,"subLevel":[
  {"levelId":1,"totalModels":18,"modelTypes":3},{"levelId":2,"totalModels":18,"modelTypes":3}]}]})";
// The three tutorial chapters of two chapters each, and H: a chapter whose level needs far more
// experience than level-1 gifts give (Hard), recommended gift level 3.
constexpr const char* kPacks = R"({"imagePackGame":[
    {"Id":"P001","Sort":1,"RoleOrThemeId":"P001","LevelConfigId":1,"SubLevelRes":[1,1],"SubLevelExp":[5,5],
     "SubLevelUnlock":[0,0],"ElementIds":[1001,1002,1003]},
    {"Id":"P002","Sort":2,"RoleOrThemeId":"P002","LevelConfigId":1,"SubLevelRes":[1,1],"SubLevelExp":[5,5],
     "SubLevelUnlock":[0,0],"ElementIds":[1001,1002,1003]},
    {"Id":"P003","Sort":3,"RoleOrThemeId":"P003","LevelConfigId":1,"SubLevelRes":[1,1],"SubLevelExp":[5,5],
     "SubLevelUnlock":[0,0],"ElementIds":[1001,1002,1003]},
    {"Id":"H","Sort":4,"RoleOrThemeId":"H","LevelConfigId":1,"SubLevelRes":[1,1],"SubLevelExp":[100000,100000],
     "SubLevelUnlock":[0,0],"ElementExpThreshold":[100,100],"RecommendedGiftLevel":[3,3],
     "ElementIds":[1001,1002,1003]}],
  "roleOrTheme":[{"Id":"P001","IsOnlyShow":false,"PkgType":1},{"Id":"P002","IsOnlyShow":false,"PkgType":1},
    {"Id":"P003","IsOnlyShow":false,"PkgType":1},
    {"Id":"H","IsOnlyShow":false,"PkgType":1,"NameLangKey":"Role.H","CardGroupId":[1002]}]})";
// The ids must match those of kPacks, and the two chapters match the two entries in each pack's
// SubLevel lists. A pack added there needs its entry here as well.
constexpr const char* kPackages = R"({"Packages":[
    {"Id":"P001","PkgType":"role","Count":{"ChapterCount":2},"Chapters":[{"Id":1,"Count":1},{"Id":2,"Count":1}]},
    {"Id":"P002","PkgType":"role","Count":{"ChapterCount":2},"Chapters":[{"Id":1,"Count":1},{"Id":2,"Count":1}]},
    {"Id":"P003","PkgType":"role","Count":{"ChapterCount":2},"Chapters":[{"Id":1,"Count":1},{"Id":2,"Count":1}]},
    {"Id":"H","PkgType":"role","Count":{"ChapterCount":2},"Chapters":[{"Id":1,"Count":1},{"Id":2,"Count":1}]}]})";

// "Enabled" is false while the operation guides are on, and the lessons are still expected to
// show. So they hang on OperationGuidesEnabled and not on the general switch; the case "operation
// guides off" checks the other side.
constexpr const char* kGuidesOn = R"({"Enabled":false,"OperationGuidesEnabled":true})";

// Puts the real home and its screens on a clock that moves only by StepSeconds and StepFrames. A
// test brings the player to a state through Own, Stand, Give or by writing to Progress(), opens a
// page as the game does, steps until the runner has reacted, and then compares Shown() and Now()
// with what it expects. The overlay only records its calls, so the tests read from it what was
// shown, which rect was tracked and which confirm callback waits.
class GrowthLessonTest : public onboarding_testing::OnboardingTest {
  protected:
    // The order carries the setup: caches and managers are emptied first, then the configuration
    // is loaded, then the player's records are written, and the scene comes last because its
    // screens read all of that when they are built or opened. A step added here belongs before
    // LoadScene if a screen depends on it.
    void SetUp() override {
        OnboardingTest::SetUp();
        Cache::ResetForTests();
        GameLevelManager::Instance().ResetForTests();
        LocaleManager::Reset();
        LocaleManager::Initialize();
        LocaleManager::Setup();
        LocaleManager::ChangeLocale("en");
        // The overlay is replaced before the runner is made at the end of SetUp, so LastOverlay()
        // can give the tests the recorder that the runner drives.
        testing_support::InstallRecordingOverlay(dataDir_.path() / "content");
        // The common file with the boxes and the gift upgrade curve, then the chapters, packs and cards.
        nlohmann::json common = nlohmann::json::parse(economy_testing::CommonConfig(kBoxes));
        // The gift curve is put into the same JSON as the boxes because both belong to the one
        // common file; loading them one after the other would not give a file that holds both.
        common["upgradeConfig"] = nlohmann::json::parse(kGiftRules);
        LoadCommonConfig(common.dump());
        RewardManager::Instance().ResetForTests();
        Load(AppConfig::Data().ChapterPackagesConfig, kPackages);
        Load(AppConfig::Data().LevelConfig, kLevels);
        Load(AppConfig::Data().ImagePackGameConfig, kPacks);
        Load(AppConfig::Data().ElementConfig, kCards);
        testing_support::BootChapterPackages();
        UserAssetsManager::Instance().ResetCacheForTests();
        // The later numbers build on this start. In the full walk the free draw adds 40 coins to
        // these 20, and three upgrades at the level 1 price of 10 cost 30 of the 60, so that run
        // never lacks coins.
        UserAssetsController::Init();  // 20 coins, 0 gems, 5 energy
        Configure(std::string(kGuidesOn));
        // All gifts at level 1 stay below the recommended level 3 of pack H, so each of them has
        // something to upgrade.
        Own({{1001, 1}, {1002, 1}, {1003, 1}});
        // Sub-level 2 means that the first sub-level is behind the player. For P003 this is the
        // condition of the growth lesson, so it is met by default and a test that wants it unmet
        // has to call Stand again. H gets no record here.
        for (const char* tutorial : {"P001", "P002", "P003"}) Stand(tutorial, 2);
        // The scene is an empty stand for the level: loading it only raises the counter, which
        // shows that a press on start went all the way through.
        engine::SceneManager::RegisterScene("LoadingScene", [this](engine::Scene&) { ++loadingScenes_; });
        // The builder runs when the scene is loaded, not here, so home_ and pages_ stay null until
        // LoadScene has done its work. It captures this, and so must not run after the fixture is
        // gone.
        engine::SceneManager::RegisterScene("MainScene", [this](engine::Scene&) {
            engine::ConstructionScope scope;
            engine::UIFactory::EnsureEventSystem();
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
            home_ = BuildStartControl(canvas->transform(), {0, -400});
            pages_ = BuildPagesRoot(canvas->transform());
            BuildScreenCards(pages_);
            // The fail page gets its content in the layer that the pages root already holds, and
            // is switched off afterwards so that the home starts without it and OpenFailPage can
            // open it like any other page.
            engine::Transform* fail = pages_->transform()->Find("ElementLevelNotEnoughFail");
            BuildElementLevelNotEnoughFail(fail);
            fail->gameObject()->SetActive(false);
            BuildToastLayer(canvas->transform());
        });
        engine::SceneManager::LoadScene("MainScene");
        StepFrames(2);
        // Runner() hands out the instance without a check, so it has to exist before a test
        // starts. A fatal failure in SetUp keeps the test body from running, while TearDown still
        // runs.
        ASSERT_NE(OnboardingRunner::Ensure(), nullptr);
        home_->InitView("H", false);
    }
    // The attempt, the upgrade event and the managers are static and would carry over into the
    // next test. The event is cleared here too, because a test that stops early at an ASSERT does
    // not reach its own Clear. The base class comes last, in reverse of SetUp.
    void TearDown() override {
        OnboardingAttempt::Package.reset();
        OnboardingAttempt::SubLevel = 0;
        EventManager::OnElementUpgradeComplete.Clear();
        testing_support::ForgetChapterPackages();
        LocaleManager::Reset();
        GameLevelManager::Instance().ResetForTests();
        Cache::ResetForTests();
        OnboardingTest::TearDown();
    }

    // ---- the player's records ----
    static void Own(const std::vector<std::pair<int, int>>& levels) {
        // Writes the whole list of owned gifts as a save and then resets the manager and the
        // controller, so that the levels are read from that save and not from what either still
        // held. Gifts that are not in the argument are left out of the saved list; a call replaces
        // the earlier one and does not add to it.
        std::vector<UserElementModel> list;
        for (auto [id, level] : levels) list.push_back({id, level, engine::DateTime::UtcNow()});
        engine::Storage::SaveGames().WriteText(UserElementManager::kSaveKey, Utils::ToJson(list));
        UserElementManager::Instance().ResetForTests();
        ElementController::ResetForTests();
    }
    // Finds the pack's record or adds one, then sets the sub-level and goes back to its first
    // picture. After an add the record is looked up again, so that the edits go to the one the
    // manager hands out and not to the local "added". Saving at the end makes the position hold
    // across a cache reset.
    static void Stand(const std::string& id, int subLevel) {
        UserImagePackGameModel* record = UserImagePackGameManager::Instance().GetUserImagePackGame(id);
        if (!record) {
            UserImagePackGameModel added;
            added.Id = id;
            UserImagePackGameManager::Instance().AddUserImagePackGame(added);
            record = UserImagePackGameManager::Instance().GetUserImagePackGame(id);
        }
        record->CurrentSubLevel = subLevel;
        record->CurrentResIndex = 0;
        UserImagePackGameManager::Instance().SaveUserImagePackGameDatas();
    }
    static void Give(CURRENCY currency, int amount) {
        UserAssetsController::AddUserAssetsCurrencyDatas(currency, amount, GetRewardWay::NONE);
    }

    // ---- the screens ----
    bool Open(LAYERS lay) const { return pages_->IsLayerActive(lay); }
    // Reaches a screen through the name of its layer, whether it is open or not; ShowBox relies on
    // this to set up a page that is still closed. The layer must exist under the pages root, since
    // the result of Find is used at once.
    template <class View>
    View* Screen(LAYERS lay) const {
        return pages_->transform()->Find(std::string(LayerName(lay)))->gameObject()->GetComponent<View>();
    }
    // The warning and the fail page are two layers with the same component type, so both can be
    // asked for optionsPanel and both share the delays that the openers below wait for.
    ElementLevelWarning* Warning() const {
        return Screen<ElementLevelWarning>(LAYERS::ElementLevelMaybeLowWarning);
    }
    ElementLevelWarning* FailPage() const {
        return Screen<ElementLevelWarning>(LAYERS::ElementLevelNotEnoughFail);
    }
    // The warning as the home's start button opens it, stepped until its options have come in.
    void OpenWarning() {
        // H has to be the pack on the start button, as SetUp leaves it, because its level is the
        // one hard enough for the warning. The wait is the delay before the options, their entry
        // animation and half a second to spare; a shorter one would look for targets that have not
        // yet come in.
        home_->startGameBtn->Press();
        StepSeconds(ElementLevelWarning::kOptionsDelaySeconds + ElementLevelPanelOptions::kIntroSeconds +
                    0.5);
        // A failing ASSERT leaves only this helper, and the calling test goes on. The checks in
        // the test itself must therefore not take it for granted that the page is open.
        ASSERT_TRUE(Open(LAYERS::ElementLevelMaybeLowWarning));
    }
    // Opens the page by its static entry for H, without playing and losing a level. The wait is
    // the same as in OpenWarning because both pages bring their options in with the same timing.
    void OpenFailPage() {
        ElementLevelNotEnoughFail::OpenFor("H");
        StepSeconds(ElementLevelWarning::kOptionsDelaySeconds + ElementLevelPanelOptions::kIntroSeconds +
                    0.5);
        ASSERT_TRUE(Open(LAYERS::ElementLevelNotEnoughFail));
    }
    // The two frames give the runner and the pages time to see the layer go, so that a caller may
    // check right away what follows from closing it.
    void Close(LAYERS lay) {
        pages_->Hide(lay, true);
        StepFrames(2);
    }
    // A screen over the warning as its own opener shows it.
    void OpenPage(LAYERS lay) {
        // The box page needs to know which box it shows, so it goes through ShowBox with the
        // store's gem box 10002. The other layers open by name, and the gift page is also told its
        // pack in the callback; without InitUI it would not know whose gifts to list.
        if (lay == LAYERS::BoxShowPage) return ShowBox(10002);
        pages_->Open(lay, true, true, {}, [lay](engine::Transform* screen) {
            if (lay == LAYERS::GameElementOptionsView)
                screen->gameObject()->GetComponent<GameElementOptionsView>()->InitUI("H");
        });
        StepFrames(2);
    }
    // Giving the page its lottery type and box id is enough to bring it up, with no call to Open
    // before it.
    void ShowBox(int boxId) {
        Screen<BoxBlindShowView>(LAYERS::BoxShowPage)->SetId(LotteryType::GEM, boxId);
        StepFrames(2);
    }
    // Presses what the lesson would point at: the target is found by its key, and by its context
    // where several may share the key, as with the start button of a pack. The button must sit on
    // the same object as the target. The key in the message tells which press failed.
    static void Press(const std::string& key, const std::optional<std::string>& context = std::nullopt) {
        OnboardingTarget* target = OnboardingTarget::Find(key, context);
        ASSERT_NE(target, nullptr) << key;
        auto* button = target->gameObject()->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << key;
        button->Press();
    }

    // ---- the lesson ----
    static OnboardingRunner* Runner() { return OnboardingRunner::Instance(); }
    // Compares the rule's id alone, for tests that ask whether a lesson is up at all; use Shown()
    // where the text and the target matter too.
    static bool Showing(const char* id) {
        const auto shown = OnboardingRunner::ActiveRule();
        return shown && *shown == id;
    }
    // The shown lesson as "<id> <text> <key>", or "none".
    static std::string Shown() {
        // A message without a target has an empty key, so its string ends in a space, for example
        // "growth GrowthReady ". That last space is part of the expected values and tells a
        // centred message from one that points at something.
        const auto shown = OnboardingRunner::ActiveRule();
        if (!shown) return "none";
        return *shown + " " + Runner()->TextKey() + " " + Runner()->TargetKey();
    }
    // Presses the guide's confirm button once it waits for the player.
    void ConfirmGuide() {
        // Goes through the callback given to the overlay and not straight to the lesson, so the
        // runner's own handling of Continue is tested too. The first second lets the guide finish
        // its entry and reach WaitingForAction, and the 0.3 s after the press let it leave before
        // the caller looks at the stage.
        StepSeconds(1.0);
        RecordingOverlay* overlay = LastOverlay();
        ASSERT_NE(overlay, nullptr);
        ASSERT_EQ(Runner()->Phase(), OnboardingPhase::WaitingForAction);
        ASSERT_TRUE(overlay->confirm);
        overlay->confirm();
        StepSeconds(0.3);
    }
    // Asks Progress() afresh on each call, so it stays right after a test has dropped the cached
    // data and had it loaded again.
    static Stage Now() { return Progress().GrowthStage; }

    // Both pointers are filled in while MainScene is being built and belong to that scene; the
    // fixture neither deletes them nor uses them before the scene is up.
    Pages* pages_ = nullptr;
    ImagePackGameStartGameBtnView* home_ = nullptr;
    int loadingScenes_ = 0;
};

// ---- the growth lesson ------------------------------------------------------------------------------

TEST_F(GrowthLessonTest, GrowthLessonStartsOnlyAfterTheThirdChapterAndWithItsRuleOn) {
    struct Case {
        const char* name;
        const char* onboarding;
        bool thirdCleared;
        Stage stage;
    };
    // The one case that starts the lesson stands last on purpose: the checks after the loop read
    // back what that case saved. In the second case trigger 9 stands for the growth rule, so the
    // rule alone is off while the operation guides stay on.
    const Case cases[] = {
        {"before P003's first sub-level", kGuidesOn, false, Stage::None},
        {"the growth rule switched off",
         R"({"OperationGuidesEnabled":true,"Rules":[{"Trigger":9,"Enabled":false}]})", true, Stage::None},
        {"operation guides off", R"({"OperationGuidesEnabled":false})", true, Stage::None},
        {"after P003's first sub-level", kGuidesOn, true, Stage::Introduction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure(std::string(c.onboarding));
        // Stage and pack are put back together because the lesson sets them together; a pack left
        // over from an earlier case would make the has_value check meaningless.
        Progress().GrowthStage = Stage::None;
        Progress().GrowthPackage.reset();
        Stand("P003", c.thirdCleared ? 2 : 1);
        OpenWarning();
        EXPECT_EQ(Now(), c.stage);
        EXPECT_EQ(Progress().GrowthPackage.has_value(), c.stage != Stage::None);
        EXPECT_EQ(Showing("growth"), c.stage != Stage::None);
        EXPECT_EQ(OnboardingGrowth::Active(), c.stage != Stage::None);
        Close(LAYERS::ElementLevelMaybeLowWarning);
        EXPECT_FALSE(OnboardingGrowth::Active()) << "only while the warning is open";
    }
    // Saved with the pack and its current sub-level.
    PlayerGameDataManager::ResetCacheForTests();
    // With the cached game data and the controller's state dropped, Progress() has to come from
    // storage. Without both resets the checks below would only read back the values still in
    // memory.
    OnboardingController::Reset();
    EXPECT_EQ(Progress().GrowthStage, Stage::Introduction);
    EXPECT_EQ(Progress().GrowthPackage.value_or(""), "H");
    // No test step gives H a position of its own, so its current sub-level is the first. This
    // number is kept with the pack because "level-ready" must later match both.
    EXPECT_EQ(Progress().GrowthSubLevel, 1);
    EXPECT_EQ(Progress().GuideVersion, 2);
}

// Checks what the runner chooses for a given stage and the pages on top, without playing the way
// there: the warning stays open underneath, and each case writes the stage and its fields straight
// into the progress and then opens its pages in order. The target has to be on the page the player
// sees, so the same stage points at the option on the warning, at the gem box in the store and at
// the draw button on the box page.
TEST_F(GrowthLessonTest, GrowthLessonEvaluationByStageAndOpenPage) {
    OpenWarning();
    ASSERT_EQ(Now(), Stage::Introduction);
    struct Case {
        const char* name;
        Stage stage;
        std::vector<LAYERS> pages;
        std::string shown;
        bool confirm;
        // -1 means that no box is fixed yet, and then any gem box target will do. A real id is
        // also matched against the target's context.
        int drawBox = -1;
        bool insufficient = false;
        int upgraded = 0;
        bool upgrading = false;
    };
    // Two choices are easy to miss here. At UpgradeResult the shortage is looked at first: 2
    // upgrades with coins short give GrowthNeedCoins, 2 without a shortage give GrowthUpgraded,
    // and 0 give GrowthReady. At Box a fixed box narrows the target: 10002 is found in the store,
    // while 10005 has no card there, so nothing is shown instead of pointing at the wrong box.
    const Case cases[] = {
        {"introduction", Stage::Introduction, {}, "growth GrowthIntro growth-box", true},
        {"box: the warning", Stage::Box, {}, "growth GrowthBox growth-box", false},
        {"box: the box store",
         Stage::Box,
         {LAYERS::BoxesShowPage},
         "growth GrowthDiamondBox growth-diamond-box",
         false},
        {"box: the store, its box known",
         Stage::Box,
         {LAYERS::BoxesShowPage},
         "growth GrowthDiamondBox growth-diamond-box",
         false,
         10002},
        {"box: another box known, not on the store",
         Stage::Box,
         {LAYERS::BoxesShowPage},
         "none",
         false,
         10005},
        {"box: the box page",
         Stage::Box,
         {LAYERS::BoxesShowPage, LAYERS::BoxShowPage},
         "growth GrowthFreeDraw growth-draw",
         false},
        {"box: the reward popup", Stage::Box, {LAYERS::ShowRewardView}, "none", false},
        {"return: the reward popup",
         Stage::ReturnFromBox,
         {LAYERS::BoxesShowPage, LAYERS::ShowRewardView},
         "none",
         false},
        {"return: the box store",
         Stage::ReturnFromBox,
         {LAYERS::BoxesShowPage},
         "growth GrowthReturn page-close",
         false},
        {"upgrade: the warning", Stage::Upgrade, {}, "growth GrowthUpgrade growth-upgrade", false},
        {"upgrade: the gift page",
         Stage::Upgrade,
         {LAYERS::GameElementOptionsView},
         "growth GrowthQuickUpgrade growth-upgrade-all",
         false},
        {"upgrade: the lesson's upgrade runs",
         Stage::Upgrade,
         {LAYERS::GameElementOptionsView},
         "none",
         false,
         -1,
         false,
         0,
         true},
        {"result: coins ran short",
         Stage::UpgradeResult,
         {LAYERS::GameElementOptionsView},
         "growth GrowthNeedCoins growth-upgrade-all",
         true,
         -1,
         true,
         2},
        {"result: gifts upgraded",
         Stage::UpgradeResult,
         {LAYERS::GameElementOptionsView},
         "growth GrowthUpgraded growth-upgrade-all",
         true,
         -1,
         false,
         2},
        {"result: nothing to upgrade",
         Stage::UpgradeResult,
         {LAYERS::GameElementOptionsView},
         "growth GrowthReady growth-upgrade-all",
         true},
        {"result: the gift page closed", Stage::UpgradeResult, {}, "growth GrowthReady ", true},
        {"start: the warning's start", Stage::Start, {}, "growth StartDate start", false},
        {"start: the gift page's start",
         Stage::Start,
         {LAYERS::GameElementOptionsView},
         "growth StartDate start",
         false},
        {"review", Stage::Review, {}, "growth GrowthReady ", true},
        {"complete: the home lessons' turn", Stage::Complete, {}, "none", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Progress().GrowthStage = c.stage;
        Progress().GrowthDrawBoxId = c.drawBox;
        Progress().GrowthUpgradeInsufficient = c.insufficient;
        Progress().GrowthUpgradeCount = c.upgraded;
        // While this flag is up the lesson stays silent even though stage and page would otherwise
        // call for GrowthQuickUpgrade, so that no guide covers the running upgrade.
        OnboardingGrowth::SetUpgrading(c.upgrading);
        for (LAYERS lay : c.pages) OpenPage(lay);
        // Long enough for the guide of the case before to go and for the new one to come in and
        // settle on its target.
        StepSeconds(1.2);
        EXPECT_EQ(Shown(), c.shown);
        if (c.shown != "none") {
            EXPECT_EQ(Runner()->Confirming(), c.confirm);
            OnboardingTarget* target = Runner()->Target();
            // Tells a centred message by the empty target key at the end of the string; there must
            // then be no target and the overlay must have been told to centre.
            if (c.shown.ends_with(' ')) {
                EXPECT_EQ(target, nullptr) << "a centred message";
                EXPECT_EQ(LastOverlay()->calls.back(), "track-centred");
            } else {
                ASSERT_NE(target, nullptr);
                EXPECT_EQ(LastOverlay()->tracked, target->Rect());
                // The start target carries its pack as context, so this makes sure that the lesson
                // points at the start of its own pack.
                if (c.stage == Stage::Start) {
                    EXPECT_EQ(target->Context.value_or(""), "H");
                }
                if (c.drawBox >= 0) {
                    EXPECT_EQ(target->Context.value_or(""), std::to_string(c.drawBox));
                }
            }
        }
        // The flag is not part of the saved progress, so it has to be taken down by hand or it
        // would silence the cases that follow. The pages are closed from the top down, in reverse
        // of how they were opened.
        OnboardingGrowth::SetUpgrading(false);
        for (auto lay = c.pages.rbegin(); lay != c.pages.rend(); ++lay) pages_->Hide(*lay, true);
        StepFrames(2);
    }
    // All box pages closed after the draw: on to the upgrade, nothing shown that tick.
    Progress().GrowthStage = Stage::ReturnFromBox;
    // Here no event drives the change: the runner's own evaluation finds that no box page is left
    // open and moves the stage on. The step is short so that the change is seen before the next
    // guide has had time to show.
    StepSeconds(0.15);
    EXPECT_EQ(Now(), Stage::Upgrade);
    StepSeconds(1.0);
    EXPECT_EQ(Shown(), "growth GrowthUpgrade growth-upgrade");
}

// Drives the lesson's transitions by its events alone. No time is stepped inside the loop, and
// that matters: a single tick would move ReturnFromBox on by itself, and the result would no
// longer say anything about the event.
TEST_F(GrowthLessonTest, GrowthLessonStageChanges) {
    OpenWarning();
    struct Case {
        const char* name;
        Stage from;
        bool settled;
        bool replay;
        std::function<void()> event;
        Stage to;
    };
    // The draw being paid and the replay work together. A confirmed introduction goes to Review
    // only with both set, otherwise to Box. An opening warning jumps to Upgrade from Introduction,
    // Box or ReturnFromBox when the draw is paid and it is no replay. The end of a reveal moves
    // Box on only if the draw is paid and the reveal is the growth lesson's own.
    const std::vector<Case> cases{
        {"introduction, confirmed", Stage::Introduction, false, false, [] { OnboardingGrowth::Confirm(); },
         Stage::Box},
        {"introduction, confirmed in a replay after the paid draw", Stage::Introduction, true, true,
         [] { OnboardingGrowth::Confirm(); }, Stage::Review},
        {"introduction, confirmed with the draw paid, no replay", Stage::Introduction, true, false,
         [] { OnboardingGrowth::Confirm(); }, Stage::Box},
        {"box, the reveal of the paid draw ended", Stage::Box, true, false,
         [] { OnboardingDrawEntitlements::RevealFinished(OnboardingDrawSource::Growth); },
         Stage::ReturnFromBox},
        {"box, a reveal ended without the draw paid", Stage::Box, false, false,
         [] { OnboardingDrawEntitlements::RevealFinished(OnboardingDrawSource::Growth); }, Stage::Box},
        {"box, the failure-growth reveal ended", Stage::Box, true, false,
         [] { OnboardingDrawEntitlements::RevealFinished(OnboardingDrawSource::FailureGrowth); }, Stage::Box},
        {"introduction, the warning opens with the draw paid", Stage::Introduction, true, false,
         [] { OnboardingGrowth::Opened("H"); }, Stage::Upgrade},
        {"box, the warning opens with the draw paid", Stage::Box, true, false,
         [] { OnboardingGrowth::Opened("H"); }, Stage::Upgrade},
        {"return, the warning opens with the draw paid", Stage::ReturnFromBox, true, false,
         [] { OnboardingGrowth::Opened("H"); }, Stage::Upgrade},
        {"box, the warning opens in a replay", Stage::Box, true, true, [] { OnboardingGrowth::Opened("H"); },
         Stage::Box},
        {"box, the warning opens before the draw", Stage::Box, false, false,
         [] { OnboardingGrowth::Opened("H"); }, Stage::Box},
        {"upgrade, the bulk upgrade ran to its end", Stage::Upgrade, false, false,
         [] {
             // BeginUpgrade has to come first and must succeed at this stage; it raises the
             // upgrading flag, and UpgradeFinished takes it down again. The first argument is the
             // number of upgrades and the last says whether the run reached its end.
             ASSERT_TRUE(OnboardingGrowth::BeginUpgrade());
             OnboardingGrowth::UpgradeFinished(3, false, true);
         },
         Stage::UpgradeResult},
        {"upgrade, the bulk upgrade stopped before its end", Stage::Upgrade, false, false,
         [] {
             // The same pair of calls with the last argument false: the stage stays where it is,
             // so the player is sent to the upgrade again, but the flag must still come down.
             ASSERT_TRUE(OnboardingGrowth::BeginUpgrade());
             OnboardingGrowth::UpgradeFinished(1, false, false);
         },
         Stage::Upgrade},
        {"result, confirmed", Stage::UpgradeResult, false, false, [] { OnboardingGrowth::Confirm(); },
         Stage::Start},
        {"review, confirmed", Stage::Review, true, true, [] { OnboardingGrowth::Confirm(); }, Stage::Start},
        {"start, confirmed: nothing", Stage::Start, false, false, [] { OnboardingGrowth::Confirm(); },
         Stage::Start},
        {"start, another pack's level is ready", Stage::Start, false, false,
         [] {
             // The next three events differ only in the attempt. OpenWarning fixed the lesson on H
             // at sub-level 1, so P003 at 1 fails on the pack and H at 2 fails on the sub-level; H
             // at 1 is the one that completes it.
             OnboardingAttempt::Package = "P003";
             OnboardingAttempt::SubLevel = 1;
             OnboardingRunner::Notify("level-ready");
         },
         Stage::Start},
        {"start, the pack's next sub-level is ready", Stage::Start, false, false,
         [] {
             OnboardingAttempt::Package = "H";
             OnboardingAttempt::SubLevel = 2;
             OnboardingRunner::Notify("level-ready");
         },
         Stage::Start},
        {"start, the lesson's level is ready", Stage::Start, false, false,
         [] {
             OnboardingAttempt::Package = "H";
             OnboardingAttempt::SubLevel = 1;
             OnboardingRunner::Notify("level-ready");
         },
         Stage::Complete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Progress().GrowthStage = c.from;
        Progress().GrowthDrawSettled = c.settled;
        Progress().GrowthReplayWithoutSpending = c.replay;
        // Set to 0 before each event so that a 2 afterwards can only have been written by the
        // stage change itself.
        Progress().GuideVersion = 0;
        c.event();
        EXPECT_EQ(Now(), c.to);
        EXPECT_FALSE(OnboardingGrowth::Upgrading());
        if (c.to != c.from) {
            EXPECT_EQ(Progress().GuideVersion, 2);
        }
    }
    EXPECT_TRUE(OnboardingController::GuideDone("growth"))
        << "\"level-ready\" of the lesson's pack completes it";
    // Still the 3 of the run that reached its end. The stopped run came after it with a count of 1
    // and must not have replaced the stored number.
    EXPECT_EQ(Progress().GrowthUpgradeCount, 3);
    EXPECT_FALSE(OnboardingGrowth::Active());
}

// Follows which source pays for a box. Resolve answers for a box id whether a free draw applies,
// and Draw takes the same decision again for itself, so that a caller who skips Resolve still
// cannot get a box that is not the fixed one for free.
TEST_F(GrowthLessonTest, GrowthLessonDrawsOnlyItsBoxAndAnotherGemBoxIsPaid) {
    OpenWarning();
    Progress().GrowthStage = Stage::Box;
    EXPECT_EQ(OnboardingDrawEntitlements::Resolve(10005), OnboardingDrawSource::Growth)
        << "before a box is fixed, any box of the store";
    // An earlier payout was put back: the drawn lines and their box are kept, so only that box is free.
    Progress().GrowthDrawBoxId = 10002;
    // Puts the progress into the state between drawing and paying: the lines and their box are
    // stored, but GrowthDrawSettled is not set. The next line makes sure that there are lines at
    // all, since an empty list would not stand for a pending payout.
    Progress().GrowthDrawRewards = RewardController::OpenBoxReward(10002, GetBoxWay::BOXBLIND, "test", false);
    ASSERT_FALSE(Progress().GrowthDrawRewards.empty());
    EXPECT_EQ(OnboardingDrawEntitlements::Resolve(10002), OnboardingDrawSource::Growth);
    EXPECT_EQ(OnboardingDrawEntitlements::Resolve(10005), OnboardingDrawSource::None);
    EXPECT_FALSE(OnboardingDrawEntitlements::Draw(OnboardingDrawSource::Growth, 10005));
    // The other gem box's page shows its price and a press pays it in gems.
    Give(CURRENCY::GEM, 500);
    pages_->Open(LAYERS::BoxesShowPage, true, true);
    ShowBox(10005);
    BoxBlindShowView* details = Screen<BoxBlindShowView>(LAYERS::BoxShowPage);
    // The label may not exist on this button or may exist and be switched off; both mean that no
    // free draw is offered, so the check accepts either.
    engine::Transform* free = details->OneTimeButton->transform()->Find("OnboardingFreeDraw");
    EXPECT_TRUE(!free || !free->gameObject()->activeSelf()) << "no \"Free!\" on another box";
    EXPECT_TRUE(details->OneTimePriceText->gameObject()->activeSelf()) << "its gem price";
    details->OneTimeButton->Press();
    StepSeconds(4.0);
    // Box 10005 pays out only coins, so nothing in the draw can raise the gem count and any drop
    // from 500 is the price. The next two checks make sure that a paid draw neither uses up the
    // lesson's free one nor moves its stage.
    EXPECT_LT(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), 500) << "paid";
    EXPECT_FALSE(Progress().GrowthDrawSettled);
    EXPECT_EQ(Now(), Stage::Box);
}

// Ends the bulk upgrade from outside while it is running, to show that the lesson does not get
// stuck with its flag raised and does not report a result for a run that was cut off. With 1000
// coins against 30 for the first upgrade of all three gifts, coins cannot be what stops it.
TEST_F(GrowthLessonTest, GrowthLessonACancelledBulkUpgradeStaysAtUpgradeAndPointsAtItAgain) {
    Give(CURRENCY::COIN, 1000);
    OpenWarning();
    Progress().GrowthStage = Stage::Upgrade;
    StepSeconds(1.0);
    ASSERT_EQ(Shown(), "growth GrowthUpgrade growth-upgrade");
    Press("growth-upgrade");
    StepSeconds(1.5);
    ASSERT_EQ(Shown(), "growth GrowthQuickUpgrade growth-upgrade-all");
    // The gift page goes away under the bulk upgrade after its first gift.
    auto* panel = Screen<GameElementOptionsView>(LAYERS::GameElementOptionsView);
    // The handler holds the page through a Ref and asks it each time, since the event may come
    // again after the first gift has already destroyed the page.
    engine::Ref<GameElementOptionsView> ref = panel;
    EventManager::OnElementUpgradeComplete.Subscribe(
        engine::Delegate<void(int, int, bool)>([ref](int, int, bool) {
            if (GameElementOptionsView* live = ref.get()) engine::Object::DestroyImmediate(live);
        }));
    // Called directly and not through the button, because the test needs the returned task to see
    // that the run really ends after its page has gone.
    auto run = panel->OnClickToLevelUpAllGiftsBtnClick();
    StepSeconds(2.0);
    EXPECT_TRUE(run.IsCompleted());
    EventManager::OnElementUpgradeComplete.Clear();
    // Three gifts at level 1 add up to 3, so anything above that proves that at least one upgrade
    // was done before the page went away. Without this the test would also pass if the upgrade had
    // never begun.
    int levels = 0;
    for (int gift : {1001, 1002, 1003}) levels += ElementController::GetElementLevel(gift);
    EXPECT_GT(levels, 3) << "the lesson's upgrade ran";
    EXPECT_EQ(Now(), Stage::Upgrade);
    EXPECT_FALSE(OnboardingGrowth::Upgrading());
    // Back at the warning, the lesson points at the upgrade again.
    Close(LAYERS::GameElementOptionsView);
    StepSeconds(1.0);
    EXPECT_EQ(Shown(), "growth GrowthUpgrade growth-upgrade");
}

// A replay after the paid draw takes a shorter way: Introduction, then Review, then Start, with no
// box and no upgrade in between. The draw counts as paid before RestartTutorials is called,
// because that is what makes the restart mark the replay as one without spending.
TEST_F(GrowthLessonTest, GrowthLessonReplayAfterAPaidDrawShowsTheReviewAndDrawsNothing) {
    Progress().GrowthDrawSettled = true;
    Progress().GrowthDrawBoxId = 10002;
    Progress().GrowthStage = Stage::Start;
    OnboardingController::RestartTutorials();
    ASSERT_EQ(Now(), Stage::None);
    ASSERT_TRUE(Progress().GrowthReplayWithoutSpending);
    OpenWarning();
    // The stage None matters here. The warning starts the lesson from its beginning, and the
    // replay mark keeps the paid draw from moving it straight to Upgrade as it would on a first
    // run.
    EXPECT_EQ(Now(), Stage::Introduction) << "a replay does not skip to the upgrade";
    EXPECT_EQ(Shown(), "growth GrowthIntro growth-box");
    ConfirmGuide();
    EXPECT_EQ(Now(), Stage::Review);
    StepSeconds(1.0);
    EXPECT_EQ(Shown(), "growth GrowthReady ");
    // Even the lesson's own box is not free again: the paid mark outlives the restart, and both
    // the question and the draw itself have to refuse it.
    EXPECT_EQ(OnboardingDrawEntitlements::Resolve(10002), OnboardingDrawSource::None);
    EXPECT_FALSE(OnboardingDrawEntitlements::Draw(OnboardingDrawSource::Growth, 10002));
    const int gems = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM);
    ConfirmGuide();
    EXPECT_EQ(Now(), Stage::Start);
    StepSeconds(1.0);
    EXPECT_EQ(Shown(), "growth StartDate start");
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), gems) << "nothing drawn";
}

// The whole lesson from the home's start button on a Hard chapter: the warning, the free draw, back,
// the quick upgrade, its result, the start; the level's "level-ready" completes "growth".
TEST_F(GrowthLessonTest, GrowthLessonFromTheHomesStartButtonToTheLevel) {
    // The walk depends on this. The level asks for 100000 experience while the gifts give 10 each
    // at level 1, so the start button leads to the warning and not straight into the level.
    ASSERT_EQ(home_->difficulty, Difficulty::Hard);
    OpenWarning();
    EXPECT_TRUE(log_->Contains("[OnboardingRunner] show growth GrowthIntro growth-box"));
    RecordingOverlay* overlay = LastOverlay();
    ASSERT_NE(overlay, nullptr);
    // The count must be exactly 1: the rule is evaluated again and again while the guide is up,
    // and it must not be shown anew each time.
    EXPECT_EQ(
        overlay->Count("show strong " + OnboardingLocalization::Get("GrowthIntro") + " confirm=1 Continue"),
        1);
    EXPECT_EQ(overlay->tracked, OnboardingTarget::Find("growth-box")->Rect());
    engine::Transform* angel =
        Warning()->optionsPanel->transform()->Find(ElementLevelPanelOptions::kGuideChar);
    ASSERT_NE(angel, nullptr);
    EXPECT_FALSE(angel->gameObject()->activeSelf()) << "the options' own guide gives way to the lesson";
    ConfirmGuide();
    EXPECT_EQ(Now(), Stage::Box);
    // The page's own pointing hand waits while the lesson points.
    auto* heart = Warning()->optionsPanel->GetComponentInChildren<AnimBrokenHeart>(true);
    ASSERT_NE(heart, nullptr);
    // Looks every half second for six seconds in all, since a hand that came up and went away
    // between two checks far apart would not be noticed.
    for (int i = 0; i < 12; ++i) {
        StepSeconds(0.5);
        EXPECT_FALSE(heart->guideArea->IsGuideShowing()) << i;
    }
    EXPECT_EQ(Shown(), "growth GrowthBox growth-box");

    // The box store, then the gem box's page: its one-draw button reads "Free!".
    Press("growth-box");
    StepSeconds(1.0);
    ASSERT_TRUE(Open(LAYERS::BoxesShowPage));
    EXPECT_EQ(Shown(), "growth GrowthDiamondBox growth-diamond-box");
    Press("growth-diamond-box");
    StepSeconds(1.0);
    ASSERT_TRUE(Open(LAYERS::BoxShowPage));
    EXPECT_EQ(Shown(), "growth GrowthFreeDraw growth-draw");
    BoxBlindShowView* details = Screen<BoxBlindShowView>(LAYERS::BoxShowPage);
    engine::Transform* free = details->OneTimeButton->transform()->Find("OnboardingFreeDraw");
    ASSERT_NE(free, nullptr);
    EXPECT_TRUE(free->gameObject()->activeSelf());
    auto* freeLabel = free->gameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(freeLabel->text(), "Free!");
    // Over the whole button inside 16 by 8 units, in the guide's font and ink; the gem icon gives way,
    // the price stays.
    auto* freeRect = engine::RectTransform::Of(free);
    EXPECT_EQ(freeRect->anchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(freeRect->anchorMax(), glm::vec2(1, 1));
    EXPECT_EQ(freeRect->offsetMin(), glm::vec2(16, 8));
    EXPECT_EQ(freeRect->offsetMax(), glm::vec2(-16, -8));
    EXPECT_EQ(freeLabel->color(), engine::Color::FromBytes(66, 38, 81));
    EXPECT_EQ(freeLabel->font(), OnboardingContent::GuideFont());
    EXPECT_FALSE(details->OneTimeIcon->gameObject()->activeSelf());
    EXPECT_TRUE(details->OneTimePriceText->gameObject()->activeSelf());

    // The free draw: nothing shown over the opening, the prizes paid without a gem spent.
    const int coins = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
    Press("growth-draw");
    StepSeconds(0.5);
    ASSERT_TRUE(Open(LAYERS::OpenBoxView));
    EXPECT_EQ(Shown(), "none");
    auto* opener = Screen<OpenBoxView>(LAYERS::OpenBoxView);
    // Steps small frames until the close button appears, at most 3000 of 0.02 s, which is 60 s of
    // game time. The limit keeps a reveal that never ends from hanging the test, and the ASSERT
    // after it tells the two ways out of the loop apart.
    for (int i = 0; i < 3000 && !opener->CloseButton->gameObject()->activeSelf(); ++i) StepFrames(1, 0.02f);
    ASSERT_TRUE(opener->CloseButton->gameObject()->activeSelf());
    // The draw is already settled while the reveal is still open and its close button not yet
    // pressed. This is the moment that lets an app stopped here take the lesson up at the upgrade
    // without a second free draw.
    EXPECT_TRUE(Progress().GrowthDrawSettled);
    EXPECT_EQ(Progress().GrowthDrawBoxId, 10002);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins + 40);
    // The second guaranteed line of box 10002 pays 5 gems and the player had none, so exactly 5
    // means that the prize arrived and no gem was spent.
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), 5);
    // Closing the opener is what ends the reveal, and only then does the stage leave Box; the
    // payment before it did not move the stage.
    opener->CloseButton->Press();
    StepSeconds(1.0);
    EXPECT_EQ(Now(), Stage::ReturnFromBox);

    // Back through the box pages' close buttons to the warning.
    for (int page = 0; page < 3 && Now() == Stage::ReturnFromBox; ++page) {
        // The same guide is expected again on each box page still open, because "page-close" is
        // found on whichever page is on top. The loop ends as soon as the last box page has gone
        // and the stage has changed; its limit of three stops it if that does not happen.
        EXPECT_EQ(Shown(), "growth GrowthReturn page-close");
        Press("page-close");
        StepSeconds(1.0);
    }
    ASSERT_FALSE(Open(LAYERS::BoxesShowPage));
    ASSERT_FALSE(Open(LAYERS::BoxShowPage));
    EXPECT_EQ(Now(), Stage::Upgrade);
    StepSeconds(1.0);
    EXPECT_EQ(Shown(), "growth GrowthUpgrade growth-upgrade");

    // The gift page and its quick upgrade: every gift below the recommended level goes up one level.
    Press("growth-upgrade");
    StepSeconds(1.5);
    ASSERT_TRUE(Open(LAYERS::GameElementOptionsView));
    EXPECT_EQ(Shown(), "growth GrowthQuickUpgrade growth-upgrade-all");
    Press("growth-upgrade-all");
    StepSeconds(3.0);
    EXPECT_EQ(Now(), Stage::UpgradeResult);
    // All three gifts went from level 1 to 2. The price of 10 each makes 30, and with 60 coins
    // after the draw no shortage is reported, so the text is GrowthUpgraded and not
    // GrowthNeedCoins.
    EXPECT_EQ(Progress().GrowthUpgradeCount, 3);
    EXPECT_FALSE(Progress().GrowthUpgradeInsufficient);
    EXPECT_EQ(ElementController::GetElementLevel(1001), 2);
    EXPECT_EQ(Shown(), "growth GrowthUpgraded growth-upgrade-all");
    ConfirmGuide();
    EXPECT_EQ(Now(), Stage::Start);
    StepSeconds(1.0);
    EXPECT_EQ(Shown(), "growth StartDate start");

    // The start: the level loads and reports "level-ready".
    Press("start", std::string("H"));
    StepSeconds(1.0);
    EXPECT_EQ(loadingScenes_, 1);
    // The test's loading scene does not start a level, so the test sets the attempt and sends the
    // message that the level would send.
    OnboardingAttempt::Package = "H";
    OnboardingAttempt::SubLevel = 1;
    OnboardingRunner::Notify("level-ready");
    EXPECT_EQ(Now(), Stage::Complete);
    // Saved: the stored game data holds the finished lesson and its paid draw.
    PlayerGameDataManager::ResetCacheForTests();
    OnboardingController::Reset();
    // Reads the stored text itself and not Progress(), which holds the save to its key and field
    // names: renaming one of them would break the saves players already have, and this check would
    // show it.
    const std::optional<std::string> stored = engine::Storage::SaveGames().ReadText("UserGameData");
    ASSERT_TRUE(stored);
    const nlohmann::json data = nlohmann::json::parse(*stored);
    const nlohmann::json& onboarding = data.at("onboarding");
    EXPECT_TRUE(onboarding.at("GrowthDrawSettled").get<bool>());
    const auto completed = onboarding.at("CompletedGuides").get<std::vector<std::string>>();
    EXPECT_NE(std::find(completed.begin(), completed.end(), "growth"), completed.end());
    // The stage is stored as its number, so the numeric values of the enum are part of the save
    // format, and inserting or moving a stage changes what an existing save means.
    EXPECT_EQ(onboarding.at("GrowthStage").get<int>(), static_cast<int>(Stage::Complete));
}

// Every page the player (or a stop of the app) can close in the middle of the lesson: it resumes at its
// saved stage, and the result of the bulk upgrade, whose target lives on the gift page, stands in the
// middle with its Continue once that page is gone.
TEST_F(GrowthLessonTest, GrowthLessonInterruptedAtEveryCloseResumesFromItsSavedStage) {
    // Three ways to be interrupted, each going further than the one before. CloseTop takes away
    // only the topmost page and leaves the rest; CloseWarning closes everything and opens the
    // warning again; Restart also throws away the cached progress and the lesson's running state,
    // so that only the save is left.
    enum class Then { CloseTop, CloseWarning, Restart };
    struct Case {
        const char* name;
        Stage stage;
        bool settled;
        std::vector<LAYERS> pages;  // opened over the warning
        Then then;
        Stage resumed;
        std::string shown;
        bool confirm = false;
    };
    // Most stages come back unchanged, but Box and ReturnFromBox with the draw paid resume at
    // Upgrade after a restart: the reopened warning sees the paid draw and skips what is left of
    // the box pages. A result whose gift page is gone loses its target, hence the empty key after
    // GrowthUpgraded.
    const Case cases[] = {
        {"introduction: the warning closed",
         Stage::Introduction,
         false,
         {},
         Then::CloseWarning,
         Stage::Introduction,
         "growth GrowthIntro growth-box",
         true},
        {"box: the box store closed",
         Stage::Box,
         false,
         {LAYERS::BoxesShowPage},
         Then::CloseTop,
         Stage::Box,
         "growth GrowthBox growth-box"},
        {"box: the box page closed",
         Stage::Box,
         false,
         {LAYERS::BoxesShowPage, LAYERS::BoxShowPage},
         Then::CloseTop,
         Stage::Box,
         "growth GrowthDiamondBox growth-diamond-box"},
        {"box: the warning closed",
         Stage::Box,
         false,
         {},
         Then::CloseWarning,
         Stage::Box,
         "growth GrowthBox growth-box"},
        {"box: the app stopped after the draw, before its reveal ended",
         Stage::Box,
         true,
         {LAYERS::BoxesShowPage},
         Then::Restart,
         Stage::Upgrade,
         "growth GrowthUpgrade growth-upgrade"},
        {"return: the app stopped on the box store",
         Stage::ReturnFromBox,
         true,
         {LAYERS::BoxesShowPage},
         Then::Restart,
         Stage::Upgrade,
         "growth GrowthUpgrade growth-upgrade"},
        {"upgrade: the gift page closed",
         Stage::Upgrade,
         true,
         {LAYERS::GameElementOptionsView},
         Then::CloseTop,
         Stage::Upgrade,
         "growth GrowthUpgrade growth-upgrade"},
        {"upgrade: the app stopped on the gift page",
         Stage::Upgrade,
         true,
         {LAYERS::GameElementOptionsView},
         Then::Restart,
         Stage::Upgrade,
         "growth GrowthUpgrade growth-upgrade"},
        {"result: the gift page closed",
         Stage::UpgradeResult,
         true,
         {LAYERS::GameElementOptionsView},
         Then::CloseTop,
         Stage::UpgradeResult,
         "growth GrowthUpgraded ",
         true},
        {"result: the app stopped on the gift page",
         Stage::UpgradeResult,
         true,
         {LAYERS::GameElementOptionsView},
         Then::Restart,
         Stage::UpgradeResult,
         "growth GrowthUpgraded ",
         true},
        {"start: the warning closed",
         Stage::Start,
         true,
         {},
         Then::CloseWarning,
         Stage::Start,
         "growth StartDate start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWarning();
        // Written after the warning is open and not before. Opening it with a paid draw would move
        // Box or ReturnFromBox on to Upgrade, and the case would not begin at the stage it names.
        Progress().GrowthStage = c.stage;
        Progress().GrowthDrawSettled = c.settled;
        Progress().GrowthDrawBoxId = c.settled ? 10002 : -1;
        // Any number above 0 gives the result cases the text GrowthUpgraded; 0 would give
        // GrowthReady.
        Progress().GrowthUpgradeCount = 2;
        // The fields above were changed only in memory. Restart drops that memory, so without this
        // save the lesson would come back at an older stage.
        ASSERT_TRUE(OnboardingController::Save());
        for (LAYERS lay : c.pages) OpenPage(lay);
        StepSeconds(1.2);
        switch (c.then) {
            case Then::CloseTop:
                // Needs at least one page in the case, which each case with CloseTop has.
                Close(c.pages.back());
                break;
            case Then::CloseWarning:
                for (auto lay = c.pages.rbegin(); lay != c.pages.rend(); ++lay) Close(*lay);
                Close(LAYERS::ElementLevelMaybeLowWarning);
                EXPECT_EQ(Shown(), "none");
                OpenWarning();
                break;
            case Then::Restart:
                for (auto lay = c.pages.rbegin(); lay != c.pages.rend(); ++lay) Close(*lay);
                Close(LAYERS::ElementLevelMaybeLowWarning);
                PlayerGameDataManager::ResetCacheForTests();
                OnboardingController::Reset();
                // Resetting the controller covers the saved progress; this also clears what the
                // growth lesson keeps outside it, such as whether its warning is open, as a newly
                // started app would have it.
                OnboardingGrowth::Reset();
                OpenWarning();
                break;
        }
        StepSeconds(1.2);
        EXPECT_EQ(Now(), c.resumed);
        EXPECT_EQ(Shown(), c.shown);
        if (c.shown != "none") {
            EXPECT_EQ(Runner()->Confirming(), c.confirm);
        }
        // Closes whatever the case left open, the upper layers first and the warning last, so that
        // the next one starts from the home. Which pages are still open depends on how the case
        // was interrupted, hence the check before each Close.
        for (LAYERS lay : {LAYERS::GameElementOptionsView, LAYERS::BoxShowPage, LAYERS::BoxesShowPage,
                           LAYERS::ElementLevelMaybeLowWarning})
            if (Open(lay)) Close(lay);
    }
    // The result left centred leads on: Continue, then the start, and the level's start ends the lesson.
    OpenWarning();
    // The upgrade count of 2 is still there from the last case, so the text is GrowthUpgraded
    // again.
    Progress().GrowthStage = Stage::UpgradeResult;
    StepSeconds(1.2);
    ASSERT_EQ(Shown(), "growth GrowthUpgraded ");
    EXPECT_EQ(LastOverlay()->calls.back(), "track-centred");
    ConfirmGuide();
    EXPECT_EQ(Now(), Stage::Start);
    StepSeconds(1.0);
    EXPECT_EQ(Shown(), "growth StartDate start");
    OnboardingAttempt::Package = "H";
    OnboardingAttempt::SubLevel = 1;
    OnboardingRunner::Notify("level-ready");
    EXPECT_TRUE(OnboardingController::GuideDone("growth"));
}

// A lesson left on the way (the warning closed, the app stopped) whose level the player starts without
// the warning (the gifts grown past it) ends there once its draw was paid; before the draw it waits for
// the next warning, so the free draw is never lost. Then the failure-growth lesson has its turn.
TEST_F(GrowthLessonTest, GrowthLessonInterruptedThenItsLevelStartedEndsOnceTheDrawIsPaid) {
    struct Case {
        const char* name;
        Stage stage;
        bool settled;
        bool completes;
    };
    const Case cases[] = {
        {"introduction", Stage::Introduction, false, false},
        {"box, before the draw", Stage::Box, false, false},
        {"box, the draw paid", Stage::Box, true, true},
        {"return", Stage::ReturnFromBox, true, true},
        {"upgrade", Stage::Upgrade, true, true},
        {"result", Stage::UpgradeResult, true, true},
        {"start", Stage::Start, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases that complete the lesson leave "growth" in the list. It has to go before the
        // warning opens, as a finished lesson would not be taken up again and the later check of
        // GuideDone would pass without any new event.
        std::erase(Progress().CompletedGuides, "growth");
        OpenWarning();
        // Set once the warning is open, so that opening it cannot move the stage of the case on.
        Progress().GrowthStage = c.stage;
        Progress().GrowthDrawSettled = c.settled;
        Close(LAYERS::ElementLevelMaybeLowWarning);
        // Another pack's level first: not the lesson's.
        OnboardingAttempt::Package = "P003";
        OnboardingAttempt::SubLevel = 1;
        OnboardingRunner::Notify("level-ready");
        // The attempt must match the lesson's pack; even with the draw paid, a level of P003
        // leaves the stage as it was.
        EXPECT_EQ(Now(), c.stage);
        OnboardingAttempt::Package = "H";
        OnboardingAttempt::SubLevel = 1;
        OnboardingRunner::Notify("level-ready");
        // The paid draw decides, not how far the lesson got: Box without it keeps waiting, while
        // the same stage with it is completed.
        EXPECT_EQ(OnboardingController::GuideDone("growth"), c.completes);
        EXPECT_EQ(Now(), c.completes ? Stage::Complete : c.stage);
        if (!c.completes) {
            OpenWarning();  // the next warning takes the lesson up where it stood
            EXPECT_EQ(Now(), c.stage);
            EXPECT_TRUE(Showing("growth"));
            Close(LAYERS::ElementLevelMaybeLowWarning);
        }
    }
    // Saved, and the failure-growth lesson grants its draw at the next fail page.
    PlayerGameDataManager::ResetCacheForTests();
    OnboardingController::Reset();
    ASSERT_TRUE(OnboardingController::GuideDone("growth"));
    OpenFailPage();
    // The grant is made by opening the page, as soon as "growth" counts as done. That it is there
    // after the reload shows that the completion was saved.
    EXPECT_TRUE(Progress().FailureGrowthDrawGranted);
    StepSeconds(1.0);
    EXPECT_EQ(Shown(), "failure-growth FailureGrowthIntro ");
}

// ---- the failure-growth lesson ---------------------------------------------------------------------

TEST_F(GrowthLessonTest, FailureGrowthLessonGrantsItsDrawOnlyAfterGrowthAndOnce) {
    // The same page is opened first without and then with "growth" done, so the difference can
    // only come from that guide. Before it, the page is not even taken as the lesson's window.
    OpenFailPage();
    EXPECT_FALSE(Progress().FailureGrowthDrawGranted) << "no grant before \"growth\"";
    EXPECT_EQ(OnboardingFailureGrowth::Window(), nullptr);
    EXPECT_FALSE(Showing("failure-growth"));
    Close(LAYERS::ElementLevelNotEnoughFail);

    OnboardingController::CompleteGuide("growth");
    Progress().GrowthDrawBoxId = 10002;  // the growth lesson's box is the failure-growth box
    OpenFailPage();
    // The window, whether it is active, whether it is on top and whether its options are ready are
    // asked separately, because they part company below: a screen over the page leaves it open but
    // neither on top nor ready.
    EXPECT_EQ(OnboardingFailureGrowth::Window(), FailPage());
    EXPECT_TRUE(OnboardingFailureGrowth::IsWindowActive());
    EXPECT_TRUE(OnboardingFailureGrowth::IsTopWindow());
    EXPECT_TRUE(OnboardingFailureGrowth::OptionsReady());
    EXPECT_TRUE(Progress().FailureGrowthDrawGranted);
    EXPECT_EQ(Progress().FailureGrowthDrawBoxId, 10002);
    EXPECT_EQ(OnboardingDrawEntitlements::Resolve(10002), OnboardingDrawSource::FailureGrowth);
    // A screen over the page: no longer the top window, nor ready.
    pages_->Open(LAYERS::BoxesShowPage, true, true);
    StepFrames(2);
    EXPECT_FALSE(OnboardingFailureGrowth::IsTopWindow());
    EXPECT_FALSE(OnboardingFailureGrowth::OptionsReady());
    Close(LAYERS::BoxesShowPage);
    Close(LAYERS::ElementLevelNotEnoughFail);
    EXPECT_FALSE(OnboardingFailureGrowth::IsWindowActive());

    // Paid, then opened again: never granted twice.
    ASSERT_TRUE(OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth, 10002));
    // Puts another gem box in the place of the one just paid. Asking Resolve for exactly that box
    // means a refusal cannot come from a mismatched id; it has to come from the grant being used
    // up.
    Progress().FailureGrowthDrawBoxId = 10005;
    OpenFailPage();
    EXPECT_EQ(Progress().FailureGrowthDrawBoxId, 10005);
    EXPECT_EQ(OnboardingDrawEntitlements::Resolve(10005), OnboardingDrawSource::None);
}

TEST_F(GrowthLessonTest, FailureGrowthLessonBoxIsTheLowestGemBoxOfTheScenesInactiveCardsIncluded) {
    {
        // Adds cards beside those of the real box store, whose gem box is 10002. The braces end
        // the construction scope before the lesson starts looking for cards.
        engine::ConstructionScope scope;
        struct Card {
            int box;
            LotteryType type;
        };
        // Each card tests one rule of the choice. 5 is the lowest gem id but not in the box
        // configuration, so it drops out; 10003 and 10001 are of other types. That leaves 9000 and
        // the store's 10002, and 9000 is the lower.
        for (const Card card : {Card{9000, LotteryType::GEM}, Card{5, LotteryType::GEM} /* no such box */,
                                Card{10003, LotteryType::COIN}, Card{10001, LotteryType::ADS}}) {
            engine::GameObject* go = engine::GameObject::Create("Card" + std::to_string(card.box));
            // Switched off, as a card on a closed page would be, so a search of the active objects
            // alone would miss 9000 and settle on the store's box.
            go->SetActive(false);
            auto* data = go->AddComponent<BoxBlindData>();
            data->BoxId = card.box;
            data->LotteryType = card.type;
        }
    }
    struct Case {
        const char* name;
        int stored;
        int resolved;
    };
    const Case cases[] = {
        {"a stored box stays", 10005, 10005},
        {"none stored: the lowest configured gem box, on an inactive card", -1, 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Progress().FailureGrowthDrawBoxId = c.stored;
        // Stores the starting value first. In the second case -1 is then what the save holds, so
        // the 9000 read after the reload can only have been saved by ResolveBox itself.
        ASSERT_TRUE(OnboardingController::Save());
        EXPECT_EQ(OnboardingFailureGrowth::ResolveBox(), c.resolved);
        PlayerGameDataManager::ResetCacheForTests();
        OnboardingController::Reset();
        EXPECT_EQ(Progress().FailureGrowthDrawBoxId, c.resolved) << "saved";
    }
}

// Plays the lesson over two openings of the fail page on one overlay, whose counters keep adding
// up: the introduction, the reminder on the box option, the reminder after the draw, and then the
// second page. "growth" is completed first because the fail page grants nothing without it.
TEST_F(GrowthLessonTest, FailureGrowthLessonIntroductionThenTheReminders) {
    OnboardingController::CompleteGuide("growth");
    OpenFailPage();
    StepSeconds(1.0);
    RecordingOverlay* overlay = LastOverlay();
    ASSERT_NE(overlay, nullptr);
    // 1. The introduction, centred, its button "FailureGrowthConfirm".
    EXPECT_EQ(Shown(), "failure-growth FailureGrowthIntro ");
    EXPECT_EQ(overlay->Count("show strong " + OnboardingLocalization::Get("FailureGrowthIntro") +
                             " confirm=1 FailureGrowthConfirm"),
              1);
    EXPECT_EQ(overlay->calls.back(), "track-centred");
    ConfirmGuide();
    // Confirming the introduction is enough to complete the guide; the reminders that follow
    // belong to a rule of their own and do not hold it open.
    EXPECT_TRUE(OnboardingController::GuideDone("failure-growth"));
    EXPECT_GE(overlay->Count("exit"), 1) << "the introduction departs";

    // 2. The reminder on the box option, its target recommended, for 5 s.
    StepSeconds(0.3);
    EXPECT_EQ(Shown(), "failure-growth-reminder FailureGrowthReminder growth-box");
    EXPECT_FALSE(OnboardingRunner::StrongActive()) << "a weak reminder";
    EXPECT_EQ(overlay->tracked, OnboardingTarget::Find("growth-box")->Rect());
    // Keeps the number so far, because the target is recommended again and again while the
    // reminder is up and the next check asks for more of these calls, not just for one.
    const int recommended = overlay->Count("recommend");
    StepSeconds(1.0);
    EXPECT_GT(overlay->Count("recommend"), recommended);
    // Added to the second already stepped, this goes past the end of the reminder, so it must be
    // gone by then. The 3 s after it make sure that the rule does not start over while the same
    // page stays open.
    StepSeconds(OnboardingFailureGrowth::ReminderSeconds);
    EXPECT_EQ(Shown(), "none") << "sent away after 5 s";
    StepSeconds(3.0);
    EXPECT_EQ(Shown(), "none") << "once per opening of the page";

    // 3. After the paid draw: the reminder on the upgrade option, its mark cleared and saved.
    ASSERT_TRUE(OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth,
                                                 OnboardingFailureGrowth::ResolveBox()));
    // The draw is made directly and not through the box pages, so the fail page stays on top. The
    // draw leaves this mark behind, which is what brings up the second reminder on an evaluation
    // soon after.
    ASSERT_TRUE(Progress().FailureGrowthAfterDrawPending);
    StepSeconds(0.5);
    EXPECT_EQ(Shown(), "failure-growth-reminder FailureGrowthAfterDraw growth-upgrade");
    EXPECT_FALSE(Progress().FailureGrowthAfterDrawPending);
    PlayerGameDataManager::ResetCacheForTests();
    // The mark has to be cleared in the save as well; if it were cleared only in memory, the
    // reminder would come up once more after the next start of the app.
    OnboardingController::Reset();
    EXPECT_FALSE(Progress().FailureGrowthAfterDrawPending) << "saved";
    StepSeconds(OnboardingFailureGrowth::ReminderSeconds + 0.5);
    EXPECT_EQ(Shown(), "none");

    // 4. A second page: the reminder only (on the box option), never the introduction again.
    Close(LAYERS::ElementLevelNotEnoughFail);
    EXPECT_EQ(Shown(), "none");
    OpenFailPage();
    StepSeconds(0.5);
    EXPECT_EQ(Shown(), "failure-growth-reminder FailureGrowthReminder growth-box");
    // Counted over the whole test: the first page showed the introduction once, and a second
    // showing on this page would make it 2.
    EXPECT_EQ(overlay->Count("show strong " + OnboardingLocalization::Get("FailureGrowthIntro")), 1);
}

TEST_F(GrowthLessonTest, FailureGrowthLessonStandsAsideWhenSkippedOffOrCovered) {
    OnboardingController::CompleteGuide("growth");
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::string shown;
    };
    // Trigger 13 is the introduction's rule and 14 the reminder's. The reminder only has its turn
    // once the introduction is done, so its case completes "failure-growth" as well; otherwise the
    // introduction would show and hide what is being tested. "on" comes last and leaves everything
    // switched on for the part after the loop.
    const std::vector<Case> cases{
        {"skipped", [] { Progress().SkippedGuides = {"failure-growth"}; }, "none"},
        {"the rule off",
         [this] {
             Configure(
                 std::string(R"({"OperationGuidesEnabled":true,"Rules":[{"Trigger":13,"Enabled":false}]})"));
         },
         "none"},
        {"the reminder's rule off",
         [this] {
             Configure(
                 std::string(R"({"OperationGuidesEnabled":true,"Rules":[{"Trigger":14,"Enabled":false}]})"));
             OnboardingController::CompleteGuide("failure-growth");
         },
         "none"},
        {"on", [] {}, "failure-growth FailureGrowthIntro "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back what an earlier case changed. This has to come before c.setUp(), which would
        // otherwise have its own configuration overwritten.
        Configure(std::string(kGuidesOn));
        Progress().SkippedGuides.clear();
        std::erase(Progress().CompletedGuides, "failure-growth");
        c.setUp();
        OpenFailPage();
        StepSeconds(1.0);
        EXPECT_EQ(Shown(), c.shown);
        Close(LAYERS::ElementLevelNotEnoughFail);
        StepSeconds(0.3);
        EXPECT_EQ(Shown(), "none") << "gone with the page";
    }
    // The introduction waits for the page's options, and gives way to a screen opened over the page.
    OpenFailPage();
    // The last case showed the introduction but did not confirm it, so it is not done and comes up
    // again with the page.
    StepSeconds(1.0);
    ASSERT_EQ(Shown(), "failure-growth FailureGrowthIntro ");
    pages_->Open(LAYERS::BoxesShowPage, true, true);
    StepSeconds(0.5);
    EXPECT_EQ(Shown(), "none");
    Close(LAYERS::BoxesShowPage);
    StepSeconds(0.5);
    // Being covered does not count as being seen: the introduction returns once the page is on top
    // again, since only Continue or a skip would end it.
    EXPECT_EQ(Shown(), "failure-growth FailureGrowthIntro ");
}

// Follows one timeline. The reminder shows at time t and would end at t + 5; the dialog is open
// for 10 s and moves the end to t + 15; at t + 14.8 it is still up, and half a second later it is
// gone.
TEST_F(GrowthLessonTest, FailureGrowthLessonSkipDialogTimeDoesNotCountAgainstTheReminder) {
    // A strong reminder (remote rule), so that its skip button opens the dialog.
    Configure(
        std::string(R"({"OperationGuidesEnabled":true,"Rules":[{"Id":"failure-growth-reminder","Trigger":14,
        "Strong":true,"Priority":15,"TextKey":"FailureGrowthReminder","Target":"growth-box","Enabled":true}]})"));
    // Both earlier guides are completed so that the page goes straight to the reminder.
    OnboardingController::CompleteGuide("growth");
    OnboardingController::CompleteGuide("failure-growth");
    OpenFailPage();
    StepSeconds(0.3);
    ASSERT_EQ(Shown(), "failure-growth-reminder FailureGrowthReminder growth-box");
    ASSERT_TRUE(OnboardingRunner::StrongActive());
    // The exact frame on which the reminder came up lies somewhere in the steps before, so its
    // start is worked out from its planned end.
    const double shownAt =
        OnboardingFailureGrowth::ReminderUntil() - OnboardingFailureGrowth::ReminderSeconds;
    StepSeconds(2.0);
    Runner()->OpenSkipDialog();
    ASSERT_NE(Runner()->SkipDialog(), nullptr);
    StepSeconds(10.0);
    Runner()->CloseSkipDialog();
    EXPECT_NEAR(OnboardingFailureGrowth::ReminderUntil(), shownAt + 15.0, 0.05)
        << "moved by the dialog's time";
    // Steps only what is left until shownAt + 14.8, measured on the same unscaled clock. Since at
    // least 12 s have gone by, that is 2.8 s or a little less, whatever the frame of the start
    // was.
    StepSeconds(shownAt + 14.8 - engine::Time::unscaledTime());
    EXPECT_EQ(Shown(), "failure-growth-reminder FailureGrowthReminder growth-box")
        << "the dialog's 10 s did not count";
    StepSeconds(0.5);
    EXPECT_EQ(Shown(), "none") << "5 s of reminder in all";
}

}  // namespace
}  // namespace game
