/*
 * Drives four button components through simulated pointer input and stepped frames: two that keep
 * a scroll drag from ending as a click, one that drops repeated clicks and one that enables its
 * button after a countdown. For the first two, BuildCard lays out a card and Press sends a whole
 * press, move and release at it through the event system. The outcome is read from clicks_, from
 * the content's position and from log lines. The cooldown and countdown tests build their own
 * button and move the clock instead. Those that run at time scales 1 and 0 set the scale back to 1
 * before the next round.
 */
#include "game/UI/Buttons/ButtonClickCd.h"
#include "game/UI/Scroll/ButtonScrollConflictGuard.h"
#include "game/UI/Buttons/DelayToEnableButton.h"
#include "game/UI/Scroll/ScrollPriorityButton.h"

#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::PointerEventData;
using engine::RectTransform;
using engine::testui::MakeBox;
using engine::testui::MakeRect;

// A vertical list of 300 x 400 with one card of 200 x 100 at its centre.
class ButtonGuardsTest : public engine::testui::UiTest {
  protected:
    // PriorityButton is one component that is button and guard at once; GuardBesideButton is a
    // plain Button with the guard as a second component on the same object.
    enum class Kind { PriorityButton, GuardBesideButton };

    // Returns the card's button with a listener that counts into clicks_. With inScrollView false,
    // scroll_ and content_ are not set here, so such a test must not read them.
    engine::Button* BuildCard(Kind kind, bool inScrollView = true) {
        engine::Canvas* canvas = MakeCanvas();
        engine::Transform* parent = canvas->transform();
        if (inScrollView) {
            RectTransform* view = MakeBox("View", canvas->transform(), {0, 0}, {300, 400});
            view->gameObject()->AddComponent<engine::Image>();
            scroll_ = view->gameObject()->AddComponent<engine::ScrollRect>();
            scroll_->SetHorizontal(false);
            // Anchored to the view's top edge with its pivot at the top: 2000 high in a view of
            // 400 leaves 1600 to scroll. Moving the content up raises anchoredPosition().y from 0,
            // which is what the drag tests read.
            content_ = MakeRect("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2000});
            scroll_->SetContent(content_);
            parent = content_;
        }
        // In the list the card sits 150 below the view's top, which is the screen's centre; alone it is
        // centred on the canvas, so the press lands on it either way.
        RectTransform* card =
            inScrollView
                ? MakeRect("Card", parent, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -150}, {200, 100})
                : MakeRect("Card", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
        card->gameObject()->AddComponent<engine::Image>();
        engine::Button* button = nullptr;
        if (kind == Kind::PriorityButton) {
            button = card->gameObject()->AddComponent<game::ScrollPriorityButton>();
        } else {
            button = card->gameObject()->AddComponent<engine::Button>();
            card->gameObject()->AddComponent<game::ButtonScrollConflictGuard>();
        }
        button->onClick().AddListener([this] { ++clicks_; });
        // Lays the canvas out now, because Press sends its first pointer event before it steps a
        // frame.
        engine::Canvas::ForceUpdateCanvases();
        return button;
    }
    // Presses at the screen centre (the card), moves by `dy` in steps and lets go.
    void Press(engine::EventSystem* es, float dy,
               PointerEventData::InputButton button = PointerEventData::InputButton::Left) {
        const glm::vec2 p(180, 320);
        // The two mouse buttons go in as separate pointers, so a right press does not share an id
        // with a left one.
        const int id = button == PointerEventData::InputButton::Left ? -1 : -2;
        es->ProcessPointer(id, p, true, false, button);
        // With dy 120 the pointer stands at 24, 48, 72, 96 and 120, so the first step alone is
        // past a threshold of 10. With dy 0 it stays on the spot and the press is a tap. A frame
        // follows each move so that per-frame code sees the drag in progress.
        for (int i = 1; i <= 5; ++i) {
            es->ProcessPointer(id, p + glm::vec2(0, dy * i / 5), false, false, button);
            StepFrames(1);
        }
        // Released where the last step ended, so letting go adds no movement.
        es->ProcessPointer(id, p + glm::vec2(0, dy), false, true, button);
    }
    engine::ScrollRect* scroll_ = nullptr;
    RectTransform* content_ = nullptr;
    int clicks_ = 0;
};

// The threshold comes from the component's own clickMoveThreshold if that is set, else from the
// event system, else it is 10. Steps must keep this order, since the fallback of 10 can only be
// seen before MakeEventSystem.
TEST_F(ButtonGuardsTest, ThresholdAndTheDistanceThatCountsAsMoved) {
    auto* guard = engine::GameObject::Create("G")->AddComponent<game::ButtonScrollConflictGuard>();
    auto* priority = engine::GameObject::Create("P")->AddComponent<game::ScrollPriorityButton>();
    // No event system: 10.
    EXPECT_FLOAT_EQ(guard->EffectiveThreshold(), 10);
    EXPECT_FLOAT_EQ(priority->EffectiveThreshold(), 10);
    engine::EventSystem* es = MakeEventSystem();
    es->SetPixelDragThreshold(7);
    EXPECT_FLOAT_EQ(guard->EffectiveThreshold(), 7);
    guard->clickMoveThreshold = 3;
    EXPECT_FLOAT_EQ(guard->EffectiveThreshold(), 3);
    // Set by hand, otherwise the event system's 7 would apply and the cases at a distance of
    // exactly 10 would count as moved.
    priority->clickMoveThreshold = 10;
    struct Case {
        glm::vec2 to;
        bool moved;
    };
    // Distance is measured in a straight line and must exceed the threshold: (6, 8) is 10 away and
    // still a click, though its parts add up to 14, while 10.01 is a move. The last case shows
    // that direction does not matter.
    for (Case c :
         {Case{{10, 0}, false}, Case{{6, 8}, false}, Case{{10.01f, 0}, true}, Case{{0, -11}, true}}) {
        SCOPED_TRACE(c.to.x + c.to.y);
        for (bool isGuard : {true, false}) {
            PointerEventData e;
            e.position = {0, 0};
            if (isGuard) {
                // Replaces the 3 set above, so that both components are judged by the same 10.
                guard->clickMoveThreshold = 10;
                guard->OnPointerDown(e);
                e.position = c.to;
                guard->OnDrag(e);
                EXPECT_EQ(guard->hasMoved, c.moved);
            } else {
                priority->OnPointerDown(e);
                e.position = c.to;
                priority->OnDrag(e);
                EXPECT_EQ(priority->hasMoved, c.moved);
            }
        }
    }
}

TEST_F(ButtonGuardsTest, ADragBegunOnAGuardedCardScrollsTheListWithoutAClick) {
    for (Kind kind : {Kind::PriorityButton, Kind::GuardBesideButton}) {
        SCOPED_TRACE(static_cast<int>(kind));
        clicks_ = 0;
        engine::EventSystem* es = MakeEventSystem();
        BuildCard(kind);
        // The tap comes first to prove that the card can be clicked at all; without it, the
        // unchanged count after the drag would prove nothing.
        Press(es, 0);  // a tap clicks
        EXPECT_EQ(clicks_, 1);
        Press(es, 120);
        EXPECT_EQ(clicks_, 1);
        // 60 is half of the pointer's 120, which leaves room for the part of the movement spent
        // before the drag begins.
        EXPECT_GT(content_->anchoredPosition().y, 60);  // the list followed the finger up
        EXPECT_TRUE(log_->Contains("Forwarding event 'OnBeginDrag'"));
        EXPECT_FALSE(log_->Contains("No parent ScrollRect"));
        // The next round makes its own event system and list. The log is cleared too, or the
        // forwarding line of this round would satisfy the next one.
        engine::Object::DestroyImmediate(es->gameObject());
        engine::Object::DestroyImmediate(scroll_->gameObject());
        log_->Clear();
    }
}

// Each of the two right presses forwards one potential drag, hence the count of 2. The second one
// moves by 120 and still neither begins a drag nor shifts the content.
TEST_F(ButtonGuardsTest, ASecondaryPressNeverClicksAndOnlyItsPotentialDragIsForwarded) {
    engine::EventSystem* es = MakeEventSystem();
    BuildCard(Kind::PriorityButton);
    Press(es, 0, PointerEventData::InputButton::Right);
    Press(es, 120, PointerEventData::InputButton::Right);
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(log_->Count("Forwarding event 'OnInitializePotentialDrag'"), 2);
    EXPECT_EQ(log_->Count("Forwarding event 'OnBeginDrag'"), 0);
    EXPECT_EQ(log_->Count("Forwarding event 'OnDrag'"), 0);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 0);
}

TEST_F(ButtonGuardsTest, WithoutAScrollViewEachForwardWarnsAndTheButtonStillClicks) {
    engine::EventSystem* es = MakeEventSystem();
    BuildCard(Kind::GuardBesideButton, false);
    // A tap does not move, so the potential drag is the one event to forward and a single warning
    // is expected.
    Press(es, 0);
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(log_->Count("[ButtonScrollConflictGuard] No parent ScrollRect found for Card",
                          engine::LogLevel::Warning),
              1);
}

// The cooldown outlasts 0.5 s and is over by 1.5 s. At time scale 0 the game clock stands still,
// so the second round passes only if the wait runs on real time.
TEST_F(ButtonGuardsTest, CooldownDropsClicksOnRealTimeAlsoWhenTheGameIsPaused) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        auto* go = engine::GameObject::Create("Start");
        auto* button = go->AddComponent<engine::Button>();
        int runs = 0;
        button->onClick().AddListener([&] { ++runs; });
        auto* cd = go->AddComponent<game::ButtonClickCd>();
        // A click raised from inside a listener meets the cooldown already running.
        button->onClick().AddListener([&] {
            EXPECT_FALSE(button->IsInteractable());
            cd->SimulateClick();
        });
        // The component takes over the button's listeners within these frames, so both are added
        // beforehand; the assertion below stops the test if that has not happened.
        StepFrames(2);
        ASSERT_TRUE(cd->isWrapped());
        engine::Time::SetTimeScale(timeScale);
        button->Press();
        EXPECT_EQ(runs, 1);
        // The one line comes from the second listener's SimulateClick, raised while the first
        // click was still being handled.
        EXPECT_EQ(log_->Count("[按钮CD] 冷却中，丢弃本次点击"), 1);
        StepSeconds(0.5);
        // Press on a button that is not interactable ends there and logs nothing, whereas
        // SimulateClick reaches the cooldown and is logged. The count therefore rises by one, not
        // two.
        button->Press();  // greyed out: the button itself refuses
        cd->SimulateClick();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(log_->Count("[按钮CD] 冷却中，丢弃本次点击"), 2);
        StepSeconds(1.0);
        EXPECT_TRUE(button->IsInteractable());
        button->Press();
        EXPECT_EQ(runs, 2);
        engine::Time::SetTimeScale(1);
        // Destroyed within the round, because the listeners hold references to this round's local
        // variables.
        engine::Object::DestroyImmediate(go);
        log_->Clear();
    }
}

TEST_F(ButtonGuardsTest, DestroyingTheCooldownMidwayGivesTheButtonItsListenersBack) {
    auto* go = engine::GameObject::Create("Start");
    auto* button = go->AddComponent<engine::Button>();
    int runs = 0;
    button->onClick().AddListener([&] { ++runs; });
    auto* cd = go->AddComponent<game::ButtonClickCd>();
    StepFrames(2);
    button->Press();
    EXPECT_FALSE(button->IsInteractable());
    engine::Object::Destroy(cd);
    // Destroy takes effect with the frame, so the button is checked only after one has passed.
    StepFrames(1);
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_EQ(button->onClick().GetListenerCount(), 1);
    // Two presses with no time between them both run, 1 + 2 = 3, so no cooldown is left behind.
    button->Press();
    button->Press();
    EXPECT_EQ(runs, 3);
}

// A delay of 2.3 is rounded up to 3 counts. The label is blank during the first second, then shows
// 3s, 2s and 1s for a second each, and the button is enabled at about 4 s, not at 2.3 s.
TEST_F(ButtonGuardsTest, DelayToEnableCountsDownOneSecondEachAfterABlankSecond) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        engine::Canvas* canvas = MakeCanvas();
        game::DelayToEnableButton* delay = nullptr;
        engine::Button* button = nullptr;
        engine::Text* text = nullptr;
        {
            // The fields are set before this block closes, and no frame runs until after it.
            engine::ConstructionScope scope;
            RectTransform* rect = MakeBox("Revive", canvas->transform(), {0, 0}, {200, 80});
            button = rect->gameObject()->AddComponent<engine::Button>();
            text = MakeBox("Count", rect, {0, 0}, {200, 80})->gameObject()->AddComponent<engine::Text>();
            delay = rect->gameObject()->AddComponent<game::DelayToEnableButton>();
            delay->delayTime = 2.3f;
            delay->countdownText = text;
        }
        engine::Time::SetTimeScale(timeScale);
        StepFrames(1);
        struct Sample {
            double at;
            const char* text;
            bool interactable;
        };
        double now = 0;
        // Sampled in the middle of each second, so that a frame more or less at a change does not
        // matter.
        for (Sample s : {Sample{0.5, "", false}, Sample{1.5, "3s", false}, Sample{2.5, "2s", false},
                         Sample{3.5, "1s", false}, Sample{4.5, "", true}}) {
            StepSeconds(s.at - now);
            now = s.at;
            EXPECT_EQ(text->text(), s.text) << s.at;
            EXPECT_EQ(button->IsInteractable(), s.interactable) << s.at;
        }
        engine::Time::SetTimeScale(1);
        engine::Object::DestroyImmediate(canvas->gameObject());
    }
}

// Hidden at 1.5 s, while the label reads 3s. A countdown that went on would show 2s a second after
// the return, and one that started over would leave the button disabled, so both checks are
// needed.
TEST_F(ButtonGuardsTest, DelayToEnableHiddenMidCountdownIsSimplyInteractableWhenShownAgain) {
    engine::Canvas* canvas = MakeCanvas();
    RectTransform* rect = MakeBox("Revive", canvas->transform(), {0, 0}, {200, 80});
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    auto* text = MakeBox("Count", rect, {0, 0}, {200, 80})->gameObject()->AddComponent<engine::Text>();
    auto* delay = rect->gameObject()->AddComponent<game::DelayToEnableButton>();
    delay->delayTime = 2.3f;
    delay->countdownText = text;
    StepSeconds(1.5);
    EXPECT_EQ(text->text(), "3s");
    rect->gameObject()->SetActive(false);
    rect->gameObject()->SetActive(true);
    StepSeconds(1);
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_EQ(text->text(), "");
}

}  // namespace
