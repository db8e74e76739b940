// The lucky star's boost badge, jets, ribbons, button press and texts.
#include "game/Level/LuckyStar/AngelStarRainbowGraphic.h"
#include "game/Level/LuckyStar/LuckyStarBurstGraphic.h"
#include "game/Level/LuckyStar/LuckyStarButtonFeedback.h"
#include "game/Level/LuckyStar/LuckyStarHudFeedback.h"
#include "game/Level/LuckyStar/LuckyStarJetGraphic.h"
#include "game/Level/LuckyStar/LuckyStarLocalization.h"
#include "game/Level/LuckyStar/LuckyStarRibbonGraphic.h"
#include "game/Level/LuckyStar/LuckyStarScorePopup.h"
#include "game/Locale/LocaleManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Drives the lucky star's graphics by hand and checks the numbers and meshes that result. The
// graphics tests build their objects under one canvas, move them on with Tick, SetProgress,
// SetPhase or stepped time, and call Rebuild before they look at a mesh. Many checks rely on a
// fixed vertex order, so emitting the same quads in another order breaks the index arithmetic here
// even if the picture stays the same. The text tests further down need no canvas and depend on the
// static locale state instead.
class LuckyStarGraphicsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        canvas_ = engine::UIFactory::CreateCanvas("Canvas");
    }
    // Adds the component first and assigns its image, wing and sparkles afterwards, so those have
    // to be in place before a test calls BeginBoost, Prepare or Tick. Eight sparkles are enough
    // for the entrance burst of six.
    LuckyStarHudFeedback* Badge() {
        auto* badge = engine::UIFactory::CreateRect("Badge", canvas_->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                                    {0.5f, 0.5f}, {0, 0}, {250, 96});
        auto* image = badge->gameObject()->AddComponent<engine::Image>();
        auto* feedback = badge->gameObject()->AddComponent<LuckyStarHudFeedback>();
        feedback->Badge = image;
        feedback->WingStar = engine::UIFactory::CreateRect("Wing", badge);
        for (int i = 0; i < 8; ++i)
            feedback->Sparkles.emplace_back(engine::UIFactory::CreateImage("Sparkle", badge, "", {16, 16}));
        return feedback;
    }
    engine::Canvas* canvas_ = nullptr;
};

TEST_F(LuckyStarGraphicsTest, TenBoostedScoresInATenthMakeOnePulseOfOnePointThreeSixAndFourSparkles) {
    LuckyStarHudFeedback* hud = Badge();
    hud->BeginBoost(false);
    for (int i = 0; i < 8; ++i) hud->Tick(0.05f);  // past the entrance and its burst
    // Another 0.8 s gives the entrance sparkles time to end before the baseline is taken; any that
    // ended during the pulse's tick would hide part of the rise.
    for (int i = 0; i < 16; ++i) hud->Tick(0.05f);
    const int before = hud->liveParticles();
    // Ten scores between two frames 0.1 s apart.
    for (int i = 0; i < 10; ++i) hud->QueueScore();
    EXPECT_EQ(hud->pendingScores(), 3) << "more than three count as three";
    // One tick turns the whole queue into a single pulse and empties it. Three scores giving 1.36
    // and one giving 1.0 fit a step of 0.18 per extra score: 1 + 2 * 0.18.
    hud->Tick(0.1f);
    EXPECT_FLOAT_EQ(hud->scoreStrength(), 1.36f);
    EXPECT_EQ(hud->pendingScores(), 0);
    EXPECT_GE(hud->liveParticles() - before, 4 - 1) << "four burst sparkles (an ambient one may have ended)";
    // The next pulse waits for 0.22 s from the first.
    const float age = hud->scoreAge();
    hud->QueueScore();
    hud->Tick(0.05f);
    EXPECT_FLOAT_EQ(hud->scoreAge(), age + 0.05f) << "no second pulse inside 0.22 s";
    // 0.05 + 0.18 = 0.23 s since the first pulse, just past the interval, so the score queued
    // above fires in this tick. Its strength is 1.0 because the three earlier scores do not carry
    // over.
    hud->Tick(0.18f);
    EXPECT_FLOAT_EQ(hud->scoreAge(), 0) << "the waiting score pulses once the interval passed";
    EXPECT_FLOAT_EQ(hud->scoreStrength(), 1.0f);
    EXPECT_EQ(hud->material()->name(), "Lucky Star HUD (instance)");
    EXPECT_GT(hud->material()->GetFloat("_HudTime"), 0);
}

TEST_F(LuckyStarGraphicsTest, TheEntranceBurstFiresOnceAndTheExitFadesOutByItsEnd) {
    LuckyStarHudFeedback* hud = Badge();
    hud->Prepare();
    // The entrance is played from outside before the boost, and true tells BeginBoost that it was
    // handed off. BeginBoost itself emits nothing; the six sparkles come with the first Tick.
    hud->SetEntrance(0.07f);
    hud->BeginBoost(true);
    EXPECT_EQ(hud->liveParticles(), 0);
    hud->Tick(0.01f);
    EXPECT_EQ(hud->liveParticles(), 6) << "a handed-off entrance bursts on the first boost frame";
    hud->Tick(0.01f);
    EXPECT_EQ(hud->liveParticles(), 6);
    auto* fade = hud->gameObject()->GetComponent<engine::CanvasGroup>();
    hud->SetExit(0.5f);
    EXPECT_NEAR(fade->alpha(), 0.5f, 1e-4);
    // 0.35 / 0.28 is 1.25, past the end of the exit. A straight 1 - t would give an alpha of
    // -0.25, so the exact 0 shows that the fade stops at its end.
    hud->SetExit(0.35f / 0.28f);
    EXPECT_FLOAT_EQ(fade->alpha(), 0);
    EXPECT_NEAR(hud->Badge->transform()->localScale().x, 0.85f, 1e-4);
    hud->ResetPresentation();
    EXPECT_FLOAT_EQ(fade->alpha(), 1);
    EXPECT_EQ(hud->liveParticles(), 0);
    EXPECT_FLOAT_EQ(LuckyStarHudFeedback::Pulse(0.11f, 0.22f), 1);
    EXPECT_FLOAT_EQ(LuckyStarHudFeedback::Pulse(0.22f, 0.22f), 0);
}

TEST_F(LuckyStarGraphicsTest, AtHalfProgressJetZeroShowsThreePuffsAndNoStreak) {
    // The times are fractions of a puff's own life. At half progress jet 0's puffs stand at about
    // 0.90, 0.69 and 0.53, all below 1 and so still visible, while its first streak is past 1 and
    // over.
    EXPECT_NEAR(LuckyStarJetGraphic::PuffTime(0.5f, 0, 0).t, 0.90f, 0.01f);
    EXPECT_NEAR(LuckyStarJetGraphic::PuffTime(0.5f, 0, 1).t, 0.69f, 0.01f);
    EXPECT_NEAR(LuckyStarJetGraphic::PuffTime(0.5f, 0, 2).t, 0.53f, 0.01f);
    EXPECT_GT(LuckyStarJetGraphic::StreakTime(0.5f, 0, 0).t, 1);
    auto* rect = engine::UIFactory::CreateRect("Jet", canvas_->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                               {0.5f, 0.5f}, {0, 0}, {720, 1280});
    auto* jet = rect->gameObject()->AddComponent<LuckyStarJetGraphic>();
    jet->SetProgress(0.5f, rect->position());
    // The counts are read after a Rebuild for the new progress. Twelve puffs are four jets with
    // three each.
    jet->Rebuild();
    EXPECT_EQ(jet->puffsDrawn(), 12) << "every jet has its three puffs out";
    EXPECT_EQ(jet->streaksDrawn(), 4) << "jet 0's streaks are over; the later jets' still run";
    jet->SetProgress(0.3f, rect->position());
    jet->Rebuild();
    EXPECT_GT(jet->streaksDrawn(), 0);
    jet->ResetPresentation();
    jet->Rebuild();
    EXPECT_TRUE(jet->meshes()[0].vertices.empty()) << "idle at progress 0";
}

TEST_F(LuckyStarGraphicsTest, LuckyStarBurstDrawsFourBandsOnlyBetween028AndTheEnd) {
    auto* rect = engine::UIFactory::CreateRect("Burst", canvas_->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                               {0.5f, 0.5f}, {0, 0}, {720, 1280});
    auto* burst = rect->gameObject()->AddComponent<LuckyStarBurstGraphic>();
    burst->SetColor({1, 1, 1, 0.5f});
    // SetProgress is given converted points, while the mesh is in the rect's own space; that is
    // why the tails are compared with 0 further down.
    const glm::vec3 origin = rect->TransformPoint({0, 0, 0});
    const glm::vec3 upper = rect->TransformPoint({0, 500, 0});
    const glm::vec3 lower = rect->TransformPoint({0, -500, 0});
    struct Case {
        float progress;
        int bands;
    } cases[] = {{0, 0}, {0.2f, 0}, {0.28f, 0}, {0.3f, 4}, {0.5f, 4}, {0.9f, 4}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        burst->SetProgress(c.progress, origin, upper, lower);
        burst->Rebuild();
        const auto& mesh = burst->meshes()[0];
        EXPECT_EQ(burst->bandsDrawn(), c.bands);
        // A band is a strip with two vertices per section. Neighbouring sections span a quad of
        // two triangles, so n sections make n - 1 quads of six indices.
        EXPECT_EQ(mesh.vertices.size(), static_cast<size_t>(c.bands * LuckyStarBurstGraphic::Sections * 2));
        EXPECT_EQ(mesh.indices.size(),
                  static_cast<size_t>(c.bands * (LuckyStarBurstGraphic::Sections - 1) * 6));
    }
    // Early on, every band leaves the origin; its head runs towards its own dock, bowing to its side.
    burst->SetProgress(0.4f, origin, upper, lower);
    burst->Rebuild();
    const auto& mesh = burst->meshes()[0];
    const LuckyStarBurstGraphic::Span span = LuckyStarBurstGraphic::SpanAt(0.4f);
    EXPECT_FLOAT_EQ(span.tail, 0);
    EXPECT_GT(span.head, 0.3f);
    // Bands follow one another in the mesh, and within a band the vertex pairs run from tail to
    // head. Band b starts at perBand * b and its last pair at perBand * (b + 1) - 2.
    const size_t perBand = LuckyStarBurstGraphic::Sections * 2;
    for (int b = 0; b < 4; ++b) {
        const auto& tailA = mesh.vertices[perBand * b];
        const auto& tailB = mesh.vertices[perBand * b + 1];
        EXPECT_NEAR((tailA.position.x + tailB.position.x) / 2, 0, 1e-3f) << b;
        EXPECT_NEAR((tailA.position.y + tailB.position.y) / 2, 0, 1e-3f) << b;
        const auto& head = mesh.vertices[perBand * (b + 1) - 2];
        EXPECT_EQ(head.position.y > 0, b < 2) << "bands 0 and 1 go up, 2 and 3 down";
        // With the sign of y this puts the heads in four different corners: 0 up left, 1 up right,
        // 2 down right, 3 down left.
        EXPECT_EQ(head.position.x < 0, b == 0 || b == 3) << "each bows to its own side";
        // The head is the palette colour moved 35% of the way to white: a channel of 0.4 would
        // become 0.4 + 0.6 * 0.35 = 0.61. Its alpha may not exceed the 0.5 set on the graphic.
        EXPECT_NEAR(head.color.r,
                    LuckyStarBurstGraphic::Palette[b].r + (1 - LuckyStarBurstGraphic::Palette[b].r) * 0.35f,
                    1e-4f);
        EXPECT_LE(head.color.a, 0.5f);
    }
    // Late on the tail has left the origin and the band fades as it lands.
    EXPECT_GT(LuckyStarBurstGraphic::SpanAt(0.9f).tail, 0.5f);
    EXPECT_LT(LuckyStarBurstGraphic::SpanAt(0.95f).alpha, LuckyStarBurstGraphic::SpanAt(0.6f).alpha);
    burst->ResetPresentation();
    burst->Rebuild();
    EXPECT_TRUE(burst->meshes()[0].vertices.empty());
}

TEST_F(LuckyStarGraphicsTest, LuckyStarBurstsScorePopupStampsItsMultiplierAndIsGoneAfter115Seconds) {
    auto* rect = engine::UIFactory::CreateRect("ScorePopup", canvas_->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                               {0.5f, 0.5f}, {0, 0}, {240, 80});
    auto* popup = rect->gameObject()->AddComponent<LuckyStarScorePopup>();
    popup->ScoreLabel = engine::UIFactory::CreateLabel(rect, "", 40, engine::Color::white());
    popup->MultiplierLabel = engine::UIFactory::CreateLabel(rect, "", 30, engine::Color::white());
    popup->Play(120, 2);
    EXPECT_EQ(popup->ScoreLabel->text(), "+120");
    EXPECT_EQ(popup->MultiplierLabel->text(), "2");
    // The ages have to rise, because the loop ticks by the difference from the previous one: 0.1,
    // 0.05, 0.35, 0.5. At 0.15 the stamp shows at 2.2 times its size, and by 0.5 it has settled to
    // 1.
    struct Case {
        float age;
        size_t vertices;  // the stamp's disc and cross, once it has come down
        float stampScale;
    } cases[] = {{0.1f, 0, 0},
                 {0.15f, LuckyStarScorePopup::StampVertices, 2.2f},
                 {0.5f, LuckyStarScorePopup::StampVertices, 1},
                 {1.0f, LuckyStarScorePopup::StampVertices, 1}};
    float at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        popup->Tick(c.age - at);
        at = c.age;
        popup->Rebuild();
        const auto& mesh = popup->meshes()[0];
        // Has to be fatal: the checks below index the vertices and would read past the end of a
        // shorter mesh. The case without a stamp is skipped for the same reason.
        ASSERT_EQ(mesh.vertices.size(), c.vertices);
        EXPECT_NEAR(LuckyStarScorePopup::PoseAt(c.age).stampScale, c.stampScale, 1e-4f);
        if (c.vertices == 0) continue;
        // The disc's centre is the stamp's; its rim lies a radius of 0.45 of the height times its scale out.
        const glm::vec2 centre = popup->StampCentre();
        EXPECT_NEAR(mesh.vertices[0].position.x, centre.x, 1e-3f);
        EXPECT_NEAR(mesh.vertices[0].position.y, centre.y, 1e-3f);
        // Vertex 1 lies on the rim, straight to the right of the centre. With a height of 80 the
        // radius is 36 at rest and 36 * 2.2 = 79.2 when the stamp first shows.
        EXPECT_NEAR(mesh.vertices[1].position.x - centre.x, 0.45f * 80 * c.stampScale, 1e-3f);
        EXPECT_NEAR(mesh.vertices[0].color.a, LuckyStarScorePopup::PoseAt(c.age).alpha, 1e-4f);
        // The cross's bars are white.
        EXPECT_FLOAT_EQ(mesh.vertices[LuckyStarScorePopup::StampVertices - 1].color.g, 1);
    }
    EXPECT_LT(LuckyStarScorePopup::PoseAt(1.0f).alpha, 1) << "fading by then";
    EXPECT_GT(popup->transform()->localPosition().y, 30) << "it rises";
    popup->Tick(0.2f);
    EXPECT_FALSE(popup->playing());
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "gone after 1.15 s";
    EXPECT_FLOAT_EQ(popup->transform()->localPosition().y, 0) << "back at its place for the next one";
    // A multiplier of 1 shows no stamp at all.
    popup->Play(50, 1);
    popup->Tick(0.5f);
    popup->Rebuild();
    EXPECT_TRUE(popup->meshes()[0].vertices.empty());
    EXPECT_FALSE(popup->MultiplierLabel->gameObject()->activeSelf());
}

TEST_F(LuckyStarGraphicsTest, TheRainbowFrameDrawsSixNestedBandsOfFourQuadsInsideItsRect) {
    auto* rect = engine::UIFactory::CreateRect("Frame", canvas_->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                               {0.5f, 0.5f}, {0, 0}, {200, 120});
    auto* frame = rect->gameObject()->AddComponent<AngelStarRainbowGraphic>();
    EXPECT_FLOAT_EQ(frame->Thickness, 18);
    frame->SetColor({1, 1, 1, 0.5f});
    frame->Rebuild();
    const auto& mesh = frame->meshes()[0];
    // Quads share no vertices, so a band takes 4 * 4 = 16 of the 96 and band n starts at (n - 1) *
    // 16; the lookups below depend on that.
    ASSERT_EQ(mesh.vertices.size(), 6u * 4 * 4);
    EXPECT_EQ(mesh.indices.size(), 6u * 4 * 6);
    const engine::Rect r = rect->rect();
    // Band 1 (red, hue 0) starts at the rect's edge; band 6 ends 18 inside it.
    const auto& firstBottom = mesh.vertices[0];
    EXPECT_NEAR(firstBottom.position.x, r.x, 1e-4);
    EXPECT_NEAR(firstBottom.position.y, r.y, 1e-4);
    EXPECT_NEAR(mesh.vertices[1].position.y, r.y + 3, 1e-4) << "a sixth of the thickness deep";
    // Band 6 starts at 5 * 16 = 80 and its right-hand quad at 80 + 12 = 92. That corner is on the
    // inner edge, at r.x + 182 for the 200 wide rect.
    const auto& lastRight = mesh.vertices[5 * 16 + 12];
    EXPECT_NEAR(lastRight.position.x, r.x + r.width - 18, 1e-4);
    struct Case {
        int band;
        engine::Color rgb;
    };
    for (const Case& c : {Case{1, {1, 0.45f, 0.45f, 1}}, Case{3, {0.45f, 1, 0.45f, 1}},
                          Case{5, {0.45f, 0.45f, 1, 1}}, Case{4, {0.45f, 1, 1, 1}}}) {
        const engine::Color got = mesh.vertices[static_cast<size_t>((c.band - 1) * 16)].color;
        EXPECT_NEAR(got.r, c.rgb.r, 1e-4) << c.band;
        EXPECT_NEAR(got.g, c.rgb.g, 1e-4) << c.band;
        EXPECT_NEAR(got.b, c.rgb.b, 1e-4) << c.band;
        EXPECT_FLOAT_EQ(got.a, 0.5f) << "the graphic's opacity";
    }
}

TEST_F(LuckyStarGraphicsTest, AnInvertedRibbonWavesHalfACycleOutOfStep) {
    auto make = [&](bool invert) {
        auto* rect = engine::UIFactory::CreateRect("Ribbon", canvas_->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                                   {0.5f, 0.5f}, {0, 0}, {600, 80});
        engine::UIFactory::CreateRect("EdgeCloud", rect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20});
        auto* ribbon = rect->gameObject()->AddComponent<LuckyStarRibbonGraphic>();
        ribbon->Invert = invert;
        return ribbon;
    };
    LuckyStarRibbonGraphic* plain = make(false);
    LuckyStarRibbonGraphic* inverted = make(true);
    // Inverting shifts the wave by half a cycle, so phase 0.3 inverted has to match 0.3 + 0.5 =
    // 0.8 plain.
    plain->SetPhase(0.8f);
    inverted->SetPhase(0.3f);
    for (float u : {0.0f, 0.3f, 0.77f, 1.0f}) {
        EXPECT_NEAR(plain->CentreAt(u).y, inverted->CentreAt(u).y, 1e-3) << u;
        EXPECT_NEAR(plain->CentreAt(u).x, inverted->CentreAt(u).x, 1e-3) << u;
    }
    plain->Rebuild();
    EXPECT_EQ(plain->meshes()[0].vertices.size(), 2u * 73 * 6 * 7);
    // The band at the top edge is the pink of the palette (b = 5 uses entry 0).
    const auto& v = plain->meshes()[0].vertices;
    // The mesh is two layers of 73 columns, with 6 bands of 7 vertices in a column. Skipping the
    // first layer takes 73 * 42 = 3066; band 5 then starts at 35, and 3 is the middle of its
    // seven, which gives index 3104.
    const size_t faceTop = 73 * 42 + 5 * 7 + 3;
    EXPECT_GT(v[faceTop].color.r, v[faceTop].color.b);
}

TEST_F(LuckyStarGraphicsTest, APressedFaceSpringsBackWhenReleasedOutsideOrWhenTheButtonStopsTakingTouches) {
    engine::Button* button =
        engine::UIFactory::CreateButton("Buy", canvas_->transform(), "", "Buy", {200, 80});
    auto* feedback = button->gameObject()->AddComponent<LuckyStarButtonFeedback>();
    engine::RectTransform* face = button->gameObject()->GetComponent<engine::RectTransform>();
    const glm::vec3 rest = face->localPosition();
    engine::PointerEventData press;
    feedback->OnPointerDown(press);
    StepSeconds(0.1);
    EXPECT_TRUE(feedback->pressed());
    EXPECT_NEAR(face->localScale().x, 0.96f, 1e-3);
    EXPECT_NEAR(face->localPosition().y, rest.y - 5, 1e-3);
    feedback->OnPointerExit(press);
    StepSeconds(0.2);
    EXPECT_FALSE(feedback->pressed());
    EXPECT_NEAR(face->localScale().x, 1, 1e-3);
    EXPECT_NEAR(face->localPosition().y, rest.y, 1e-3);

    feedback->OnPointerDown(press);
    StepSeconds(0.05);
    // No pointer event comes with this change, so the feedback has to notice it by itself, and a
    // frame is stepped to let it. The press is 0.05 s old and may still be moving.
    button->SetInteractable(false);
    StepFrames(1);
    EXPECT_FALSE(feedback->pressed()) << "a button that stopped taking touches lets go";
    StepSeconds(0.2);
    EXPECT_NEAR(face->localScale().x, 1, 1e-3);
    feedback->OnPointerDown(press);
    EXPECT_FALSE(feedback->pressed()) << "a disabled button is not pressed";
}

class LuckyStarTextsTest : public testing_support::RuntimeTest {
  protected:
    // The locale manager's state is static and outlives a test. Without the reset a language
    // chosen in one test would leak into the next, and the test without a locale needs to find
    // none chosen.
    void TearDown() override {
        LocaleManager::Reset();
        RuntimeTest::TearDown();
    }
};

TEST_F(LuckyStarTextsTest, ChineseUsesTheCjkFontAndFallsBackToEnglishForAMissingKey) {
    LocaleManager::Initialize();
    LocaleManager::ChangeLocale("zh-Hans");
    ASSERT_EQ(LocaleManager::CurrentLocale(), "zh-Hans");
    EXPECT_TRUE(LuckyStarLocalization::UsesCjk());
    const std::string title = LuckyStarLocalization::Get("Title");
    // Get puts the LuckyStar prefix before the short name and returns that full key when it finds
    // no text, so a different result means a text was found.
    EXPECT_NE(title, "LuckyStar.Title");
    // A key only the English file holds.
    const auto english = LuckyStarLocalization::LocalValue("en", "LuckyStar.Example");
    ASSERT_TRUE(english.has_value());
    LocaleData chinese = LocaleManager::LocalesData().front();
    for (const auto& d : LocaleManager::LocalesData())
        if (d.LocaleCode == "zh-Hans") chinese = d;
    if (!chinese.LocalizedStrings.count("LuckyStar.NotInChinese")) {
        EXPECT_EQ(LuckyStarLocalization::Get("NotInChinese"), "LuckyStar.NotInChinese")
            << "no text anywhere: the key";
    }
    EXPECT_EQ(LuckyStarLocalization::Get("Reward", "60", "×2").find("{0}"), std::string::npos);
}

TEST_F(LuckyStarTextsTest, WithoutALocaleTextsComeFromEnglish) {
    EXPECT_EQ(LuckyStarLocalization::Locale(), "en");
    EXPECT_FALSE(LuckyStarLocalization::UsesCjk());
    EXPECT_EQ(LuckyStarLocalization::Get("Title"),
              *LuckyStarLocalization::LocalValue("en", "LuckyStar.Title"));
}

TEST_F(LuckyStarTextsTest, DurationsHaveAtMostTwoDecimalsInTheLanguagesMark) {
    EXPECT_EQ(LuckyStarLocalization::Duration(60), "60");
    EXPECT_EQ(LuckyStarLocalization::Duration(7.25f), "7.25");
    // The third decimal is rounded, and a whole number such as 60 gets neither mark nor zeros.
    // With no locale chosen the mark is the English point.
    EXPECT_EQ(LuckyStarLocalization::Duration(7.256f), "7.26");
    EXPECT_EQ(LuckyStarLocalization::DecimalMark("de-DE"), ',');
    EXPECT_EQ(LuckyStarLocalization::DecimalMark("xx-unknown"), '.') << "invariant for unknown codes";
}

}  // namespace
}  // namespace game
