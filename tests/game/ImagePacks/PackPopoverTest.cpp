// The home's role pop-over: its versioned entry refresh (reusing entries, a frame after every fifth
// pack, packs without data left out, extra entries put away, a disable mid-way leaving nothing
// half-filled), fold and unfold from its buttons and overlay, the scroll to the selected entry, the
// tutorial's dismiss focus, and a lesson's choice recorded once the carousel has settled on it.
#include "tests/game/ImagePacks/HomeCarouselFixture.h"

#include "game/Config/ConfigurationManager.h"
#include "game/ImagePacks/ImagePackSmallWrapView.h"
#include "game/Onboarding/OnboardingProgress.h"
#include "game/Onboarding/OnboardingRule.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "tests/support/OnboardingFakes.h"

#include "engine/render/Screen.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

namespace game::testing_image_packs {
namespace {

class PackPopoverTest : public HomeCarouselTest {
  protected:
    engine::Transform* Content() const { return popover_->scrollRect2->content(); }
    std::vector<std::string> ActiveEntries() const {
        std::vector<std::string> names;
        for (int i = 0; i < Content()->childCount(); ++i) {
            engine::GameObject* child = Content()->GetChild(i)->gameObject();
            if (child->activeSelf()) names.push_back(child->name());
        }
        return names;
    }
    ImagePackSmallWrapView* Entry(const std::string& id) const {
        for (int i = 0; i < Content()->childCount(); ++i) {
            engine::GameObject* child = Content()->GetChild(i)->gameObject();
            if (child->activeSelf() && child->name() == id)
                return child->GetComponent<ImagePackSmallWrapView>();
        }
        return nullptr;
    }
    void Unfold() {
        popover_->showMoreButton->Press();
        StepSeconds(0.6);
        ASSERT_TRUE(popover_->IsSettled());
    }
};

TEST_F(PackPopoverTest, RefreshReusesEntriesYieldsEveryFifthPackAndPutsTheRestAway) {
    ReloadCatalogue({"A", "B", "C", "N", "D", "E", "F", "G", "L"});
    BuildHome();
    popover_->isAllRole = false;  // the seven playable packs A..G, N without data between C and D
    StepFrames(3);
    // Ten entries there already.
    while (Content()->childCount() < 10)
        engine::Instantiate(popover_->entryTemplate.get(), Content())->SetName("old");
    const int before = Content()->childCount();
    ASSERT_EQ(before, 10);
    popover_->RefreshElementsView();
    StepFrames(1);
    EXPECT_TRUE(popover_->IsRefreshing());
    EXPECT_EQ(popover_->RefreshYields(), 1) << "after position 0";
    StepFrames(1);
    EXPECT_EQ(popover_->RefreshYields(), 2) << "after position 5 (N's position 3 filled nothing)";
    StepFrames(2);
    EXPECT_FALSE(popover_->IsRefreshing());
    EXPECT_EQ(popover_->RefreshYields(), 2);
    EXPECT_EQ(Content()->childCount(), before) << "entries are reused, none made";
    EXPECT_EQ(ActiveEntries(), (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G"}))
        << "D takes the entry N would have had";
    int inactive = 0;
    for (int i = 0; i < Content()->childCount(); ++i)
        if (!Content()->GetChild(i)->gameObject()->activeSelf() &&
            Content()->GetChild(i)->gameObject() != popover_->entryTemplate.get())
            ++inactive;
    EXPECT_EQ(inactive, 3);
    EXPECT_EQ(popover_->showMoreText->text(), "7 Ready");
}

// The tutorial's own pack is a configured main pack like the others: it has its page (the first, for a
// new player, as it sorts first) and its entry, and counts among the packs ready to play.
TEST_F(PackPopoverTest, TheGuidePackHasThePageANewPlayerSeesFirstAndAnEntryInThePopOver) {
    ReloadCatalogue({"Guide", "A", "B"});
    BuildHome();
    StepFrames(3);
    std::vector<std::string> pages;
    for (const ImagePackGameMasterItemData& page : carousel_->Pages())
        pages.push_back(page.packageData.PackageId);
    EXPECT_EQ(pages, (std::vector<std::string>{"Guide", "A", "B"}));
    EXPECT_EQ(carousel_->SettledPackageId(), "Guide")
        << "page 0 for a player with no selection and no pack played";
    Unfold();
    EXPECT_EQ(ActiveEntries(), (std::vector<std::string>{"Guide", "A", "B"}));
    EXPECT_EQ(popover_->showMoreText->text(), "3 Ready");
}

TEST_F(PackPopoverTest, DisablingMidRefreshLeavesNoEntryHalfFilled) {
    BuildHome();
    StepFrames(4);
    popover_->gameObject()->SetActive(false);
    popover_->gameObject()->SetActive(true);  // a refresh starts on enabling
    StepFrames(2);                            // it stopped after position 0
    const std::vector<std::string> early = ActiveEntries();
    popover_->gameObject()->SetActive(false);
    StepFrames(4);
    EXPECT_FALSE(popover_->IsRefreshing());
    // The names the old refresh would have given next never appear.
    for (int i = 0; i < Content()->childCount(); ++i) {
        engine::GameObject* child = Content()->GetChild(i)->gameObject();
        if (child == popover_->entryTemplate.get()) continue;
        auto* entry = child->GetComponent<ImagePackSmallWrapView>();
        ASSERT_NE(entry, nullptr);
        if (entry->userLevelDataModel) {
            EXPECT_EQ(entry->userLevelDataModel->PackageId, child->name());
        }
    }
    EXPECT_TRUE(popover_->IsCollapsed());
}

TEST_F(PackPopoverTest, FoldAndUnfoldFromTheButtonsAndTheOverlay) {
    BuildHome();
    StepFrames(4);
    EXPECT_TRUE(popover_->IsCollapsed());
    // The overlay while folded does nothing.
    popover_->bgOverlay->GetComponent<engine::Button>()->onClick().Invoke();
    StepSeconds(0.5);
    EXPECT_TRUE(popover_->IsCollapsed());
    Unfold();
    EXPECT_TRUE(popover_->bgOverlay->activeSelf());
    EXPECT_EQ(popover_->ActivePackageId(), "A");
    ImagePackSmallWrapView* a = Entry("A");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsSelectedLook()) << "the selected pack's entry pulses";
    EXPECT_FALSE(Entry("B")->IsSelectedLook());
    popover_->bgOverlay->GetComponent<engine::Button>()->Press();
    StepSeconds(0.2);
    EXPECT_FALSE(popover_->IsOpen());
    EXPECT_FALSE(popover_->IsCollapsed()) << "still folding";
    StepSeconds(0.3);
    EXPECT_TRUE(popover_->IsCollapsed());
    Unfold();
    popover_->hideMoreButton->Press();
    StepSeconds(0.5);
    EXPECT_TRUE(popover_->IsCollapsed());
}

TEST_F(PackPopoverTest, AnEntryTapSnapsTheCarouselAndALessonChoiceIsRecordedAfterTheSnap) {
    BuildHome();
    StepFrames(4);
    Unfold();
    ImagePackSmallWrapView* d = Entry("D");
    ASSERT_NE(d, nullptr);
    // The third date's lesson on screen (a strong one), shown by the runner on a recording overlay.
    testing_support::ScopedRecordingOverlay overlay(dataDir_.path() / "content");
    ConfigurationManager::Instance()->MarkReadyForTesting();  // lessons teach once the configuration is in
    OnboardingController::Reset();
    OnboardingRule lesson;
    for (const OnboardingRule& r : OnboardingRule::Defaults())
        if (r.Id == "third-date") lesson = r;
    ASSERT_EQ(lesson.Id, "third-date");
    OnboardingTarget* target = OnboardingTarget::Bind(d->transform(), "role-entry");
    OnboardingRunner::SetEvaluationForTests([&lesson, target](OnboardingRunner& runner) {
        runner.Present(&lesson, lesson.TextKey, "role-entry", target, nullptr, false);
    });
    ASSERT_NE(OnboardingRunner::Ensure(), nullptr);
    StepSeconds(1.0);
    ASSERT_TRUE(OnboardingRunner::StrongActive());
    ASSERT_EQ(OnboardingRunner::ActiveRule(), std::optional<std::string>("third-date"));
    d->button->Press();
    EXPECT_TRUE(d->selectedByLesson);
    OnboardingProgress* progress = OnboardingController::Progress();
    ASSERT_NE(progress, nullptr);
    const auto recorded = [&] {
        const auto& l = progress->RoleSelectionLessons;
        return std::find(l.begin(), l.end(), "D:selected") != l.end();
    };
    StepFrames(2);
    EXPECT_FALSE(recorded()) << "not before the carousel has settled on D";
    StepSeconds(1.0);
    EXPECT_EQ(carousel_->SettledPackageId(), "D");
    EXPECT_TRUE(recorded());
    EXPECT_FALSE(d->selectedByLesson);
    EXPECT_TRUE(d->IsSelectedLook());
    // Outside a role lesson a tap is no lesson choice.
    OnboardingRunner::SetEvaluationForTests({});
    OnboardingRunner::Reset();
    Entry("E")->button->Press();
    EXPECT_FALSE(Entry("E")->selectedByLesson);
}

TEST_F(PackPopoverTest, ScrollPositionClampsAndTheBadgeFollowsTheDecidingRule) {
    struct Case {
        float content, viewport, below, expected;
    };
    for (const Case c : {Case{1000, 400, 900, 0}, Case{1000, 400, 300, 0.5f}, Case{300, 400, 120, 1},
                         Case{1000, 400, -50, 1}}) {
        EXPECT_FLOAT_EQ(ImagePackGamesSmallView::ScrollPositionFor(c.content, c.viewport, c.below),
                        c.expected)
            << c.content << " " << c.viewport << " " << c.below;
    }
    BuildHome();
    StepFrames(4);
    Unfold();
    // L's role is behind its own rule: an icon; the others are open.
    ASSERT_NE(Entry("L"), nullptr);
    EXPECT_EQ(Entry("L")->BadgeInfo(), ShowUnlockInfo::Icon);
    EXPECT_TRUE(Entry("L")->unlockView->gameObject()->activeSelf());
    EXPECT_FALSE(Entry("A")->unlockView->gameObject()->activeSelf());
}

TEST_F(PackPopoverTest, TheDismissFocusHidesInASafeAreaNarrowerThan200) {
    BuildHome();
    StepFrames(4);
    Unfold();
    struct Case {
        float width;
        bool shown;
    };
    // Screen pixels; the canvas's units are never more than twice as many here.
    const float full = static_cast<float>(engine::Screen::width());
    for (const Case c : {Case{full, true}, Case{60, false}}) {
        engine::Screen::SetSafeArea(
            engine::Rect(0, 0, c.width, static_cast<float>(engine::Screen::height())));
        popover_->RefreshDismissTarget();
        EXPECT_EQ(popover_->dismissFocus->gameObject()->activeSelf(), c.shown) << c.width;
    }
    engine::Screen::SetSafeArea(engine::Rect(0, 0, static_cast<float>(engine::Screen::width()),
                                             static_cast<float>(engine::Screen::height())));
}

}  // namespace
}  // namespace game::testing_image_packs
