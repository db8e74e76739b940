// The role-shard counter: the presented count, the delayed roll and its length, the silent refresh,
// the shortage pulse with its toast, the store button and listening only while enabled.
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/RoleShardPanel.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Toasts/ToastItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Checks the shard counter's label against game time, stepping in slices of 5 ms so that a check
// can sit 10 to 20 ms either side of a moment that matters. A change of the pool raises an event;
// the panel logs it, waits, then rolls its label to the new total. A label at rest reads "x12",
// while one that finished a roll reads a bare "17", and the tests use that prefix to tell a
// refresh from a completed roll. The pool lives in a singleton, so the fixture resets it around
// each test.
constexpr float kDt = 0.005f;

class RoleShardPanelTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        UserAssetsManager::Instance().ResetCacheForTests();
        RewardPresentation::Reset();
        engine::UIFactory::EnsureEventSystem();
        canvas_ = engine::UIFactory::CreateCanvas("MainCanvas");
        BuildPagesRoot(canvas_->transform());
        // The 12 shards are added before the panel exists, so it starts out showing them at rest
        // and no roll is pending when a test begins.
        UserAssetsController::AddUserAssetsRoleShardsDatas(12, "");
        engine::GameObject* root = engine::GameObject::Create("RoleShardPanel", canvas_->transform());
        // Inactive while its fields are filled, the panel is first enabled with its label, icon
        // and button in place.
        root->SetActive(false);
        panel_ = root->AddComponent<RoleShardPanel>();
        panel_->label = engine::UIFactory::CreateLabel(root->transform(), "", 28, engine::Color::white());
        panel_->imageIcon = engine::UIFactory::CreateImage("Icon", root->transform(), "");
        panel_->btnRoleShard = engine::UIFactory::CreateButton("Store", root->transform(), "", "", {60, 60});
        root->SetActive(true);
        StepFrames(1);
    }
    void TearDown() override {
        UserAssetsManager::Instance().ResetCacheForTests();
        RuntimeTest::TearDown();
    }
    std::string Label() const { return std::string(panel_->label->text()); }
    // The roll of `amount` (the pool already changed) ends after the delay and `seconds`, not before.
    void ExpectRoll(int amount, float seconds, const std::string& to) {
        SCOPED_TRACE(amount);
        const std::string before = Label();
        // Only the event is raised and the pool stays as it is, so the amount sets the length of
        // the roll while the label still ends at the pool's count.
        EventManager::UserRoleShardUpdate(amount, "", "Test");
        StepSeconds(0.84, kDt);
        EXPECT_EQ(Label(), before) << "nothing moves before the count-up delay";
        // This brings the time to 0.83 s plus the roll, and the last step to 0.86 s plus the roll.
        // The end of a roll that starts after 0.85 s lies between them.
        StepSeconds(0.01 + seconds - 0.02, kDt);
        EXPECT_TRUE(engine::Tweens::IsTweening(panel_->label.get())) << "still rolling";
        StepSeconds(0.03, kDt);
        EXPECT_EQ(Label(), to);
    }

    engine::Canvas* canvas_ = nullptr;
    RoleShardPanel* panel_ = nullptr;
};

TEST_F(RoleShardPanelTest, ARewardRollsFromTheShownCountToTheBareNumberAfterTheDelay) {
    EXPECT_EQ(Label(), "x12");
    EXPECT_EQ(panel_->beforeRoleShardCount, 12);
    log_->Clear();
    UserAssetsController::AddUserAssetsRoleShardsDatas(5, "");
    EXPECT_TRUE(log_->Contains(
        "[RoleShardPanel] Current RoleShard Count: 12, Change Amount: 5, After Change: 17, Event: Reward"));
    // The field moves to the new total at once, while the label keeps the old one through the
    // delay.
    EXPECT_EQ(panel_->beforeRoleShardCount, 17);
    StepSeconds(0.84, kDt);
    EXPECT_EQ(Label(), "x12");
    StepSeconds(0.39, kDt);  // 0.405 s of roll
    EXPECT_TRUE(engine::Tweens::IsTweening(panel_->label.get()));
    StepSeconds(0.03, kDt);
    EXPECT_EQ(Label(), "17");
}

TEST_F(RoleShardPanelTest, TheRollLastsFromPointFourToTwoSecondsByTheChange) {
    struct Case {
        int amount;
        float seconds;
    };
    // The lengths fit 0.4 s plus a thousandth of a second per shard, held between 0.4 and 2: 100
    // gives 0.5, 1600 reaches 2.0 exactly, 5000 is cut to 2.0 and -10 is raised to 0.4.
    const Case cases[] = {{0, 0.4f}, {-10, 0.4f}, {100, 0.5f}, {1600, 2.0f}, {5000, 2.0f}};
    for (const Case& c : cases) {
        panel_->InitData();  // "x12" again; the event alone sets the length, the pool the target
        ExpectRoll(c.amount, c.seconds, "12");
    }
}

TEST_F(RoleShardPanelTest, ASilentRefreshStopsTheRollAndAShortagePulsesWithoutStoppingIt) {
    UserAssetsController::AddUserAssetsRoleShardsDatas(5, "");
    StepSeconds(1.0, kDt);  // rolling
    RewardPresentation::OnSilentRefresh.Raise();
    EXPECT_EQ(Label(), "x17");
    // The roll would have ended about 1.26 s after the change. Stepping to 2 s shows that it never
    // came back to replace "x17" with "17".
    StepSeconds(1.0, kDt);
    EXPECT_EQ(Label(), "x17") << "the roll was stopped";

    UserAssetsController::AddUserAssetsRoleShardsDatas(3, "");
    StepSeconds(0.9, kDt);  // rolling
    EventManager::RoleShardCountNotEnoughEffect();
    engine::Transform* t = panel_->label->transform();
    // The pulse peaks about 0.2 s after the event and is back at normal size by 0.45 s. By then
    // 1.35 s have passed since the change, enough for the 0.403 s roll to finish at "20".
    StepSeconds(0.2, kDt);
    EXPECT_NEAR(t->localScale().x, RoleShardPanel::kPulseScale, 0.02f);
    StepSeconds(0.25, kDt);
    EXPECT_NEAR(t->localScale().x, 1.0f, 0.02f);
    EXPECT_EQ(Label(), "20") << "the roll went on";
    bool toast = false;
    for (ToastItem* item : engine::GameObject::FindObjectsOfType<ToastItem>())
        toast |= item->message().Type == ToastType::Warning &&
                 item->message().Content == LocaleManager::Text("ShardsNotEnough");
    EXPECT_TRUE(toast);
}

TEST_F(RoleShardPanelTest, ItListensOnlyWhileEnabledAndItsButtonLeadsToTheProps) {
    auto sprite = engine::SpriteLibrary::GetShared("Image/lockIcon/RoleShard");
    panel_->SetPicture(sprite);
    EXPECT_EQ(panel_->imageIcon->sprite(), sprite.get());

    panel_->gameObject()->SetActive(false);
    log_->Clear();
    // The pool does change to 16 here; the disabled panel just does not hear of it. Enabling it
    // reads the pool afresh, hence "x16" with no roll.
    UserAssetsController::AddUserAssetsRoleShardsDatas(4, "");
    EventManager::RoleShardCountNotEnoughEffect();
    RewardPresentation::OnSilentRefresh.Raise();
    EXPECT_FALSE(log_->Contains("[RoleShardPanel]"));
    EXPECT_EQ(Label(), "x12");
    panel_->gameObject()->SetActive(true);
    EXPECT_EQ(Label(), "x16");

    // Starting from another tab makes the switch to PROPS visible.
    Cache::Shop_temp_data::currentStoreTab = StoreTabName::HOME;
    panel_->btnRoleShard->onClick().Invoke();
    EXPECT_EQ(Cache::Shop_temp_data::currentStoreTab, StoreTabName::PROPS);
}

}  // namespace
}  // namespace game
