// The score popups' graphics: the particle bursts, the impact, the lucky badge and the combo pulse.
#include "game/Level/Score/ComboManager.h"
#include "game/Level/Score/ComboScoreFeedback.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Score/GiftScoreImpactGraphic.h"
#include "game/Level/Score/GiftScoreLuckyBadgeGraphic.h"
#include "game/Level/Score/GiftScoreParticles.h"

#include "engine/core/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

// Fixture that puts one graphic at a time under a fresh canvas. Tests drive it by hand in a fixed
// order: Emit or Sample sets the state, Rebuild turns that state into a mesh, and then the mesh or
// the counters are read.
class GiftScoreGraphicsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The quality level is static state shared by the whole process and it changes particle
        // counts, so every test starts from Highest whatever ran before it.
        engine::QualitySettings::SetQualityLevel(engine::QualitySettings::Highest);
        canvas_ = engine::UIFactory::CreateCanvas("Canvas");
    }
    void TearDown() override {
        // Some tests end on Lowest. Putting Highest back here keeps that setting from reaching
        // later tests.
        engine::QualitySettings::SetQualityLevel(engine::QualitySettings::Highest);
        RuntimeTest::TearDown();
    }
    template <class T>
    T* Graphic(glm::vec2 size = {10, 10}) {
        // Each call makes a new rect centred on the canvas, so a test can ask for a graphic
        // without disturbing another. The default 10 by 10 size is enough where the test doesn't
        // check geometry that depends on the rect.
        auto* rect = engine::UIFactory::CreateRect("G", canvas_->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                                   {0.5f, 0.5f}, {0, 0}, size);
        return rect->gameObject()->AddComponent<T>();
    }
    static int Used(const GiftScoreParticles& p) {
        // Free slots stay in the container with Used false, so its size says nothing about how
        // many particles are alive.
        const auto& all = p.Particles();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](const auto& q) { return q.Used; }));
    }
    static int UsedMain(const GiftScoreParticles& p) {
        const auto& all = p.Particles();
        // Used is tested along with Main so that a Main flag on a free slot isn't counted.
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [](const auto& q) { return q.Used && q.Main; }));
    }
    engine::Canvas* canvas_ = nullptr;
};

// ---- particles ----

struct BurstCase {
    // The name becomes the suffix of the generated test's name, so it must be unique and made of
    // characters gtest accepts there.
    const char* name;
    bool heart, lucky, echo;
    int level, magnitude;
    // The main particles are part of the total, not added to it: 7 and 1 mean one main particle
    // and six trailing ones.
    int total, main;
};

class GiftScoreBurstTest : public GiftScoreGraphicsTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(GiftScoreBurstTest, LaunchesTheRowsCounts) {
    const BurstCase& c = GetParam();
    auto* particles = Graphic<GiftScoreParticles>();
    // The burst goes into an empty pool at time 0, so the slots in use afterwards are exactly what
    // this one call launched.
    particles->Emit(0, c.heart, c.lucky, c.level, c.magnitude, 1, engine::Color::white(), c.echo, 100);
    EXPECT_EQ(Used(*particles), c.total);
    EXPECT_EQ(UsedMain(*particles), c.main);
}

// The rows also pin which flag wins. Echo has heart set as well but gives 3 particles instead of
// the Heart row's 12. LuckyLarge and LuckyPlain both launch 14, yet magnitude 1 has one main
// particle fewer. Every total fits the pool of 24, so no row depends on slots being replaced.
INSTANTIATE_TEST_SUITE_P(Rows, GiftScoreBurstTest,
                         ::testing::Values(BurstCase{"ComboLevel2", false, false, false, 2, 0, 7, 1},
                                           BurstCase{"Heart", true, false, false, 0, 0, 12, 5},
                                           BurstCase{"Echo", true, false, true, 0, 0, 3, 0},
                                           BurstCase{"Mega", false, true, false, 1, 2, 18, 4},
                                           BurstCase{"LuckyLarge", false, true, false, 0, 1, 14, 3},
                                           BurstCase{"LuckyPlain", false, true, false, 0, 0, 14, 4},
                                           BurstCase{"Large", false, false, false, 3, 1, 11, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GiftScoreGraphicsTest, AnEchoIsThreeSmallHeartsWithShortReach) {
    auto* particles = Graphic<GiftScoreParticles>();
    particles->Emit(0.3f, true, false, 0, 0, 2, engine::Color::white(), true, 100);
    for (const auto& p : particles->Particles()) {
        if (!p.Used) continue;
        EXPECT_TRUE(p.Heart);
        EXPECT_FALSE(p.Main);
        // The 2 is the sixth argument passed to Emit above. The expected reach is 58 × 1.01 =
        // 58.58, give or take 14.5, so values from about 44 to 73 pass.
        EXPECT_NEAR(p.Reach, 58 * (0.85f + 0.08f * 2), 58 * 0.25f);
        EXPECT_LT(p.Size, 14);
    }
}

TEST_F(GiftScoreGraphicsTest, AFullPoolGivesUpTheOldestTrailingParticlesAndNeverALiveMainOne) {
    auto* particles = Graphic<GiftScoreParticles>();
    // 18 + 18 at nearly the same time: the second burst finds 6 free slots, then takes trailing ones.
    particles->Emit(0, false, true, 0, 2, 1, engine::Color::white(), false, 100);
    // Slots 0 to 3 hold the first burst's four main particles, so slot 4 is its first trailing
    // one. It is read before the second burst, which may reuse that slot.
    const float firstTrailBirth = particles->Particles()[4].Birth;
    particles->Emit(0.01f, false, true, 0, 2, 1, engine::Color::white(), false, 100);
    // The second burst needs 12 slots beyond the 6 free ones and takes them from the first burst's
    // 14 trailing particles. What remains is 4 old main, 2 old trailing and 18 new, which makes
    // 24.
    EXPECT_EQ(Used(*particles), 24);
    // The birth time tells the bursts apart: main particles of the first are born exactly at its
    // emit time of 0, those of the second later.
    int oldMain = 0, newMain = 0;
    for (const auto& p : particles->Particles()) {
        if (!p.Main) continue;
        (p.Birth == 0 ? oldMain : newMain)++;
    }
    EXPECT_EQ(oldMain, 4) << "live main particles are never replaced";
    EXPECT_EQ(newMain, 4);
    EXPECT_GT(firstTrailBirth, 0.0f);
}

TEST_F(GiftScoreGraphicsTest, AMegaLuckyHitDrawsArcsOnePointThreeTimesLargerForTwentyEightHundredths) {
    auto* particles = Graphic<GiftScoreParticles>();
    particles->Emit(1, false, true, 0, 2, 1, engine::Color::white(), false, 100);
    // Magnitude 2 gives 1.3, and the next burst with magnitude 0 sets the size back to 1, so the
    // value belongs to the latest burst.
    EXPECT_FLOAT_EQ(particles->RainbowSize(), 1.3f);
    particles->Emit(2, false, true, 0, 0, 1, engine::Color::white(), false, 100);
    EXPECT_FLOAT_EQ(particles->RainbowSize(), 1.0f);
    // Clears the two earlier bursts so that their particles add no vertices to the counts compared
    // below.
    particles->ResetEffect();
    particles->Emit(0.1f, false, true, 0, 1, 1, engine::Color::white(), false, 100);
    // The hit is at 0.1, so this samples it 0.1 s old, with the arcs showing. The later sample is
    // at an age of 0.29 s, just past their 0.28 s.
    particles->Sample(0.2f);
    particles->Rebuild();
    const size_t withArcs = particles->meshes()[0].vertices.size();
    particles->Sample(0.1f + 0.29f);
    particles->Rebuild();
    EXPECT_GT(withArcs, particles->meshes()[0].vertices.size()) << "the arcs are gone after 0.28 s";
}

TEST_F(GiftScoreGraphicsTest, TheSamePopupTimeDrawsTheSameMeshAndRestCostsNothing) {
    auto* particles = Graphic<GiftScoreParticles>();
    particles->Emit(0, false, false, 3, 1, 1.4f, engine::Color(1, 0.5f, 0.8f, 1), false, 80);
    particles->Sample(0.2f);
    particles->Rebuild();
    // A copy, because the next Rebuild replaces the graphic's own vertices.
    const auto first = particles->meshes()[0].vertices;
    // Moving to 0.5 and back makes the graphic build the 0.2 mesh a second time. Equal positions
    // then show that the mesh depends on the popup time, not on the path taken to it.
    particles->Sample(0.5f);
    particles->Rebuild();
    particles->Sample(0.2f);
    particles->Rebuild();
    const auto again = particles->meshes()[0].vertices;
    // Must stop the test on a mismatch, since the loop below indexes both lists with one counter.
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].position, again[i].position);
    // Everything dead: one more build empties the mesh, then sampling draws nothing new.
    particles->Sample(5);
    particles->Rebuild();
    const int builds = particles->BuildCount();
    particles->Sample(6);
    particles->Rebuild();
    EXPECT_EQ(particles->BuildCount(), builds);
    EXPECT_EQ(particles->VisibleCount(), 0);
}

TEST_F(GiftScoreGraphicsTest, TheLowestQualityKeepsAPopupWithinItsParticleLimit) {
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::Lowest);
    auto* particles = Graphic<GiftScoreParticles>();
    // Six bursts within 0.05 s, alternating hearts and plain ones, ask for far more particles than
    // the low limit allows.
    for (int i = 0; i < 6; ++i)
        particles->Emit(0.01f * static_cast<float>(i), i % 2 == 0, false, 3, 1, 1, engine::Color::white(),
                        false, 80);
    // The limit is read from default settings, so the test follows a change to that value.
    EXPECT_LE(Used(*particles), GiftScoreMotionSettings{}.LowParticleLimit);
    particles->ResetEffect();
    particles->Emit(0, true, false, 0, 0, 1, engine::Color::white(), false, 80);
    // The same heart burst launches 12 on the highest level.
    EXPECT_EQ(Used(*particles), 5) << "a burst holds at most 5 on the lowest level";
    particles->Emit(0.01f, true, false, 0, 0, 1, engine::Color::white(), true, 80);
    // The echo would be 3 on the highest level. Its 2 here join the 5 still in use, which makes 7.
    EXPECT_EQ(Used(*particles), 7) << "an echo at most 2";
}

// ---- impact ----

TEST_F(GiftScoreGraphicsTest, TwoEqualImpactSamplesBuildTheMeshOnce) {
    auto* impact = Graphic<GiftScoreImpactGraphic>();
    // Gets the first build out of the way, so the count below covers just the builds that Sample
    // causes.
    impact->Rebuild();
    const int before = impact->BuildCount();
    impact->Sample(0.05f, engine::Color(1, 0.6f, 0.8f, 1), 1.2f, false, {3, 4}, 0.45f, glm::vec2(12, 60));
    impact->Rebuild();
    impact->Sample(0.05f, engine::Color(1, 0.6f, 0.8f, 1), 1.2f, false, {3, 4}, 0.45f, glm::vec2(12, 60));
    impact->Rebuild();
    // The second Sample repeats every argument, so it leaves nothing to rebuild and the count
    // rises by one, not two.
    EXPECT_EQ(impact->BuildCount(), before + 1);
}

TEST_F(GiftScoreGraphicsTest, AtTwoTenthsAStrongImpactHasPuffsButNoRingOrSparks) {
    auto* impact = Graphic<GiftScoreImpactGraphic>();
    impact->Sample(0.2f, engine::Color::white(), 2, false, {0, 0}, 0);
    impact->Rebuild();
    EXPECT_FALSE(impact->LastDrawn().ring);
    EXPECT_FALSE(impact->LastDrawn().sparks);
    EXPECT_TRUE(impact->LastDrawn().puffs);
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::Lowest);
    // The time moves on by 0.01 because an equal sample doesn't rebuild, and LastDrawn would then
    // still describe the draw on the highest level.
    impact->Sample(0.21f, engine::Color::white(), 2, false, {0, 0}, 0);
    impact->Rebuild();
    EXPECT_FALSE(impact->LastDrawn().puffs) << "no puffs on the lowest level";
}

TEST_F(GiftScoreGraphicsTest, ASubtleImpactDrawsTrailAndSmallRingOnly) {
    auto* impact = Graphic<GiftScoreImpactGraphic>();
    // The fourth argument selects the subtle form, which leaves out sparks and puffs even at
    // strength 2.
    impact->Sample(0.179f, engine::Color::white(), 2, true, {5, 5}, 0.45f);
    impact->Rebuild();
    const auto& d = impact->LastDrawn();
    EXPECT_TRUE(d.trail);
    EXPECT_TRUE(d.ring);
    EXPECT_FALSE(d.sparks);
    EXPECT_FALSE(d.puffs);
    // The upper bound works out as 45 × 1.65 = 74.25.
    EXPECT_LE(d.ringRadius, (31 + 14) * (1 + 0.65f));
    impact->Sample(0.05f, engine::Color::white(), 1.7f, false, {0, 0}, 0);
    impact->Rebuild();
    EXPECT_EQ(impact->LastDrawn().sparkCount, 12);
    impact->ResetEffect();
    // The reset has to be followed by a Rebuild before meshes() can show the empty result.
    impact->Rebuild();
    EXPECT_TRUE(impact->meshes()[0].vertices.empty());
}

// ---- lucky badge ----

TEST_F(GiftScoreGraphicsTest, TheBadgeCornerRadiusFollowsItsSize) {
    EXPECT_FLOAT_EQ(GiftScoreLuckyBadgeGraphic::CornerRadius(100, 40), 14);
    // The radius doesn't keep growing with the height: 14 is 0.35 of 40, but the same share of 100
    // would be 35, not 20.
    EXPECT_FLOAT_EQ(GiftScoreLuckyBadgeGraphic::CornerRadius(200, 100), 20);
    auto* badge = Graphic<GiftScoreLuckyBadgeGraphic>({100, 40});
    badge->Rebuild();
    const auto& mesh = badge->meshes()[0];
    // The count fits five rings of 36 points plus one centre point. Each of the 36 steps around
    // then has two triangles in each of the four bands and one in the inner fan, which gives the 9
    // below.
    EXPECT_EQ(mesh.vertices.size(), 181u);
    EXPECT_EQ(mesh.indices.size(), 36u * 9 * 3);
    // The outline ring's first point: the upper-right corner centre plus the radius along x.
    EXPECT_NEAR(mesh.vertices[0].position.x, 50, 1e-3);
    // Half the height less the corner radius, 6. Along x the corner centre is at 50 - 14 = 36, and
    // adding the radius leads back to the edge at 50.
    EXPECT_NEAR(mesh.vertices[0].position.y, 20 - 14, 1e-3);
}

// ---- combo pulse ----

class ComboPulseTest : public GiftScoreGraphicsTest {
  protected:
    // Puts the combo manager and its feedback on one badge object under the HUD's function panel,
    // with a mark for each of three levels. Tests then raise the manager's event and read the
    // feedback's pulse.
    void SetUp() override {
        GiftScoreGraphicsTest::SetUp();
        hud_ = canvas_->gameObject()->AddComponent<GamePanel>();
        auto* functions = engine::UIFactory::CreateStretched("FunctionPanel", canvas_->transform());
        hud_->FunctionPanel = functions->gameObject();
        hud_->AfterSceneLoading();
        auto* badge = engine::UIFactory::CreateRect("Combo", functions);
        combo_ = badge->gameObject()->AddComponent<ComboManager>();
        feedback_ = badge->gameObject()->AddComponent<ComboScoreFeedback>();
        feedback_->Visual = badge;
        for (int i = 0; i < 3; ++i)
            feedback_->LevelMarks.emplace_back(engine::GameObject::Create("Mark", badge));
        combo_->isShowing = true;
    }
    GamePanel* hud_ = nullptr;
    ComboManager* combo_ = nullptr;
    ComboScoreFeedback* feedback_ = nullptr;
};

TEST_F(ComboPulseTest, ALevelUpPulsesStrongerAndLongerThanAStepWithinALevel) {
    // The first raise moves the level from 0 to 1, so it counts as an upgrade. Raising 1 again
    // further down is a step within the level.
    combo_->OnComboLevelChanged.Raise(1);
    EXPECT_FLOAT_EQ(feedback_->Amplitude(), 0.13f);
    EXPECT_TRUE(feedback_->Upgrade());
    EXPECT_FLOAT_EQ(feedback_->Duration(), 0.34f);
    // Marks are counted from zero, so level 1 lights index 0 and leaves index 1 dark.
    EXPECT_TRUE(feedback_->LevelMarks[0]->activeSelf());
    EXPECT_FALSE(feedback_->LevelMarks[1]->activeSelf());
    // A step inside the level while the level-up runs keeps its timing.
    StepFrames(6);
    const float age = feedback_->Age();
    combo_->OnComboLevelChanged.Raise(1);
    EXPECT_TRUE(feedback_->Upgrade());
    // An unchanged age shows that the weaker step didn't restart the running pulse.
    EXPECT_FLOAT_EQ(feedback_->Age(), age);
    // Longer than the level-up's 0.34 s, so the next step finds no pulse to give way to and starts
    // its own.
    StepSeconds(0.4);
    combo_->OnComboLevelChanged.Raise(1);
    EXPECT_FLOAT_EQ(feedback_->Amplitude(), 0.035f);
    EXPECT_FALSE(feedback_->Upgrade());
    EXPECT_FLOAT_EQ(feedback_->Duration(), 0.22f);
    combo_->OnComboLevelChanged.Raise(0);
    EXPECT_FALSE(feedback_->LevelMarks[0]->activeSelf()) << "the window ran out";
}

TEST_F(ComboPulseTest, AHitPulsesOnlyAtTheCurrentComboLevel) {
    combo_->SetComboNum(6);  // level 2
    // Lets the pulse from reaching level 2 run out, so a restart by Hit would show as an age back
    // at 0.
    StepSeconds(0.5);
    feedback_->Hit(1);
    EXPECT_GE(feedback_->Age(), 0.35f) << "Hit(1) at level 2 does nothing";
    feedback_->Hit(2);
    EXPECT_FLOAT_EQ(feedback_->Amplitude(), 0.08f);
    EXPECT_FLOAT_EQ(feedback_->Age(), 0);
    StepSeconds(0.1);
    EXPECT_GT(feedback_->Visual->localScale().x, 1.0f) << "the badge swells";
    // Half a second after the hit the pulse is over, and the scale must be back at 1 with no
    // leftover swelling.
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(feedback_->Visual->localScale().x, 1.0f);
}

}  // namespace
}  // namespace game
