// The parts of the gift-level pages: the guide area's hand and its pass-through click, the guide
// mask's hole, the options block's intro, skip and guide loop, and the broken heart's staging.
#include "game/Level/Panels/AnimBrokenHeart.h"
#include "game/Level/Panels/ElementLevelPanelOptions.h"
#include "game/Level/Hud/GuideArea.h"
#include "game/Level/Hud/GuideMaskRaycastFilter.h"
#include "game/Onboarding/OnboardingGrowth.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/Buttons/OnboardingTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/OnboardingFakes.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using engine::UIFactory;

// Builds a small scene by hand around one part of the gift-level pages, steps the clock and checks
// what is active, where it stands and whether it still tweens. A test calls its fixture's Build
// first; that goes through Scene, which creates the canvas and runs a builder that stores the
// objects in the fixture's fields. Those pointers belong to the scene loaded last. The name of the
// scene matters, because the broken heart behaves differently on the home and in the level. The
// onboarding state is static, so it is reset before and after a test.
class GuidePartsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        // The base is set up first here and torn down last below, so the resets run while the
        // runtime is in place.
        RuntimeTest::SetUp();
        OnboardingGrowth::Reset();
        OnboardingFailureGrowth::Reset();
        OnboardingRunner::Reset();
    }
    void TearDown() override {
        OnboardingGrowth::Reset();
        OnboardingFailureGrowth::Reset();
        OnboardingRunner::Reset();
        RuntimeTest::TearDown();
    }
    // A scene of that name with a canvas; `build` fills it inside the scene's construction.
    template <class Build>
    void Scene(const std::string& name, Build build) {
        // `build` is captured by value because the registered builder can outlive this call. A
        // builder that captures a test's locals by reference relies on running before Scene
        // returns.
        engine::SceneManager::RegisterScene(name, [this, build](engine::Scene&) {
            UIFactory::EnsureEventSystem();
            canvas_ = UIFactory::CreateCanvas("Canvas");
            build(canvas_->transform());
        });
        engine::SceneManager::LoadScene(name);
        StepFrames(1);
    }
    // Clicks and the mask work in screen points, while the tests know their targets as transforms.
    static glm::vec2 ScreenPointOf(engine::Transform* t) {
        return engine::RectTransformUtility::WorldToScreenPoint(nullptr, t->position());
    }
    engine::Canvas* canvas_ = nullptr;
};

// ---- the guide area ----------------------------------------------------------------------------

class GuideAreaTest : public GuidePartsTest {
  protected:
    void Build(bool autoHide) {
        Scene("MainScene", [this, autoHide](engine::Transform* root) {
            // The button is created before the area, so the area lies on top of it and a click
            // gets to the button only if the area hands it on.
            under_ = UIFactory::CreateButton("Target", root, "UI/ButtonGreen", "Go", {200, 100}, {0, 0});
            under_->onClick().AddListener([this] { ++clicks_; });
            engine::Image* area = UIFactory::CreateImage("GuideArea", root, "UI/White", {720, 1280});
            // Fully transparent but still a raycast target: the area is not seen, yet it takes the
            // clicks.
            area->SetColor(engine::Color::white().WithAlpha(0));
            area->SetRaycastTarget(true);
            guide_ = area->gameObject()->AddComponent<GuideArea>();
            engine::Image* hand =
                UIFactory::CreateImage("Hand", area->transform(), "UI/Star", {90, 90}, {0, 0});
            // The hand is a raycast target too, so the pass-through has to skip it as well as the
            // area to find the button.
            hand->SetRaycastTarget(true);
            guide_->handIcon = hand;
            guide_->isGuideAutoHide = autoHide;
        });
    }
    // Calls the area's handler directly and bypasses the event system's own picking, so `clicks_`
    // rises only when the area passes the click on.
    void Click(glm::vec2 at) {
        engine::PointerEventData data;
        data.position = at;
        guide_->OnPointerClick(data);
    }
    engine::Button* under_ = nullptr;
    GuideArea* guide_ = nullptr;
    int clicks_ = 0;
};

TEST_F(GuideAreaTest, AClickWhileTheHandPulsesHidesItAndStillPressesTheButtonBelow) {
    Build(true);
    EXPECT_FALSE(guide_->IsGuideShowing()) << "hidden when enabled";
    // The hand counts as showing from the call on; 0.3 is the time in seconds that it takes to
    // grow before it pulses.
    guide_->ShowGuide(under_->transform(), 0.3f).Forget();
    EXPECT_TRUE(guide_->IsGuideShowing());
    StepSeconds(0.5);
    EXPECT_TRUE(engine::Tweens::IsTweening(guide_->handIcon->transform())) << "pulsing";
    Click(ScreenPointOf(under_->transform()));
    EXPECT_FALSE(guide_->IsGuideShowing());
    EXPECT_EQ(clicks_, 1) << "the click reached the button under the hand";

    // Off the button only the area and the hand lie under the pointer: nothing else is pressed.
    Click(ScreenPointOf(under_->transform()) + glm::vec2(250, 300));
    EXPECT_EQ(clicks_, 1);
}

TEST_F(GuideAreaTest, TheHandHidesItselfAfterTheDelayOrPulsesUntilAClickWhenAutoHideIsOff) {
    Build(true);
    auto shown = guide_->ShowGuide(nullptr, 0.3f);
    guide_->ShowGuide(nullptr, 0.3f).Forget();  // ignored while the hand shows
    // The hand grows for 0.3 s and stays for 2 s, so it goes at 2.3 s: still there at 2.2 s, gone
    // at 2.4 s.
    StepSeconds(0.3 + 1.9);
    EXPECT_TRUE(guide_->IsGuideShowing());
    StepSeconds(0.2);
    EXPECT_FALSE(guide_->IsGuideShowing()) << "hidden 2 s after growing";
    EXPECT_TRUE(shown.IsCompleted());

    guide_->isGuideAutoHide = false;
    // With auto-hide off the task ends when the pulse starts, not when the hand goes. Code that
    // waits for it must not take its end to mean that the hand is hidden.
    auto pulsing = guide_->ShowGuide(nullptr, 0.3f);
    StepSeconds(0.4);
    EXPECT_TRUE(pulsing.IsCompleted()) << "completes once the pulse started";
    StepSeconds(10);
    EXPECT_TRUE(guide_->IsGuideShowing());
    // Without this flag a click hides the hand only; with it the area's own object is switched off
    // too.
    guide_->hideRootAfterClick = true;
    Click({1, 1});
    EXPECT_FALSE(guide_->IsGuideShowing());
    EXPECT_FALSE(guide_->gameObject()->activeSelf()) << "the whole area hides after the click";
}

// The filter answers true where the mask catches the touch and false where it lets it through. The
// hole is a circle around the target with the default radius, which the cases put at 80 with the
// edge included: 80 away passes, 81 is caught. The target is only 60 wide, so its own size does
// not set the hole.
TEST_F(GuidePartsTest, TheMaskLetsTouchesThroughItsHoleUpToTheRadius) {
    GuideMaskRaycastFilter* mask = nullptr;
    engine::RectTransform* target = nullptr;
    Scene("MainScene", [&](engine::Transform* root) {
        engine::Image* dim = UIFactory::CreateImage("Mask", root, "UI/White", {720, 1280});
        mask = dim->gameObject()->AddComponent<GuideMaskRaycastFilter>();
        target = UIFactory::CreateRect("Target", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50},
                                       {60, 60});
        mask->target = target;
    });
    const glm::vec2 centre = ScreenPointOf(target);
    struct Case {
        glm::vec2 at;
        bool caught;
    };
    const Case cases[] = {{centre, false},
                          {centre + glm::vec2(80, 0), false},
                          {centre + glm::vec2(0, -81), true},
                          {centre + glm::vec2(300, 300), true}};
    for (const Case& c : cases) EXPECT_EQ(mask->IsRaycastLocationValid(c.at, nullptr), c.caught);
    mask->enableClickThrough = false;
    EXPECT_TRUE(mask->IsRaycastLocationValid(centre, nullptr)) << "click-through off: the mask takes all";
    mask->enableClickThrough = true;
    // Without a target there is no hole, so even the point that passed before is caught.
    mask->target = nullptr;
    EXPECT_TRUE(mask->IsRaycastLocationValid(centre, nullptr));
}

// ---- the options block -------------------------------------------------------------------------

class PanelOptionsTest : public GuidePartsTest {
  protected:
    // Lays out the block's named children at their resting places, which are where the intro or a
    // skip must leave them. Without the guide the block lacks one child, for the test of a missing
    // guide character.
    void Build(bool withGuide = true) {
        Scene("MainScene", [this, withGuide](engine::Transform* root) {
            engine::RectTransform* block = UIFactory::CreateRect("Options", root, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                                 {0.5f, 0.5f}, {0, 0}, {600, 900});
            const auto child = [block](const char* name, glm::vec2 at) {
                return UIFactory::CreateRect(name, block, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at,
                                             {200, 100});
            };
            child(ElementLevelPanelOptions::kTitle, {0, 350});
            child(ElementLevelPanelOptions::kOptionA, {-150, 100});
            child(ElementLevelPanelOptions::kOptionB, {150, 100});
            // The intro fades the buttons through this CanvasGroup; the test expects its alpha to
            // end at 1.
            child(ElementLevelPanelOptions::kButtons, {0, -300})
                ->gameObject()
                ->AddComponent<engine::CanvasGroup>();
            if (withGuide) child(ElementLevelPanelOptions::kGuideChar, {200, -100});
            // Added last, so that the children it looks up by name already exist.
            options_ = block->gameObject()->AddComponent<ElementLevelPanelOptions>();
        });
    }
    engine::Transform* Child(const char* name) { return options_->transform()->Find(name); }
    ElementLevelPanelOptions* options_ = nullptr;
};

TEST_F(PanelOptionsTest, TheIntroPutsEveryElementInPlaceAndThenTheOptionsBounce) {
    Build();
    for (const char* name : {ElementLevelPanelOptions::kTitle, ElementLevelPanelOptions::kButtons})
        EXPECT_FALSE(Child(name)->gameObject()->activeSelf()) << name << " hidden until the intro";

    // The task is kept here because its completion is checked as well as the ready flag.
    auto intro = options_->PlayAnimation();
    StepSeconds(0.35);
    EXPECT_TRUE(Child(ElementLevelPanelOptions::kOptionA)->gameObject()->activeSelf());
    EXPECT_LT(Child(ElementLevelPanelOptions::kOptionA)->localPosition().x, -150)
        << "sliding in from the left";
    // This brings the clock to 0.15 s before the end of the intro, and the next step to 0.15 s
    // after it, so readiness is tested on both sides of the end.
    StepSeconds(ElementLevelPanelOptions::kIntroSeconds - 0.5);
    EXPECT_FALSE(options_->IsPresentationReady());
    StepSeconds(0.3);
    EXPECT_TRUE(intro.IsCompleted());
    EXPECT_TRUE(options_->IsPresentationReady());
    EXPECT_NEAR(Child(ElementLevelPanelOptions::kButtons)->localPosition().y, -300, 0.5f);
    EXPECT_FLOAT_EQ(
        Child(ElementLevelPanelOptions::kButtons)->gameObject()->GetComponent<engine::CanvasGroup>()->alpha(),
        1);
    EXPECT_TRUE(engine::Tweens::IsTweening(Child(ElementLevelPanelOptions::kGuideChar)))
        << "the guide drifts";
    // The lessons point at the two options.
    EXPECT_EQ(OnboardingTarget::Find("growth-upgrade")->transform(),
              Child(ElementLevelPanelOptions::kOptionA));
    EXPECT_EQ(OnboardingTarget::Find("growth-box")->transform(), Child(ElementLevelPanelOptions::kOptionB));
}

TEST_F(PanelOptionsTest, AClickDuringTheIntroPutsEverythingInPlaceAndStopsTheBounces) {
    Build();
    options_->PlayAnimation().Forget();
    // Early in the intro, when elements can still be hidden, on their way or not at full scale.
    StepSeconds(0.4);
    engine::PointerEventData click;
    // The event carries no position: a click anywhere on the block skips the intro.
    options_->OnPointerClick(click);
    EXPECT_TRUE(options_->IsPresentationReady());
    struct Case {
        const char* name;
        glm::vec2 at;
    };
    // The resting places from Build. A skip must reach them exactly, with full scale and the
    // object active, whatever state the intro had left each element in.
    const Case cases[] = {{ElementLevelPanelOptions::kTitle, {0, 350}},
                          {ElementLevelPanelOptions::kOptionA, {-150, 100}},
                          {ElementLevelPanelOptions::kOptionB, {150, 100}},
                          {ElementLevelPanelOptions::kButtons, {0, -300}},
                          {ElementLevelPanelOptions::kGuideChar, {200, -100}}};
    for (const Case& c : cases) {
        engine::Transform* t = Child(c.name);
        EXPECT_TRUE(t->gameObject()->activeSelf()) << c.name;
        EXPECT_NEAR(t->localPosition().x, c.at.x, 0.01f) << c.name;
        EXPECT_NEAR(t->localPosition().y, c.at.y, 0.01f) << c.name;
        EXPECT_FLOAT_EQ(t->localScale().x, 1) << c.name;
    }
    StepSeconds(6);
    EXPECT_FALSE(engine::Tweens::IsTweening(Child(ElementLevelPanelOptions::kOptionA)))
        << "no punches after a skip";
}

TEST_F(PanelOptionsTest, ClosingDuringTheIntroLeavesItNotReadyAndAMissingGuideOnlyStopsItsLoop) {
    Build();
    options_->PlayAnimation().Forget();
    StepSeconds(1.0);
    // Switching the block off must end the intro for good. If it went on in the background, the
    // flag would turn true during the next five seconds with nothing on screen.
    options_->gameObject()->SetActive(false);
    StepSeconds(5);
    EXPECT_FALSE(options_->IsPresentationReady());
    options_->gameObject()->SetActive(true);
    EXPECT_FALSE(options_->IsPresentationReady()) << "re-enabled, it waits for a new intro";

    // Loads the scene again without the guide; from here `options_` points at the new block.
    Build(false);
    options_->PlayAnimation().Forget();
    StepSeconds(ElementLevelPanelOptions::kIntroSeconds + 0.2);
    // The missing guide is only logged. The intro still has to reach its end, as readiness depends
    // on it.
    EXPECT_TRUE(options_->IsPresentationReady());
    EXPECT_TRUE(log_->Contains("[ElementLevelPanelOptions] AnimGuideChar not found"));
}

TEST_F(PanelOptionsTest, TheGuideCharacterGivesWayToALessonOverlay) {
    Build();
    engine::GameObject* guide = Child(ElementLevelPanelOptions::kGuideChar)->gameObject();
    StepFrames(1);
    EXPECT_TRUE(guide->activeSelf()) << "shown by the per-frame rule before the intro";
    // Three things are needed before the overlay can show: the growth lesson done, this block
    // opened as the lesson's window, and the overlay given its content folder.
    testing_support::CompleteGrowthLesson();
    OnboardingFailureGrowth::Opened(options_);  // the failure-growth page is the lesson's window
    testing_support::RecordingOverlay* overlay =
        testing_support::ShowRecordingOverlay(dataDir_.path() / "content");
    ASSERT_NE(overlay, nullptr);
    // The guide's visibility is decided once per frame, so a frame has to pass after the overlay
    // appears or goes.
    StepFrames(1);
    EXPECT_FALSE(guide->activeSelf());
    // Cleared before Hide, so that the overlay really goes and the guide may return.
    overlay->stayVisible = false;
    overlay->Hide();
    StepFrames(1);
    EXPECT_TRUE(guide->activeSelf());
    // The recording overlay is taken out again, so that later tests do not run with it.
    testing_support::UninstallRecordingOverlay();
}

// ---- the broken heart --------------------------------------------------------------------------

class BrokenHeartTest : public GuidePartsTest {
  protected:
    // The scene's name picks the behaviour: "MainScene" gets the shake and the button staging,
    // "GameScene" does not. The hints run in both.
    void Build(const std::string& scene) {
        Scene(scene, [this](engine::Transform* root) {
            engine::Image* heart = UIFactory::CreateImage("Heart", root, "UI/Heart", {200, 200}, {0, 100});
            engine::RectTransform* buttons = UIFactory::CreateRect(
                "Buttons", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {400, 200});
            UIFactory::CreateRect("A", buttons, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
            UIFactory::CreateRect("B", buttons, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60},
                                  {100, 50});
            engine::RectTransform* gift = UIFactory::CreateRect("GiftHint", root, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                                {0.5f, 0.5f}, {0, -50}, {400, 60});
            engine::RectTransform* upgrade = UIFactory::CreateRect(
                "UpgradeHint", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {400, 60});
            engine::Image* area = UIFactory::CreateImage("GuideArea", root, "UI/White", {720, 1280});
            // Auto-hide is left at its default here; the level test relies on that default for the
            // hand to go away by itself.
            guide_ = area->gameObject()->AddComponent<GuideArea>();
            guide_->handIcon = UIFactory::CreateImage("Hand", area->transform(), "UI/Star", {90, 90});
            // The heart's fields are filled within the scene's construction, before Scene steps
            // its first frame, so the staging finds its buttons, hints and guide area in place.
            heart_ = heart->gameObject()->AddComponent<AnimBrokenHeart>();
            heart_->buttons = buttons;
            heart_->levelGiftHint = gift;
            heart_->upgradeHint = upgrade;
            heart_->guideArea = guide_;
        });
    }
    // Reads the object's own flag and ignores its parents, so a child's staging can be told apart
    // from that of the buttons block.
    bool Shown(engine::Transform* t) { return t->gameObject()->activeSelf(); }
    AnimBrokenHeart* heart_ = nullptr;
    GuideArea* guide_ = nullptr;
};

TEST_F(BrokenHeartTest, OnTheHomeItShakesThenShowsTheButtonsOneByOneAndStagesTheHints) {
    Build("MainScene");
    // One frame after loading, the heart is already faint and the buttons and the gift hint are
    // hidden, so nothing flashes up before its turn.
    EXPECT_FALSE(Shown(heart_->buttons.get()));
    EXPECT_FLOAT_EQ(heart_->gameObject()->GetComponent<engine::Image>()->color().a, 0.1f);
    EXPECT_FALSE(Shown(heart_->levelGiftHint.get()));
    // The order to keep is gift hint, buttons block, then upgrade hint and the single buttons. At
    // 0.35 s only the first of these may be up.
    StepSeconds(0.35);
    EXPECT_TRUE(Shown(heart_->levelGiftHint.get()));
    EXPECT_FALSE(Shown(heart_->upgradeHint.get()));
    EXPECT_FALSE(Shown(heart_->buttons.get()));
    StepSeconds(0.85);  // 1.2 s: the buttons are up, their children not yet
    EXPECT_TRUE(Shown(heart_->buttons.get()));
    EXPECT_FALSE(Shown(heart_->buttons->GetChild(0)));
    StepSeconds(0.45);  // 1.65 s
    EXPECT_TRUE(Shown(heart_->upgradeHint.get()));
    EXPECT_TRUE(Shown(heart_->buttons->GetChild(0)));
    EXPECT_FALSE(Shown(heart_->buttons->GetChild(1))) << "one by one, 0.1 s apart";
    // 1.75 s: the second button has followed the first, which appeared between 1.2 s and 1.65 s.
    StepSeconds(0.1);
    EXPECT_TRUE(Shown(heart_->buttons->GetChild(1)));
}

TEST_F(BrokenHeartTest, InTheLevelItNeitherShakesNorHidesTheButtonsButTheHandComesBack) {
    Build("GameScene");
    EXPECT_TRUE(Shown(heart_->buttons.get())) << "no button staging in the level";
    EXPECT_FLOAT_EQ(heart_->gameObject()->GetComponent<engine::Image>()->color().a, 1.0f);
    // On the home the heart would be shaking at this moment; here it must still stand at the y of
    // 100 from Build.
    StepSeconds(0.1);
    EXPECT_NEAR(heart_->transform()->localPosition().y, 100, 0.01f) << "no shake, no move";
    StepSeconds(1.6);
    EXPECT_TRUE(Shown(heart_->upgradeHint.get())) << "the hints still run";
    EXPECT_FALSE(guide_->IsGuideShowing());
    // 3.1 s after the build, just past the 3 s at which the hand first appears.
    StepSeconds(1.4);
    EXPECT_TRUE(guide_->IsGuideShowing()) << "the hand 3 s after enabling";
    StepSeconds(2.5);
    EXPECT_FALSE(guide_->IsGuideShowing()) << "auto-hidden";
    // 8.2 s after the build. The 5 s count from the moment the hand appeared, so it is due at 3 +
    // 5 = 8 s; counted from its hiding, it would not be back before 10 s.
    StepSeconds(2.6);
    EXPECT_TRUE(guide_->IsGuideShowing()) << "and back 5 s later";
}

}  // namespace
}  // namespace game
