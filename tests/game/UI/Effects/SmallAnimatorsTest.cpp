/*
 * Checks small visual components on a test canvas: a bar that slides away on an event, a hopping
 * badge, a glow set by rarity, text bent onto an arc, floating images on a win screen, a badge dot
 * and a sprite switcher. Each test builds its objects under canvas_, sets the component's public
 * fields and triggers it by a method, a static event or the passing of frames. It then compares
 * positions, scales, colours, vertices or log lines with worked-out values. Order matters in the
 * timed tests, since each sample counts from the steps before it.
 */
#include "game/UI/Effects/AutoJumpBounceEffect.h"
#include "game/UI/Transitions/AutoSlideInAndOutWhenNeed.h"
#include "game/UI/Effects/EffectWinMao.h"
#include "game/UI/Effects/GlowLightEffect.h"
#include "game/UI/Widgets/HongdianDot.h"
#include "game/UI/Widgets/ImageSpriteSwitcher.h"
#include "game/UI/Widgets/TextArcBender.h"

#include "game/Core/EventManager.h"

#include "engine/core/Templates.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticle.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::RectTransform;
using engine::testui::MakeBox;

// All tests share one canvas, made anew for each of them.
class SmallAnimatorsTest : public engine::testui::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas();
    }
    engine::Canvas* canvas_ = nullptr;
};

// The slide covers 1000 units. Without alongX, Up adds 1000 to y, so 50 becomes 1050; with it, Up
// takes 1000 from x, so 30 becomes -970. Down is the reverse in both.
TEST_F(SmallAnimatorsTest, SlidesOutOnceAndBackToTheFirstPlace) {
    using Dir = game::AutoSlideInAndOutWhenNeed::SlideDirection;
    struct Case {
        Dir direction;
        bool alongX;
        glm::vec3 out;  // the local position while slid out
    };
    const Case cases[] = {{Dir::Up, false, {30, 1050, 0}},
                          {Dir::Down, false, {30, -950, 0}},
                          {Dir::Up, true, {-970, 50, 0}},
                          {Dir::Down, true, {1030, 50, 0}}};
    for (const Case& c : cases) {
        // Gives each pair of direction and axis its own number in a failure message.
        SCOPED_TRACE(static_cast<int>(c.direction) * 2 + c.alongX);
        RectTransform* bar = MakeBox("TopBar", canvas_->transform(), {30, 50}, {300, 80});
        auto* slide = bar->gameObject()->AddComponent<game::AutoSlideInAndOutWhenNeed>();
        slide->slideDirection = c.direction;
        slide->isInWorldSpace = c.alongX;
        const glm::vec3 home = bar->localPosition();
        // The first argument says whether to slide in, the second names the scene that the event
        // is meant for.
        game::EventManager::TriggerAutoSlideInAndOut(false, 0);
        // Stops in the middle of the slide, so the repeated event arrives while the bar is moving.
        // Were it acted on, the bar would be sent out from a wrong starting point.
        StepSeconds(0.5);
        game::EventManager::TriggerAutoSlideInAndOut(false, 0);  // already out: ignored
        StepSeconds(0.6);
        // Only the offset from (30, 50) is taken from the table and added to the bar's own start,
        // so the check does not depend on how the anchors turn into local positions.
        EXPECT_NEAR(glm::distance(bar->localPosition(), home + (c.out - glm::vec3(30, 50, 0))), 0, 0.01f);
        game::EventManager::TriggerAutoSlideInAndOut(true, 1);  // another scene: ignored
        StepSeconds(1.1);
        EXPECT_TRUE(slide->isOut());
        game::EventManager::TriggerAutoSlideInAndOut(true, 0);
        StepSeconds(1.1);
        EXPECT_FALSE(slide->isOut());
        EXPECT_NEAR(glm::distance(bar->localPosition(), home), 0, 0.01f);
        // The event is static and reaches every bar still listening, so this one is removed before
        // the next case makes its own.
        engine::Object::DestroyImmediate(bar->gameObject());
    }
}

TEST_F(SmallAnimatorsTest, SlideWaitsItsDelayOnTheGameClock) {
    RectTransform* bar = MakeBox("ToolBar", canvas_->transform(), {0, -300}, {300, 80});
    auto* slide = bar->gameObject()->AddComponent<game::AutoSlideInAndOutWhenNeed>();
    slide->slideDirection = game::AutoSlideInAndOutWhenNeed::SlideDirection::Down;
    // In milliseconds, while the steps are in seconds: at 0.45 s the bar still waits and at 0.55 s
    // it has left. isOut() turns true as the slide starts, not when it ends.
    slide->delayMSBeforeSlideOut = 500;
    game::EventManager::TriggerAutoSlideInAndOut(false, 0);
    StepSeconds(0.45);
    EXPECT_FALSE(slide->isOut());
    StepSeconds(0.1);
    EXPECT_TRUE(slide->isOut());
}

TEST_F(SmallAnimatorsTest, BounceRepeatsEveryOneAndAHalfSecondsAndResetsWhenHidden) {
    RectTransform* badge = MakeBox("Badge", canvas_->transform(), {0, 20}, {60, 60});
    auto* bounce = badge->gameObject()->AddComponent<game::AutoJumpBounceEffect>();
    EXPECT_FLOAT_EQ(bounce->CycleSeconds(), 1.5f);
    // Frames of 1/60 s: the top of a hop at 7 frames (0.117 s), landed by 20, the next hop 90 frames on.
    StepFrames(7);
    EXPECT_NEAR(badge->anchoredPosition().y, 34, 0.1f);
    StepFrames(13);
    EXPECT_NEAR(badge->anchoredPosition().y, 20, 0.1f);
    StepFrames(60);
    EXPECT_NEAR(badge->anchoredPosition().y, 20, 0.1f);  // resting
    // 7 + 13 + 60 + 17 = 97 frames, and a cycle of 1.5 s takes 90, so this is frame 7 of the
    // second hop.
    StepFrames(17);                                      // 97 frames: 1.5 s + 7 frames
    EXPECT_NEAR(badge->anchoredPosition().y, 34, 0.1f);
    StepFrames(4);
    // Four frames past the top the badge is still in the air, so hiding it now shows a real reset
    // and not a badge that had landed anyway.
    EXPECT_GT(badge->anchoredPosition().y, 21);
    badge->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(badge->anchoredPosition().y, 20);
    EXPECT_EQ(badge->localScale(), glm::vec3(1));
    badge->gameObject()->SetActive(true);
    // The cycle starts over on enabling. Had the old one gone on, this would be frame 108, that is
    // 18 into the hop and almost landed, not its top.
    StepFrames(7);
    EXPECT_NEAR(badge->anchoredPosition().y, 34, 0.1f);
}

// Rarity sets the scale of both lights, the colour of the front light and its shadow, and the
// number and rate of the particles.
TEST_F(SmallAnimatorsTest, GlowLightSizesAndColoursByRarity) {
    RectTransform* root = MakeBox("Glow", canvas_->transform(), {0, 0}, {200, 200});
    auto* glow = root->gameObject()->AddComponent<game::GlowLightEffect>();
    glow->lightFront =
        MakeBox("Front", root, {0, 0}, {200, 200})->gameObject()->AddComponent<engine::Image>();
    glow->lightBack = MakeBox("Back", root, {0, 0}, {200, 200})->gameObject()->AddComponent<engine::Image>();
    glow->uiEffect = glow->lightFront->gameObject()->AddComponent<engine::UIEffect>();
    RectTransform* sparkRect = MakeBox("Sparkles", root, {0, 0}, {200, 200});
    glow->uiParticle = sparkRect->gameObject()->AddComponent<engine::UIParticle>();
    auto* sparks = engine::GameObject::Create("Sparks", sparkRect)->AddComponent<engine::ParticleSystem>();
    // Keeps the particles from starting by themselves, so that the glow decides when they run.
    sparks->main.playOnAwake = false;
    struct Case {
        int rarity;
        float scale;
        engine::Color colour;
        int maxParticles;
        float rate;
    };
    // The numbers do not rise with the size: 4 is the smallest visible glow, 0 comes next and is
    // the only one with a rate of 0, and -1 shrinks the lights to nothing.
    const Case cases[] = {
        {4, 0.8f, glow->commonColor, 1, 10},    {0, 0.85f, glow->commonColor, 2, 0},
        {1, 1.0f, glow->rareColor, 2, 10},      {2, 1.1f, glow->epicColor, 5, 10},
        {3, 1.2f, glow->legendaryColor, 8, 10}, {-1, 0.0f, glow->commonColor, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rarity);
        // Every case starts from the settled look of rarity 2, so no result depends on the case
        // before it.
        glow->ShowLight(2);
        StepSeconds(0.7);
        glow->ShowLight(c.rarity);
        // Long enough for the scale to settle within the tolerance of 0.001.
        StepSeconds(0.7);
        for (engine::Image* light : {glow->lightFront.get(), glow->lightBack.get()})
            EXPECT_NEAR(light->transform()->localScale().x, c.scale, 1e-3f);
        EXPECT_EQ(sparks->main.maxParticles, c.maxParticles);
        EXPECT_FLOAT_EQ(sparks->emission.rateOverTime.constant, c.rate);
        EXPECT_EQ(glow->lightFront->color(), c.colour);
        EXPECT_EQ(glow->uiEffect->shadowColor(), c.colour);
        EXPECT_TRUE(log_->Contains("based on rarity " + std::to_string(c.rarity) + ", maxParticles set to " +
                                   std::to_string(c.maxParticles)));
    }
    glow->HideLight();
    // No frame is stepped after HideLight, so the scale must drop to 0 at once, without a tween.
    EXPECT_EQ(glow->lightFront->transform()->localScale(), glm::vec3(0));
    // Hidden: nothing happens.
    glow->ShowLight(3);
    root->gameObject()->SetActive(false);
    glow->ShowLight(1);
    // Rarity 3 set 8 while the object was active. Had the call on the inactive object been carried
    // out, this would be 2.
    EXPECT_EQ(sparks->main.maxParticles, 8);
}

TEST_F(SmallAnimatorsTest, ArcBendPlacesCharactersOnTheArc) {
    using game::TextArcBender;
    // With the defaults the outer edges turn by 45 degrees: (±212.1, -87.9).
    for (float sign : {1.0f, -1.0f}) {
        // The vertex is the reference point itself, so it lands on the circle of radius 300 around
        // (0, -300): x = 300 sin 45 = 212.1 and y = 300 cos 45 - 300 = -87.9.
        const glm::vec3 p = TextArcBender::Place({40, 7, 0}, 40, 7, sign * glm::radians(45.0f), 300);
        EXPECT_NEAR(p.x, sign * 212.1f, 0.05f);
        EXPECT_NEAR(p.y, -87.9f, 0.05f);
    }
    // A vertex above the reference point leans with the character.
    const glm::vec3 top = TextArcBender::Place({0, 10, 0}, 0, 0, glm::radians(90.0f), 300);
    EXPECT_NEAR(top.x, 300 + 10, 1e-3f);
    EXPECT_NEAR(top.y, -300, 1e-3f);

    RectTransform* rect = MakeBox("Title", canvas_->transform(), {0, 0}, {600, 100});
    auto* text = rect->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(40);
    auto* arc = rect->gameObject()->AddComponent<game::TextArcBender>();
    struct Case {
        const char* text;
        bool invert;
    };
    for (Case c : {Case{"A", false}, Case{"ARCHED", false}, Case{"ARCHED", true}}) {
        SCOPED_TRACE(std::string(c.text) + (c.invert ? " inverted" : ""));
        text->SetText(c.text);
        arc->invert = c.invert;
        // Lays out the new text flat, so that the copy taken next holds positions that no bend has
        // touched.
        text->ForceMeshUpdate();
        // A copy, not a reference: the vertices before and after the bend are compared, and
        // `after` refers to the text's live data.
        const engine::TextInfo before = text->textInfo();
        arc->Bend();
        const engine::TextInfo& after = text->textInfo();
        std::vector<glm::vec2> points;  // where each character's middle on its baseline went
        for (const engine::TextCharacterInfo& ch : before.characterInfo) {
            if (!ch.isVisible) continue;
            const float centre = (ch.bottomLeft.x + ch.topRight.x) / 2;
            const auto& was = before.meshInfo[ch.meshIndex].vertices;
            const auto& now = after.meshInfo[ch.meshIndex].vertices;
            // The bottom edge's middle sits baseline-relative; its image is the reference point moved
            // by the same rotation, so average the bottom corners and undo the descent.
            const glm::vec3 bl = now[ch.vertexIndex].position, br = now[ch.vertexIndex + 3].position;
            const glm::vec3 wasBl = was[ch.vertexIndex].position;
            const glm::vec2 mid = (glm::vec2(bl) + glm::vec2(br)) / 2.0f;
            const float drop = wasBl.y - ch.baseLine;  // below the baseline: negative
            const glm::vec2 dir = glm::normalize(mid - glm::vec2(0, -300));
            // With a drop of -8 the middle of the bottom edge lies 292 from the centre of the
            // circle; subtracting the drop along the same line moves it out to 300, where the
            // baseline must be.
            points.push_back(mid - dir * drop);
            if (std::string(c.text) == "A") {
                // One character: moved so that its middle and baseline sit at the origin, unturned.
                for (int k = 0; k < 4; ++k) {
                    const glm::vec3 w = was[ch.vertexIndex + k].position;
                    EXPECT_NEAR(now[ch.vertexIndex + k].position.x, w.x - centre, 1e-3f);
                    EXPECT_NEAR(now[ch.vertexIndex + k].position.y, w.y - ch.baseLine, 1e-3f);
                }
            }
        }
        // Without a visible character the loop below would pass without checking anything.
        ASSERT_FALSE(points.empty());
        for (glm::vec2 p : points) EXPECT_NEAR(glm::distance(p, glm::vec2(0, -300)), 300, 0.05f);
        if (points.size() > 1) {
            // Left to right on the arc; inverted, the first character lands on the right.
            EXPECT_EQ(points.front().x < points.back().x, !c.invert);
            // The arc has its top at (0, 0), so the outermost character of a longer word must sit
            // lower, inverted or not.
            EXPECT_LT(points.front().y, 0);
        }
    }
}

// Hiding the win screen has to clear its own floaters while tweens on other objects play on, so
// two of those are started first. They last 10 s, longer than the whole test, and cannot have
// ended by themselves.
TEST_F(SmallAnimatorsTest, WinScreenFloatersStopOnlyTheirOwnTweens) {
    RectTransform* container = MakeBox("Maos", canvas_->transform(), {0, 0}, {720, 1280});
    MakeBox("start", container, {0, -700}, {10, 10});
    MakeBox("end", container, {0, 700}, {10, 10});
    // The template stands outside the container, so it does not add to the child counts below.
    RectTransform* tmpl = MakeBox("Mao", canvas_->transform(), {0, 0}, {80, 80});
    tmpl->gameObject()->SetActive(false);
    // Running elsewhere: a layer's entrance and a toast's life.
    RectTransform* layer = MakeBox("Layer", canvas_->transform(), {0, 0}, {100, 100});
    engine::Tween entrance = engine::DOScale(layer, 2.0f, 10);
    RectTransform* toast = MakeBox("Toast", canvas_->transform(), {0, 0}, {100, 100});
    engine::Tween toastLife = engine::DOLocalMoveY(toast, 50, 10);

    game::EffectWinMao* win = nullptr;
    {
        // References and container are all assigned inside this block, before any frame runs.
        engine::ConstructionScope scope;
        auto* go = engine::GameObject::Create("Win", canvas_->transform());
        win = go->AddComponent<game::EffectWinMao>();
        win->maoImageTemplates = {tmpl->gameObject()};
        win->maoImageContainer = container;
        win->start = container->Find("start");
        win->end = container->Find("end");
    }
    StepSeconds(4.1);  // now, at 2 s and at 4 s
    // The two fixed children are start and end; the three others were spawned at 0, 2 and 4 s.
    EXPECT_EQ(container->childCount(), 2 + 3);
    // Starts at 2 to skip those markers, which came first and stand at the ends of the path
    // themselves.
    for (int i = 2; i < container->childCount(); ++i) {
        const glm::vec3 p = container->GetChild(i)->localPosition();
        EXPECT_GT(p.y, -700);  // on their way up
        EXPECT_LE(std::abs(p.x), 700);
    }
    win->gameObject()->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(container->childCount(), 2);
    EXPECT_TRUE(entrance.IsPlaying());
    EXPECT_TRUE(toastLife.IsPlaying());
    // Spawns come 2 s apart, so 2.5 s would show at least one if the spawning had gone on.
    StepSeconds(2.5);
    EXPECT_EQ(container->childCount(), 2);  // no more spawns
}

TEST_F(SmallAnimatorsTest, BadgeAndSpriteSwitcherShowWhatTheyAreTold) {
    auto* go = engine::GameObject::Create("Dot", canvas_->transform());
    auto* dot = go->AddComponent<game::HongdianDot>();
    engine::GameObject* alert = engine::GameObject::Create("Alert", go->transform());
    engine::GameObject* small = engine::GameObject::Create("Small", go->transform());
    dot->alertDot = alert;
    dot->smallDot = small;  // no "new" label set: skipped
    using T = game::HongdianDot::HongdianType;
    for (auto [type, a, s] : {std::tuple{T::Alert, true, false}, std::tuple{T::Small, false, true},
                              std::tuple{T::New, false, false}, std::tuple{T::None, false, false}}) {
        // The types run on the same dot, so each call must also switch off what the one before it
        // showed. For New both stay off, as its label is not set.
        dot->SetType(type);
        EXPECT_EQ(alert->activeSelf(), a);
        EXPECT_EQ(small->activeSelf(), s);
    }
    auto* switcher = MakeBox("Tab", canvas_->transform(), {0, 0}, {10, 10})
                         ->gameObject()
                         ->AddComponent<game::ImageSpriteSwitcher>();
    switcher->sprites = {"UI/Card", "UI/Circle"};
    switcher->ShowSprite(1);
    // Two sprites allow the indexes 0 and 1. Index 2 logs one error and leaves the current sprite
    // at 1.
    switcher->ShowSprite(2);
    EXPECT_EQ(switcher->current(), 1);
    EXPECT_EQ(log_->Count("[ImageSpriteSwitcher] Index 2 is out of range!", engine::LogLevel::Error), 1);
}

}  // namespace
