// The combo counter's window and badge, the milestone doors' transitions and the star bar's fills,
// on small hand-made HUD pieces stepped frame by frame.
#include "game/Gifts/GameCommonController.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/LuckyStar/AngelStarView.h"
#include "game/Level/Score/BoxManager.h"
#include "game/Level/Score/ComboManager.h"
#include "game/Level/Score/ComboScoreFeedback.h"
#include "game/Level/Score/ProcessBarManager.h"
#include "game/Onboarding/GameplayPause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace game {
namespace {

// ---- combo ---------------------------------------------------------------------------------------------

class ComboTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create("ComboBadge");
        go->AddComponent<engine::RectTransform>();
        fever_ = engine::GameObject::Create("Fever", go->transform());
        ring_ = engine::UIFactory::CreateImage("Ring", go->transform(), "UI/Ring");
        ring_->SetType(engine::Image::Type::Filled);
        label_ = engine::UIFactory::CreateLabel(go->transform(), " ", 40, engine::Color::white());
        pulse_ = ring_->gameObject()->AddComponent<engine::UIShiny>();
        combo_ = go->AddComponent<ComboManager>();
        // As the level builds it: the score feedback's pulse rides the badge.
        feedback_ = go->AddComponent<ComboScoreFeedback>();
        // The feedback's visual is the badge's own rect, the same transform the combo would
        // bounce. That shared transform is why the two must not animate it together.
        feedback_->Visual = go->GetComponent<engine::RectTransform>();
        combo_->feverBGObj = fever_;
        combo_->circle = ring_;
        combo_->comboNumText = label_;
        combo_->circleEffectTweener = pulse_;
        // Each raise is appended, so the tests can check how often the level event fires as well
        // as its values.
        combo_->OnComboLevelChanged.Subscribe([this](int level) { levels_.push_back(level); });
        StepFrames(2);  // its first frame hides it
    }
    void TearDown() override {
        // The pause state is static and outlives the fixture's objects. Without the reset, a pause
        // still held at the end of one test would freeze the countdown in the next.
        GameplayPause::Reset();
        RuntimeTest::TearDown();
    }
    // Zero or a negative number adds nothing.
    void Add(int times) {
        for (int i = 0; i < times; ++i) combo_->AddCombo();
    }

    ComboManager* combo_ = nullptr;
    ComboScoreFeedback* feedback_ = nullptr;
    engine::GameObject* fever_ = nullptr;
    engine::Image* ring_ = nullptr;
    engine::Text* label_ = nullptr;
    engine::UIShiny* pulse_ = nullptr;
    std::vector<int> levels_;
};

TEST_F(ComboTest, TheCountSetsTheLevelTheMultiplierAndTheLabel) {
    EXPECT_FALSE(combo_->gameObject()->activeSelf()) << "hidden until the first combo";
    // The expected multipliers come from the game's init values, so a change of the ratings there
    // needs no edit in the table.
    const GameInitModel init = GameCommonController::GetGameInitValues();
    struct Case {
        int count;
        int level;
        float multiplier;
        std::string label;
        bool fever;
    };
    // The rows run on one badge and the count only grows, so they have to stay in ascending order.
    // The label literals are split because a hex escape swallows any hex digits that follow it,
    // and the number would otherwise become part of the escape.
    const Case cases[] = {{1, 0, 1.0f,
                           "\xC3\x97"
                           "1",
                           false},
                          {3, 1, init.DifficultyRatingT0,
                           "\xC3\x97"
                           "3",
                           false},
                          {6, 2, init.DifficultyRatingT1,
                           "\xC3\x97"
                           "6",
                           false},
                          {8, 2, init.DifficultyRatingT1,
                           "\xC3\x97"
                           "8",
                           false},
                          {9, 3, init.DifficultyRatingT2, "MAX", true},
                          {12, 3, init.DifficultyRatingT2, "MAX", true}};
    for (const Case& c : cases) {
        // Adds the difference to the previous row: 1, 2, 3, 2, 1 and 3 combos, which make the
        // twelve raises counted after the loop.
        Add(c.count - combo_->ComboNum());
        EXPECT_EQ(combo_->ComboLevel(), c.level) << c.count;
        EXPECT_FLOAT_EQ(combo_->ComboExpMultiplier(), c.multiplier) << c.count;
        // The label is read after the badge's animation had time to swap the text. Six waits of
        // 0.63 s come to less than 4 s, so the combo cannot run out between rows.
        StepSeconds(0.3 + 0.28 + 0.05);
        EXPECT_EQ(label_->text(), c.label) << c.count;
        EXPECT_EQ(fever_->activeSelf(), c.fever) << c.count;
        EXPECT_TRUE(combo_->isShowing);
    }
    // One raise per change of the count, with the new count's level; an equal write raises nothing.
    EXPECT_EQ(levels_.size(), 12u);
    // The third raise belongs to count 3, the first count of level 1.
    EXPECT_EQ(levels_[2], 1);
    combo_->SetComboNum(12);
    EXPECT_EQ(levels_.size(), 12u);
}

TEST_F(ComboTest, AComboOnAShownBadgeLeavesItsScaleToThePulse) {
    Add(1);
    // The badge's own show animation also tweens the transform, so it has to be over before the
    // absence of a tween means anything.
    StepSeconds(0.6);  // shown
    ASSERT_TRUE(combo_->isShowing);
    EXPECT_FALSE(engine::Tweens::IsTweening(combo_->transform()));
    Add(1);
    EXPECT_FALSE(engine::Tweens::IsTweening(combo_->transform())) << "no shake on top of the pulse";

    // A badge without the pulse bounces by itself.
    engine::Object::DestroyImmediate(feedback_);
    StepFrames(1);
    Add(1);
    EXPECT_TRUE(engine::Tweens::IsTweening(combo_->transform()));
}

TEST_F(ComboTest, ElevenSecondsWithoutAnEliminationEndTheComboOnceAndHideTheBadge) {
    Add(3);
    // The countdown starts above what the ring can show. After one second about 10000 ms are left,
    // with 100 ms allowed for the timer's step, and the ring is still full.
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(ring_->fillAmount(), 1.0f) << "full (clamped) down to 10000 ms";
    EXPECT_LE(combo_->comboLeftTime, 10100);
    // Drops the three raises of the build-up, so that the list holds only what the ending raises:
    // a single 0.
    levels_.clear();
    StepSeconds(10.5);
    EXPECT_EQ(combo_->ComboNum(), 0);
    EXPECT_EQ(levels_, std::vector<int>{0});
    EXPECT_FALSE(combo_->isShowing);
    // isShowing falls as soon as the combo ends, but the object stays active until the hide
    // animation has played.
    StepSeconds(0.6);
    EXPECT_FALSE(combo_->gameObject()->activeSelf());
    StepSeconds(2);
    EXPECT_EQ(levels_, std::vector<int>{0}) << "nothing more once it ended";
}

TEST_F(ComboTest, APauseHoldsTheRingAndTheCount) {
    Add(2);
    // With only 500 ms left, three unpaused seconds would end the combo, so an unchanged value
    // shows that the timer really stood still.
    combo_->comboLeftTime = 500;
    // Only the address of this local matters: it is the key under which the pause is held, and
    // Release has to get the same one.
    const int owner = 0;
    GameplayPause::Set(&owner, OnboardingPause::Timers);
    StepSeconds(3);
    EXPECT_EQ(combo_->comboLeftTime, 500);
    EXPECT_EQ(combo_->ComboNum(), 2);
    GameplayPause::Release(&owner);

    // The lucky star's own pause holds it the same way.
    engine::GameObject* starGo = engine::GameObject::Create("AngelStar");
    AngelStarManager* star = starGo->AddComponent<AngelStarManager>();
    // Setting the flag by hand is enough; the countdown looks at it while it runs, so no lucky
    // star round has to be played.
    star->ownsPause = true;
    StepSeconds(1);
    EXPECT_EQ(combo_->comboLeftTime, 500);
    star->ownsPause = false;
    // Shorter than the 500 ms left, so the timer moves while something still remains for the Pause
    // check below.
    StepSeconds(0.45);
    EXPECT_LT(combo_->comboLeftTime, 500);

    // Pause() stops the countdown itself; Resume() restarts it.
    const int left = combo_->comboLeftTime;
    // The fixture serves as the caller passed to both Pause and Resume.
    combo_->Pause(this);
    StepSeconds(1);
    EXPECT_EQ(combo_->comboLeftTime, left);
    combo_->Resume(this);
    StepSeconds(0.25);
    EXPECT_LT(combo_->comboLeftTime, left);
}

TEST_F(ComboTest, TheLastStepsAndThePulse) {
    Add(1);
    // With the automatic countdown stopped, only the direct CountdownTimer calls below move the
    // time, which makes each step exact.
    combo_->Pause(this);
    // Less than one timer step, so the subtraction has to be clamped to 0. Reaching 0 does not end
    // the combo yet; the next call finds nothing left, clears the count and hides the badge.
    combo_->comboLeftTime = 50;
    combo_->CountdownTimer();
    EXPECT_EQ(combo_->comboLeftTime, 0);
    EXPECT_EQ(combo_->ComboNum(), 1);
    combo_->CountdownTimer();
    EXPECT_EQ(combo_->ComboNum(), 0);
    EXPECT_FALSE(combo_->isShowing);

    // The pulse: slow above 0.55 of the ring, faster (curve) below, fastest when empty.
    struct Case {
        float fill;
        float duration;
        float interval;
    };
    // A fill of exactly 0.55 still belongs to the slow side. The empty ring gives the other
    // extreme, 0.02 s with no interval.
    const Case cases[] = {{0.8f, 0.5f, 10.0f}, {0.55f, 0.5f, 10.0f}, {0.0f, 0.02f, 0.0f}};
    for (const Case& c : cases) {
        Add(1);
        // Pausing again after each Add keeps the countdown from running by itself, whatever the
        // new combo did to it.
        combo_->Pause(this);
        // A fill tween still running on the ring would overwrite the value set on the next line.
        engine::Tweens::Kill(ring_);
        ring_->SetFillAmount(c.fill);
        // The same time in each row shows that the pulse follows the ring's present fill and not
        // the time left: the rows differ only in the fill and get different durations.
        combo_->comboLeftTime = 5000;
        combo_->CountdownTimer();
        EXPECT_NEAR(pulse_->duration(), c.duration, 1e-4) << c.fill;
        EXPECT_FLOAT_EQ(pulse_->interval(), c.interval) << c.fill;
    }
    engine::Tweens::Kill(ring_);
    ring_->SetFillAmount(0.3f);
    combo_->CountdownTimer();
    // Below 0.55 the curve is evaluated at the fill and clamped to 0..1, then mapped to 0.02 +
    // 0.48 * v seconds. So v = 0 gives 0.02 and v = 1 gives 0.5, the two ends seen in the table.
    const float v = std::clamp(combo_->fillToCurve.Evaluate(0.3f), 0.0f, 1.0f);
    EXPECT_NEAR(pulse_->duration(), 0.02f + 0.48f * v, 1e-4);
    // Strict bounds on both sides, so a curve that is flat at either end at this fill would fail.
    EXPECT_GT(pulse_->duration(), 0.02f);
    EXPECT_LT(pulse_->duration(), 0.5f);
}

// ---- doors ---------------------------------------------------------------------------------------------

class DoorProbe : public engine::ComponentBase<DoorProbe, DoorManager> {
  public:
    // Names of the animations in the order they were started.
    std::vector<std::string> played;
    bool failOpen = false;

  protected:
    engine::Task<void> PlayOpenAnimation() override {
        played.push_back("open");
        // The name is recorded before the throw, so a failed opening still counts as started.
        // Because the method is a coroutine, the exception ends up in the returned task and does
        // not leave the call itself.
        if (failOpen) throw std::runtime_error("open failed");
        co_return;
    }
    engine::Task<void> PlayPendingAnimation() override {
        played.push_back("pending");
        co_return;
    }
    engine::Task<void> PlayCloseAnimation() override {
        played.push_back("close");
        co_return;
    }
    engine::Task<void> PauseAnimation() override {
        played.push_back("pause");
        co_return;
    }
    // The probe has no visuals to refresh, so only the animations leave a trace in played.
    engine::Task<void> HandleState() override { co_return; }
    engine::Task<void> Init() override {
        // Gives the door a known starting state, which the table relies on for the rows that begin
        // closed.
        state = DoorState::Close;
        co_return;
    }
};

using DoorTest = testing_support::RuntimeTest;

TEST_F(DoorTest, TheTransitionTable) {
    enum Op { Open, Pending, Close, Done, Pause };
    struct Case {
        const char* name;
        DoorState from;
        Op op;
        // Passed as the first argument of the setter. In the rows it silences only the closing
        // animation; open, pending and pause play even when it is true.
        bool skip;
        DoorState to;
        bool reported;
        std::vector<std::string> played;
    };
    // A setter asked for the state the door already has changes nothing and reports false, except
    // for close, which plays and reports again. Pending is also refused from open, but accepted
    // from pause.
    const Case cases[] = {
        {"open a closed door", DoorState::Close, Open, true, DoorState::Open, true, {"open"}},
        {"open an open door", DoorState::Open, Open, true, DoorState::Open, false, {}},
        {"pending never goes back from open", DoorState::Open, Pending, true, DoorState::Open, false, {}},
        {"pending a pending door", DoorState::Pending, Pending, true, DoorState::Pending, false, {}},
        {"pending a paused door", DoorState::Pause, Pending, true, DoorState::Pending, true, {"pending"}},
        {"close a closed door plays again",
         DoorState::Close,
         Close,
         false,
         DoorState::Close,
         true,
         {"close"}},
        {"close skipped plays nothing", DoorState::Open, Close, true, DoorState::Close, true, {}},
        {"done has no animation", DoorState::Open, Done, false, DoorState::Done, true, {}},
        {"done twice", DoorState::Done, Done, false, DoorState::Done, false, {}},
        {"pause", DoorState::Open, Pause, true, DoorState::Pause, true, {"pause"}},
        {"pause a paused door", DoorState::Pause, Pause, true, DoorState::Pause, false, {}},
    };
    for (const Case& c : cases) {
        // A new door for each row, so no state or recorded animation carries over.
        auto* door = engine::GameObject::Create("Door")->AddComponent<DoorProbe>();
        // Sets the index that the handlers report and the object's name, and leaves the door
        // closed. The probe's tasks never suspend, so they are finished when the call returns and
        // can be forgotten.
        door->SetData(4, "Door_4").Forget();
        // Reach the starting state, then forget what that played.
        switch (c.from) {
            case DoorState::Open:
                door->SetOpened(true).Forget();
                break;
            case DoorState::Pending:
                door->SetPending(true).Forget();
                break;
            case DoorState::Done:
                door->SetDone(true).Forget();
                break;
            case DoorState::Pause:
                door->SetPause(true).Forget();
                break;
            // SetData has already closed the door, and closing it again would play.
            case DoorState::Close:
                break;
        }
        door->played.clear();
        std::vector<std::pair<bool, int>> reports;
        auto report = [&](bool changed, int index) { reports.emplace_back(changed, index); };
        switch (c.op) {
            case Open:
                door->SetOpened(c.skip, report).Forget();
                break;
            case Pending:
                door->SetPending(c.skip, report).Forget();
                break;
            case Close:
                door->SetClosed(c.skip, report).Forget();
                break;
            case Done:
                door->SetDone(c.skip, report).Forget();
                break;
            case Pause:
                door->SetPause(c.skip, report).Forget();
                break;
        }
        EXPECT_EQ(door->State(), c.to) << c.name;
        EXPECT_EQ(door->played, c.played) << c.name;
        // The handler has to be called exactly once, also when nothing changed. The assert
        // protects the access to reports[0] below.
        ASSERT_EQ(reports.size(), 1u) << c.name;
        EXPECT_EQ(reports[0], std::make_pair(c.reported, 4)) << c.name;
        EXPECT_EQ(door->gameObject()->name(), "Door_4");
    }
}

TEST_F(DoorTest, AFailingAnimationKeepsTheNewStateAndCallsNoHandler) {
    auto* door = engine::GameObject::Create("Door")->AddComponent<DoorProbe>();
    door->failOpen = true;
    bool called = false;
    // The task is kept instead of forgotten, because it carries the exception that Result throws
    // again. It is complete without a frame having passed.
    engine::Task<void> open = door->SetOpened(false, [&](bool, int) { called = true; });
    EXPECT_TRUE(open.IsCompleted());
    EXPECT_THROW(open.Result(), std::runtime_error);
    EXPECT_FALSE(called);
    // The state is set before the animation plays and is not rolled back when the animation fails.
    EXPECT_EQ(door->State(), DoorState::Open);

    // InitState replays the state; a paused door does nothing.
    door->failOpen = false;
    door->played.clear();
    door->SetPause(true).Forget();
    // Drops the pause animation just played, so that anything in the list afterwards could come
    // only from InitState.
    door->played.clear();
    door->InitState();
    EXPECT_TRUE(door->played.empty());
}

TEST_F(DoorTest, TheBarsBoxShowsOneImageByState) {
    engine::GameObject* go = engine::GameObject::Create("Box");
    auto* box = go->AddComponent<BoxManager>();
    engine::Image* images[3];
    for (int i = 0; i < 3; ++i) images[i] = engine::UIFactory::CreateImage("I", go->transform(), "UI/White");
    box->closeImage = images[0];
    box->pendingImage = images[1];
    box->openImage = images[2];
    box->SetData(0, "Door_0").Forget();
    // Reads the active flags in the order close, pending, open.
    auto shown = [&] {
        return std::make_tuple(images[0]->gameObject()->activeSelf(), images[1]->gameObject()->activeSelf(),
                               images[2]->gameObject()->activeSelf());
    };
    EXPECT_EQ(shown(), std::make_tuple(true, false, false));
    box->SetPending(true).Forget();
    EXPECT_EQ(shown(), std::make_tuple(false, true, false));
    box->SetOpened(true).Forget();
    EXPECT_EQ(shown(), std::make_tuple(false, false, true));
    // A paused box hides all three images, so none of them can be taken for its state.
    box->SetPause(true).Forget();
    EXPECT_EQ(shown(), std::make_tuple(false, false, false));
    box->SetDone(true).Forget();
    EXPECT_EQ(box->State(), DoorState::Done);
}

// ---- star bar ------------------------------------------------------------------------------------------

constexpr const char* kTestDoor = "Test/StarBarDoor";

class StarBarTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The doors here are real BoxManager components without images, so opening them has to
        // work with the image fields unset.
        engine::Templates::Register(kTestDoor, [] {
            engine::GameObject* go = engine::GameObject::Create("Door");
            go->AddComponent<engine::RectTransform>();
            go->AddComponent<BoxManager>();
            return go;
        });
        canvas_ = engine::UIFactory::CreateCanvas("Canvas");
        // A width of 500 with five stars puts the doors 100 apart.
        engine::RectTransform* rect = engine::UIFactory::CreateRect(
            "Bar", canvas_->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 40});
        bar_ = rect->gameObject()->AddComponent<ProcessBarManager>();
        bar_->fill = engine::UIFactory::CreateImage("Fill", rect, "UI/White", {500, 40});
        bar_->fill->SetType(engine::Image::Type::Filled);
        bar_->fill->SetFillAmount(0);
        bar_->doorParent = engine::UIFactory::CreateRect("Doors", rect);
        bar_->door = kTestDoor;
    }
    // Each entry holds whether a star was reached, its index or -1, and whether its door opened
    // just now, which is false for a door that was open before. The callback captures the fixture,
    // so it must not be used after the test.
    ProcessBarManager::FillCallback Record() {
        return [this](bool reached, int index, bool now) { calls_.emplace_back(reached, index, now); };
    }
    [[nodiscard]] std::vector<bool> Open() const {
        std::vector<bool> open;
        for (const auto& d : bar_->doorManagers) open.push_back(d->State() == DoorState::Open);
        return open;
    }

    engine::Canvas* canvas_ = nullptr;
    ProcessBarManager* bar_ = nullptr;
    std::vector<std::tuple<bool, int, bool>> calls_;
};

TEST_F(StarBarTest, SetDataPlacesTheDoorsAndOpensTheReachedOnes) {
    // The arguments are the number of stars, how many are already reached, and the fill. Two doors
    // open here although the fill stays at 0: the open doors follow the second argument, not the
    // fill.
    bar_->SetData(5, 2, 0);
    ASSERT_EQ(bar_->DoorCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bar_->doorManagers[static_cast<size_t>(i)]->gameObject()->name(),
                  "Door_" + std::to_string(i));
        // Door i is at 500 / 5 * (i + 1), from 100 to 500, so the last one marks the full bar; its
        // fill amount is the same position as a fraction.
        EXPECT_FLOAT_EQ(bar_->doorManagers[static_cast<size_t>(i)]->transform()->localPosition().x,
                        100.0f * (i + 1));
        EXPECT_FLOAT_EQ(bar_->starFillAmounts[static_cast<size_t>(i)], (i + 1) / 5.0f);
    }
    EXPECT_EQ(Open(), (std::vector<bool>{true, true, false, false, false}));
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(bar_->FillAmount(), 0.0f);

    // A rebuild replaces the doors; all open at once and a straight fill to 1 calls nothing back.
    bar_->SetData(5, 5, 1);
    // The frame lets the old doors go before the children are counted; with both sets the parent
    // would have ten.
    StepFrames(1);
    EXPECT_EQ(bar_->doorParent->childCount(), 5);
    EXPECT_EQ(Open(), std::vector<bool>(5, true));
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(bar_->FillAmount(), 1.0f);

    // Zero stars: no doors, and a star-by-star fill ends between stars.
    bar_->SetData(0, 0, 0);
    bar_->SetFillAmount(0.5f, true, Record());
    StepSeconds(0.6);
    EXPECT_EQ(bar_->DoorCount(), 0);
    EXPECT_EQ(calls_, (std::vector<std::tuple<bool, int, bool>>{{false, -1, false}}));
}

TEST_F(StarBarTest, StarByStarStopsAtEachNewStar) {
    bar_->SetData(5, 0, 0);
    StepSeconds(0.6);
    // The way to 0.5 passes stars at 0.2 and 0.4, but the fill stops at the first one. It opens
    // door 0 and keeps 0.5 - 0.2 = 0.3 as the remainder.
    bar_->SetFillAmount(0.5f, true, Record());
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(bar_->FillAmount(), 0.2f);
    EXPECT_EQ(calls_, (std::vector<std::tuple<bool, int, bool>>{{true, 0, true}}));
    EXPECT_NEAR(bar_->remainingFillAmount, 0.3f, 1e-6);
    EXPECT_TRUE(bar_->isOpeningBox);

    // Below the next star: the fill goes to the amount, nothing reached, the remainder kept.
    calls_.clear();
    // Door 0 is open now, so the next star is at 0.4 and 0.3 falls short of it. The remainder
    // checked below is the one left by the first call; this request does not recompute it.
    bar_->SetFillAmount(0.3f, true, Record());
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(bar_->FillAmount(), 0.3f);
    EXPECT_EQ(calls_, (std::vector<std::tuple<bool, int, bool>>{{false, -1, false}}));
    EXPECT_NEAR(bar_->remainingFillAmount, 0.3f, 1e-6);
    // A fill that ends between stars clears the flag which the opened door had set.
    EXPECT_FALSE(bar_->isOpeningBox);
}

TEST_F(StarBarTest, AnOpenDoorOnTheWayIsPassedAndTheFillGoesOn) {
    bar_->SetData(5, 1, 0);
    StepSeconds(0.6);
    bar_->SetFillAmount(0.5f, true, Record());
    // Long enough for two legs, 0 to 0.2 and 0.2 to 0.4. The open door 0 is reported but does not
    // hold the fill; door 1 is newly opened and does, so the fill rests at 0.4 and not at 0.5.
    StepSeconds(1.3);
    EXPECT_EQ(calls_, (std::vector<std::tuple<bool, int, bool>>{{true, 0, false}, {true, 1, true}}));
    EXPECT_FLOAT_EQ(bar_->FillAmount(), 0.4f);
}

TEST_F(StarBarTest, ASecondRequestStopsTheRunningTweenWhichStillTakesItsStep) {
    bar_->SetData(5, 0, 0);
    StepSeconds(0.6);
    bar_->SetFillAmount(0.5f, true, Record());
    StepSeconds(0.25);
    const float reached = bar_->FillAmount();
    // The rest of the test needs a tween caught in the middle of its way to 0.2, so it ends here
    // if the timing no longer gives that.
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 0.2f);
    // The replaced tween takes its star step inside this call, which is why its entry is checked
    // before another frame is stepped.
    bar_->SetFillAmount(0.1f, true, Record());
    // The stopped tween's own star step: door 0 opens although the fill stopped short of it.
    EXPECT_EQ(calls_, (std::vector<std::tuple<bool, int, bool>>{{true, 0, true}}));
    EXPECT_FLOAT_EQ(bar_->FillAmount(), reached) << "the new request starts where the old one stopped";
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(bar_->FillAmount(), 0.1f);
    // One entry from the stopped tween and one from the new request. The assert also protects the
    // access to calls_[1].
    ASSERT_EQ(calls_.size(), 2u) << "a completed tween's removal takes no second step";
    EXPECT_EQ(calls_[1], std::make_tuple(false, -1, false));
}

}  // namespace
}  // namespace game
