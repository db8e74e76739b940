/*
 * Drives the Pages screen manager through opening, hiding and moving to the store, on a screen
 * tree made by BuildPagesRoot beside a real Audio component. Tests step time by hand, then read
 * active flags, transforms, published page names and the number of sounds played. The
 * PagesServices hooks are static and shared by all tests, so the fixture resets them before and
 * after each one. Screens are found by name below the Pages transform, and transitions are checked
 * on their child called [PageObject].
 */
#include "game/UI/Layers/Pages.h"

#include "game/Audio/Audio.h"
#include "game/Store/StoreTabViewGroup.h"
#include "game/UI/Layers/PagesRoot.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using game::LAYERS;
using game::Pages;
using game::PagesServices;
using game::ShowTransition;

// Gives a screen a BaseLayer component, so that a test can choose its showTransition. The reported
// type matches TaskPanel, the one screen it is attached to.
class TestLayer : public engine::ComponentBase<TestLayer, game::BaseLayer> {
  public:
    LAYERS GetLayerType() const override { return LAYERS::TaskPanel; }
};

// Counts the enable steps of the screen it sits on.
class EnableProbe : public engine::ComponentBase<EnableProbe> {
  public:
    // Set by the test while the scene is still being built. OnEnable skips a null pointer, so
    // setting it after the enable step would leave that step uncounted.
    int* count = nullptr;

  protected:
    void OnEnable() override {
        if (count) ++*count;
    }
};

class PagesTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        PagesServices::Reset();
        PagesServices::PublishPageEvent = [this](std::string_view page) { pages_.emplace_back(page); };
        {
            // Components wake when the scope closes, so Audio already has its clip settings and
            // the screen tree is complete by then. The frame stepped afterwards lets them start.
            engine::ConstructionScope scope;
            audio_ = engine::GameObject::Create("Audio")->AddComponent<game::Audio>();
            audio_->openLayerAudio = {
                false,
                engine::AudioClip::Create("open", 1, 8000, std::vector<std::int16_t>(8000 * 5, 100)),
                {},
                {}};
            root_ = engine::GameObject::Create("Canvas");
            pages_obj_ = game::BuildPagesRoot(root_->transform());
        }
        StepFrames(1);
        pagesC_ = Pages::Instance();
        // A fatal failure in SetUp makes the test framework skip the test body, which uses pagesC_
        // without a null check.
        ASSERT_NE(pagesC_, nullptr);
    }
    void TearDown() override {
        // The hooks hold this fixture and references to locals of the finished test, so they are
        // dropped before anything else can call them. The time scale is global too, and some tests
        // leave it at 0.
        PagesServices::Reset();
        engine::Time::SetTimeScale(1.0f);
        RuntimeTest::TearDown();
    }
    // The name has to belong to an existing screen, because the result of Find is used unchecked.
    engine::GameObject* Layer(const char* name) { return pagesC_->transform()->Find(name)->gameObject(); }
    engine::Transform* Target(const char* name) { return Layer(name)->transform()->Find("[PageObject]"); }
    // A running total, so tests compare it with a value taken earlier instead of expecting an
    // absolute number.
    int Sounds() { return audio_->audioSource->oneShotCount(); }
    game::Audio* audio_ = nullptr;
    engine::GameObject* root_ = nullptr;
    Pages* pages_obj_ = nullptr;
    Pages* pagesC_ = nullptr;
    std::vector<std::string> pages_;
};

TEST_F(PagesTest, EveryScreenStartsHiddenAndOpeningAnActiveOneDoesNothing) {
    for (int i = 0; i < pagesC_->transform()->childCount(); ++i)
        EXPECT_FALSE(pagesC_->transform()->GetChild(i)->gameObject()->activeSelf());
    int completed = 0;
    pagesC_->Open(LAYERS::TaskPanel, true, false, [&](engine::Transform*) { ++completed; });
    EXPECT_TRUE(pagesC_->IsLayerActive(LAYERS::TaskPanel));
    EXPECT_EQ(pages_, std::vector<std::string>{"TaskPanel"});
    const int sounds = Sounds();
    // Adds 100 rather than 1, so a call from this second Open would show up as 101 and could not
    // be mistaken for a repeat of the first callback.
    pagesC_->Open(LAYERS::TaskPanel, true, false, [&](engine::Transform*) { completed += 100; });
    EXPECT_EQ(Sounds(), sounds);
    // Far longer than the 300 ms callback delay, so a late second callback would have arrived
    // before the check.
    StepSeconds(1.0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(pages_.size(), 1u);
    EXPECT_EQ(pagesC_->transform()->GetChild(pagesC_->transform()->childCount() - 1)->gameObject(),
              Layer("TaskPanel"))
        << "a shown screen is drawn above the others";
}

// A scene is drawn once before its first Start: its screens are out of sight as soon as it is built
// (their enable steps run while it is built), not shown all together in that first frame.
TEST_F(PagesTest, AScenesScreensAreHiddenOnceItIsBuiltBeforeItsFirstFrameIsDrawn) {
    int enables = 0;
    engine::GameObject* task = nullptr;
    engine::SceneManager::RegisterScene("WithScreens", [&](engine::Scene&) {
        Pages* pages = game::BuildPagesRoot(engine::GameObject::Create("Canvas")->transform());
        task = pages->transform()->Find("TaskPanel")->gameObject();
        task->AddComponent<EnableProbe>()->count = &enables;
    });
    // No frame is stepped between loading and the checks below, so the screens must have been
    // hidden by the build itself, after their enable steps.
    engine::SceneManager::LoadScene("WithScreens");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(enables, 1) << "the enable steps ran while the scene was built";
    Pages* pages = Pages::Instance();
    ASSERT_NE(pages, nullptr);
    for (int i = 0; i < pages->transform()->childCount(); ++i)
        EXPECT_FALSE(pages->transform()->GetChild(i)->gameObject()->activeSelf())
            << pages->transform()->GetChild(i)->gameObject()->name();
    StepFrames(1);
    pages->Open(LAYERS::TaskPanel);
    EXPECT_TRUE(task->activeSelf()) << "and they open as before";
}

// Hide does not return early for a screen that is already inactive, unlike Open for one that is
// already active. Callers can therefore rely on their callbacks here.
TEST_F(PagesTest, HidingAHiddenLayerStillPlaysTheSoundRunsTheTransitionAndBothCallbacks) {
    std::string trace;
    const int sounds = Sounds();
    pagesC_->Hide(
        LAYERS::SETTING, false, [&](engine::Transform*) { trace += "complete;"; },
        [&](engine::Transform* t) { trace += t->gameObject()->activeSelf() ? "before-active;" : "before;"; });
    EXPECT_EQ(Sounds(), sounds + 1);
    EXPECT_EQ(Target("SETTING")->localScale(), glm::vec3(1.0f));
    StepSeconds(0.5);
    // The completion callback is passed first but runs last. The plain "before;" shows that the
    // screen was not switched on just to play its hiding transition.
    EXPECT_EQ(trace, "before;complete;");
    EXPECT_FALSE(pagesC_->IsLayerActive(LAYERS::SETTING));
    EXPECT_EQ(Target("SETTING")->localScale(), glm::vec3(1.0f));
}

TEST_F(PagesTest, CallbacksRunThreeHundredMillisecondsOfRealTimeLaterWithGameTimeStopped) {
    // With the scale at 0 game time stands still, so whatever arrives is timed on real time. The
    // first step ends at 0.25 s, short of the 300 ms, and the second at 0.35 s, past it.
    engine::Time::SetTimeScale(0.0f);
    std::string trace;
    pagesC_->Open(
        LAYERS::VIP, true, false, [&](engine::Transform*) { trace += "complete;"; },
        [&](engine::Transform* t) { trace += t->gameObject()->activeSelf() ? "before-active;" : "before;"; });
    EXPECT_EQ(trace, "before;") << "beforeShow sees the screen still inactive";
    StepSeconds(0.25);
    EXPECT_EQ(trace, "before;");
    StepSeconds(0.1);
    EXPECT_EQ(trace, "before;complete;");
    EXPECT_EQ(Target("VIP")->localScale(), glm::vec3(1.0f)) << "the scale-in ran on unscaled time";
}

TEST_F(PagesTest, TransitionsEndInTheirEndStates) {
    engine::Time::SetTimeScale(0.0f);
    struct Case {
        ShowTransition kind;
        bool skip;
    };
    for (Case c :
         {Case{ShowTransition::ScaleIn, false}, Case{ShowTransition::FadeIn, false},
          Case{ShowTransition::SlideInFromRight, false}, Case{ShowTransition::SlideInFromBottom, true},
          Case{ShowTransition::WarningDialogIntro, false}, Case{ShowTransition::FadeIn, true}}) {
        // The same screen serves all cases, so each one starts from what the previous Hide left
        // behind. A leftover scale, offset or alpha would show in the next case.
        engine::GameObject* layer = Layer("TaskPanel");
        auto* settings = layer->GetComponent<TestLayer>();
        if (!settings) settings = layer->AddComponent<TestLayer>();
        settings->showTransition = c.kind;
        engine::Transform* target = Target("TaskPanel");
        // Starting from zero shows that this transition brings the scale to 1 itself; otherwise
        // the check below would pass on a scale that nothing had touched.
        if (c.kind == ShowTransition::WarningDialogIntro) target->SetLocalScale(glm::vec3(0.0f));
        pagesC_->Open(LAYERS::TaskPanel, true, c.skip);
        StepSeconds(0.6);
        EXPECT_TRUE(layer->activeSelf());
        EXPECT_EQ(target->localScale(), glm::vec3(1.0f)) << static_cast<int>(c.kind);
        EXPECT_NEAR(glm::length(target->localPosition()), 0.0f, 1e-3f) << static_cast<int>(c.kind);
        // The group is optional. Where there is one, its alpha has to be 1 after hiding as well,
        // or the screen could stay transparent when it is next shown with a transition that leaves
        // alpha alone.
        if (auto* group = target->gameObject()->GetComponent<engine::CanvasGroup>()) {
            EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
        }
        pagesC_->Hide(LAYERS::TaskPanel, c.skip);
        StepSeconds(0.4);
        EXPECT_FALSE(layer->activeSelf()) << static_cast<int>(c.kind);
        EXPECT_EQ(target->localScale(), glm::vec3(1.0f));
        EXPECT_NEAR(glm::length(target->localPosition()), 0.0f, 1e-3f);
        if (auto* group = target->gameObject()->GetComponent<engine::CanvasGroup>()) {
            EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
        }
    }
}

TEST_F(PagesTest, TheSignInPopupReportsOnlyAfterAnOpenWithHomeActive) {
    int reports = 0;
    bool homeActive = false;
    PagesServices::MarkSignInClosed = [&] { ++reports; };
    PagesServices::IsHomeActive = [&] { return homeActive; };
    pagesC_->Hide(LAYERS::DAO, true);  // never opened
    homeActive = true;
    // Home is active now, so the missing report can be due only to the screen never having been
    // opened.
    pagesC_->Hide(LAYERS::DAO, true);
    EXPECT_EQ(reports, 0);
    pagesC_->Open(LAYERS::DAO, true, true);
    homeActive = false;
    pagesC_->Hide(LAYERS::DAO, true);
    EXPECT_EQ(reports, 0) << "home not active";
    homeActive = true;
    pagesC_->Open(LAYERS::DAO, true, true);
    // The transition is not skipped here, so the report has to wait until the screen goes
    // inactive, within the 0.3 s stepped below.
    pagesC_->Hide(LAYERS::DAO);
    EXPECT_EQ(reports, 0) << "hidden only once the transition ends";
    StepSeconds(0.3);
    EXPECT_EQ(reports, 1);
}

TEST_F(PagesTest, StoreSoundRulesAndMissingScreens) {
    int sounds = Sounds();
    pagesC_->Open(LAYERS::StorePanel, true, true);
    // Opening the store is silent, while closing it adds one sound.
    EXPECT_EQ(Sounds(), sounds);
    pagesC_->Hide(LAYERS::StorePanel, true);
    EXPECT_EQ(Sounds(), sounds + 1);
    pagesC_->Open(LAYERS::None);
    EXPECT_EQ(log_->Count("[Layer]Cannot open or close a layer with LAYERS.None."), 1);
    // The game's start-up registers the real template (a program test may have run it in this process).
    if (!engine::Templates::Has("TemporaryGemStorePanel")) {
        EXPECT_FALSE(pagesC_->OpenTemporaryGemStore());
    }
    // Where no template was registered, the call above failed; it succeeds after this
    // registration, so the template is looked up when the store is opened.
    engine::Templates::Register("TemporaryGemStorePanel", [] {
        auto* go = engine::GameObject::Create("Store");
        engine::GameObject::Create("[PageObject]", go->transform());
        return go;
    });
    EXPECT_TRUE(pagesC_->OpenTemporaryGemStore());
    EXPECT_TRUE(pagesC_->IsLayerActive(LAYERS::TemporaryGemStorePanel));
    // Neither the refused Open of None nor the temporary store publishes a page, so the entry from
    // the first StorePanel opening stays alone.
    EXPECT_EQ(pages_, std::vector<std::string>{"StorePanel"})
        << "a store made active counts as shown already";
}

}  // namespace

namespace {

TEST_F(PagesTest, ToStoreHidesTheListedScreensAndRemembersTheTab) {
    int tabs = 0;
    PagesServices::ShowShopTab = [&] { ++tabs; };
    pagesC_->Open(LAYERS::VIP, true, true);
    // SETTING was not opened, so the list may name screens that are already hidden.
    pagesC_->ToStore(game::StoreTabName::GEMS, {LAYERS::VIP, LAYERS::SETTING});
    StepSeconds(0.3);
    EXPECT_FALSE(pagesC_->IsLayerActive(LAYERS::VIP));
    // The tab is stored even though no store screen is opened here.
    EXPECT_EQ(game::Cache::Shop_temp_data::currentStoreTab, game::StoreTabName::GEMS);
    EXPECT_EQ(tabs, 0) << "outside the two scenes nothing more happens";
    EXPECT_EQ(engine::GameObject::FindObjectOfType<game::StoreTabViewGroup>(), nullptr);
    EXPECT_FALSE(pagesC_->IsLayerActive(LAYERS::StorePanel));
    // This tab is static and TearDown does not reset it, so it is put back by hand to keep GEMS
    // from reaching later tests.
    game::Cache::Shop_temp_data::currentStoreTab = game::StoreTabName::HOME;
}

}  // namespace
