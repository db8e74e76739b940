// The step guide: which steps a screen runs and in what order, the fallbacks for targets that cannot be
// shown, the no-button wait on game time, when the next step starts, the finger's motion, the mask's
// dimming on the GPU, and the guide on the home's gift page from its real tab button.
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/EventManager.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Gifts/GameCommonConfigData.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/Onboarding/GuideManager.h"
#include "game/Onboarding/GuideMask.h"
#include "game/Onboarding/StepGuidePlacement.h"
#include "game/Gifts/ElementLevelWarning.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Panels/ElementLevelPanelOptions.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Home/HomeShell.h"
#include "game/Home/HomeTabBtn.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Layers/TabViewGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/GLWindow.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/level/LevelHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::UIFactory;
using game::FingerMoveType;
using game::GuideManager;
using game::GuideMask;
using game::LAYERS;

// Builds one step of the guideSteps section as JSON text. The strings are pasted in unescaped, so
// an id, path or tip with a quote or a backslash would break the JSON. The defaults suit most
// cases here: layer 38 is the screen the guides are built for (12 stands for another screen), and
// move 3 is the finger that flies onto its target and stays.
std::string Step(const std::string& id, const std::string& path, int order, int layer = 38, int move = 3,
                 const std::string& tip = "tip") {
    return R"({"stepId":")" + id + R"(","targetTransformPath":")" + path + R"(","tipText":")" + tip +
           R"(","tipPos":[0,160,0],"order":)" + std::to_string(order) + R"(,"isShowNewPage":false,"layer":)" +
           std::to_string(layer) + R"(,"fingerMoveType":)" + std::to_string(move) + "}";
}

// Joins ready step texts into a JSON array. The length test puts a comma before each element but
// the first, since out is still just "[" then; no steps give "[]", which is a present but empty
// section.
std::string List(const std::vector<std::string>& steps) {
    std::string out = "[";
    for (const std::string& s : steps) out += (out.size() > 1 ? "," : "") + s;
    return out + "]";
}

// Gives the common configuration this guideSteps section (JSON text; none: no section).
void ConfigureSteps(const std::optional<std::string>& steps) {
    // The loader is shared by the whole process, so it is initialised by the first call that finds
    // it uninitialised. Its storage is set to "{}" beforehand, and the runtime has to be pumped
    // because the task completes asynchronously.
    auto& loader = game::AppConfig::Data().GameCommonConfig;
    if (!loader.IsInitialized()) {
        engine::Storage::Prefs().SetString(loader.StorageKey(), "{}");
        auto task = loader.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        task.Result();
    }
    // A failed ASSERT leaves this helper but not the function that called it. In SetUp the
    // recorded fatal failure still makes gtest skip the test body.
    ASSERT_TRUE(loader.Data());
    // No value removes the section altogether, which is a different state from "[]"; the test for
    // screens without steps runs both.
    if (!steps) {
        loader.Data()->guideSteps.reset();
        return;
    }
    // The text goes through the real configuration parser, so a malformed entry is treated as it
    // would be in the game's own file. Just guideSteps is copied over; the other settings in the
    // shared data stay as they are.
    auto parsed = engine::json::Parse<game::GameCommonConfigData>(R"({"guideSteps":)" + *steps + "}");
    ASSERT_TRUE(parsed);
    loader.Data()->guideSteps = parsed->guideSteps;
}

// The record of a finished step is a counter under "Guide_" plus its id: 0 means still to do, 1
// means done. The tests write the same key directly to set a step's state beforehand.
int Done(const std::string& id) {
    return game::HongdianManager::Instance().GetHongdianCount("Guide_" + id);
}

// A page like the gift page: a panel with two buttons, a picture without a button and an object without
// a rectangle, and the guide of ElementPanel built on it as the game builds it.
class StepGuideTest : public testing_support::RuntimeTest {
  protected:
    // The 720 by 1280 screen set here is what later tests divide by to get normalised positions.
    // The order of creation matters too: NoRect comes right after Plain, and the three-second test
    // uses that neighbour to see that Plain returned to its old place.
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::Screen::SetSize(720, 1280);
        canvas_ = UIFactory::CreateCanvas("Canvas");
        page_ = UIFactory::CreateStretched("Page", canvas_->transform());
        panel_ = UIFactory::CreateRect("Panel", page_, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                       {700, 900});
        buttonA_ = UIFactory::CreateButton("ButtonA", panel_, "UI/Pill", "A", {250, 70}, {-135, 370});
        buttonB_ = UIFactory::CreateButton("ButtonB", panel_, "UI/Pill", "B", {250, 70}, {135, 370});
        plain_ = UIFactory::CreateImage("Plain", panel_, "UI/Card", {200, 100}, {0, -200});
        engine::GameObject::Create("NoRect", panel_);
        // Stands for what the page itself does on a click. The count shows that the guide adds its
        // own reaction to a press without replacing the page's.
        buttonA_->onClick().AddListener([this] { ++pageClicks_; });
        StepFrames(1);  // the canvas lays itself out
    }
    // Time scale, configured steps and the event's subscribers are global and would leak into the
    // next test. They are put back before the base class tears the runtime down.
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        ConfigureSteps(std::nullopt);
        game::EventManager::OnGuideStepCompleted.Clear();
        RuntimeTest::TearDown();
    }
    // Builds the guide and lets its host enable it (one frame).
    void Start() {
        // The guide sits on an object of its own inside the page, so a test can destroy
        // guide_->gameObject() and build a fresh guide on the same page in its next pass.
        guide_ = game::BuildStepGuide(page_, LAYERS::ElementPanel);
        StepFrames(1);
    }
    // Null when no step is showing. The guide_ pointer itself is not checked, so a guide must have
    // been built first.
    GuideMask* Mask() const {
        engine::GameObject* mask = guide_->currentMask.get();
        return mask ? mask->GetComponent<GuideMask>() : nullptr;
    }
    // Gives an empty string both when no step is current and when the current step has no id.
    std::string Current() const {
        return guide_->currentStep ? guide_->currentStep->stepId.value_or("") : "";
    }
    std::vector<std::string> Pending() const {
        std::vector<std::string> out;
        for (const auto& s : guide_->pendingSteps) out.push_back(s.stepId.value_or(""));
        return out;
    }
    // While a step shows, its target is moved out of the page and under the mask's
    // targetTransform, which places it above the dimming. The parent therefore tells whether the
    // target is being shown; without a mask the answer is false.
    bool Lifted(engine::Component* target) const {
        GuideMask* mask = Mask();
        return mask && target->transform()->parent() == mask->targetTransform.get();
    }
    // Switching the page off and on disables and enables the guide inside it, as leaving and
    // revisiting the page would. The extra frame gives the guide time to start its step.
    void Reenable() {
        page_->gameObject()->SetActive(false);
        page_->gameObject()->SetActive(true);
        StepFrames(1);
    }

    engine::Canvas* canvas_ = nullptr;
    engine::RectTransform* page_ = nullptr;
    engine::RectTransform* panel_ = nullptr;
    engine::Button* buttonA_ = nullptr;
    engine::Button* buttonB_ = nullptr;
    engine::Image* plain_ = nullptr;
    // Replaced on each build. After a test destroys the guide's object this pointer is stale until
    // the next build sets it.
    GuideManager* guide_ = nullptr;
    int pageClicks_ = 0;
};

// Each case gives the configured steps, the ids already done, the step expected to show and the
// ones expected to wait behind it. The pending list leaves out the step being shown.
TEST_F(StepGuideTest, StepGuideRunsTheScreensStepsNotDoneInAscendingOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::vector<std::string> done;
        std::string first;
        std::vector<std::string> pending;
    };
    // In the second case the orders are b 1, a 1 and c 0: c goes first, and b stays before a
    // because the sort keeps equal orders as they stood. In the last case "soon" is not a number,
    // so that entry is dropped.
    const Case cases[] = {
        {"by order, not by position",
         {Step("b", "Panel/ButtonB", 2), Step("a", "Panel/ButtonA", 1)},
         {},
         "a",
         {"b"}},
        {"equal orders keep the file's order",
         {Step("b", "Panel/ButtonB", 1), Step("a", "Panel/ButtonA", 1), Step("c", "Panel/ButtonA", 0)},
         {},
         "c",
         {"b", "a"}},
        {"another screen's steps and done steps are left out",
         {Step("x", "Panel/ButtonA", 0, 12), Step("a", "Panel/ButtonA", 1), Step("b", "Panel/ButtonB", 2)},
         {"a"},
         "b",
         {}},
        {"a bad entry costs only itself",
         {R"({"stepId":"bad","order":"soon"})", Step("a", "Panel/ButtonA", 3)},
         {},
         "a",
         {}},
    };
    // Sizes of the parsed list, matched to the cases by position, so both tables must change
    // together. The third case still counts 3 because screen and done filters apply later, in the
    // guide; the fourth counts 1 because the bad entry is lost during parsing.
    const std::size_t loaded[] = {2, 3, 3, 1};
    std::size_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The done counters outlive a pass of the loop, so every id used in the table is cleared
        // before this case's own done list is applied.
        for (const char* id : {"a", "b", "c", "x", "bad"})
            game::HongdianManager::Instance().SetHongdianCount(std::string("Guide_") + id, 0);
        for (const std::string& id : c.done)
            game::HongdianManager::Instance().SetHongdianCount("Guide_" + id, 1);
        ConfigureSteps(List(c.steps));
        const auto steps = game::AppConfig::Data().GameCommonConfig.GetGuideSteps();
        ASSERT_TRUE(steps);
        EXPECT_EQ(steps->size(), loaded[index++]);
        Start();
        EXPECT_EQ(Current(), c.first);
        EXPECT_EQ(Pending(), c.pending);
        EXPECT_TRUE(Mask());
        // The next case looks its target up by path again, which works only if destroying the
        // guide has returned the lifted button to the panel.
        engine::Object::DestroyImmediate(guide_->gameObject());
        StepFrames(1);
    }
    // The last case's "a" shows but is not done yet.
    EXPECT_TRUE(GuideManager::IsHaveGuideInfo(LAYERS::ElementPanel));
    // The last configuration holds one valid step for this screen, so marking it done leaves
    // nothing to show and the answer flips from true to false.
    game::HongdianManager::Instance().SetHongdianCount("Guide_a", 1);
    EXPECT_FALSE(GuideManager::IsHaveGuideInfo(LAYERS::ElementPanel));
    EXPECT_FALSE(GuideManager::IsHaveGuideInfo(LAYERS::GameElementOptionsView));
}

// A target can fail in two ways: the path leads nowhere, or the object has no RectTransform to
// place the light and finger by. In both, the guide logs one error and goes on to the next step
// within the same start.
TEST_F(StepGuideTest, StepGuideLogsATargetItCannotShowAndStartsTheNextStep) {
    struct Case {
        const char* path;
        const char* line;
        engine::LogLevel level;
    };
    const Case cases[] = {
        {"Panel/Nowhere", "找不到目标按钮：Panel/Nowhere", engine::LogLevel::Error},
        {"Panel/NoRect", "目标物体没有RectTransform：Panel/NoRect", engine::LogLevel::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log_->Clear();
        ConfigureSteps(List({Step("bad", c.path, 1), Step("a", "Panel/ButtonA", 2)}));
        Start();
        EXPECT_EQ(log_->Count(c.line, c.level), 1);
        EXPECT_EQ(Current(), "a");
        EXPECT_TRUE(Lifted(buttonA_));
        // Exactly one line with screen coordinates means that the guide got as far as locating the
        // good target, and did not for the bad one.
        EXPECT_EQ(log_->Count("目标按钮屏幕坐标：(", engine::LogLevel::Info), 1);
        // A step that could not be shown is passed over without being recorded as done.
        EXPECT_EQ(Done("bad"), 0);
        engine::Object::DestroyImmediate(guide_->gameObject());
        StepFrames(1);
    }
    // A bad last step has no next one: the empty list is said as such.
    log_->Clear();
    // With a single bad step two errors are expected in a row: one for the missing target, then
    // one for the list that has run out, and no mask stays behind.
    ConfigureSteps(List({Step("bad", "Panel/Nowhere", 1)}));
    Start();
    EXPECT_EQ(log_->Count("找不到目标按钮：Panel/Nowhere"), 1);
    EXPECT_EQ(log_->Count("引导步骤列表为空！", engine::LogLevel::Error), 1);
    EXPECT_FALSE(Mask());
}

// A target without a button cannot be clicked, so its step finishes on a timer. The test brackets
// the limit: at 2.9 seconds it is not done, and 0.2 seconds later, at 3.1, it is.
TEST_F(StepGuideTest, StepGuideDoesAStepWithoutAButtonAfterThreeSecondsOfGameTime) {
    struct Case {
        const char* name;
        double pausedSeconds;
    };
    // The five paused seconds are longer than the whole wait, so a timer running on real time
    // would already have finished the step when it is checked.
    for (const Case& c : {Case{"running", 0}, Case{"paused for five seconds first", 5}}) {
        SCOPED_TRACE(c.name);
        game::HongdianManager::Instance().SetHongdianCount("Guide_plain", 0);
        log_->Clear();
        ConfigureSteps(List({Step("plain", "Panel/Plain", 1), Step("a", "Panel/ButtonA", 2)}));
        Start();
        EXPECT_EQ(log_->Count("目标物体没有Button组件：Panel/Plain", engine::LogLevel::Warning), 1);
        EXPECT_TRUE(Lifted(plain_));
        if (c.pausedSeconds > 0) {
            engine::Time::SetTimeScale(0);
            StepSeconds(c.pausedSeconds);
            EXPECT_EQ(Done("plain"), 0) << "paused game time does not count";
            engine::Time::SetTimeScale(1);
        }
        StepSeconds(2.9);
        EXPECT_EQ(Done("plain"), 0);
        EXPECT_EQ(Current(), "plain");
        StepSeconds(0.2);
        EXPECT_EQ(Done("plain"), 1);
        // Put back in its place, and the next step shows.
        EXPECT_EQ(plain_->transform()->parent(), panel_);
        // Plain has to return to its old position among its siblings, not to the end, or drawing
        // order would change. The neighbour is compared instead of a fixed index because ButtonA
        // has already been lifted out of the panel for the next step.
        const int index = plain_->transform()->GetSiblingIndex();
        ASSERT_LT(index + 1, panel_->childCount());
        EXPECT_EQ(panel_->GetChild(index + 1)->gameObject()->name(), "NoRect");
        // After a timed step the next one starts by itself, unlike after a button step, where the
        // guide waits for an enabling or the notice.
        EXPECT_EQ(Current(), "a");
        EXPECT_TRUE(Lifted(buttonA_));
        engine::Object::DestroyImmediate(guide_->gameObject());
        StepFrames(1);
    }
    // Leaving the page during the wait ends it: the step is not done and shows again next time.
    game::HongdianManager::Instance().SetHongdianCount("Guide_plain", 0);
    ConfigureSteps(List({Step("plain", "Panel/Plain", 1)}));
    Start();
    StepSeconds(1);
    page_->gameObject()->SetActive(false);
    // Together with the second before it this is well past the three-second limit, so a wait that
    // survived the disabling would have marked the step done.
    StepSeconds(5);
    EXPECT_EQ(Done("plain"), 0);
    EXPECT_EQ(plain_->transform()->parent(), panel_);
    page_->gameObject()->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(Current(), "plain");
    EXPECT_TRUE(Lifted(plain_));
    // Long enough for a complete new wait after the page is back.
    StepSeconds(3.1);
    EXPECT_EQ(Done("plain"), 1);
}

// After a pressed button the guide removes its mask and stays idle. Two things can bring up the
// next step: the page being enabled again, or the step-completed event raised with false. Both
// ways run through the same checks.
TEST_F(StepGuideTest, StepGuideStartsTheSecondStepOnlyAtTheNextEnablingOrOnTheNotice) {
    enum class Way { Reenabling, Notice };
    for (Way way : {Way::Reenabling, Way::Notice}) {
        SCOPED_TRACE(way == Way::Notice ? "notice" : "enabling");
        for (const char* id : {"a", "b"})
            game::HongdianManager::Instance().SetHongdianCount(std::string("Guide_") + id, 0);
        pageClicks_ = 0;
        ConfigureSteps(List({Step("a", "Panel/ButtonA", 1), Step("b", "Panel/ButtonB", 2)}));
        Start();
        const glm::vec3 where = buttonA_->transform()->position();
        ASSERT_TRUE(Lifted(buttonA_));
        EXPECT_NEAR(glm::distance(buttonA_->transform()->position(), where), 0, 1e-3f);

        // Press fires the button's click directly, without a pointer or a hit test, so this checks
        // the listeners and not whether the dimming lets a tap through.
        buttonA_->Press();
        EXPECT_EQ(pageClicks_, 1) << "the page's own click still runs";
        EXPECT_EQ(Done("a"), 1);
        EXPECT_FALSE(guide_->currentMask.get());
        EXPECT_EQ(buttonA_->transform()->parent(), panel_);
        StepSeconds(2);
        EXPECT_FALSE(guide_->currentMask.get()) << "nothing raises the notice: the second step waits";

        if (way == Way::Notice) {
            // The flag says whether the next step belongs to a new page. With true this guide must
            // ignore the event; the following call with false is the one that starts step b.
            game::EventManager::GuideStepCompleted(true);
            EXPECT_FALSE(guide_->currentMask.get()) << "a new page is not this guide's";
            game::EventManager::GuideStepCompleted(false);
        } else {
            Reenable();
        }
        EXPECT_EQ(Current(), "b");
        EXPECT_TRUE(Lifted(buttonB_));
        // A second press of the first button is only the page's.
        buttonA_->Press();
        EXPECT_EQ(Done("a"), 1);
        EXPECT_EQ(pageClicks_, 2);
        // A step interrupted by disabling is not done and comes back.
        Reenable();
        EXPECT_EQ(Done("b"), 0);
        EXPECT_EQ(Current(), "b");
        EXPECT_EQ(buttonB_->transform()->parent(), Mask()->targetTransform.get());
        buttonB_->Press();
        EXPECT_EQ(Done("b"), 1);
        // Both steps are done now, so enabling the page again must not bring up a mask.
        Reenable();
        EXPECT_FALSE(guide_->currentMask.get());
        engine::Object::DestroyImmediate(guide_->gameObject());
        StepFrames(1);
    }
}

// Covers the finger's motions: two that swing around the starting point and one that flies onto
// the target. Positions are sampled once a second, because each leg of a swing takes one second.
TEST_F(StepGuideTest, StepGuideMovesTheFingerTwoHundredUnitsEachWayOrOntoTheTarget) {
    struct Case {
        FingerMoveType move;
        glm::vec3 first;  // offset after the first move
        glm::vec3 third;  // after the third
    };
    const Case cases[] = {{FingerMoveType::UpDown, {0, 200, 0}, {0, -200, 0}},
                          {FingerMoveType::LeftRight, {-200, 0, 0}, {200, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.move));
        ConfigureSteps(List({Step("m", "Panel/ButtonA", 1, 38, static_cast<int>(c.move))}));
        guide_ = game::BuildStepGuide(page_, LAYERS::ElementPanel);
        StepFrames(1);
        GuideMask* mask = Mask();
        ASSERT_TRUE(mask);
        engine::Transform* finger = mask->finger->transform();
        const glm::vec3 home = finger->position();
        // One full swing takes four seconds. For UpDown the height offsets at the samples are 200,
        // 0, -200, 0 and 200 again; the fifth sample shows that the motion repeats.
        const glm::vec3 expected[] = {home + c.first, home, home + c.third, home, home + c.first};
        for (const glm::vec3& at : expected) {
            // Steps of 0.05 seconds keep the test short, and the tolerance of 6 units leaves room
            // for samples that do not fall exactly on a turning point.
            StepSeconds(1.0, 0.05f);
            EXPECT_NEAR(glm::distance(finger->position(), at), 0, 6.0f);
        }
        EXPECT_FALSE(mask->lightCircle->activeSelf()) << "an oscillating finger shows no light circle";
        engine::Object::DestroyImmediate(guide_->gameObject());
        StepFrames(1);
    }
    // A still finger flies onto the target in a second and the light circle comes up there.
    ConfigureSteps(List({Step("j", "Panel/ButtonB", 1, 38, 3, "Look here")}));
    guide_ = game::BuildStepGuide(page_, LAYERS::ElementPanel);
    StepFrames(1);
    GuideMask* mask = Mask();
    ASSERT_TRUE(mask);
    EXPECT_EQ(std::string(mask->tipText->text()), "Look here");
    EXPECT_NEAR(mask->tipText->transform()->localPosition().y, 160, 1e-3f);
    // Slightly more than the one-second flight, so the finger has landed and the light circle has
    // had time to appear.
    StepSeconds(1.1);
    const glm::vec3 target = buttonB_->transform()->position();
    EXPECT_NEAR(glm::distance(mask->finger->transform()->position(), target), 0, 1.0f);
    EXPECT_TRUE(mask->lightCircle->activeSelf());
    EXPECT_NEAR(glm::distance(mask->lightCircle->transform()->position(), target), 0, 1.0f);
    // The light spot sits on the target, in normalised screen coordinates.
    const glm::vec4 center = mask->blackMask->customMaterial()->GetVector("_Center");
    // The shader takes the centre as a fraction of the screen: a target at x 360 on the 720 wide
    // screen gives 0.5.
    EXPECT_NEAR(center.x, target.x / 720.0f, 1e-3f);
    EXPECT_NEAR(center.y, target.y / 1280.0f, 1e-3f);
    EXPECT_GT(mask->blackMask->customMaterial()->GetFloat("_Radius"), 0.0f);
}

// No section, an empty list and a list for another screen must all look the same to the player and
// in the log. A screen with nothing to guide is normal, whereas the empty-list error belongs to a
// list that ran out after a failed step.
TEST_F(StepGuideTest, StepGuideWithNoStepsForTheScreenStartsNothingAndLogsNothing) {
    const std::optional<std::string> configs[] = {std::nullopt, std::string("[]"),
                                                  List({Step("x", "Panel/ButtonA", 1, 12)})};
    for (const auto& config : configs) {
        SCOPED_TRACE(config.value_or("no section"));
        ConfigureSteps(config);
        log_->Clear();
        Start();
        // Longer than the three-second timer, so a step started by mistake would have shown some
        // effect by now.
        StepSeconds(4);
        EXPECT_FALSE(guide_->currentMask.get());
        EXPECT_EQ(log_->Count("", engine::LogLevel::Error), 0);
        EXPECT_EQ(log_->Count("", engine::LogLevel::Warning), 0);
        EXPECT_EQ(buttonA_->transform()->parent(), panel_);
        engine::Object::DestroyImmediate(guide_->gameObject());
        StepFrames(1);
    }
}

TEST_F(StepGuideTest, StepGuideWaitsForItsPageToSettleAndNamesMissingReferences) {
    ConfigureSteps(List({Step("a", "Panel/ButtonA", 1)}));
    // The page scales in as a popup does: the guide reads its target's place only once it stands.
    page_->SetLocalScale(glm::vec3(0));
    (void)engine::DOScale(page_, glm::vec3(1), 0.3f);
    // The entrance lasts 0.3 seconds. At 0.2 the page is still growing and no mask may exist; at
    // 0.4 it stands and the mask must be there. Reading the target's position earlier would put
    // the light spot in the wrong place.
    guide_ = game::BuildStepGuide(page_, LAYERS::ElementPanel);
    StepSeconds(0.2);
    EXPECT_FALSE(guide_->currentMask.get());
    StepSeconds(0.2);
    ASSERT_TRUE(Mask());
    EXPECT_NEAR(glm::distance(Mask()->blackMask->customMaterial()->GetVector("_Center"),
                              glm::vec4(buttonA_->transform()->position().x / 720.0f,
                                        buttonA_->transform()->position().y / 1280.0f, 0, 0)),
                0, 1e-3f);

    log_->Clear();
    {
        // Components added by hand, without the builder, have none of their references set. The
        // errors are counted with no frame stepped in between, so the checks must run while the
        // components are being added, and each message must come once.
        engine::GameObject* bare = engine::GameObject::Create("BareMask");
        bare->AddComponent<GuideMask>();
        auto* lost = engine::GameObject::Create("LostGuide")->AddComponent<GuideManager>();
        (void)lost;
    }
    for (const char* line : {"未赋值blackMask组件！", "未赋值highlightCircle组件！", "未赋值tipText组件！",
                             "未赋值Canvas引用！"})
        EXPECT_EQ(log_->Count(line, engine::LogLevel::Error), 1) << line;
}

// ---- the real page ---------------------------------------------------------------------------------

// The home as the game builds it, with the built-in configuration's guide steps.
class StepGuideHomeTest : public testing_support::RuntimeTest {
  protected:
    // Caches and page services are reset before the home's services are installed, and the steps
    // are configured before the scene is built, so the guide finds its steps from the start.
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::Screen::SetSize(720, 1280);
        game::UserAssetsManager::Instance().ResetCacheForTests();
        game::PagesServices::Reset();
        game::InstallHomeServices();
        game::UserAssetsController::Init();
        // The steps come from the built-in configuration file itself, so the test breaks if that
        // file names a target path that the real gift page does not have.
        const auto text = engine::Resources::LoadText("Json/GameCommonConfig/0");
        ASSERT_TRUE(text);
        const auto builtIn = engine::json::Parse<game::GameCommonConfigData>(*text);
        ASSERT_TRUE(builtIn && builtIn->guideSteps);
        steps_ = *builtIn->guideSteps;
        ConfigureSteps(engine::json::ToJson(steps_));
        // Registering just stores this function; the home is built when LoadScene runs it,
        // followed by one frame to settle.
        engine::SceneManager::RegisterScene("MainScene", [this](engine::Scene&) {
            UIFactory::EnsureEventSystem();
            canvas_ = UIFactory::CreateCanvas("MainCanvas");
            parts_ = game::BuildHomeShell(canvas_->transform());
            game::BuildScreenCards(game::BuildPagesRoot(canvas_->transform()));
        });
        engine::SceneManager::LoadScene("MainScene");
        StepFrames(1);
    }
    void TearDown() override {
        ConfigureSteps(std::nullopt);
        game::PagesServices::Reset();
        game::UserAssetsManager::Instance().ResetCacheForTests();
        RuntimeTest::TearDown();
    }
    // A tap of the player: pressed and released over the object's middle, through the event system.
    void Tap(engine::Transform* t) {
        const glm::vec2 at = engine::RectTransformUtility::WorldToScreenPoint(nullptr, t->position());
        engine::EventSystem* events = engine::EventSystem::current();
        ASSERT_TRUE(events);
        events->ProcessPointer(-1, at, true, false);
        StepFrames(1);
        events->ProcessPointer(-1, at, false, true);
        StepFrames(2);
    }
    // Names the frontmost object under the target's position, or gives an empty string if nothing
    // there takes taps.
    std::string TopHit(engine::Transform* t) {
        std::vector<engine::RaycastResult> hits;
        engine::EventSystem::current()->RaycastAll(
            engine::RectTransformUtility::WorldToScreenPoint(nullptr, t->position()), hits);
        return hits.empty() ? std::string() : hits.front().gameObject->name();
    }
    // Goes through the real tab buttons. If no button has this name nothing is tapped, and the
    // caller's next check on the views is what notices it.
    void PressTab(game::HomeTabName name) {
        for (auto* b : engine::GameObject::FindObjectsOfType<game::HomeTabBtn>())
            if (b->Name == name) Tap(b->transform());
    }
    // The name must be an existing child of the tab group, since the result of Find is used
    // without a check.
    engine::GameObject* Tab(const char* name) { return parts_.tabs->transform()->Find(name)->gameObject(); }
    // The search includes inactive objects because the gift tab is switched off while another tab
    // is open.
    GuideManager* Guide() { return Tab("GiftTabView")->GetComponentInChildren<GuideManager>(true); }

    engine::Canvas* canvas_ = nullptr;
    game::HomeShellParts parts_;
    std::vector<game::GuideStepModel> steps_;
};

TEST_F(StepGuideHomeTest, StepGuideShowsOnTheGiftPageFromItsTabAndTheHomeComesBack) {
    ASSERT_EQ(steps_.size(), 2u);
    for (const auto& step : steps_) EXPECT_EQ(step.layer, LAYERS::ElementPanel);
    EXPECT_FALSE(Guide()->currentMask.get()) << "nothing shows while the page is built";
    // Both targets are looked up before the guide starts. Once a target is lifted it hangs under
    // the mask, and its path from the page no longer finds it.
    engine::Transform* target = Tab("GiftTabView")->transform()->Find(steps_[0].targetTransformPath.value());
    engine::Transform* second = Tab("GiftTabView")->transform()->Find(steps_[1].targetTransformPath.value());
    ASSERT_TRUE(target && second);
    ASSERT_TRUE(second->GetComponent<engine::Button>());

    PressTab(game::HomeTabName::GiftPanel);
    ASSERT_TRUE(Tab("GiftTabView")->activeSelf());
    GuideManager* guide = Guide();
    ASSERT_TRUE(guide->currentMask.get());
    GuideMask* mask = guide->currentMask->GetComponent<GuideMask>();
    EXPECT_EQ(std::string(mask->tipText->text()), steps_[0].tipText.value_or(""));
    // The first step's target is a real button of the page, lifted above the dimming.
    engine::Transform* holder = mask->targetTransform.get();
    EXPECT_EQ(target->parent(), holder);
    ASSERT_TRUE(target->GetComponent<engine::Button>());
    // The dimming takes the taps beside the target; the target takes its own.
    EXPECT_EQ(TopHit(Tab("GiftTabView")->transform()->Find("Panel/Header")), "BlackMask");
    EXPECT_NE(TopHit(target), "BlackMask");

    // A real tap has to get past the dimming and do two jobs: finish the guide's step and run the
    // button's own action, which opens the role view checked below.
    Tap(target);
    EXPECT_EQ(Done(steps_[0].stepId.value()), 1);
    EXPECT_FALSE(guide->currentMask.get());
    EXPECT_EQ(target->parent()->gameObject()->name(), "Panel");
    EXPECT_NE(target->parent(), holder);
    EXPECT_TRUE(Tab("GiftTabView")->transform()->Find("Panel/RoleElementView")->gameObject()->activeSelf())
        << "the press still did what the button does";

    // Back home, and the next visit shows the second step on the other real button.
    PressTab(game::HomeTabName::MainPanel);
    EXPECT_TRUE(Tab("HomeTabView")->activeSelf());
    EXPECT_FALSE(Tab("GiftTabView")->activeSelf());
    // Changing tabs disables and enables the view, and that is what starts the second step. The
    // guide found earlier is still the same object, because views are switched off and not
    // destroyed.
    PressTab(game::HomeTabName::GiftPanel);
    ASSERT_TRUE(guide->currentMask.get());
    EXPECT_EQ(second->parent(), guide->currentMask->GetComponent<GuideMask>()->targetTransform.get());
    // Leaving in the middle of a step puts everything back; the step stays to do.
    PressTab(game::HomeTabName::MainPanel);
    EXPECT_EQ(second->parent()->gameObject()->name(), "Panel");
    EXPECT_EQ(Done(steps_[1].stepId.value()), 0);
}

// ---- the dimming on the GPU ------------------------------------------------------------------------

class StepGuideGLTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Without a usable OpenGL window the test is skipped here. TearDown still runs in that
        // case.
        ZEPHRIN_OPEN_GL_OR_SKIP(gl_, kW, kH, {.stencil = 8});
        engine::Screen::SetSize(kW, kH);
    }
    void TearDown() override {
        gl_.Close();
        RuntimeTest::TearDown();
    }
    // The buffer read back starts with the top row, while the callers count y from the bottom, so
    // the row is flipped. At 240 by 160, the point (60, 80) is in row 79 and its bytes start at
    // (79 * 240 + 60) * 4 = 76080.
    engine::Color Pixel(int x, int y) {  // y up
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        EXPECT_TRUE(gl_.renderer()->ReadPixels(nullptr, w, h, px));
        const uint8_t* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return engine::Color::FromBytes(p[0], p[1], p[2], p[3]);
    }
    static constexpr int kW = 240;
    static constexpr int kH = 160;
    testing_support::GLWindow gl_;
};

// Draws a black layer with the guide's material over a white one and reads pixels back: white
// means the hole lets the background through, black means it is dimmed. Dim is created after Bg,
// so it is drawn over it.
TEST_F(StepGuideGLTest, StepGuideDimmingLeavesARoundHoleAtItsCentre) {
    engine::Canvas* canvas = UIFactory::CreateCanvas("Canvas", 0, {kW, kH});
    engine::Image* bg = UIFactory::CreateImage("Bg", canvas->transform(), "UI/White");
    bg->rectTransform()->SetAnchors({0, 0}, {1, 1});
    bg->rectTransform()->SetSizeDelta({0, 0});
    bg->SetColor(engine::Color::white());
    engine::Image* dim = UIFactory::CreateImage("Dim", canvas->transform(), "UI/White");
    dim->rectTransform()->SetAnchors({0, 0}, {1, 1});
    dim->rectTransform()->SetSizeDelta({0, 0});
    dim->SetColor(engine::Color::black());
    auto material = engine::Material::Create("UI/GuideMask");
    ASSERT_EQ(material->shader(), engine::Shader::Find("UI/GuideMask"));
    // A hole of 30 pixels around (60, 80): wide screens keep it round.
    material->SetVector("_Center", {60.0f / kW, 80.0f / kH, 0, 0});
    material->SetFloat("_Radius", 0.030f);
    dim->SetMaterial(material);
    engine::RenderPipeline::RenderFrame(*gl_.renderer(), kW, kH);
    // The same 25 pixels are tried sideways and upwards. As screen fractions these differ, 25 /
    // 240 = 0.104 against 25 / 160 = 0.156, so a shader that ignored the aspect ratio would make
    // an oval. The outside points use 50 pixels on each axis for the same reason.
    for (glm::ivec2 inside : {glm::ivec2(60, 80), glm::ivec2(60 + 25, 80), glm::ivec2(60, 80 + 25)})
        EXPECT_GT(Pixel(inside.x, inside.y).r, 0.95f) << inside.x << "," << inside.y;
    for (glm::ivec2 outside : {glm::ivec2(60 + 50, 80), glm::ivec2(60, 80 - 50), glm::ivec2(200, 140)})
        EXPECT_LT(Pixel(outside.x, outside.y).r, 0.05f) << outside.x << "," << outside.y;
}

// ---- the level's gift page ---------------------------------------------------------------------------

// A level at a dead end: the fail page leads to the pre-level panel and its collection button to the gift
// page, a screen of its own here, which scales in before its guide starts.
class StepGuideLevelTest : public testing_support::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        testing_support::LevelOptions options;
        options.pack = "P001";
        options.totalModels = 6;
        // The second numbers of the pairs add up to totalModels: 3 + 2 + 1 = 6.
        options.gifts = {{1001, 3}, {1002, 2}, {1003, 1}};
        options.giftExp = 1;
        StartLevel(options);
        ASSERT_EQ(RunToEnd(), game::InitialGameLoadState::Ready);
        Step(100);
    }
    void TearDown() override {
        // The pause state is static and the pages opened here can leave it set, so it is cleared
        // before the level is torn down.
        game::GameplayPause::Reset();
        LevelTest::TearDown();
    }
    // Screens are children of the pages root and are found by their layer's name. The result is
    // null if that screen has not been created.
    static engine::Transform* ScreenOf(LAYERS lay) {
        return game::Pages::Instance()->transform()->Find(std::string(game::LayerName(lay)));
    }
    // Clicks the button directly, with no hit test, so a mask or another page in front does not
    // matter. The object must carry a Button.
    static void Press(engine::Transform* t) {
        ASSERT_NE(t, nullptr);
        t->gameObject()->GetComponent<engine::Button>()->Press();
    }
};

TEST_F(StepGuideLevelTest, StepGuideOnTheLevelsGiftPageWaitsForItsEntranceAndThePageStillCloses) {
    // Taps each gift with id 1001, with ten frames between taps, which brings the level to its
    // dead end. The 240 frames after it, four seconds at 60 a second, let the fail page come up.
    for (game::ElementPrefab* gift : Gifts())
        if (gift->id == 1001) {
            TapGift(gift);
            Step(10);
        }
    Step(240);
    engine::Transform* fail = ScreenOf(LAYERS::ElementLevelNotEnoughFail);
    ASSERT_TRUE(fail->gameObject()->activeInHierarchy());
    auto* warning = fail->gameObject()->GetComponent<game::ElementLevelWarning>();
    ASSERT_NE(warning, nullptr);
    // The option buttons come in with an intro, so the wait is 1.3 seconds plus that intro, turned
    // into frames at 60 a second.
    Step(static_cast<int>((1.3 + game::ElementLevelPanelOptions::kIntroSeconds) * 60));
    Press(warning->optionsPanel->transform()->Find(game::ElementLevelPanelOptions::kOptionA));
    Step(30);
    engine::Transform* options = ScreenOf(LAYERS::GameElementOptionsView);
    Press(options->Find("[PageObject]/Card/ToCollection"));
    engine::Transform* page = ScreenOf(LAYERS::ElementPanel);
    auto* guide = page->GetComponentInChildren<GuideManager>(true);
    ASSERT_NE(guide, nullptr);
    // Checked right after the press, before any frame has run. The 40 frames that follow, about
    // two thirds of a second, cover the entrance and the start of the guide.
    EXPECT_FALSE(guide->currentMask.get()) << "not while the page scales in";
    Step(40);
    ASSERT_TRUE(guide->currentMask.get());
    // The lifted target is the first child under the mask's targetTransform. Taking it from there
    // keeps the test independent of which step the configuration puts first.
    engine::Transform* target =
        page->Find("[PageObject]")->GetComponentInChildren<GuideMask>()->targetTransform->GetChild(0);
    ASSERT_NE(target, nullptr);
    // If the guide had read the position during the entrance, the centre would not match the place
    // where the target stands now.
    const glm::vec4 center =
        guide->currentMask->GetComponent<GuideMask>()->blackMask->customMaterial()->GetVector("_Center");
    const glm::vec2 screen = engine::RectTransformUtility::WorldToScreenPoint(nullptr, target->position());
    EXPECT_NEAR(center.x, screen.x / engine::Screen::width(), 1e-3f) << "the light spot sits on the target";
    EXPECT_NEAR(center.y, screen.y / engine::Screen::height(), 1e-3f);

    Press(target);
    EXPECT_FALSE(guide->currentMask.get());
    EXPECT_EQ(target->parent()->gameObject()->name(), "Panel");
    // With the step finished and the target back in its panel, the page must close normally and
    // leave the pre-level panel beneath it active.
    Press(page->Find("[PageObject]/CloseButton"));
    Step(40);
    EXPECT_FALSE(page->gameObject()->activeInHierarchy()) << "the gift page closes back to the panel";
    EXPECT_TRUE(options->gameObject()->activeInHierarchy());
}

}  // namespace
