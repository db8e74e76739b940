// A level HUD with the lucky star as the scene builds it, on a stepped runtime: the level's numbers in
// the cache, a small gift set, the play status, and helpers that bring the visit to each state.
#pragma once

#include "game/Audio/Audio.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Core/PlayerGameDataManager.h"
#include "game/Gifts/GameElementModel.h"
#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/LuckyStar/AngelStarScene.h"
#include "game/Level/LuckyStar/AngelStarView.h"
#include "game/Level/Director/GameModels.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/GameplayPause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <memory>
#include <vector>

namespace game::testing {

// Gives each test its own HUD, star manager and view under one canvas, while the level cache,
// pause, time scale, locale and gift models behind them are global and put back by hand. SetUp
// builds the star but starts no level, so a test can still edit Settings or the cache before Begin
// hands the level over.
class AngelStarTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        GameplayPause::Reset();
        engine::Time::SetTimeScale(1);
        engine::Screen::SetSize(720, 1280);
        engine::Screen::SetSafeArea({0, 0, 720, 1280});
        LocaleManager::Initialize();
        LocaleManager::ChangeLocale("en");
        // Tests stand for a loss, a win or a revive by writing FAIL, WIN or PLAY here, so each one
        // has to start from PLAY.
        Cache::Game_cache::game_status = GameZTName(GameZT::PLAY);
        Cache::Game_cache::SubLevelExp = 1000;
        Cache::Game_cache::TotalResCount = 1;
        Cache::Game_cache::AccumulateEliminationExp = 0;
        Cache::Game_cache::ElementExpThreshold = 0;
        Cache::Game_cache::mode = Gamemode::Classicmode;
        Cache::Game_cache::RoleId.clear();
        PlayerGameDataManager::ResetCacheForTests();
        // Ten gifts of three kinds, 20 experience each.
        GameModels::Instance().gameElementModels = {Kind(1, 20), Kind(2, 20), Kind(3, 20)};

        engine::UIFactory::EnsureEventSystem();
        engine::Canvas* canvas = engine::UIFactory::CreateCanvas("GameCanvas");
        hud_ = canvas->gameObject()->AddComponent<GamePanel>();
        // The star takes this panel being active as a sign that the level is in view; hiding it
        // holds a waiting visit back.
        hud_->FunctionPanel =
            engine::UIFactory::CreateStretched("FunctionPanel", canvas->transform())->gameObject();
        hud_->isload = true;
        star_ = BuildAngelStar(canvas->transform());
        hud_->AngelStar = star_;
        view_ = star_->View.get();
    }
    // These values outlive the scene, so one left behind, such as a time scale of 0 from an open
    // offer, would reach the next test.
    void TearDown() override {
        GameModels::Instance().gameElementModels.clear();
        GameplayPause::Reset();
        engine::Time::SetTimeScale(1);
        Cache::Game_cache::game_status.reset();
        Cache::Game_cache::AccumulateEliminationExp = 0;
        LocaleManager::Reset();
        RuntimeTest::TearDown();
    }

    static std::shared_ptr<GameElementModel> Kind(int id, int exp) {
        auto kind = std::make_shared<GameElementModel>();
        kind->UserElementData.Id = id;
        kind->SingleExp = kind->BaseSingleExp = exp;
        kind->Count = kind->CountNoChange = 30;
        return kind;
    }
    // The package is none of those with a tutorial rule, so the ordinary rules and milestones
    // decide.
    static UserLevelDataModel NormalLevel() {
        UserLevelDataModel level;
        level.PackageId = "Pack_Normal";
        level.CurrentSubLevel = 2;
        level.Difficulty = Difficulty::Normal;
        return level;
    }
    // 90 gifts: 30 of each kind.
    static std::vector<int> Pool() {
        std::vector<int> pool;
        for (int i = 0; i < 90; ++i) pool.push_back(1 + i % 3);
        return pool;
    }
    // Starts a fresh attempt but leaves AccumulateEliminationExp as it is; a test that begins a
    // second level clears it first.
    void Begin(const UserLevelDataModel& level = NormalLevel(), int total = 90) {
        star_->BeginLevel(level, total, Pool());
    }
    // One elimination of three, with its experience added first as the star progress does.
    void Eliminate(int exp, int id = 1, int count = 3) {
        // The order matters: the manager weighs its milestones inside OnEliminationScored and has
        // to find the new total there.
        Cache::Game_cache::AccumulateEliminationExp += exp;
        star_->OnEliminationScored(count, id);
    }
    // Watching -> Pending -> Arriving -> Visiting.
    void BringVisitor() {
        Begin();
        Eliminate(50);  // 3 of 90 gifts is past 0.05... not yet: 3/90 = 0.033; 50/1000 below 0.1
        Eliminate(60);  // 110/1000 passes the progress milestone
        ASSERT_EQ(star_->State, OfferState::Pending);
        StepFrames(1);
        ASSERT_EQ(star_->State, OfferState::Arriving);
        StepSeconds(1.2);
        ASSERT_EQ(star_->State, OfferState::Visiting);
    }
    void OpenOffer() {
        BringVisitor();
        star_->OpenOffer();
        ASSERT_EQ(star_->State, OfferState::Offer);
    }

    // Plain pointers into the scene, filled by SetUp; the tests never delete them.
    GamePanel* hud_ = nullptr;
    AngelStarManager* star_ = nullptr;
    AngelStarView* view_ = nullptr;
};

}  // namespace game::testing
