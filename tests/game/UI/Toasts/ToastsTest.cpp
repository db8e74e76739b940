/*
 * Runs the toast layer on a canvas with simulated frames and checks which messages show, wait,
 * leave or are dropped. Tests send messages through Show or the static ShowInfo, ShowError and
 * ShowSuccess, advance time, and compare the service's counts with the texts collected from
 * OnToastHidden. A message takes a key and one of three slots, or queues until a slot frees. The
 * hidden event and the open reward presentation are static state, so the fixture clears both after
 * a test.
 */
#include "game/UI/Toasts/ToastsManager.h"

#include "game/Economy/RewardPresentation.h"
#include "game/UI/Layers/PagesRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <string>
#include <vector>

namespace {

using game::RewardPresentation;
using game::ToastsManager;
using game::ToastType;

class ToastsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // A presentation left open by an earlier test would hold back the calm toasts here.
        RewardPresentation::Reset();
        engine::Screen::SetSize(720, 1280);
        engine::Screen::SetSafeArea({0, 0, 720, 1280});
        {
            engine::ConstructionScope scope;
            canvas_ = engine::UIFactory::CreateCanvas("Canvas");
            service_ = game::BuildToastLayer(canvas_->transform());
        }
        StepFrames(2);
        // The event is static and the lambda holds this fixture's pointer, so TearDown must clear
        // it before the fixture is gone. Texts are kept in hiding order, which the tests compare.
        ToastsManager::OnToastHidden.Subscribe(
            [this](game::ToastMessage m) { hidden_.push_back(m.Content); });
    }
    void TearDown() override {
        ToastsManager::OnToastHidden.Clear();
        RewardPresentation::Reset();
        RuntimeTest::TearDown();
    }
    int OnScreen() { return service_->toastItemParent->childCount(); }
    engine::Canvas* canvas_ = nullptr;
    ToastsManager* service_ = nullptr;
    std::vector<std::string> hidden_;
};

TEST_F(ToastsTest, ThreeAtOnceTheRestInOrder) {
    for (const char* text : {"a", "b", "c", "d", "e"}) service_->Show(text, ToastType::Warning, 1.0f);
    EXPECT_EQ(service_->visibleCount(), 3);
    EXPECT_EQ(service_->pendingCount(), 2u);
    EXPECT_EQ(OnScreen(), 3);
    StepSeconds(1.5);  // entry 0.26 + 1 s + exit 0.2
    EXPECT_EQ(hidden_, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(service_->visibleCount(), 2);
    EXPECT_EQ(service_->pendingCount(), 0u);
    // d and e start when the first three leave at about 1.46 s and end near 2.92 s; the clock now
    // reaches 3.1 s.
    StepSeconds(1.6);
    EXPECT_EQ(hidden_, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    StepFrames(1);
    EXPECT_EQ(OnScreen(), 0);
}

TEST_F(ToastsTest, BlanksAndDuplicatesAreDroppedKindsAreKeptApart) {
    service_->Show("   ", ToastType::Error);
    service_->Show("", ToastType::Error);
    service_->Show("same", ToastType::Warning);
    service_->Show("same", ToastType::Warning);
    service_->Show("same", ToastType::Error);
    // The kind is part of the key: the second Warning is dropped, but the Error with the same text
    // gets its own slot.
    EXPECT_EQ(service_->visibleCount(), 2);
    // x takes the last slot, so y and queued wait; the repeat below would make three pending if
    // queued keys were not checked.
    for (const char* text : {"x", "y", "queued"}) service_->Show(text, ToastType::Warning);
    service_->Show("queued", ToastType::Warning);
    EXPECT_EQ(service_->pendingCount(), 2u) << "a queued message's key is taken too";
}

TEST_F(ToastsTest, CalmKindsWaitForAnOpenPresentationWarningsDoNot) {
    std::shared_ptr<RewardPresentation> batch;
    {
        auto scope = RewardPresentation::Begin();
        batch = scope->owner();
        batch->Hold();
        ToastsManager::ShowInfo("reward");
        ToastsManager::ShowError("broken");
        EXPECT_EQ(service_->visibleCount(), 1);
    }
    // The scope has ended, but Hold keeps the batch open, so the info toast still waits until
    // Play.
    EXPECT_EQ(service_->visibleCount(), 1);
    batch->Play();
    EXPECT_EQ(service_->visibleCount(), 2);
    {
        auto scope = RewardPresentation::Begin();
        scope->owner()->Hold();
        ToastsManager::ShowSuccess("dropped");
        scope->owner()->FinishSilently();
    }
    // A slot is still free, so the count does not stay at two for lack of room: FinishSilently
    // discarded the success toast instead of showing it.
    EXPECT_EQ(service_->visibleCount(), 2);
}

TEST_F(ToastsTest, TheDefaultDurationAndTheLayoutOfTheColumnAndItems) {
    ToastsManager::ShowInfo("short");
    // 2.66 s is still inside the 0.26 + 2.5 s before the exit; with the 0.2 s exit the toast is
    // gone at 2.96 s, before the 3.06 s reached below.
    StepSeconds(0.26 + 2.4);
    EXPECT_TRUE(hidden_.empty()) << "2.5 s fully shown";
    StepSeconds(0.4);
    EXPECT_EQ(hidden_.size(), 1u);

    auto* column = service_->toastItemParent.get();
    auto* own = service_->gameObject()->GetComponent<engine::RectTransform>();
    const float w = own->rect().width, h = own->rect().height;
    EXPECT_NEAR(column->rect().width, std::clamp(w - 96.0f, 200.0f, 960.0f), 0.5f);
    EXPECT_NEAR(column->rect().height, 0.6f * h, 0.5f);
    EXPECT_NEAR(column->anchoredPosition().y, h / 2 - 0.27f * h, 0.5f);

    service_->Show("one line", ToastType::Warning);
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "a long toast text that wraps ";
    service_->Show(longText, ToastType::Warning);
    StepFrames(1);
    // The "short" toast has already left, so child 0 is the one-line toast at its base height of
    // 156.
    auto* first = column->GetChild(0)->GetComponent<game::ToastItem>();
    auto* second = column->GetChild(1)->GetComponent<game::ToastItem>();
    EXPECT_FLOAT_EQ(first->layoutElement->preferredHeight(), 156.0f);
    EXPECT_GT(second->layoutElement->preferredHeight(), 156.0f);

    engine::Screen::SetSafeArea({0, 0, 720, 1000});
    StepFrames(2);
    // h was measured before the change, so h / 1280 turns the 1000 safe pixels into canvas units;
    // if h is 1280, the column becomes 600 high.
    EXPECT_NEAR(column->rect().height, 0.6f * 1000.0f * h / 1280.0f, 1.0f)
        << "a new safe area re-lays the column";
}

TEST_F(ToastsTest, ToastsShownTogetherStackDownTheColumnWithoutOverlap) {
    std::string longText;
    for (int i = 0; i < 12; ++i) longText += "a toast that wraps ";
    for (const std::string& text : {std::string("first"), longText, std::string("third")})
        service_->Show(text, ToastType::Warning, 5.0f);
    StepSeconds(0.5);  // past the entry animation
    auto* column = service_->toastItemParent.get();
    ASSERT_EQ(column->childCount(), 3);
    // Each toast's rectangle in the column's space, top to bottom.
    auto span = [&](int i) {
        auto* item = column->GetChild(i)->GetComponent<game::ToastItem>();
        engine::RectTransform* rect = item->root.get();
        engine::Rect r = rect->rect();
        // Edges go through world space because an item's rect is measured from its own pivot, not
        // the column's.
        glm::vec3 top = column->InverseTransformPoint(rect->TransformPoint({0, r.yMax(), 0}));
        glm::vec3 bottom = column->InverseTransformPoint(rect->TransformPoint({0, r.y, 0}));
        glm::vec3 left = column->InverseTransformPoint(rect->TransformPoint({r.x, 0, 0}));
        return std::tuple{top.y, bottom.y, left.x, item->presentation.get() != rect};
    };
    const float columnTop = column->rect().yMax();
    // y grows upwards, so a toast's top must not rise above the bottom of the one before it; the
    // first is held to the column's top.
    float above = columnTop;
    for (int i = 0; i < 3; ++i) {
        auto [top, bottom, left, movesInside] = span(i);
        SCOPED_TRACE(i);
        EXPECT_TRUE(movesInside) << "the animation moves a part inside the laid-out item";
        EXPECT_LE(top, above + 0.5f);
        EXPECT_GT(top - bottom, 155.0f);
        EXPECT_NEAR(left, column->rect().x, 0.5f) << "across the column's width";
        above = bottom;
    }
    EXPECT_NEAR(std::get<0>(span(0)), columnTop, 0.5f) << "the first toast sits at the column's top";
    EXPECT_GT(std::get<0>(span(1)) - std::get<1>(span(1)), 160.0f) << "the long text makes a taller toast";
}

TEST_F(ToastsTest, DisablingDropsTheQueueWithoutCallbacks) {
    int callbacks = 0;
    for (const char* text : {"a", "b", "c", "d"})
        service_->Show(text, ToastType::Warning, 1.0f, [&](const game::ToastMessage&) { ++callbacks; });
    service_->gameObject()->SetActive(false);
    StepFrames(1);
    service_->gameObject()->SetActive(true);
    // Longer than two rounds of 1.46 s, so a toast or queue entry that survived the disabling
    // would have called back by now.
    StepSeconds(3.0);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(hidden_.empty());
    EXPECT_EQ(service_->visibleCount(), 0);
    service_->Show("a", ToastType::Warning);
    EXPECT_EQ(service_->visibleCount(), 1) << "its key was freed";
}

TEST_F(ToastsTest, AToastWhoseTweensAreKilledOrThatIsDestroyedHandsBackItsKeyAndSlot) {
    for (const char* text : {"a", "b", "c", "d"}) service_->Show(text, ToastType::Warning, 5.0f);
    ASSERT_EQ(service_->visibleCount(), 3);
    // Something stops every tween at once: the three on screen are hidden, each once.
    engine::Tweens::KillAll();
    EXPECT_EQ(hidden_, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(service_->visibleCount(), 1);  // the queued one took a freed slot
    EXPECT_EQ(service_->pendingCount(), 0u);
    // Their keys are free again: the same texts show.
    service_->Show("a", ToastType::Warning, 5.0f);
    service_->Show("b", ToastType::Warning, 5.0f);
    EXPECT_EQ(service_->visibleCount(), 3);
    StepFrames(2);
    // One destroyed with its object goes the same way.
    engine::Transform* column = service_->toastItemParent.get();
    ASSERT_GT(column->childCount(), 0);
    engine::Object::Destroy(column->GetChild(0)->gameObject());
    StepFrames(2);
    EXPECT_EQ(service_->visibleCount(), 2);
    EXPECT_EQ(hidden_.size(), 4u);
    // The two left need at most 0.26 + 5 + 0.2 = 5.46 s, and their leaving brings the hidden texts
    // from four to six.
    StepSeconds(6);
    EXPECT_EQ(service_->visibleCount(), 0);
    EXPECT_EQ(hidden_.size(), 6u);
}

}  // namespace
