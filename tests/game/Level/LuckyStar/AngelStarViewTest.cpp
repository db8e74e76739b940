/*
 * Checks what the player sees by giving the view chosen values and reading back positions, scales,
 * fades, texts and active flags. Poses and the activation are set directly through the view, while
 * the demo, ribbons, card fit and gift glow move in its frame updates and need stepped time. Some
 * tests reach their state through the manager, since opening the offer or buying also freezes game
 * time. The tables repeat the view's formulas and constants, so a change of tuning has to be made
 * in both places.
 */
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Network/NetworkService.h"
#include "game/Level/LuckyStar/LuckyStarGiftGlow.h"
#include "game/Level/LuckyStar/LuckyStarHudFeedback.h"
#include "game/Level/LuckyStar/LuckyStarLocalization.h"
#include "game/Level/LuckyStar/LuckyStarRibbonGraphic.h"

#include "engine/object/Object.h"
#include "engine/resources/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/Level/LuckyStar/AngelStarFixture.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace game::testing {
namespace {

constexpr float kPi = 3.14159265358979f;

// Reads the tilt from a rotation about z alone, where z and w are the sine and cosine of half the
// angle. For -18 degrees they are -0.156 and 0.988, and twice the atan2 gives -18 again. With any
// turn about x or y the result would not be the angle.
float ZDegrees(const engine::Transform* t) {
    const glm::quat q = t->localRotation();
    return glm::degrees(2 * std::atan2(q.z, q.w));
}

TEST_F(AngelStarTest, TheVisitorsPoseFollowsItsEntranceAndPulsesOnlyInTheLastSeconds) {
    Begin();
    engine::RectTransform* root = view_->VisitorRoot.get();
    // Taken before the first pose moves the root; the offsets in the table are measured from here.
    const glm::vec3 rest = root->localPosition();
    struct Case {
        // The entrance runs from 0 to 1, elapsed drives the bobbing and the bubble, and remaining
        // only decides about the pulse. The distance shrinks with the cube of what is left of the
        // entrance and the tilt in proportion to it: at 0.5 that is 0.125 x 380 = 47.5 and half of
        // -18.
        float entrance, elapsed, remaining;
        glm::vec2 offset;
        float rotation, scale;
        bool bubble;
        float alpha;
    };
    const Case cases[] = {
        // Far right and tilted at the start of the entrance.
        {0, 0, 60, {380, 0}, -18, 0.94f, false, 1},
        // Half way: (0.5^3 x 380, sin(pi/2) x 80), tilt -9.
        {0.5f, 0, 60, {47.5f, 80}, -9, 0.94f, false, 1},
        // Entered; bobbing with elapsed; the bubble in its first 2.5 s.
        {1, 1, 60, {0, std::sin(2.0f) * 8}, std::sin(1.7f) * 3, 0.94f + 0.035f * std::sin(1.3f), true, 1},
        {1, 3, 60, {0, std::sin(6.0f) * 8}, std::sin(5.1f) * 3, 0.94f + 0.035f * std::sin(3.9f), false, 1},
        // The last 10 s pulse the opacity.
        {1,
         3,
         10,
         {0, std::sin(6.0f) * 8},
         std::sin(5.1f) * 3,
         0.94f + 0.035f * std::sin(3.9f),
         false,
         0.72f + 0.28f * std::cos(1.33f * kPi * 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.entrance << " " << c.elapsed << " " << c.remaining);
        // The pose depends only on these three values, so cases can jump in time without leaving
        // anything behind for the next one.
        view_->SetVisitorPresentation(c.entrance, c.elapsed, c.remaining);
        EXPECT_NEAR(root->localPosition().x - rest.x, c.offset.x, 0.01);
        EXPECT_NEAR(root->localPosition().y - rest.y, c.offset.y, 0.01);
        EXPECT_NEAR(ZDegrees(root), c.rotation, 0.01);
        EXPECT_NEAR(root->localScale().x, c.scale, 1e-4);
        EXPECT_EQ(view_->VisitorBubble->activeSelf(), c.bubble);
        EXPECT_NEAR(view_->VisitorFade->alpha(), c.alpha, 1e-4);
    }
    // Half way out the visitor is 100 to the side and half faded. Its button is off by then, so a
    // leaving visitor can't be opened.
    view_->SetDeparture(0.5f);
    EXPECT_NEAR(root->localPosition().x - rest.x, 100, 0.01);
    EXPECT_NEAR(view_->VisitorFade->alpha(), 0.5f, 1e-4);
    EXPECT_FALSE(view_->VisitorButton->interactable());
}

TEST_F(AngelStarTest, TheCardFitsTheSafeAreaButNeverBelowATenthAndRefitsWhenItChanges) {
    OpenOffer();
    // 600 x 900 card in a 720 x 1280 safe area: (720 - 70) / 600 > 1, (1280 - 100) / 900 > 1 -> 1.
    EXPECT_FLOAT_EQ(view_->CardScale(), 1);
    engine::Screen::SetSafeArea({0, 0, 720, 700});
    // The view compares the safe area in its frame update, so one frame has to pass before the new
    // scale can be read.
    StepFrames(1);
    // The height decides here: 600 / 900 = 0.667, while the width would still allow 650 / 600. The
    // smaller ratio is taken, with 1 as the upper limit.
    EXPECT_NEAR(view_->CardScale(), (700.0f - 100) / 900, 0.01);
    EXPECT_NEAR(view_->OfferCard->localScale().x, view_->CardScale(), 1e-4);
    // Both margins are larger than this area, so the ratios turn negative, (40 - 70) / 600 =
    // -0.05. Without the lower limit the card would be mirrored.
    engine::Screen::SetSafeArea({0, 0, 40, 40});
    StepFrames(1);
    EXPECT_FLOAT_EQ(view_->CardScale(), 0.1f);
}

TEST_F(AngelStarTest, TheWorkedExampleStepsOnRealTimeWhileTheGameIsFrozen) {
    OpenOffer();
    // Makes sure the game is frozen, so each step seen below must come from real time.
    ASSERT_EQ(engine::Time::timeScale(), 0);
    struct Case {
        double at;
        int step;
        std::string text;
    };
    const Case cases[] = {{0.6, 0, LuckyStarLocalization::Get("DemoCombo", 84)},
                          {1.0, 1, LuckyStarLocalization::Get("DemoMultiplier", 84, 2)},
                          {2.0, 2, LuckyStarLocalization::Get("DemoFinal", 168)},
                          {3.0, 0, LuckyStarLocalization::Get("DemoCombo", 84)}};  // 3.0 mod 2.8
    double now = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // The times in the table count from the opening, so only the difference is stepped, in
        // small frames that keep the rounding well clear of the changes between steps.
        StepSeconds(c.at - now, 1.0f / 100);
        now = c.at;
        EXPECT_EQ(view_->DemoPhase(), c.step);
        EXPECT_EQ(view_->DemoLabel->text(), c.text);
    }
}

TEST_F(AngelStarTest, TextsFollowTheMultiplierAndTheLanguage) {
    // Set before the offer opens, because the level started inside OpenOffer takes its Config
    // then.
    star_->Settings->Parameters->ExperienceMultiplier = 3;
    OpenOffer();
    EXPECT_EQ(view_->Subtitle->text(), LuckyStarLocalization::Get("Subtitle"));
    EXPECT_EQ(view_->VisitorLabel->text(), LuckyStarLocalization::Get("Visitor"));
    auto* badge = view_->VisitorRoot->Find("VisitorBadge/VisitorMultiplier")
                      ->gameObject()
                      ->GetComponent<engine::Text>();
    EXPECT_EQ(badge->text(), "×3");
    // Kept to prove that the label itself changes with the language; the comparison with Get alone
    // wouldn't show that it had been different before.
    const std::string english = view_->Description->text();
    LocaleManager::ChangeLocale("zh-Hans");
    EXPECT_TRUE(LuckyStarLocalization::UsesCjk());
    // No frame is stepped after the change of language, so the view has to refresh its texts in
    // answer to the change itself.
    EXPECT_NE(view_->Description->text(), english);
    EXPECT_EQ(view_->Description->text(), LuckyStarLocalization::Get("Reward", "60", "3"));
    // At most two decimals, and none for whole seconds, so 7.256 reads 7.26 and 60 has no trailing
    // zeros.
    EXPECT_EQ(LuckyStarLocalization::Duration(7.256f), "7.26");
    EXPECT_EQ(LuckyStarLocalization::Duration(60), "60");
    // A missing key comes back as its full name instead of an empty label, which makes the gap
    // visible on screen.
    EXPECT_EQ(LuckyStarLocalization::Get("NoSuchKey"), "LuckyStar.NoSuchKey");
}

TEST_F(AngelStarTest, TheActivationTableOverProgressAndTheHandOffAt072) {
    OpenOffer();
    // From here the test sets the progress itself, so no time has to pass and the exact edges can
    // be tried.
    view_->ShowActivation();
    struct Case {
        float p;
        float starX, starY;
        float veil;
        bool boostShown;
    };
    // The star grows, stretches wide at 0.34 and has shrunk to 0.18 before the boost display takes
    // over. The rows 0.71 and 0.72 stand on both sides of that change, so the star is already
    // small when the boost appears.
    const Case cases[] = {
        {0, 0.8f, 0.8f, 0, false},
        {0.12f, 1.0f, 1.0f, 0.32f, false},
        {0.34f, 1.5f, 1.12f, 0.32f * (1 - 0.0f), false},
        {0.71f, 0.18f, 0.18f, 0, false},
        {0.72f, 0.18f, 0.18f, 0, true},
        {1.0f, 0.18f, 0.18f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        view_->SetActivation(c.p);
        EXPECT_NEAR(view_->ActivationStar->localScale().x, c.starX, 1e-3);
        EXPECT_NEAR(view_->ActivationStar->localScale().y, c.starY, 1e-3);
        // The veil is compared only for the first two rows, where it rises from 0 to 0.32.
        if (c.p <= 0.12f) {
            EXPECT_NEAR(view_->ActivationVeil->color().a, c.veil, 1e-3);
        }
        EXPECT_EQ(view_->BoostRoot->activeSelf(), c.boostShown);
        EXPECT_EQ(view_->ActivationHandoff(), c.boostShown);
    }
    // The badge fades in over the last tenth.
    view_->SetActivation(0.95f);
    // The fade covers 0.9 to 1, so 0.95 is half way: 0.05 / 0.1 = 0.5.
    EXPECT_NEAR(view_->BoostBadge->gameObject()->GetComponent<engine::CanvasGroup>()->alpha(), 0.5f, 1e-3);
    EXPECT_NEAR(view_->HudFeedback->entrance(), 0.05f, 1e-4);
}

TEST_F(AngelStarTest, RibbonsEnterInNMinusOneTimesNineHundredthsPlusFiftyFiveAndAHandOffKeepsThemIn) {
    Begin();
    ASSERT_EQ(view_->Ribbons.size(), 2u);
    // With two ribbons the second starts 0.09 s after the first and each takes 0.55 s, so the
    // whole entrance lasts 0.64 s.
    EXPECT_FLOAT_EQ(view_->RibbonEntranceDuration(), 0.09f + 0.55f);
    // Without a hand-off the ribbons enter from 0 on game time.
    view_->ShowBoost(60);
    EXPECT_TRUE(view_->BoostEntering());
    auto* firstFade = view_->Ribbons[0]->gameObject()->GetComponent<engine::CanvasGroup>();
    auto* lastFade = view_->Ribbons[1]->gameObject()->GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(firstFade->alpha(), 0);
    // The first ribbon has just arrived, while the second has had only 0.46 of its 0.55 s and is
    // still fading in.
    StepSeconds(0.55);
    EXPECT_NEAR(firstFade->alpha(), 1, 1e-3);
    EXPECT_LT(lastFade->alpha(), 1);
    EXPECT_TRUE(view_->BoostEntering());
    // Now at 0.65 s, just past the 0.64 s of the whole entrance.
    StepSeconds(0.1);
    EXPECT_FALSE(view_->BoostEntering());
    EXPECT_NEAR(lastFade->alpha(), 1, 1e-3);

    // After a hand-off they count as entered at once.
    view_->HideAll();
    view_->ShowActivation();
    // Past 0.72, so the boost display is already on screen. Running the entrance again in
    // ShowBoost would make the ribbons vanish and come back.
    view_->SetActivation(0.8f);
    view_->ShowBoost(60);
    EXPECT_FALSE(view_->BoostEntering());
    EXPECT_NEAR(lastFade->alpha(), 1, 1e-3);
}

TEST_F(AngelStarTest, HidingARunningBoostIsImmediateAndAFinishedOneLeavesIn035Seconds) {
    Begin();
    view_->ShowBoost(60);
    // Twelve seconds are left, so hiding now is a break in the boost and the display goes at once.
    view_->SetBoostTime(12, 60, false);
    view_->HideAll();
    EXPECT_FALSE(view_->BoostRoot->activeSelf());

    view_->ShowBoost(60);
    // No time is left, which marks the boost as finished: the same HideAll now starts a fade and
    // keeps the root active until it ends, between 0.3 and 0.4 s later.
    view_->SetBoostTime(0, 60, false);
    view_->HideAll();
    EXPECT_TRUE(view_->BoostRoot->activeSelf());
    StepSeconds(0.3);
    EXPECT_TRUE(view_->BoostRoot->activeSelf());
    StepSeconds(0.1);
    EXPECT_FALSE(view_->BoostRoot->activeSelf());
}

// Adds a main camera and loose gifts to the star's HUD. The level is begun but nothing is
// eliminated in SetUp, so the glow runs in its slow rhythm until a test buys the boost.
class AngelStarGiftsTest : public AngelStarTest {
  protected:
    // A bare object with only an id and a position; the view takes it up by itself in a later
    // frame, so tests step once before counting.
    ElementPrefab* Gift(int id, glm::vec3 at = {0, 0, 0}) {
        engine::GameObject* go = engine::GameObject::Create("Gift");
        go->transform()->SetPosition(at);
        auto* gift = go->AddComponent<ElementPrefab>();
        gift->id = id;
        return gift;
    }
    void SetUp() override {
        AngelStarTest::SetUp();
        engine::GameObject* cameraGo = engine::GameObject::Create("LevelCamera");
        // The camera looks along positive z from here, so a gift at z 0 is in front of it and one
        // at z -20 is behind.
        cameraGo->transform()->SetPosition({0, 0, -10});
        camera_ = cameraGo->AddComponent<engine::Camera>();
        camera_->SetIsMainCamera(true);
        // The glow's rests are random; a fixed seed gives the same run each time.
        view_->random().seed(7);
        Begin();
    }
    engine::Camera* camera_ = nullptr;
};

TEST_F(AngelStarGiftsTest, OutsideTheBoostAKindGlows24SecondsThenRestsFourToSixInAscendingOrder) {
    Gift(5);
    Gift(2);
    Gift(9);
    Gift(2);
    StepFrames(1);
    // All four gifts are tracked, but the two with id 2 share one turn in the glow. The gifts were
    // made in the order 5, 2, 9, 2, so starting with 2 shows that ids decide the order and not
    // creation.
    EXPECT_EQ(view_->TrackedCount(), 4);
    ASSERT_TRUE(view_->HasGlowGiftType());
    EXPECT_EQ(view_->GlowGiftType(), 2);
    std::vector<int> order{view_->GlowGiftType()};
    for (int i = 0; i < 3; ++i) {
        // Read at the start of a turn: 2.4 s of glow and a rest of 4 to 6 s, so 6.4 to 8.4 s until
        // the next kind.
        const float interval = view_->GiftGlowIntervalSeconds();
        EXPECT_GE(interval, 2.4f + 4.0f);
        EXPECT_LE(interval, 2.4f + 6.0f);
        const int before = view_->GlowGiftType();
        while (view_->GlowGiftType() == before) StepFrames(1);
        order.push_back(view_->GlowGiftType());
    }
    EXPECT_EQ(order, (std::vector<int>{2, 5, 9, 2}));  // ascending, then wrapping
}

TEST_F(AngelStarGiftsTest, DuringTheBoostEachKindGlowsEightTenthsEverySecond) {
    Gift(1);
    Gift(3);
    OpenOffer();
    star_->Purchase();
    StepSeconds(1.05);
    ASSERT_EQ(star_->State, OfferState::Boosting);
    // The view needs a frame in the boost to change from the slow rhythm to the fast one.
    StepFrames(1);
    // The 0.8 s of glow and a rest of 0.2 s make a fixed second, with no random part as outside
    // the boost.
    EXPECT_FLOAT_EQ(view_->GiftGlowIntervalSeconds(), 1.0f);
    const int first = view_->GlowGiftType();
    StepSeconds(1.0);
    // With two kinds, a full second must have passed the turn to the other one.
    EXPECT_NE(view_->GlowGiftType(), first);
    EXPECT_FLOAT_EQ(view_->GiftGlowIntervalSeconds(), 1.0f);
}

TEST_F(AngelStarGiftsTest, SparklesShowOnlyForGiftsOnScreenAndADestroyedGiftIsDropped) {
    ElementPrefab* seen = Gift(1, {0, 0, 0});
    ElementPrefab* behind = Gift(2, {0, 0, -20});
    ElementPrefab* gone = Gift(3, {0.5f, 0, 0});
    OpenOffer();
    star_->Purchase();
    StepSeconds(1.05);
    ASSERT_EQ(star_->State, OfferState::Boosting);
    // Sparkles start staggered: step until the visible gift's sparkle is in its shown window.
    bool shown = false;
    // The limit makes a sparkle that never shows end as a failed expectation rather than an
    // endless loop.
    for (int i = 0; i < 400 && !shown; ++i) {
        StepFrames(1);
        shown = view_->SparkleOf(seen)->Image->gameObject()->activeSelf();
    }
    EXPECT_TRUE(shown);
    for (int i = 0; i < 200; ++i) {
        StepFrames(1);
        // The gift behind the camera is still tracked and has a sparkle; only the image stays off,
        // so it could appear as soon as the gift came into view.
        EXPECT_FALSE(view_->SparkleOf(behind)->Image->gameObject()->activeSelf());
    }
    // Both start times are read while the two gifts still exist; after the Destroy below, the
    // entry for the third gift is gone.
    const float startA = view_->SparkleOf(seen)->StartTime, startB = view_->SparkleOf(gone)->StartTime;
    EXPECT_NE(startA, startB);  // not in step
    engine::Object::Destroy(gone->gameObject());
    // Leaves time for the destruction to take effect and for the view to drop the entry. From here
    // the test must not read through gone; it only asks whether the pointer is still tracked.
    StepFrames(3);
    EXPECT_FALSE(view_->IsTracking(gone));
    EXPECT_EQ(view_->TrackedCount(), 2);
}

// A portrait arrives some time after it was requested, so the view checks on arrival that the role
// is still the one shown and that the bytes really are a picture.
TEST_F(AngelStarTest, APortraitForAnotherRoleOrNotAnImageIsDroppedAndAKeptOneIsCroppedSquare) {
    EXPECT_FALSE(view_->AcceptPortrait("Role_A", "\x89PNG not really"));
    // The role has to be set before the offer opens, because opening is what makes the view take
    // it as the loaded role.
    Cache::Game_cache::RoleId = "Role_A";
    OpenOffer();
    EXPECT_EQ(view_->LoadedRole(), "Role_A");
    EXPECT_FALSE(view_->AcceptPortrait("Role_B", ""));  // stale: another role
    // The role matches here, so it is the content that is refused: an error page delivered in
    // place of a picture.
    EXPECT_FALSE(view_->AcceptPortrait("Role_A", "<html>not found</html>"));
    EXPECT_FALSE(view_->HasPortrait());
    // A real picture for the role shown is kept, cropped to its centred square.
    auto bytes = engine::Resources::LoadBytes("Roles/Avatars/P001.png");
    ASSERT_TRUE(bytes);
    // Building the string from both iterators keeps the zero bytes that a PNG contains; going
    // through a C string would cut it at the first one.
    EXPECT_TRUE(view_->AcceptPortrait("Role_A", std::string(bytes->begin(), bytes->end())));
    EXPECT_TRUE(view_->HasPortrait());
    EXPECT_TRUE(view_->RolePortrait->gameObject()->activeSelf());
    // Content keys are fetched from the game's services; full addresses as they stand.
    NetworkService::Config::ServerBaseUrl = "http://127.0.0.1:1234";
    EXPECT_EQ(AngelStarView::PortraitUrl("Roles/Avatars/P001"),
              "http://127.0.0.1:1234/content/Roles/Avatars/P001.png");
    EXPECT_EQ(AngelStarView::PortraitUrl("https://cdn.example/a.jpg"), "https://cdn.example/a.jpg");
    // The square takes the shorter side and is centred on the longer one: 100 / 200 = 0.5 of the
    // width, starting at (1 - 0.5) / 2 = 0.25.
    const engine::Rect wide = AngelStarView::CenteredSquareUv(200, 100);
    EXPECT_FLOAT_EQ(wide.x, 0.25f);
    EXPECT_FLOAT_EQ(wide.width, 0.5f);
    // The same along the height: 100 / 400 = 0.25, starting at (1 - 0.25) / 2 = 0.375.
    const engine::Rect tall = AngelStarView::CenteredSquareUv(100, 400);
    EXPECT_FLOAT_EQ(tall.y, 0.375f);
    EXPECT_FLOAT_EQ(tall.height, 0.25f);
}

}  // namespace
}  // namespace game::testing
