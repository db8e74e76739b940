// The gift object in play: its stage models and their fallbacks, the arrival in the box, the flights
// into the dock and back (with a tap during the way back), the outline, the pop, the turn into coins
// and the preview hooks.
#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/LuckyStar/AngelStarView.h"
#include "game/Level/Panels/CoinPool.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Panels/FinalCoinCollectManager.h"
#include "game/Level/Director/GameModels.h"
#include "game/Level/Gifts/GiftTemplates.h"
#include "game/Level/Dock/HLColors.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Gifts/Object.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Templates.h"
#include "engine/log/ProfilerMarker.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "engine/render/Screen.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

// Compares each component with an absolute tolerance, and all three must be within it.
bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// Time moves only through StepSeconds and StepFrames, so many tests look just before and just
// after a moment to pin when a change happens. A new duration in the gift's animations therefore
// usually means new step lengths here.
class ElementPrefabTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The size of a docked gift depends on the screen's aspect, so it is fixed here at 360 /
        // 640 = 0.5625. The dock flight test computes its expected scale from the same numbers.
        engine::Screen::SetSize(360, 640);
        GiftTemplates::Register(1001);
    }
    void TearDown() override {
        // Both are shared beyond one test. A coin listener captures local variables of its test by
        // reference, so one left subscribed would write to variables that no longer exist.
        CoinPool::CoinArrived.Clear();
        GameModels::Instance().gameElementModels.clear();
        RuntimeTest::TearDown();
    }
    // A gift of the level, as its template makes it.
    ElementPrefab* Gift(const std::string& path = GiftTemplates::PathOf(1001)) {
        engine::GameObject* go = engine::Templates::Instantiate(path);
        return go->GetComponent<ElementPrefab>();
    }
    static ElementModelInPanel Detail(int stage) {
        ElementModelInPanel detail;
        detail.Id = 1001;
        detail.LevelStage = stage;
        return detail;
    }
    // A gift settled in the box at stage 1 with spawn scale 0.5.
    ElementPrefab* Settled() {
        ElementPrefab* gift = Gift();
        gift->SetupInGameScene(0.5f, true, Detail(1)).Forget();
        // Past the half second after which the arrival hands the gift to physics, so callers get
        // one that already falls and collides.
        StepSeconds(0.6);
        return gift;
    }
    static engine::Rigidbody* Body(ElementPrefab* g) { return g->GetComponent<engine::Rigidbody>(); }
    static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }
};

TEST_F(ElementPrefabTest, ATemplateWithOnlyModelZeroServesEveryStage) {
    // The holder has the single child "0", so a request for stage 1, 2 or 3 has to fall back to
    // it.
    engine::Templates::Register("Test/OnlyZero", [] {
        engine::GameObject* root = engine::GameObject::Create("G");
        root->AddComponent<ElementPrefab>()->id = 7;
        engine::GameObject* holder = engine::GameObject::Create("[ROOT]", root->transform());
        engine::GameObject::Create("0", holder->transform())->AddComponent<game::Object>();
        return root;
    });
    ElementPrefab* gift = Gift("Test/OnlyZero");
    engine::GameObject* zero = gift->ROOT()->transform()->Find("0")->gameObject();
    // Stages 0 to 3 are the valid range. The fallback stops at its edges: 4 and -1 answer null,
    // although a model exists.
    for (int stage = 0; stage < 4; ++stage) EXPECT_EQ(gift->GetModelForLevel(stage), zero) << stage;
    EXPECT_EQ(gift->GetModelForLevel(4), nullptr);
    EXPECT_EQ(gift->GetModelForLevel(-1), nullptr);
    gift->ActiveModelByLevel(3, Detail(3));
    EXPECT_EQ(gift->activeModel.get(), zero);
    EXPECT_TRUE(zero->activeSelf());
    // The model takes the id of its own gift, 7, and not the 1001 that Detail carries.
    EXPECT_EQ(zero->GetComponent<game::Object>()->id, 7);
    // No outline on it: a warning, nothing else.
    gift->HighlightOutline(true, 3);
    EXPECT_TRUE(log_->Contains("Outline component not found on activeModel."));
}

TEST_F(ElementPrefabTest, AStageOutsideTheRangeKeepsTheModelShownAndUsesScaleInGame) {
    ElementPrefab* gift = Gift();
    gift->ActiveModelByLevel(2, Detail(2));
    engine::GameObject* two = gift->GetModelForLevel(2);
    EXPECT_EQ(gift->activeModel.get(), two);
    for (int s : {0, 1, 3}) EXPECT_FALSE(gift->GetModelForLevel(s)->activeSelf()) << s;
    // Stage 7 has no model, so the scale comes from this field: 0.9 x the spawn scale 2.0 = 1.8.
    // The level still becomes 7, while the model of stage 2 stays on show.
    gift->scaleInGame = 0.9f;
    auto arrival = gift->SetupInGameScene(2.0f, false, Detail(7));
    EXPECT_EQ(gift->level, 7);
    EXPECT_EQ(gift->activeModel.get(), two);
    EXPECT_TRUE(two->activeSelf());
    StepSeconds(0.45);
    EXPECT_TRUE(Near(gift->transform()->localScale(), glm::vec3(1.8f)));
}

TEST_F(ElementPrefabTest, TheArrivalGrowsTheGiftKinematicAndHandsItToPhysicsAfterHalfASecond) {
    ElementPrefab* gift = Gift();
    auto arrival = gift->SetupInGameScene(0.5f, false, Detail(1));
    engine::GameObject* model = gift->GetModelForLevel(1);
    EXPECT_EQ(gift->activeModel.get(), model);
    EXPECT_FALSE(model->GetComponent<game::Object>()->canClick);
    EXPECT_EQ(gift->transform()->localScale(), glm::vec3(0));
    // While it grows the gift is kinematic and without gravity, so that physics neither drops it
    // nor pushes it about before it has its full size.
    EXPECT_TRUE(Body(gift)->isKinematic());
    EXPECT_FALSE(Body(gift)->useGravity());
    StepSeconds(0.41);
    EXPECT_TRUE(Near(gift->transform()->localScale(), glm::vec3(0.75f)));  // 1.5 x 0.5
    // The growth is over by 0.41 s, but at 0.46 s the gift is still kinematic; the handover is
    // seen at 0.52 s. The scale and the physics thus follow two separate times.
    StepSeconds(0.05);
    EXPECT_TRUE(Body(gift)->isKinematic());
    EXPECT_FALSE(arrival.IsCompleted());
    StepSeconds(0.06);
    ASSERT_TRUE(arrival.IsCompleted());
    EXPECT_FALSE(Body(gift)->isKinematic());
    EXPECT_TRUE(Body(gift)->useGravity());
    // This caps the speed at which physics pushes overlapping bodies apart, so a gift that has
    // grown into its neighbours eases out of them instead of being thrown.
    EXPECT_FLOAT_EQ(Body(gift)->maxDepenetrationVelocity(), 1);
    EXPECT_GE(Body(gift)->solverIterations(), 8);
    EXPECT_GE(Body(gift)->solverVelocityIterations(), 2);
}

TEST_F(ElementPrefabTest, TheArrivalEndsSilentlyWhenTheGiftGoesBeforeItSettles) {
    ElementPrefab* gift = Gift();
    auto arrival = gift->SetupInGameScene(0.5f, false, Detail(0));
    StepSeconds(0.2);
    engine::Object::Destroy(gift->gameObject());
    // Runs to 0.7 s, past the moment when the arrival would have touched the body of the destroyed
    // gift. The task has to complete as a success, neither failed nor cancelled.
    StepSeconds(0.5);
    ASSERT_TRUE(arrival.IsCompleted());
    EXPECT_TRUE(arrival.IsCompletedSuccessfully());
}

TEST_F(ElementPrefabTest, TheFlightToTheDockLandsInTheSlotFacingThePlayerWithItsAura) {
    ElementPrefab* gift = Settled();
    gift->targetPosition = {1, 2, 3};
    // The marker's count goes on from whatever ran before, so only the difference is checked.
    const long long flights = engine::ProfilerMarker::Get("GiftPickup.StartFlight").count;
    gift->AnimateMoveToDock();
    EXPECT_EQ(engine::ProfilerMarker::Get("GiftPickup.StartFlight").count, flights + 1);
    engine::GameObject* model = gift->activeModel.get();
    EXPECT_TRUE(gift->isMovingToDock);
    EXPECT_TRUE(Body(gift)->isKinematic());
    EXPECT_FALSE(model->GetComponent<engine::Collider>()->enabled());
    // Only the root changes its layer; the model below it stays on Dynamic, so the change must not
    // be made to run through the children.
    EXPECT_EQ(gift->gameObject()->layer(), Layer("Default"));
    EXPECT_EQ(model->layer(), Layer("Dynamic"));  // the children keep theirs
    auto* aura = gift->transform()->Find("[Unit]/[AuraPS]")->GetComponent<engine::ParticleSystem>();
    // The aura starts between 0.55 s and 0.65 s, and the gift's place in the slot is checked at
    // 0.75 s.
    StepSeconds(0.55);
    EXPECT_FALSE(aura->isPlaying());
    StepSeconds(0.1);
    EXPECT_TRUE(aura->isPlaying());
    StepSeconds(0.1);
    EXPECT_TRUE(Near(gift->transform()->localPosition(), {1, 2, 3}));
    const float dock = 0.06f * Inventory::DockItemScaleMultiplierFor(360.0f / 640, 0.75f);
    EXPECT_TRUE(Near(gift->transform()->localScale(), glm::vec3(dock)));
    EXPECT_TRUE(Near(gift->transform()->eulerAngles(), GiftTemplates::kRotationInDock, 0.05f));
    // Its face (-z) turns up towards a camera above the player's side.
    const glm::vec3 face = gift->transform()->TransformDirection({0, 0, -1});
    // The angles above are only compared as numbers; this checks the direction they give. For a
    // direction of length one, y above 0.5 is more than 30 degrees above the horizontal.
    EXPECT_GT(face.y, 0.5f);
    EXPECT_LT(face.z, 0);
}

TEST_F(ElementPrefabTest, AGiftSentBackFallsOnlyAfterItsReturnFlightNotAtTheArrivalsSettling) {
    ElementPrefab* gift = Settled();
    gift->AnimateMoveToDock();
    StepSeconds(0.8);
    // The undo: the pool runs the arrival again beside the flight back.
    gift->SetupInGameScene(0.5f, true, Detail(1)).Forget();
    gift->AnimateMoveToPool(0.5f);
    // The collider is on again from the start of the way back, which is what lets a player tap the
    // gift in mid-flight.
    EXPECT_TRUE(gift->activeModel->GetComponent<engine::Collider>()->enabled());
    // At 0.55 s the restarted arrival has passed its half second and would by itself release the
    // body. The return flight is still running and must win; the body is released only by 0.62 s,
    // when the flight has ended.
    StepSeconds(0.55);
    EXPECT_TRUE(Body(gift)->isKinematic());
    EXPECT_EQ(gift->gameObject()->layer(), Layer("Default"));
    StepSeconds(0.07);
    EXPECT_FALSE(Body(gift)->isKinematic());
    EXPECT_TRUE(Body(gift)->useGravity());
    EXPECT_EQ(gift->gameObject()->layer(), Layer("Dynamic"));
    EXPECT_TRUE(Near(gift->transform()->localScale(), glm::vec3(0.75f), 0.01f));
}

TEST_F(ElementPrefabTest, TappedDuringItsWayBackTheGiftFliesToTheDockAndStaysThere) {
    ElementPrefab* gift = Settled();
    gift->AnimateMoveToDock();
    StepSeconds(0.8);
    gift->SetupInGameScene(0.5f, true, Detail(1)).Forget();
    gift->AnimateMoveToPool(0.5f);
    // At 0.3 s both the return flight and the restarted arrival are still running, so the new
    // flight to the dock has to overrule the two of them. If either finished its work, the gift
    // would get gravity again and fall out of its slot.
    StepSeconds(0.3);
    gift->targetPosition = {-2, 1, 0};
    gift->AnimateMoveToDock();
    EXPECT_FALSE(gift->returnFlight().IsActive());
    StepSeconds(1.0);  // well past where the way back would have ended
    EXPECT_TRUE(Body(gift)->isKinematic());
    EXPECT_FALSE(Body(gift)->useGravity());
    EXPECT_EQ(gift->gameObject()->layer(), Layer("Default"));
    EXPECT_TRUE(Near(gift->transform()->localPosition(), {-2, 1, 0}));
    // A docked gift must not be tapped again, so the collider that the way back had switched on is
    // off once more.
    EXPECT_FALSE(gift->activeModel->GetComponent<engine::Collider>()->enabled());
}

TEST_F(ElementPrefabTest, TheOutlineTakesItsColourWidthFadeAndFlash) {
    struct Case {
        const char* name;
        bool v;
        int width;
        std::optional<engine::Color> color;
        bool flash, fadeIn;
        // A negative alphaLater skips the later check, since a flashing outline has no fixed alpha
        // at that moment.
        float alphaAtOnce, alphaLater;  // later: 0.8 s on
        bool tracked;                   // an animation handle is held afterwards
    } cases[] = {
        {"white at once", true, 3, std::nullopt, false, false, 0.8f, 0.8f, false},
        {"fade-in", true, 3, std::nullopt, false, true, 0.0f, 0.8f, false},
        {"flash with fade-in", true, 3, HLColors::Yellow, true, true, 0.0f, -1, true},
        {"off", false, 2, std::nullopt, false, false, 0.8f, 0.8f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new gift for each case, so no colour or running animation carries over from the case
        // before.
        ElementPrefab* gift = Gift();
        gift->ActiveModelByLevel(0, Detail(0));
        auto* outline = gift->activeModel->GetComponent<engine::Outline>();
        gift->HighlightOutline(c.v, c.width, c.color, c.flash, c.fadeIn);
        EXPECT_EQ(outline->enabled(), c.v);
        EXPECT_FLOAT_EQ(outline->outlineWidth(), static_cast<float>(c.width));
        // Without a colour the outline is white at alpha 0.8. It is set even in the "off" case,
        // where the outline itself is disabled.
        const engine::Color expected = c.color.value_or(engine::Color(1, 1, 1, 0.8f));
        EXPECT_FLOAT_EQ(outline->outlineColor().r, expected.r);
        EXPECT_FLOAT_EQ(outline->outlineColor().b, expected.b);
        EXPECT_NEAR(outline->outlineColor().a, c.alphaAtOnce, 1e-4f);
        StepSeconds(0.81);
        if (c.alphaLater >= 0) {
            EXPECT_NEAR(outline->outlineColor().a, c.alphaLater, 0.01f);
        }
        EXPECT_EQ(gift->outlineFlashTween().IsActive(), c.tracked);
        if (c.tracked) {
            // -1 means that the flash repeats without end, so it never stops by itself and has to
            // be killed when the outline is switched off.
            EXPECT_EQ(gift->outlineFlashTween().Loops(), -1);
        }
        // Switching it off kills what runs.
        gift->HighlightOutline(false, 2);
        EXPECT_FALSE(gift->outlineFlashTween().IsActive());
        EXPECT_FALSE(outline->enabled());
    }
}

TEST_F(ElementPrefabTest, ThePopGlowsShrinksAndHidesTheGiftAndEndsSilentlyWhenItGoesEarly) {
    auto kind = std::make_shared<GameElementModel>();
    kind->UserElementData.Id = 1001;
    kind->SingleExp = kind->BaseSingleExp = 40;
    kind->FavoriteMultiplier = 1;
    GameModels::Instance().gameElementModels = {kind};
    ElementPrefab* gift = Settled();
    bool popped = false;
    gift->AnimatePop([&] { popped = true; });
    // The callback has already run when AnimatePop returns, before a single frame has passed. It
    // marks the start of the pop, not its end.
    EXPECT_TRUE(popped);
    EXPECT_TRUE(
        gift->transform()->Find("[Unit]/[GlowPS]")->GetComponent<engine::ParticleSystem>()->isPlaying());
    StepSeconds(0.42);
    // The gift is only hidden after the pop, not destroyed, so the pointer is still good here.
    EXPECT_FALSE(gift->gameObject()->activeSelf());
    ElementPrefab* early = Settled();
    early->AnimatePop();
    StepFrames(1);
    // Destroyed one frame into the pop, with the rest of the animation still to come. The steps
    // left over must notice that the gift is gone and log no error.
    engine::Object::Destroy(early->gameObject());
    StepSeconds(0.3);
    EXPECT_EQ(log_->Count("", engine::LogLevel::Error), 0);
}

// A scene with a coin pool and the collector's target; `arrival` answers each coin's arrival.
class CoinTurnTest : public ElementPrefabTest {
  protected:
    void SetUp() override {
        ElementPrefabTest::SetUp();
        engine::GameObject* coin = engine::GameObject::Create("Coin");
        coin->SetActive(false);
        engine::GameObject* poolGo = engine::GameObject::Create("CoinPool");
        // The pool's object stays inactive until its prefab and count are set, so the pool first
        // wakes with both in place. Activated earlier, it would start without a coin to prewarm
        // from.
        poolGo->SetActive(false);
        pool_ = poolGo->AddComponent<CoinPool>();
        pool_->coinPrefab = coin;
        pool_->prewarmCount = 3;
        poolGo->SetActive(true);
        engine::GameObject* target = engine::GameObject::Create("CollectorTarget");
        // The arrival check in the coin flight test compares against this same position.
        target->transform()->SetPosition({0, 8, 0});
        FinalCoinCollectManager::Instance()->collectorTarget = target->transform();
    }
    CoinPool* pool_ = nullptr;
};

TEST_F(CoinTurnTest, NoCoinsEndsRightAfterThePunchAndDestroysTheGift) {
    ElementPrefab* gift = Settled();
    // The reference turns false once the gift is destroyed, which the raw pointer cannot tell.
    // After the turn only `held` may be looked at.
    engine::Ref<ElementPrefab> held(gift);
    auto turn = gift->PlayElementToCoinAnimationAsync(0, 1.0f);
    EXPECT_TRUE(Body(gift)->isKinematic());
    EXPECT_TRUE(log_->Contains("[PlayElementToCoinAnimationAsync], coinCount: +0, coinAnimationSpeed: 1"));
    // With no coins to wait for, the turn is just the punch: still running at 0.1 s, finished by
    // 0.2 s.
    StepSeconds(0.1);
    EXPECT_FALSE(turn.IsCompleted());
    StepSeconds(0.1);
    EXPECT_TRUE(turn.IsCompletedSuccessfully());
    EXPECT_FALSE(held);
}

TEST_F(CoinTurnTest, CoinsFlyToTheCollectorAndThenTheGiftGoes) {
    int arrived = 0;
    CoinPool::CoinArrived.Subscribe([&](const CoinArriveInfo& info) {
        ++arrived;
        // The amount is the whole count and not one per coin: three coins arrive and each reports
        // 3. A listener that added them up would reach 9.
        EXPECT_EQ(info.Amount, 3);
        EXPECT_LT(glm::distance(info.WorldPosition, glm::vec3(0, 8, 0)), 0.01f);
        // A finished task lets the coin go on at once. The turn waits for what its listeners
        // answer, as the next test shows with a task that never ends.
        return engine::CompletedTask();
    });
    ElementPrefab* gift = Settled();
    engine::Ref<ElementPrefab> held(gift);
    auto turn = gift->PlayElementToCoinAnimationAsync(3, 2.0f);
    StepSeconds(1.5);
    EXPECT_TRUE(turn.IsCompletedSuccessfully());
    EXPECT_EQ(arrived, 3);
    EXPECT_FALSE(held);
    // All three coins are back, as many as the pool was prewarmed with, so none was lost or
    // created on top.
    EXPECT_EQ(pool_->AvailableCount(), 3);
    EXPECT_FALSE(log_->Contains("timed out"));
}

TEST_F(CoinTurnTest, CoinsThatNeverArriveWarnAfterFiveSecondsAndLeaveTheGift) {
    // Nothing completes this source, so each coin's arrival stays open and only the time limit can
    // end the turn.
    engine::CompletionSource<void> never;
    CoinPool::CoinArrived.Subscribe([never](const CoinArriveInfo&) { return never.Task(); });
    ElementPrefab* gift = Settled();
    engine::Ref<ElementPrefab> held(gift);
    auto turn = gift->PlayElementToCoinAnimationAsync(2, 1.0f);
    StepSeconds(5.0);
    EXPECT_FALSE(turn.IsCompleted());
    // The punch comes before the wait, so the five seconds run out a little after 5.0 s; the turn
    // is over by 5.3 s.
    StepSeconds(0.3);
    EXPECT_TRUE(turn.IsCompletedSuccessfully());
    EXPECT_TRUE(log_->Contains("PlayElementToCoinAnimationAsync timed out."));
    // Unlike a turn whose coins arrived, one that timed out does not destroy its gift, although
    // its task also completes as a success.
    EXPECT_TRUE(held);
}

TEST_F(ElementPrefabTest, InAPreviewTheGiftHoldsStillAndItsModelTurnsOnRequest) {
    ElementPrefab* gift = Settled();
    // Moved away from the origin first, so that the reset to zero below can be seen.
    gift->transform()->SetLocalPosition({3, 1, 0});
    gift->GetReadyForPreview();
    EXPECT_TRUE(Body(gift)->isKinematic());
    EXPECT_EQ(gift->transform()->localPosition(), glm::vec3(0));
    EXPECT_EQ(gift->transform()->localScale(), glm::vec3(1));
    gift->SetRotateItem(true);
    StepSeconds(0.75);
    // Follows the x axis through the rotation: after a quarter turn about y it lies along z. The
    // absolute value accepts either direction of turning, and 0.75 s a quarter makes 3 s for a
    // full turn.
    const glm::vec3 side = gift->ROOT()->transform()->localRotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(std::abs(side.z), 1.0f, 0.05f);  // a quarter turn about y in 0.75 s
    gift->SetRotateItem(false);
    // glm::quat takes w first, so this is the identity. Switching the rotation off puts the model
    // back at once rather than leaving it at the angle reached.
    EXPECT_EQ(gift->ROOT()->transform()->localRotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(ElementPrefabTest, EnabledGiftsJoinTheLuckyStarsViewAndLeaveItWhenDisabled) {
    engine::GameObject* hud = engine::GameObject::Create("LuckyStar");
    auto* star = hud->AddComponent<AngelStarManager>();
    // The manager and its view are linked both ways before the gift exists, since the gift looks
    // for the view once it is enabled.
    star->View = hud->AddComponent<AngelStarView>();
    star->View->Bind(star);
    ElementPrefab* gift = Gift();
    // Joining takes a frame, while leaving is checked straight after SetActive(false), without a
    // step in between.
    StepFrames(1);
    EXPECT_TRUE(star->View->IsTracking(gift));
    gift->gameObject()->SetActive(false);
    EXPECT_FALSE(star->View->IsTracking(gift));
    EXPECT_EQ(star->View->TrackedCount(), 0);
}

}  // namespace
}  // namespace game
