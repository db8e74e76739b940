// The level start button of a pack: its three states (completed, locked, playable), the hint by the
// screens open around it, the skins and words by difficulty, and what a press does, in order: the
// completed toast, classic mode, the Hard warning (also at 0 energy), the start with energy or the
// privilege through the loading screen, and the energy store without either.
#include "tests/game/ImagePacks/ImagePackFixture.h"

#include "game/Economy/UserAssetsController.h"
#include "game/Locale/LocaleManager.h"
#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Toasts/ToastItem.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/json/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/level/ChapterPackagesBoot.h"

#include <gtest/gtest.h>

namespace game::testing_image_packs {
namespace {

// P: a free role's pack of two free chapters; L: the pack of a role behind the manual rule.
constexpr const char* kStartPacks = R"({"imagePackGame":[
    {"Id":"P","Sort":1,"RoleOrThemeId":"P","LevelConfigId":1,"SubLevelRes":[1,1],"SubLevelExp":[5,5],
     "SubLevelUnlock":[0,0]},
    {"Id":"L","Sort":2,"RoleOrThemeId":"L","UnlockId":201,"SubLevelRes":[1],"SubLevelExp":[5],"SubLevelUnlock":[0]}],
  "roleOrTheme":[{"Id":"P","IsOnlyShow":false,"PkgType":1},{"Id":"L","IsOnlyShow":false,"PkgType":1,"UnlockId":201}]})";
constexpr const char* kStartPackages = R"({"Packages":[
    {"Id":"P","PkgType":"role","Count":{"ChapterCount":2},"Chapters":[{"Id":1,"Count":1},{"Id":2,"Count":1}]},
    {"Id":"L","PkgType":"role","Count":{"ChapterCount":1},"Chapters":[{"Id":1,"Count":1}]}]})";

std::string Localized(const std::string& key) {
    return LocaleManager::GetLocalizedString(key).value_or(key);
}

class StartGameBtnViewTest : public ImagePackTest {
  protected:
    void SetUp() override {
        ImagePackTest::SetUp();
        // The unlock rules with the one privilege the button asks about.
        std::string rules = kRules;
        rules.insert(
            rules.rfind('}'),
            R"(,"privilegeDetailsConfig":[{"PrivilegeId":"InfiniteEnergy","PrivilegeType":5,"PrivilegeLevel":1}])");
        Load(AppConfig::Data().GameCommonConfig, rules);
        Load(AppConfig::Data().ChapterPackagesConfig, kStartPackages);
        Load(AppConfig::Data().ImagePackGameConfig, kStartPacks);
        testing_support::BootChapterPackages();
        engine::SceneManager::RegisterScene("LoadingScene", [this](engine::Scene&) { ++loadingScenes_; });
        Rebuild();
    }
    // The home as far as the button needs it; a start replaces it with the loading screen.
    void Rebuild() {
        engine::UIFactory::EnsureEventSystem();
        engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
        pages_ = BuildPagesRoot(canvas->transform());
        button_ = BuildButton(canvas->transform());
        StepFrames(2);
    }
    void TearDown() override {
        Cache::Game_cache::mode = Gamemode::Classicmode;
        ImagePackTest::TearDown();
    }

    ImagePackGameStartGameBtnView* BuildButton(engine::Transform* parent) {
        engine::Button* start = engine::UIFactory::CreateButton("Start", parent, "", "", {300, 128});
        auto* view = start->gameObject()->AddComponent<ImagePackGameStartGameBtnView>();
        view->startGameBtn = start;
        view->btnLabel = engine::UIFactory::CreateLabel(start->transform(), "", 30, engine::Color::white());
        view->btnHintLabel =
            engine::UIFactory::CreateLabel(start->transform(), "", 20, engine::Color::white());
        view->difficultyText = engine::UIFactory::CreateLabel(parent, "", 20, engine::Color::white());
        view->stars = engine::GameObject::Create("Stars", start->transform());
        view->viewGiftBtn = engine::UIFactory::CreateButton("Gifts", parent, "", "", {100, 100});
        engine::GameObject* badge = engine::GameObject::Create("UnlockView", parent);
        view->unlockView = badge->AddComponent<UnlockView>();
        return view;
    }
    static void SetEnergy(int n) {
        UserAssetsController::AddUserAssetsEnergyDatas(n - UserAssetsController::GetUserAssetsEnergyDatas(),
                                                       GetRewardWay::TEST);
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    bool ToastSays(const std::string& text) const {
        for (ToastItem* item : engine::GameObject::FindObjectsOfType<ToastItem>())
            if (item->message().Content == text) return true;
        return false;
    }

    Pages* pages_ = nullptr;
    ImagePackGameStartGameBtnView* button_ = nullptr;
    int loadingScenes_ = 0;
};

TEST_F(StartGameBtnViewTest, ThreeStatesPlayableLockedAndCompleted) {
    button_->InitView("P", false);
    EXPECT_EQ(Cache::Game_cache::current_ImagePackGameId.value_or(""), "P");
    EXPECT_TRUE(Shown(button_->startGameBtn.get()));
    EXPECT_TRUE(Shown(button_->btnLabel.get()));
    EXPECT_EQ(button_->btnLabel->text(), Localized("Date"));
    EXPECT_TRUE(button_->stars->activeSelf());
    EXPECT_TRUE(Shown(button_->difficultyText.get()));
    EXPECT_EQ(button_->difficultyText->text(), Localized("Relaxed"));
    EXPECT_EQ(button_->Skin(), 0);
    EXPECT_FALSE(Shown(button_->unlockView.get()));

    button_->InitView("L", false);
    EXPECT_TRUE(Shown(button_->startGameBtn.get()));
    EXPECT_EQ(button_->Skin(), 3) << "the locked skin";
    EXPECT_FALSE(Shown(button_->btnLabel.get()));
    EXPECT_FALSE(Shown(button_->btnHintLabel.get()));
    EXPECT_FALSE(button_->stars->activeSelf());
    EXPECT_FALSE(Shown(button_->difficultyText.get()));
    EXPECT_TRUE(Shown(button_->unlockView.get())) << "the badge tells the lock";

    Stand("P", 2, 0);  // the last resource of the last chapter
    button_->InitView("P", false);
    EXPECT_FALSE(Shown(button_->startGameBtn.get()));
    EXPECT_FALSE(Shown(button_->viewGiftBtn.get()));
    EXPECT_FALSE(Shown(button_->btnLabel.get()));
    EXPECT_FALSE(button_->stars->activeSelf());
    ASSERT_NE(button_->unlockView->unlockData, nullptr);
    EXPECT_EQ(button_->unlockView->unlockData->Id, ImagePackGameStartGameBtnView::kCompletedUnlockId);
}

TEST_F(StartGameBtnViewTest, HintFollowsTheScreensAroundIt) {
    struct Case {
        std::vector<LAYERS> open;
        Difficulty difficulty;
        std::string hint;
        bool ready;
    };
    const std::vector<Case> cases{
        {{}, Difficulty::Easy, "", false},
        {{LAYERS::ElementLevelNotEnoughFail}, Difficulty::Easy, "TryAgain", false},
        {{LAYERS::ElementLevelMaybeLowWarning}, Difficulty::Normal, "ImReadyGo", true},
        {{LAYERS::GameElementOptionsView}, Difficulty::Hard, "Start Anyway", false},
        {{LAYERS::ElementLevelNotEnoughFail, LAYERS::GameElementOptionsView},
         Difficulty::Easy,
         "ImReadyGo",
         true},
    };
    for (const Case& c : cases) {
        for (LAYERS lay : c.open) pages_->Open(lay, true, true);
        const auto hint = ImagePackGameStartGameBtnView::HintFor(pages_, c.difficulty);
        EXPECT_EQ(hint.key, c.hint);
        EXPECT_EQ(hint.ready, c.ready);
        for (LAYERS lay : c.open) pages_->Hide(lay, true);
    }
    // Drawn on the button: the ready colour for a chapter that is not Hard.
    pages_->Open(LAYERS::GameElementOptionsView, true, true);
    button_->InitView("P", true);
    EXPECT_EQ(button_->btnHintLabel->text(), Localized("ImReadyGo"));
    EXPECT_EQ(button_->btnHintLabel->color(), button_->BtnLabelReadyColor);
}

TEST_F(StartGameBtnViewTest, SkinsAndWordsByDifficulty) {
    button_->InitView("P", false);
    struct Case {
        int difficulty;
        const char* word;
    };
    for (const Case& c : {Case{0, "Relaxed"}, Case{1, "Challenging"}, Case{2, "Risky"}, Case{3, "Relaxed"},
                          Case{7, "Relaxed"}}) {
        button_->UpdateSkin(c.difficulty);
        EXPECT_EQ(button_->difficultyText->text(), Localized(c.word)) << c.difficulty;
        EXPECT_EQ(button_->Skin(), c.difficulty) << "the skin keeps the value";
    }
    EXPECT_EQ(ImagePackGameStartGameBtnView::SkinSprite(2), "Image/ImagePackSkin/StartBtn2");
    for (int skin = 0; skin <= 3; ++skin)
        EXPECT_TRUE(engine::SpriteLibrary::Has(ImagePackGameStartGameBtnView::SkinSprite(skin))) << skin;
}

TEST_F(StartGameBtnViewTest, PressOrderCompletedModeWarningEnergy) {
    struct Case {
        const char* what;
        bool complete;
        Difficulty difficulty;
        int energy;
        bool privilege;
        bool starts;
        LAYERS opens;
        const char* toast;
    };
    const std::vector<Case> cases{
        {"completed pack", true, Difficulty::Easy, 5, false, false, LAYERS::None, "MainDateCompleted"},
        {"Hard at 0 energy warns", false, Difficulty::Hard, 0, false, false,
         LAYERS::ElementLevelMaybeLowWarning, nullptr},
        {"0 without: toast and energy store", false, Difficulty::Easy, 0, false, false, LAYERS::HEART,
         "Not_enough_Energy"},
        {"1 energy starts", false, Difficulty::Easy, 1, false, true, LAYERS::None, nullptr},
        {"0 with the privilege starts", false, Difficulty::Normal, 0, true, true, LAYERS::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetEnergy(c.energy);
        if (c.privilege) {
            ASSERT_TRUE(UserAssetsController::AddUserAssetsPrivilegeDatas(
                "InfiniteEnergy", engine::DateTime::MaxValue(), ServiceType::VIP));
        }
        if (c.complete) Stand("P", 2, 0);
        button_->InitView("P", false);
        button_->difficulty = c.difficulty;
        Cache::Game_cache::mode = Gamemode::BlackHolemode;
        const int before = loadingScenes_;
        button_->OnClick();
        EXPECT_EQ(Cache::Game_cache::mode, c.complete ? Gamemode::BlackHolemode : Gamemode::Classicmode);
        StepFrames(2);
        EXPECT_EQ(loadingScenes_ - before, c.starts ? 1 : 0);
        EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), c.energy) << "the button spends nothing";
        if (c.starts) {
            EXPECT_EQ(Cache::Game_cache::current_ImagePackGameId.value_or(""), "P");
            Rebuild();  // the loading screen replaced the home
            continue;
        }
        if (c.opens != LAYERS::None) {
            EXPECT_TRUE(pages_->IsLayerActive(c.opens));
        }
        if (c.toast) {
            EXPECT_TRUE(ToastSays(Localized(c.toast)));
        }
        if (c.opens != LAYERS::None) pages_->Hide(c.opens, true);
        if (c.complete) Stand("P", 1, -1);
    }
}

}  // namespace
}  // namespace game::testing_image_packs
