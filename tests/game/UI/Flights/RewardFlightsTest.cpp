/*
 * Flies reward particles from a cell to the counters on a 720 by 1280 screen and checks the amount
 * popups that go with them. A flight started on the manager answers through its callback before
 * any frame runs; the particles then travel to their attractor as the tests step time. Popups are
 * copies of two templates: some stand free and destroy themselves, others come from a pool and go
 * back to it. The material registry and the last sideways offset are static, so the fixture resets
 * them before each test.
 */
#include "game/UI/Flights/BuiltinMaterials.h"
#include "game/UI/Flights/PSEffectManager.h"
#include "game/UI/Flights/RewardFlightsSetup.h"
#include "game/UI/Flights/ValueChangedPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using game::PSEffectManager;
using game::ValueChangedPopup;

class RewardFlightsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::Screen::SetSize(720, 1280);
        engine::Screen::SetSafeArea({0, 0, 720, 1280});
        game::BuiltinMaterials::Clear();
        // Show steps the sideways offset on from this static value. Without the reset, the offsets
        // expected by the ping-pong test would depend on the tests run before it.
        ValueChangedPopup::lastPositionXOffset = 0;
        {
            engine::ConstructionScope scope;
            auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
            camera->SetIsMainCamera(true);
            camera->SetOrthographic(true);
            // The size is half the height of the view, so 1280 pixels span 10 world units.
            camera->SetOrthographicSize(5);  // 128 screen pixels per world unit at this size
            camera->transform()->SetPosition({0, 0, -10});
            canvas_ = engine::UIFactory::CreateCanvas("Canvas");
            auto* top = canvas_->transform();
            coin_ = engine::UIFactory::CreateRect("CoinCounter", top, {0, 1}, {0, 1}, {0, 1}, {20, -20},
                                                  {160, 60});
            gem_ = engine::UIFactory::CreateRect("GemCounter", top, {1, 1}, {1, 1}, {1, 1}, {-20, -20},
                                                 {160, 60});
            energy_ = engine::UIFactory::CreateRect("Energy", top, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20},
                                                    {160, 60});
            starBar_ = engine::UIFactory::CreateRect("StarBar", top, {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                                     {0, -120}, {400, 40});
            cell_ = engine::UIFactory::CreateRect("RewardCell", top, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                  {0, -200}, {120, 120});
            manager_ = game::BuildRewardFlights(top, {coin_, gem_, energy_, starBar_});
        }
        StepFrames(2);
    }
    void TearDown() override {
        game::BuiltinMaterials::Clear();
        RuntimeTest::TearDown();
    }

    // Popups alive under the manager, the two templates left out.
    std::vector<ValueChangedPopup*> Popups(bool activeOnly = true) {
        std::vector<ValueChangedPopup*> out;
        // The search includes inactive objects, since popups idle in the pool are switched off and
        // callers ask for them with activeOnly false. The templates hang under the manager too and
        // would otherwise be counted.
        for (auto* p : manager_->gameObject()->GetComponentsInChildren<ValueChangedPopup>(true)) {
            if (p == manager_->valueChangedPopupTemplate.get() || p == manager_->scoreAddPopupTemplate.get())
                continue;
            // IsDestroyed is asked first, so the object of a destroyed popup is not looked at.
            if (p->IsDestroyed() || (activeOnly && !p->gameObject()->activeInHierarchy())) continue;
            out.push_back(p);
        }
        return out;
    }
    // Copies the score template without going through the pool, so a test can call Show itself
    // with the arguments it wants and look at the popup before any time passes.
    ValueChangedPopup* FreePopup() {
        auto* popup = engine::Instantiate(manager_->scoreAddPopupTemplate.get(), manager_->transform());
        popup->gameObject()->SetActive(true);
        return popup;
    }
    int CountNamed(const std::string& name) {
        int n = 0;
        engine::GameObject::VisitLoadedObjects(true, [&](engine::GameObject* go) {
            if (go->name() == name) ++n;
            return true;
        });
        return n;
    }

    engine::Canvas* canvas_ = nullptr;
    engine::RectTransform *coin_ = nullptr, *gem_ = nullptr, *energy_ = nullptr, *starBar_ = nullptr,
                          *cell_ = nullptr;
    PSEffectManager* manager_ = nullptr;
};

TEST(PSEffectManagerCount, EmitAmountGrowsWithTheRewardUpToEighty) {
    // Rewards of 1 and 5 give a particle for each unit, 6 already gives 9, and from there the
    // count grows far more slowly than the reward until it stops at 80. The 14 for a reward of 100
    // is the number that the flight test below counts.
    const std::pair<int, int> cases[] = {{0, 0},     {1, 1},     {5, 5},      {6, 9},     {100, 14},
                                         {1000, 28}, {9999, 80}, {10000, 80}, {50000, 80}};
    for (auto [value, expected] : cases)
        EXPECT_EQ(PSEffectManager::GetEmitAmountByValue(value), expected) << value;
}

TEST_F(RewardFlightsTest, MissingPartsAnswerFalseAtOnceAndShowNothing) {
    auto* deadGo = engine::GameObject::Create("Dead");
    auto* dead = deadGo->AddComponent<engine::ParticleSystem>();
    // The pointer stays non-null after this, so the case differs from the null system: a plain
    // null check would let it through.
    engine::Object::DestroyImmediate(deadGo);
    struct Case {
        const char* what;
        engine::Transform* from;
        engine::ParticleAttractor* attractor;
        engine::ParticleSystem* system;
    };
    const Case cases[] = {
        {"no system", cell_, manager_->CoinAttractor.get(), nullptr},
        {"destroyed system", cell_, manager_->CoinAttractor.get(), dead},
        {"no emission point", nullptr, manager_->CoinAttractor.get(), manager_->coinPS.get()},
        {"no attractor", cell_, nullptr, manager_->coinPS.get()},
    };
    for (const Case& c : cases) {
        std::vector<bool> answers;
        manager_->Effect(c.from, c.attractor, c.system, 50, [&](bool ok) { answers.push_back(ok); });
        // Comparing the whole list checks two things at once: the answer came during the call, as
        // no frame has run, and it came exactly once.
        EXPECT_EQ(answers, std::vector<bool>{false}) << c.what;
    }
    std::vector<bool> answers;
    manager_->EffectOnUI({0, 0, 0}, nullptr, manager_->starPS.get(), 10, 3, 0, 0.158f,
                         [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    // A frame is run so that anything the failed calls had put off would show up now.
    StepFrames(1);
    EXPECT_TRUE(Popups(false).empty());
    EXPECT_FALSE(manager_->coinPS->isPlaying());

    // A manager without its scene parts (made on demand in a scene that has none) fails every flight.
    engine::Object::DestroyImmediate(manager_->gameObject());
    PSEffectManager* bare = PSEffectManager::Instance();
    answers.clear();
    bare->Effect(cell_, bare->CoinAttractor.get(), bare->coinPS.get(), 10,
                 [&](bool ok) { answers.push_back(ok); });
    bare->EffectOnUI({0, 0, 0}, bare->StarAttractor.get(), bare->starPS.get(), 10, 3, 0, 0.158f,
                     [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
}

TEST_F(RewardFlightsTest, EffectShowsTheAmountAndItsParticlesReachTheCounterAndDraw) {
    std::vector<bool> answers;
    manager_->Effect(cell_, manager_->CoinAttractor.get(), manager_->coinPS.get(), 0,
                     [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(Popups().empty()) << "a count of 0 shows no popup";
    // A reward of 0 still counts as a successful flight. It is held to no particles by a limit of
    // 0, so the system emits nothing in the frames that follow.
    EXPECT_EQ(manager_->coinPS->main.maxParticles, 0);
    StepFrames(3);
    EXPECT_EQ(manager_->coinPS->particleCount(), 0);

    manager_->Effect(cell_, manager_->CoinAttractor.get(), manager_->coinPS.get(), 100,
                     [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{true, true})) << "reported before any particle moved";
    // Effect takes no delay argument and sets this rate itself, while EffectOnUI passes on the one
    // it is given.
    EXPECT_FLOAT_EQ(manager_->CoinAttractor->delayRate(), 0.2f);
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_NEAR(glm::distance(Popups()[0]->transform()->position(), cell_->position()), 0, 1e-3f);
    // The flight is placed by moving the system's parent, not the system itself, so the parent's
    // position is the one to compare.
    EXPECT_NEAR(glm::distance(manager_->coinPS->transform()->parent()->position(), cell_->position()), 0,
                1e-3f);
    StepFrames(6);
    EXPECT_EQ(manager_->coinPS->particleCount(), 14);
    engine::NullRenderer renderer;
    // The meshes are read after a frame has been rendered, so that they hold the particles alive
    // now. At four corners a particle, 14 particles need at least 56 vertices.
    engine::RenderPipeline::RenderFrame(renderer, 720, 1280);
    auto* flights = manager_->coinPS->gameObject()->GetComponentInParent<engine::UIParticle>();
    std::size_t vertices = 0;
    for (const auto& mesh : flights->meshes()) vertices += mesh.vertices.size();
    EXPECT_GE(vertices, 14u * 4u);
    StepSeconds(1.6);
    // All 14 particles ended at the attractor: none is left alive, and the count of those taken in
    // equals the count emitted.
    EXPECT_EQ(manager_->CoinAttractor->attractedCount(), 14);
    EXPECT_EQ(manager_->coinPS->particleCount(), 0);
    StepSeconds(1.0);
    EXPECT_TRUE(Popups(false).empty()) << "the amount popup destroys itself";
}

TEST_F(RewardFlightsTest, EffectOnUiPlacesTheFlightAtTheGiftAndRatesItByDisplayLevel) {
    // Levels 0 to 3 have their own rates. A level outside that range, on either side, gets the
    // rate of the top one, so -1 and 7 both give 30.
    const std::pair<int, float> cases[] = {{0, 6}, {1, 9}, {2, 15}, {3, 30}, {-1, 30}, {7, 30}};
    for (auto [level, rate] : cases) {
        bool answered = false;
        manager_->EffectOnUI({1, 2, 0}, manager_->StarAttractor.get(), manager_->starPS.get(), 0, 3, level,
                             0.158f, [&](bool ok) { answered = ok; });
        EXPECT_TRUE(answered) << level;
        EXPECT_FLOAT_EQ(manager_->starPS->emission.rateOverTime.Evaluate(0), rate) << level;
    }
    EXPECT_TRUE(Popups().empty()) << "a value of 0 shows no popups but still flies";
    EXPECT_TRUE(manager_->starPS->isPlaying());
    // The rate passed to the call reaches the attractor unchanged.
    EXPECT_FLOAT_EQ(manager_->StarAttractor->delayRate(), 0.158f);
    // (1, 2) in the world is 128 and 256 pixels right of and above the middle of the screen.
    const glm::vec3 emitter =
        canvas_->transform()->InverseTransformPoint(manager_->starPS->transform()->parent()->position());
    EXPECT_NEAR(emitter.x, 128, 0.5f);
    EXPECT_NEAR(emitter.y, 256, 0.5f);

    manager_->EffectOnUI({1, 2, 0}, manager_->StarAttractor.get(), manager_->starPS.get(), 25, 3, 0, 0.158f);
    EXPECT_EQ(Popups().size(), 3u);
    // The text stops before the position because that part differs from popup to popup.
    EXPECT_TRUE(log_->Count("[PSEffectManager] 显示奖励弹窗，位置：") >= 3);
}

TEST_F(RewardFlightsTest, LuckyStarsBuildTheirCopyOnceAndFallBackWithoutMaterials) {
    // Taking away one of the materials is enough to make the whole lucky flight fall back. The
    // checks below also make sure that no half-built copy stays in the scene.
    game::BuiltinMaterials::Unregister("LuckyStarFlightRibbon");
    manager_->EffectOnUI({0, 0, 0}, manager_->StarAttractor.get(), manager_->starPS.get(), 0, 1, 0, 0.158f,
                         {}, true);
    EXPECT_FALSE(manager_->rainbowStarPS);
    EXPECT_TRUE(manager_->starPS->isPlaying()) << "the plain stars fly instead";
    EXPECT_EQ(CountNamed("Lucky star platinum flights"), 0);

    game::RegisterLuckyStarMaterials();
    // The fallback above left the plain stars playing. They are stopped and cleared here so that
    // the later check can tell that the lucky flight leaves them alone.
    manager_->starPS->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    // The second call has to find the copy made by the first, so the object is still there once
    // afterwards.
    for (int i = 0; i < 2; ++i)
        manager_->EffectOnUI({0, 0, 0}, manager_->StarAttractor.get(), manager_->starPS.get(), 0, 1, 0,
                             0.158f, {}, true);
    EXPECT_EQ(CountNamed("Lucky star platinum flights"), 1);
    ASSERT_TRUE(manager_->rainbowStarPS);
    engine::ParticleSystem* head = manager_->rainbowStarPS.get();
    EXPECT_NE(head, manager_->starPS.get());
    EXPECT_TRUE(head->isPlaying());
    EXPECT_FALSE(manager_->starPS->isPlaying());
    EXPECT_TRUE(head->trails.enabled);
    // The copy flies to the same attractor as the plain stars, so that attractor holds a reference
    // to it and has to let go when the manager is destroyed.
    EXPECT_TRUE(manager_->StarAttractor->HasParticleSystem(head));
    EXPECT_EQ(manager_->rainbowStarSystems.size(), 2u);  // the stars and their sparkles
    EXPECT_EQ(manager_->rainbowStarAttractors.size(), 1u);
    EXPECT_EQ(manager_->rainbowStarMaterials.size(), 3u);  // head, its ribbon, the sparkles

    // Not the star system: flies as given.
    manager_->EffectOnUI({0, 0, 0}, manager_->CoinAttractor.get(), manager_->coinPS.get(), 0, 1, 0, 0.158f,
                         {}, true);
    EXPECT_TRUE(manager_->coinPS->isPlaying());

    // Destruction takes the copies out of the attractors that remain.
    engine::Object::DestroyImmediate(manager_->gameObject());
    EXPECT_FALSE(manager_->StarAttractor->HasParticleSystem(head));
}

TEST_F(RewardFlightsTest, ThePoolKeepsTenIdlePopupsAndDestroysTheSurplus) {
    for (int i = 0; i < 12; ++i) manager_->ShowValueChangedPopupLocal({0, 0, 0}, 5, 0, true, 0);
    EXPECT_EQ(Popups().size(), 12u);
    // A showing lasts 2.05 s, so all twelve have ended by now. Ten fit in the pool and the other
    // two are destroyed, and the extra frame gives that destruction time to finish.
    StepSeconds(2.2);
    StepFrames(1);
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(Popups(false).size(), 10u);
    EXPECT_EQ(manager_->popupPool->CountInactive(), 10);
    // A log line with this tag is taken as the sign of misuse, such as a second release of the
    // same popup, so none may appear.
    EXPECT_EQ(log_->Count("[ObjectPool]"), 0);
}

// Returned and taken again mid-showing (while its fade runs): the old showing's late ends, and the
// kill of its fade, must neither release the popup again nor cut the new showing short.
TEST_F(RewardFlightsTest, ARetakenPopupIsNeverReleasedTwiceNorCutShort) {
    for (bool simple : {true, false}) {
        // The template is changed before the pool is emptied, so the next popup is a new copy with
        // this setting and not an idle one left from the other animation.
        manager_->scoreAddPopupTemplate->simpleAnimation = simple;
        manager_->popupPool->Clear();
        manager_->ShowValueChangedPopupLocal({0, 0, 0}, 5, 0, false, 0);
        ASSERT_EQ(Popups().size(), 1u);
        ValueChangedPopup* popup = Popups()[0];
        // The version names one showing of the popup. An end that carries an older version belongs
        // to a showing that is over and has to be ignored.
        const int first = popup->playbackVersion;
        StepSeconds(1.4);  // both animations are fading now
        // Returns the popup while its fade still runs. The pool then hands out the same object for
        // the next call, which is what makes a late end of the first showing dangerous.
        manager_->popupPool->Release(popup);
        manager_->ShowValueChangedPopupLocal({0, 0, 0}, 7, 0, false, 0);
        ASSERT_EQ(Popups().size(), 1u) << simple;
        ASSERT_EQ(Popups()[0], popup) << simple;
        popup->CompletePlayback(first);  // a late end of the old showing
        EXPECT_FALSE(popup->returnedToPool) << simple;
        // That is 1.4 + 0.7 = 2.1 s after the first show, past its end at 2.05 s, but only 0.7 s
        // into the second, whose own fade has not begun. An alpha of 1 therefore shows that the
        // old fade no longer writes to the popup.
        StepSeconds(0.7);  // the old showing would have ended by now
        EXPECT_TRUE(popup->gameObject()->activeSelf()) << simple;
        EXPECT_FLOAT_EQ(popup->canvasGroup->alpha(), 1.0f) << simple;
        // The second showing is now 2.2 s old and has ended by itself. One popup in all and one
        // idle means that it went back once and no other was made.
        StepSeconds(1.5);
        EXPECT_FALSE(popup->gameObject()->activeSelf()) << simple;
        EXPECT_EQ(manager_->popupPool->CountInactive(), 1) << simple;
        EXPECT_EQ(manager_->popupPool->CountAll(), 1) << simple;
        StepFrames(1);
    }
    EXPECT_EQ(log_->Count("[ObjectPool]"), 0);
}

TEST_F(RewardFlightsTest, TiersStyleTheLabelByDisplayLevel) {
    // The heart follows the closing link tag, so the link that marks the animated part of the text
    // covers just the number.
    const std::string heart = "<sprite name=\"爱心\">";
    struct Tier {
        int level;
        std::string text;
        float outlineWidth;
        engine::Color glow;
        bool burst, effect;
    };
    const Tier tiers[] = {
        {0, "+1" + heart, 0.25f, {1, 1, 1, 0}, false, false},
        {1, "+1" + heart, 0.25f, {1, 1, 1, 0.1f}, false, false},
        {2, "<link=vg1>+1</link>" + heart, 0.4f, {1, 1, 1, 0.2f}, false, true},
        {3, "<link=vg2>+1</link>" + heart, 0.7f, {1, 0.9f, 0.4f, 0.4f}, true, true},
        {-1, "<link=vg2>+1</link>" + heart, 0.7f, {1, 0.9f, 0.4f, 0.4f}, true, true},
    };
    for (const Tier& tier : tiers) {
        // A new popup for each tier, so that no outline, glow or burst from the tier before can
        // make a check pass.
        ValueChangedPopup* popup = FreePopup();
        popup->Show(1, 0, tier.level, false, false, 10, 30, -5, 15);
        // Follows the rule for levels: a negative one means the top tier, so -1 picks colour 3,
        // and larger ones are held to 3.
        const int t = std::clamp(tier.level < 0 ? 3 : tier.level, 0, 3);
        const engine::Color colors[] = {popup->colorT0, popup->colorT1, popup->colorT2, popup->colorT3};
        const engine::Color outlines[] = {popup->outlineColorT0, popup->outlineColorT1, popup->outlineColorT2,
                                          popup->outlineColorT3};
        EXPECT_EQ(popup->_label->text(), tier.text) << tier.level;
        // Colours are compared in their 8-bit form, so tiny rounding differences between floats do
        // not matter.
        EXPECT_EQ(popup->_label->color().ToColor32(), colors[t].ToColor32()) << tier.level;
        EXPECT_EQ(popup->_label->outlineColor().ToColor32(), outlines[t].ToColor32()) << tier.level;
        EXPECT_FLOAT_EQ(popup->_label->outlineWidth(), tier.outlineWidth) << tier.level;
        EXPECT_EQ(popup->glowImage->color().ToColor32(), tier.glow.ToColor32()) << tier.level;
        EXPECT_EQ(popup->uiPSEffect->gameObject()->activeSelf(), tier.burst) << tier.level;
        EXPECT_EQ(popup->_textEffect->enabled(), tier.effect) << tier.level;
    }
}

TEST_F(RewardFlightsTest, TheSimpleAnimationPopsRisesFadesAndEndsAtTwoPointZeroFive) {
    manager_->ShowValueChangedPopup(cell_, 30);
    ASSERT_EQ(Popups().size(), 1u);
    // The reference turns false once the popup is destroyed, which a raw pointer could not show.
    // The end of the test relies on that.
    engine::Ref<ValueChangedPopup> popup(Popups()[0]);
    // Read before any time passes, so the rise is measured from where the popup was put.
    const float y0 = popup->transform()->localPosition().y;
    struct Sample {
        double at;  // seconds since the show
        // An empty value is not checked at that time, such as the height at 1.3 s, when the popup
        // is halfway through its rise.
        std::optional<float> scale, rise, alpha;
    };
    const Sample samples[] = {
        {0.2, 1.0f, 0.0f, 1.0f},          // popped, not rising yet (starts at 0.35 s)
        {1.3, 1.0f, std::nullopt, 1.0f},  // rising, not fading yet (fades from 1.35 s)
        {1.6, std::nullopt, 80.0f, std::nullopt},
        {2.0, std::nullopt, 80.0f, std::nullopt},
    };
    double now = 0;
    for (const Sample& s : samples) {
        // The times count from the show, so each pass steps just the difference: 0.2 s, then 1.1,
        // 0.3 and 0.4.
        StepSeconds(s.at - now);
        now = s.at;
        ASSERT_TRUE(popup) << s.at;
        if (s.scale) {
            EXPECT_NEAR(popup->transform()->localScale().x, *s.scale, 1e-3f) << s.at;
        }
        if (s.rise) {
            EXPECT_NEAR(popup->transform()->localPosition().y - y0, *s.rise, 0.5f) << s.at;
        }
        if (s.alpha) {
            EXPECT_NEAR(popup->canvasGroup->alpha(), *s.alpha, 1e-3f) << s.at;
        }
    }
    // The fade starts at 1.35 s and lasts 0.7 s, which gives the end at 2.05 s. At 2.0 s a linear
    // fade would have 0.05 / 0.7, about 0.07, left, well inside these bounds.
    EXPECT_GT(popup->canvasGroup->alpha(), 0.0f) << "still fading just before 2.05 s";
    EXPECT_LT(popup->canvasGroup->alpha(), 0.2f);
    StepSeconds(0.1);
    StepFrames(1);
    EXPECT_FALSE(popup) << "a free-standing popup destroys itself at the end";
    EXPECT_EQ(log_->Count("[ValueChangedPopup] 开始淡出动画，持续时间：0.7 秒"), 1);
}

// The full animation waits its delay, pops for a time that grows with the tier and ends (back in
// the pool) at delay + pop - 0.1 + the rise's share; a killed fade ends the showing too, once.
TEST_F(RewardFlightsTest, TheFullAnimationEndsByTierAndOnceWhenItsFadeIsKilled) {
    manager_->scoreAddPopupTemplate->simpleAnimation = false;
    // The ends are counted from when the delay is over, so the 0.3 s of delay is added on top.
    const std::pair<int, double> cases[] = {{0, 1.55}, {2, 1.6}, {-1, 1.85}};
    for (auto [level, end] : cases) {
        manager_->ShowValueChangedPopupLocal({0, 0, 0}, 5, 0.3f, false, level);
        ASSERT_EQ(Popups().size(), 1u) << level;
        ValueChangedPopup* popup = Popups()[0];
        StepSeconds(0.25);
        EXPECT_FLOAT_EQ(popup->transform()->localScale().x, 0.0f) << "still waiting its delay";
        // Stops 0.1 s before the expected end. For tier 0 the end is at 0.3 + 1.55 = 1.85 s, so
        // this step is 1.5 s long and reaches 1.75 s. The next 0.15 s goes to 1.9 s, just past it,
        // which pins the end to a narrow window.
        StepSeconds(0.3 + end - 0.1 - 0.25);
        EXPECT_TRUE(popup->gameObject()->activeSelf()) << level;
        StepSeconds(0.15);
        EXPECT_FALSE(popup->gameObject()->activeSelf()) << level;
    }
    manager_->ShowValueChangedPopupLocal({0, 0, 0}, 5, 0, false, 0);
    ValueChangedPopup* popup = Popups()[0];
    StepSeconds(1.3);  // fading
    EXPECT_LT(popup->canvasGroup->alpha(), 1.0f);
    // Killing the fade ends the showing within the call: the popup is off before another frame
    // runs.
    engine::Tweens::Kill(popup->canvasGroup.get());
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // Runs on to 1.8 s, past the 1.55 s at which this showing would have ended by itself, so a
    // second end would have come by now. One idle popup also shows that all four showings shared
    // the same object.
    StepSeconds(0.5);
    EXPECT_EQ(manager_->popupPool->CountInactive(), 1);
    EXPECT_EQ(log_->Count("[ObjectPool]"), 0);
}

TEST_F(RewardFlightsTest, PingPongStepsSidewaysAndWrapsPastTheRange) {
    ValueChangedPopup* popup = FreePopup();
    std::vector<float> offsets;
    for (int i = 0; i < 6; ++i) {
        // Show adds the offset to where the popup stands, so it is put back to 0 each time and x
        // then holds the offset alone.
        popup->transform()->SetLocalPosition({0, 0, 0});
        popup->Show(1, 0, 0, false, true, 10, 30, -5, 15);
        offsets.push_back(popup->transform()->localPosition().x);
    }
    // Each show moves 10 further than the one before. After 30 the next step would be 40, past the
    // range, so the offset comes back in at -10 and climbs again through 0.
    EXPECT_EQ(offsets, (std::vector<float>{10, 20, 30, -10, 0, 10}));
    EXPECT_EQ(log_->Count("[ValueChangedPopup] Pingpong position X: -10"), 1);
}

}  // namespace
