// The tutorial's screens built in code: the three vector graphics, the guide overlay's layout, its
// confirm press, suspension and exits, and the choice dialog's layout, closing rules and pause.
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/LuckyStar/LuckyStarButtonFeedback.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Onboarding/OnboardingChoiceDialog.h"
#include "game/Onboarding/OnboardingPanelGraphic.h"
#include "game/Onboarding/OnboardingRevealGraphic.h"
#include "game/Onboarding/OnboardingSpotlight.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Onboarding/OnboardingView.h"
#include "tests/game/Onboarding/OnboardingFixture.h"

#include "engine/anim2d/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/text/FontAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using game::FingerMoveType;
using game::OnboardingChoiceDialog;
using game::OnboardingPanelGraphic;
using game::OnboardingRevealGraphic;
using game::OnboardingSpotlight;
using game::OnboardingView;

// Shared fixture for the graphics, the guide overlay and the choice dialog. Each test runs on a
// 1124 x 2436 screen whose safe area is the whole screen, so canvas units equal pixels and the
// expected numbers can be written out directly. The canvas and the view are built on first use, so
// a test that needs neither does not create them.
class OnboardingScreensTest : public onboarding_testing::OnboardingTest {
  protected:
    // The base fixture goes first here and last in TearDown, so the screen changes sit inside its
    // lifetime. The old screen size is kept before it is overwritten.
    void SetUp() override {
        OnboardingTest::SetUp();
        screen_ = {engine::Screen::width(), engine::Screen::height()};
        engine::Screen::SetSize(1124, 2436);
        engine::Screen::SetSafeArea(engine::Rect(0, 0, 1124, 2436));
        Configure(std::nullopt);
    }
    // Screen size, safe area and quality level are process-wide, so a value left behind would
    // reach the next test. The quality level is reset here because the reveal burst test changes
    // it.
    void TearDown() override {
        engine::Screen::SetSafeArea(engine::Rect(0, 0, 0, 0));
        engine::Screen::SetSize(screen_.x, screen_.y);
        engine::QualitySettings::SetQualityLevel(engine::QualitySettings::Highest, false);
        OnboardingTest::TearDown();
    }
    // Adds a graphic of type G, of the given size, to the middle of one shared canvas. Pivot and
    // anchors are centred, so local coordinates run from -size/2 to size/2. The forced canvas
    // update gives the rect its final size before a test asks for a mesh.
    template <class G>
    G* Graphic(glm::vec2 size) {
        if (!canvas_) canvas_ = engine::UIFactory::CreateCanvas("GraphicsCanvas", 0, {1124, 2436});
        engine::RectTransform* rt = engine::UIFactory::CreateRect("G", canvas_->transform(), {0.5f, 0.5f},
                                                                  {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        G* graphic = rt->gameObject()->AddComponent<G>();
        engine::Canvas::ForceUpdateCanvases();
        return graphic;
    }
    // Rebuilds the graphic and returns the vertices of its first mesh. Tests write fields such as
    // Radius and Border directly, so the graphic is marked dirty here to be sure the new values
    // are used. The result is a reference into the graphic, so read it before the next rebuild. A
    // graphic with no mesh gives a static empty vector, because a reference needs something to
    // refer to.
    static const std::vector<engine::UIVertex>& Mesh(engine::Graphic* g) {
        g->SetVerticesDirty();
        g->Rebuild();
        static const std::vector<engine::UIVertex> none;
        return g->meshes().empty() ? none : g->meshes()[0].vertices;
    }
    // Creates the guide once per test and returns the same one afterwards. It is fitted to the
    // safe area of that moment, so a test that changes the safe area later has to call FitSafe
    // itself.
    OnboardingView* View() {
        if (!view_) {
            game::OnboardingContent content{"Anim2D/Angel", "UI/Default", "UI/GuideHand", "Default"};
            view_ = OnboardingView::Create(engine::GameObject::Create("Host"), content);
            view_->FitSafe();
            engine::Canvas::ForceUpdateCanvases();
        }
        return view_;
    }
    // Shows a lesson with fixed texts. The confirm callback counts into confirms_, which is how
    // the tests see whether a press went through.
    void Show(bool strong, bool confirm = false, FingerMoveType motion = FingerMoveType::Jump) {
        View()->Show(
            strong, "Hello", confirm, motion, [this] { ++confirms_; }, "Continue");
    }
    // Steps past the arrival and the card's entrance.
    void Arrive() { StepSeconds(1.0, 0.02f); }
    glm::ivec2 screen_{0, 0};
    engine::Canvas* canvas_ = nullptr;
    OnboardingView* view_ = nullptr;
    // Counts confirm callbacks over the whole test and is not reset by Show, so later checks
    // compare with the running total.
    int confirms_ = 0;
};

// ---- the vector graphics --------------------------------------------------------------------------------

TEST_F(OnboardingScreensTest, OnboardingGraphicsPanelsDrawCapsulesRingsAndFills) {
    struct Case {
        const char* name;
        glm::vec2 size;
        float radius, border;
        bool hollow;
        size_t vertices;
    };
    // The counts depend on which parts are drawn and not on size or radius: the 200 x 100 and the
    // 20 x 20 panel both give 88 + 45 = 133. In the last case a border of 15 on each side would
    // leave 20 - 30 = -10 of inner width, and the vertex count still holds.
    const Case cases[] = {
        {"filled with a rim: 88 ring and 45 fill vertices", {200, 100}, 34, 2, false, 88 + 45},
        {"hollow ring only", {200, 100}, 34, 3, true, 88},
        {"filled without a rim", {200, 100}, 34, 0, false, 45},
        {"hollow with border 0 draws nothing", {200, 100}, 34, 0, true, 0},
        {"a collapsed border still has its ring and an empty fill", {20, 20}, 34, 15, false, 88 + 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* panel = Graphic<OnboardingPanelGraphic>(c.size);
        panel->Radius = c.radius;
        panel->Border = c.border;
        panel->Hollow = c.hollow;
        EXPECT_EQ(Mesh(panel).size(), c.vertices);
    }
    // A radius above half the height is cut to it: the left and right ends are half circles.
    auto* capsule = Graphic<OnboardingPanelGraphic>({200, 60});
    // Half the height of 60 is 30, so 500 is cut to 30. With no border the mesh is the fill alone,
    // and its outermost points must still reach the full width, from -100 to 100.
    capsule->Radius = 500;
    capsule->Border = 0;
    const auto& fill = Mesh(capsule);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : fill) minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    EXPECT_NEAR(minX, -100, 0.01f);
    EXPECT_NEAR(maxX, 100, 0.01f);
    // The arc's centre lies one radius in from the edges: x is 100 - 30 = 70 and y is 30 - 30 = 0.
    // With a radius of half the height, the upper and lower centres fall on the same line.
    EXPECT_EQ(OnboardingPanelGraphic::Corner({-100, -30, 200, 60}, 30, 0), glm::vec2(70, 0));
    // The collapsed ring's inner points all meet in one point, with radius 0.
    auto* collapsed = Graphic<OnboardingPanelGraphic>({20, 20});
    collapsed->Border = 15;
    const auto& ring = Mesh(collapsed);
    ASSERT_EQ(ring.size(), 88u + 45u);
    // Ring vertices alternate outer and inner, so the odd indices are the inner ones. The first
    // inner point is index 1, and the loop compares all later ones, from 3 to 87, with it.
    for (size_t i = 3; i < 88; i += 2) EXPECT_EQ(ring[i].position, ring[1].position);
}

TEST_F(OnboardingScreensTest, OnboardingGraphicsSpotlightClampsItsHoleForDrawingButNotForTouches) {
    auto* spot = Graphic<OnboardingSpotlight>({400, 400});  // local -200..200, at the screen's centre
    spot->SetColor({0, 0, 0, 0.5f});
    // The hole spans local x 150 to 250 while the graphic ends at 200. The last argument switches
    // the hole off here, so the rect must change neither the mesh nor the touch test.
    spot->SetHole({150, -50, 100, 100}, false);
    EXPECT_EQ(Mesh(spot).size(), 4u) << "no hole: one quad";
    // The canvas has the screen's size, so the graphic's local origin is at screen point (562,
    // 1218). A true answer means the dimming takes the touch; inside an active hole the answer is
    // false.
    EXPECT_TRUE(spot->IsRaycastLocationValid({562, 1218}, nullptr));
    spot->SetHole({150, -50, 100, 100}, true);  // half outside on the right
    const auto& mesh = Mesh(spot);
    float maxX = -1e9f;
    // The unclamped hole would put vertices at x 250, so the largest x shows whether the drawing
    // was cut to the graphic's edge at 200.
    for (const auto& v : mesh) maxX = std::max(maxX, v.position.x);
    EXPECT_LE(maxX, 200.0f) << "drawn inside the graphic";
    // The touch filter uses the unclamped hole: a point at local x 220 is inside it.
    EXPECT_FALSE(spot->IsRaycastLocationValid({562 + 220, 1218}, nullptr));
    // Local x 160 is inside both the graphic and the hole. Local x 100, checked next, is left of
    // the hole's edge at 150, so the dimming takes the touch there.
    EXPECT_FALSE(spot->IsRaycastLocationValid({562 + 160, 1218}, nullptr));
    EXPECT_TRUE(spot->IsRaycastLocationValid({562 + 100, 1218}, nullptr));
}

TEST_F(OnboardingScreensTest, OnboardingGraphicsRevealBurstOverTimeRadiusAndQuality) {
    auto* burst = Graphic<OnboardingRevealGraphic>({600, 600});
    // One moment of the burst: its age in seconds, the quality level, and the vertex count
    // expected from the parts alive at that age.
    struct Case {
        const char* name;
        float age;
        int quality;
        size_t vertices;
    };
    // Disc 50, each live ring 195, each live star 10.
    const Case cases[] = {
        {"age 0: only the glow disc", 0, 1, 50},
        {"age 1.22 s: nothing", 1.22f, 1, 0},
        {"mid-burst, 14 stars", 0.5f, 1, 50 + 2 * 195 + 14 * 10},
        {"mid-burst at quality 0, 8 stars", 0.5f, 0, 50 + 2 * 195 + 8 * 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Quality is read from the global setting, so it has to be set before the mesh is rebuilt.
        // Level 0 lowers the stars from 14 to 8 and leaves the disc and rings alone: 50 + 390 +
        // 140 = 580 vertices against 50 + 390 + 80 = 520.
        engine::QualitySettings::SetQualityLevel(c.quality, false);
        burst->SampleAt(c.age, {0, 0}, 80);
        EXPECT_EQ(Mesh(burst).size(), c.vertices);
    }
    // The radius is held between 38 and 125: 5 is raised to the lower limit and 900 is cut to the
    // upper one. The 80 used in the cases above lies between them and passes unchanged.
    burst->SampleAt(0, {0, 0}, 5);
    EXPECT_EQ(burst->BurstRadius(), 38.0f);
    burst->SampleAt(0, {0, 0}, 900);
    EXPECT_EQ(burst->BurstRadius(), 125.0f);
    // From a target: 0.65 of its half-diagonal, clamped.
    auto* small = Graphic<OnboardingPanelGraphic>({10, 10});
    // A 10 x 10 target has a half-diagonal of about 7.07, and 0.65 of that is about 4.6, so the
    // lower limit of 38 applies.
    burst->Sample(0, small->rectTransform());
    EXPECT_EQ(burst->BurstRadius(), 38.0f);
}

// ---- the guide overlay ------------------------------------------------------------------------------------

TEST_F(OnboardingScreensTest, OnboardingViewIsTheHiddenAngelGuideCanvasAt30000) {
    OnboardingView* view = View();
    EXPECT_EQ(view->gameObject()->name(), "AngelGuideCanvas");
    EXPECT_EQ(view->GetComponent<engine::Canvas>()->sortingOrder(), 30000);
    EXPECT_FALSE(view->IsVisible());
    // The hand is the canvas's last child: drawn over everything.
    engine::Transform* root = view->transform();
    EXPECT_EQ(root->GetChild(root->childCount() - 1)->gameObject()->name(), "Gesture");
}

TEST_F(OnboardingScreensTest, OnboardingViewCardsFollowTheSafeAreaWidth) {
    // Strong cards are 80 narrower than the safe area, held between 360 and 880: 600 gives 520,
    // 300 would give 220 and is raised to 360, and 1124 would give 1044 and is cut to 880. Weak
    // cards are narrower, 344 and 260 for the same two safe widths.
    struct Case {
        float safeWidth;
        bool strong;
        float card;
    };
    const Case cases[] = {
        {600, true, 520}, {600, false, 344}, {300, true, 360}, {300, false, 260}, {1124, true, 880}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.safeWidth) + (c.strong ? " strong" : " weak"));
        // The safe area is centred; a width of 600 starts at x 262. The view is shared by the
        // cases, so FitSafe and a canvas update must run before Show for the new width to count.
        engine::Screen::SetSafeArea(engine::Rect((1124 - c.safeWidth) / 2, 0, c.safeWidth, 2436));
        View()->FitSafe();
        engine::Canvas::ForceUpdateCanvases();
        Show(c.strong);
        EXPECT_FLOAT_EQ(View()->Card()->sizeDelta().x, c.card);
    }
    // The confirm area, face and label of a card of 500 and of 400.
    const struct {
        // The safe widths of 580 and 480 give those cards after the 80 of margin. The label is 48
        // narrower than the face in both cases, 420 - 48 = 372 and 352 - 48 = 304, while the
        // heights of area and face do not change with the card.
        float safeWidth;
        glm::vec2 area, face;
        float label;
    } sizes[] = {{580, {468, 164}, {420, 124}, 372}, {480, {384, 164}, {352, 124}, 304}};
    for (const auto& s : sizes) {
        engine::Screen::SetSafeArea(engine::Rect(0, 0, s.safeWidth, 2436));
        View()->FitSafe();
        engine::Canvas::ForceUpdateCanvases();
        Show(true, true);
        EXPECT_EQ(View()->ConfirmArea()->sizeDelta(), s.area);
        EXPECT_EQ(View()->Face()->sizeDelta(), s.face);
        EXPECT_FLOAT_EQ(View()->ConfirmLabel()->rectTransform()->sizeDelta().x, s.label);
    }
}

TEST_F(OnboardingScreensTest, OnboardingViewTracksTargetsWithHoleHandAndClampedCard) {
    OnboardingView* view = View();
    // A confirm step with Jump dims everything and shows no hand.
    Show(true, true, FingerMoveType::Jump);
    Arrive();
    // The safe area is the whole screen here, so the safe height and the canvas height are the
    // same, and h stands for both in the expected values below. The origin is the canvas centre
    // with y upwards, so the top edge is h / 2 = 1218.
    const float h = view->CanvasHeight();
    ASSERT_FLOAT_EQ(h, 2436);
    // Rects are given as left, bottom, width and height, so this target is centred on the origin.
    view->TrackRect({-50, -50, 100, 100});
    EXPECT_FALSE(view->Spotlight()->HasHole);
    EXPECT_FALSE(view->Hand()->activeSelf());
    // A pointing lesson cuts the hole and shows the hand under the target.
    Show(true, false, FingerMoveType::Jump);
    view->TrackRect({-50, -50, 100, 100});
    EXPECT_TRUE(view->Spotlight()->HasHole);
    // The dimming covers the whole canvas around the hole.
    const auto& dim = Mesh(view->Spotlight());
    ASSERT_FALSE(dim.empty());
    float left = 1e9f, right = -1e9f;
    // The hole splits the dimming into several pieces, so the outermost vertices are measured
    // rather than any single quad.
    for (const auto& v : dim) left = std::min(left, v.position.x), right = std::max(right, v.position.x);
    EXPECT_FLOAT_EQ(right - left, 1124);
    EXPECT_GT(view->Spotlight()->color().a, 0.5f);
    EXPECT_TRUE(view->Hand()->activeSelf());
    // The focus is the middle of the target's lower edge, which for this rect is y -50.
    EXPECT_EQ(view->FocusCenter(), glm::vec2(0, -50));
    // A tall target: the card at -0.28 of the safe height; with Down the hand at (220, 0.08 h).
    Show(true, false, FingerMoveType::Down);
    // The target fills 0.8 of the height, from -0.4 h to 0.4 h, which leaves no room for a card
    // above or below it. The fixed places come to y -682 for the card and about y 195 for the
    // hand.
    view->TrackRect({-300, -h * 0.4f, 600, h * 0.8f});
    EXPECT_NEAR(view->Card()->anchoredPosition().y, -0.28f * h, 0.5f);
    EXPECT_EQ(view->FocusCenter(), glm::vec2(220, 0.08f * h));
    // Near the bottom: 390 above its top, never above 430 below the safe top; near the top: 290 below,
    // never below 350 above the safe bottom.
    Show(true);
    // The target's top is at -1218 + 200 = -1018, so the card goes to -1018 + 390 = -628.
    view->TrackRect({-50, -h / 2 + 100, 100, 100});
    EXPECT_NEAR(view->Card()->anchoredPosition().y, -h / 2 + 150 + 50 + 390, 0.5f);
    // The target's bottom is at 1218 - 500 = 718, so the card goes to 718 - 290 = 428.
    view->TrackRect({-50, h / 2 - 500, 100, 100});  // upper half: 290 below its bottom edge
    EXPECT_NEAR(view->Card()->anchoredPosition().y, h / 2 - 450 - 50 - 290, 0.5f);
    // The bottom at 1098 would put the card at 808, which is above the limit of 1218 - 430 = 788,
    // so the limit wins.
    view->TrackRect({-50, h / 2 - 120, 100, 100});  // at the top: held 430 below the safe area's top
    EXPECT_NEAR(view->Card()->anchoredPosition().y, h / 2 - 430, 0.5f);
    // The rect runs from -610 to 590 and its centre, at -10, is just in the lower half, so the
    // card goes above it. 590 + 390 = 980 passes the same limit of 788.
    view->TrackRect({-50, -610, 100, 1200});  // lower half and long: held there too
    EXPECT_NEAR(view->Card()->anchoredPosition().y, h / 2 - 430, 0.5f);
}

// The art record's font and the angel's material are the guide's own (an unknown one falls back with a
// line), and the confirm face and the choice rows give under the finger.
TEST_F(OnboardingScreensTest, OnboardingViewTakesTheContentsFontAndMaterialAndItsFacesGiveUnderTheFinger) {
    const std::filesystem::path art = dataDir_.path() / "art";
    std::filesystem::create_directories(art / "Fonts");
    // The test needs this system font: copy_file throws if it is not there. The copy is stored
    // under a name of its own, so finding it proves the lookup went through the override
    // directory.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               art / "Fonts" / "GuideSans.ttf");
    engine::Resources::SetOverrideDir(art);
    struct Case {
        const char* name;
        game::OnboardingContent content;
        std::string font;      // its name; "" for the engine's font
        std::string material;  // the angel's shader; "" for the default one
        // Warnings logged under the content tag. The unknown case expects two, one for the font
        // and one for the material; an empty material and the name Default are valid requests for
        // the engine's own and log nothing.
        int warnings;
    };
    const Case cases[] = {
        {"named",
         {"Anim2D/Angel", "UI/Additive", "UI/GuideHand", "GuideSans"},
         "GuideSans",
         "UI/Additive",
         0},
        {"unknown", {"Anim2D/Angel", "UI/NoSuchShader", "UI/GuideHand", "NoSuchFont"}, "", "", 2},
        {"the engine's", {"Anim2D/Angel", "", "UI/GuideHand", "Default"}, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared for each case, so the count below covers that case alone. Each case
        // also builds a view of its own instead of using the fixture's, because the content is
        // given at creation.
        log_->Clear();
        OnboardingView* view = OnboardingView::Create(engine::GameObject::Create("Host"), c.content);
        engine::FontAsset* font = view->Dialogue()->font();
        if (c.font.empty())
            EXPECT_EQ(font, engine::FontAsset::Default());
        else
            EXPECT_EQ(font->name(), c.font);
        const auto& material =
            view->Angel()->gameObject()->GetComponent<engine::SkeletonGraphic>()->customMaterial();
        // Without a custom material the pointer is null, which is compared as an empty name. An
        // unknown shader has to end up there too, not with a broken material.
        EXPECT_EQ(material ? material->shader()->name() : std::string(), c.material);
        EXPECT_EQ(log_->Count("[OnboardingContent]", engine::LogLevel::Warning), c.warnings);
    }
    // The override is process-wide, so it is removed before the fixture's own view is built below.
    engine::Resources::SetOverrideDir(std::nullopt);

    // The confirm face sinks under the finger and comes back, once the button takes touches.
    OnboardingView* view = View();
    Show(true, true, FingerMoveType::None);
    Arrive();
    game::LuckyStarButtonFeedback* press = view->ConfirmPress();
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->Face.get(), view->Face());
    engine::PointerEventData finger;
    // The handlers are called directly, without a raycast, so this tests the feedback alone. A
    // tenth of a second is enough to reach the pressed pose, 0.96 of the size and 5 units down.
    press->OnPointerDown(finger);
    StepSeconds(0.1, 0.02f);
    EXPECT_NEAR(view->Face()->localScale().x, 0.96f, 1e-3);
    EXPECT_NEAR(view->Face()->localPosition().y, -5, 1e-3);
    press->OnPointerUp(finger);
    StepSeconds(0.2, 0.02f);
    EXPECT_NEAR(view->Face()->localScale().x, 1, 1e-3);
    EXPECT_NEAR(view->Face()->localPosition().y, 0, 1e-3);
    // So does each choice row's face.
    OnboardingChoiceDialog* dialog = OnboardingChoiceDialog::Open(
        nullptr, "SkipTitle", "SkipExplanation", {}, {{"SkipCurrent", {}}, {"KeepTeaching", {}}});
    // Lets the dialog's entrance finish first, so the rest positions read below are the final
    // ones.
    StepSeconds(0.5, 0.02f);
    for (const auto& row : dialog->Rows()) {
        auto* rowPress = row->gameObject()->GetComponent<game::LuckyStarButtonFeedback>();
        ASSERT_NE(rowPress, nullptr);
        engine::RectTransform* face = rowPress->Face.get();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->gameObject()->name(), "Face");
        // A row's face may rest at a height other than 0, so the press and the return are measured
        // from where it stood.
        const glm::vec3 rest = face->localPosition();
        rowPress->OnPointerDown(finger);
        StepSeconds(0.1, 0.02f);
        EXPECT_NEAR(face->localScale().x, 0.96f, 1e-3);
        EXPECT_NEAR(face->localPosition().y, rest.y - 5, 1e-3);
        // A finger that slides off releases the face just as lifting it does; no OnPointerUp is
        // sent here.
        rowPress->OnPointerExit(finger);
        StepSeconds(0.2, 0.02f);
        EXPECT_NEAR(face->localPosition().y, rest.y, 1e-3);
    }
    dialog->Close();
}

// A target that asks for it has the card at the top of the screen, clear of the page between the two.
TEST_F(OnboardingScreensTest, OnboardingViewPutsTheCardAtTheTopForATargetThatAsksForIt) {
    OnboardingView* view = View();
    Show(true);
    Arrive();
    const float h = view->CanvasHeight();
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("PageCanvas", 0, {1124, 2436});
    engine::RectTransform* button = engine::UIFactory::CreateRect(
        "Bulk", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -400}, {300, 100});
    game::OnboardingTarget* target = game::OnboardingTarget::Bind(button, "growth-upgrade-all");
    engine::Canvas::ForceUpdateCanvases();
    // The button's top edge is at -400 + 50 = -350, so the card goes to -350 + 390 = 40, far below
    // the top place at 788.
    view->Track(button);
    const float plain = view->Card()->anchoredPosition().y;
    EXPECT_LT(plain, h / 2 - 430 - 100) << "just above the target";
    // Changing the flag moves nothing by itself. The next Track call reads it, so the target is
    // tracked again.
    target->CardAtTop = true;
    view->Track(button);
    EXPECT_NEAR(view->Card()->anchoredPosition().y, h / 2 - 430, 0.5f);
    EXPECT_TRUE(view->Spotlight()->HasHole) << "the hole stays on the target";
}

TEST_F(OnboardingScreensTest, OnboardingViewConfirmsOnceAndOnlyAfterTheEntrance) {
    OnboardingView* view = View();
    Show(true, true, FingerMoveType::None);
    // The early press is dropped and not saved for later: the total is still 0 after half a
    // second, and the two presses after the entrance bring it to 1 only.
    view->Confirm();  // early: before the entrance
    StepSeconds(0.5, 0.02f);
    EXPECT_EQ(confirms_, 0);
    Arrive();
    ASSERT_TRUE(view->EntranceComplete());
    view->Confirm();
    view->Confirm();  // a double press
    StepSeconds(0.5, 0.02f);
    EXPECT_EQ(confirms_, 1);
    // A press the next lesson interrupts calls nothing.
    Show(true, true, FingerMoveType::None);
    Arrive();
    // The callback runs some time after Confirm and not inside it. The next Show comes before that
    // moment and cancels it, so the total stays at 1.
    view->Confirm();
    Show(true, true, FingerMoveType::None);
    StepSeconds(0.5, 0.02f);
    EXPECT_EQ(confirms_, 1);
}

TEST_F(OnboardingScreensTest, OnboardingViewSuspensionResumesTheArrivalWhereItStopped) {
    OnboardingView* view = View();
    Show(true);
    StepSeconds(0.2, 0.02f);
    // The time the arrival counts from. Suspension is checked through it: if it moves forward by
    // the length of the pause, the arrival's age stays where it stopped.
    const float born = view->Born();
    view->SetSuspended(true);
    // The skip button's state is checked after a frame, once the view has had an update in its
    // suspended state.
    StepFrames(1);
    EXPECT_FALSE(view->SkipButton()->interactable()) << "no skip while the skip dialog is open";
    StepSeconds(5.0, 0.05f);
    EXPECT_FALSE(view->EntranceComplete()) << "the entrance waits";
    view->SetSuspended(false);
    // About 5 seconds passed while suspended, so the start moves by the same amount. The tolerance
    // of 0.1 covers the extra single frame and the step size.
    EXPECT_NEAR(view->Born() - born, 5.0f, 0.1f);
    Arrive();
    EXPECT_TRUE(view->EntranceComplete());
}

TEST_F(OnboardingScreensTest, OnboardingViewExitsStrongAndWeakAndChangesLanguageInPlace) {
    OnboardingView* view = View();
    for (const bool strong : {true, false}) {
        SCOPED_TRACE(strong ? "strong" : "weak");
        Show(strong);
        Arrive();
        view->Track(nullptr);
        int done = 0;
        view->Exit(strong, [&done] { ++done; });
        // The second callback would add 10, so a final value of 1 proves both that the first ran
        // exactly once and that the second did not run.
        view->Exit(strong, [&done] { done += 10; });  // a second exit is ignored
        EXPECT_EQ(view->Angel()->parent(), view->SafeArea()) << "out of the portrait first";
        // Read after Exit has moved the angel to its new parent. An anchored position is relative
        // to the parent, so a value read earlier could not be compared with the one after the
        // flight.
        const glm::vec2 start = view->Angel()->anchoredPosition();
        StepSeconds(1.0, 0.02f);
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(view->IsVisible()) << "the runner hides it";
        const glm::vec2 moved = view->Angel()->anchoredPosition() - start;
        // Both exits go left and up, the strong one farther than the weak one.
        if (strong)
            EXPECT_EQ(moved, glm::vec2(-260, 160));
        else
            EXPECT_EQ(moved, glm::vec2(-100, 55));
        view->Hide();
        EXPECT_FALSE(view->IsVisible());
    }
    // A language change re-reads the texts without restarting the entrance.
    Show(true, true);
    Arrive();
    game::OnboardingLocalization::ResetForTests();
    // SetText is given the new dialogue text, but it also has to read the confirm and skip labels
    // again from the localization, which the next checks compare.
    view->SetText("Bonjour");
    EXPECT_EQ(view->Dialogue()->text(), "Bonjour");
    EXPECT_EQ(view->ConfirmLabel()->text(), game::OnboardingLocalization::Get("Continue"));
    EXPECT_EQ(view->SkipLabel()->text(), game::OnboardingLocalization::Get("Skip"));
    EXPECT_TRUE(view->EntranceComplete());
}

// ---- the choice dialog ----------------------------------------------------------------------------------

TEST_F(OnboardingScreensTest, OnboardingChoiceDialogClosesOnceInOrderAndOnTheBackKey) {
    // Callbacks append to this list, so the checks cover their order as well as how often they
    // ran.
    std::vector<std::string> log;
    OnboardingChoiceDialog* first =
        OnboardingChoiceDialog::Open(nullptr, "SkipTitle", "SkipExplanation",
                                     [&log] { log.push_back("first closed"); }, {{"KeepTeaching", {}}});
    // There is one active dialog at a time: opening this one closes the first, which runs its
    // closed callback.
    OnboardingChoiceDialog::Open(
        nullptr, "SkipTitle", "SkipExplanation", [&log] { log.push_back("second closed"); },
        {{"SkipCurrent", [&log] { log.push_back("current"); }},
         {"SkipAll",
          [&log] { log.push_back(OnboardingChoiceDialog::Active() ? "all, open" : "all, closed"); }},
         {"KeepTeaching", {}}});
    EXPECT_EQ(log, std::vector<std::string>{"first closed"}) << "the first closes before the second is built";
    EXPECT_TRUE(first->IsClosed());
    // Index 1 is the second row, SkipAll. The closed callback runs before the choice's own, and
    // Active() is already null by then, so a choice can open another dialog. The row without a
    // callback shows that an empty one is accepted.
    OnboardingChoiceDialog::Active()->Choose(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first closed", "second closed", "all, closed"}));
    EXPECT_EQ(OnboardingChoiceDialog::Active(), nullptr);
    // The back key closes without a choice.
    log.clear();
    OnboardingChoiceDialog::Open(nullptr, "Restart", "RestartExplanation",
                                 [&log] { log.push_back("closed"); },
                                 {{"RestartConfirm", [&log] { log.push_back("restart"); }}, {"Cancel", {}}});
    // The key is held for one frame and then released, so it does not stay down for later frames
    // or tests. The log must hold the closed entry alone, without the restart choice.
    engine::Input::SetKey(SDLK_ESCAPE, true);
    StepFrames(1);
    engine::Input::SetKey(SDLK_ESCAPE, false);
    StepFrames(1);
    EXPECT_EQ(log, std::vector<std::string>{"closed"});
    EXPECT_EQ(OnboardingChoiceDialog::Active(), nullptr);
}

TEST_F(OnboardingScreensTest, OnboardingChoiceDialogFollowsItsOwnerAndPausesOnlyInALevel) {
    engine::GameObject* ownerGo = engine::GameObject::Create("Owner");
    auto* owner = ownerGo->AddComponent<engine::RectTransform>();
    int closed = 0;
    OnboardingChoiceDialog* dialog = OnboardingChoiceDialog::Open(owner, "Restart", "RestartExplanation",
                                                                  [&closed] { ++closed; }, {{"Cancel", {}}});
    EXPECT_FALSE(dialog->HoldsPause()) << "no pause at home";
    // A frame with the owner active must leave the dialog open; otherwise the close checked after
    // the next frame would prove nothing.
    StepFrames(1);
    EXPECT_EQ(closed, 0);
    ownerGo->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(closed, 1) << "a disabled owner takes it down";
    // With a level HUD in the scene, game time stops while the dialog is open.
    engine::GameObject* hud = engine::GameObject::Create("GamePanel");
    hud->AddComponent<engine::RectTransform>();
    hud->AddComponent<game::GamePanel>();
    StepFrames(1);
    // The pause checks run when the panel has registered itself as the instance, after the frame
    // stepped above.
    if (game::GamePanel::Instance()) {
        OnboardingChoiceDialog* inLevel =
            OnboardingChoiceDialog::Open(nullptr, "SkipTitle", "SkipExplanation", {}, {{"KeepTeaching", {}}});
        EXPECT_TRUE(inLevel->HoldsPause());
        EXPECT_TRUE(game::GameplayPause::FullPaused());
        // Closing gives the pause back at once, with no frame in between, so game time cannot stay
        // stopped after the dialog is gone.
        inLevel->Close();
        EXPECT_FALSE(game::GameplayPause::FullPaused());
    }
}

TEST_F(OnboardingScreensTest, OnboardingChoiceDialogLaysOutTheDividerAndScalesToTheSafeArea) {
    for (const size_t n : {2u, 3u}) {
        SCOPED_TRACE(n);
        std::vector<OnboardingChoiceDialog::Choice> choices;
        // The last row is KeepTeaching and the ones before it are SkipCurrent, so the divider sets
        // the way back apart from the skipping choices for both row counts.
        for (size_t i = 0; i < n; ++i) choices.push_back({i + 1 == n ? "KeepTeaching" : "SkipCurrent", {}});
        OnboardingChoiceDialog* dialog =
            OnboardingChoiceDialog::Open(nullptr, "SkipTitle", "SkipExplanation", {}, choices);
        const auto& rows = dialog->Rows();
        ASSERT_EQ(rows.size(), n);
        // The divider stands between the last two rows.
        const float divider = dialog->Divider()->anchoredPosition().y;
        // With y upwards, this is the lower edge of the row before the last, its centre minus half
        // its height. The next value is the upper edge of the last row, and the divider must lie
        // strictly between the two.
        const float beforeLast = rows[n - 2]->anchoredPosition().y - rows[n - 2]->sizeDelta().y / 2;
        const float last = rows[n - 1]->anchoredPosition().y + rows[n - 1]->sizeDelta().y / 2;
        EXPECT_LT(divider, beforeLast);
        EXPECT_GT(divider, last);
        dialog->Close();
    }
    engine::Screen::SetSafeArea(engine::Rect(212, 0, 700, 2436));
    OnboardingChoiceDialog* dialog =
        OnboardingChoiceDialog::Open(nullptr, "SkipTitle", "SkipExplanation", {}, {{"KeepTeaching", {}}});
    StepSeconds(0.3, 0.02f);  // the entrance ends at the fitted scale
    // The card is designed 860 wide and keeps 80 of the safe width free: 620 / 860 is about 0.721.
    // The second check states the same result as a plain number.
    EXPECT_NEAR(dialog->CardRect()->localScale().x, (700.0f - 80) / 860, 0.005f);
    EXPECT_NEAR(dialog->CardRect()->localScale().x, 0.72f, 0.01f);
    dialog->Close();
}

}  // namespace
