// The box reveal: the shaking that speeds up, the opening by itself or by a tap, and the pictures
// thrown out, gathered and laid out in a grid.
#include "game/ChapterPackages/BoxOutImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// Builds a box reveal from plain UI objects, lets simulated time pass and compares its public
// state with the expected timing and layout. Make assembles the object while it is inactive and
// activates it last, so the component starts with its references, settings and picture list in
// place. The thrown pictures are created from the template registered under this name, and its
// card size is what the grid positions are calculated from. Taps are imitated by invoking the
// button's click event.
constexpr const char* kCard = "Tests/BoxRevealCard";

class BoxRevealTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::Templates::Register(kCard, [] {
            engine::GameObject* card = engine::GameObject::Create("Card");
            // The grid test takes this size as its cell, so its expected positions change with it.
            card->AddComponent<engine::RectTransform>()->SetSizeDelta({60, 90});
            return card;
        });
        canvas_ = engine::UIFactory::CreateCanvas("Canvas");
    }
    // The reveal with its box, rays and card holder; `setup` changes settings before it starts.
    BoxOutImage* Make(int pictures, float autoOpen = 2) {
        engine::RectTransform* root = engine::UIFactory::CreateRect("Reveal", canvas_->transform());
        // Inactive until everything is set; otherwise the component could start on being added,
        // with its references still empty.
        root->gameObject()->SetActive(false);
        engine::Image* box = engine::UIFactory::CreateImage("Box", root, "UI/Card", {100, 100});
        box->gameObject()->AddComponent<engine::Button>();
        engine::Image* back = engine::UIFactory::CreateImage("Back", root, "UI/LightRays", {200, 200});
        engine::Image* front = engine::UIFactory::CreateImage("Front", root, "UI/LightRays", {200, 200});
        engine::RectTransform* holder = engine::UIFactory::CreateRect("Images", root);
        auto* reveal = root->gameObject()->AddComponent<BoxOutImage>();
        reveal->boxObject = box->gameObject();
        reveal->image = box;
        reveal->lightImageback = back;
        reveal->lightImageFront = front;
        reveal->boxButton = box->gameObject()->GetComponent<engine::Button>();
        reveal->spawnTemplate = kCard;
        reveal->imagesObj = holder;
        reveal->autoTriggerLightEffectTime = autoOpen;
        // Each entry holds a default item, not an empty optional; the tests depend only on how
        // many there are.
        std::vector<std::optional<ImgPackageItem>> items(static_cast<std::size_t>(pictures),
                                                         ImgPackageItem{});
        reveal->SetImagePackageItems(items);
        root->gameObject()->SetActive(true);
        return reveal;
    }
    engine::Canvas* canvas_ = nullptr;
};

TEST_F(BoxRevealTest, ShakesComeFasterAndTheBoxOpensByItselfAtTheEighthShake) {
    BoxOutImage* reveal = Make(0);
    std::vector<double> shakesAt;
    double openedAt = -1;
    int seen = 0;
    const double start = engine::Time::time();
    // The state is sampled before each step of 0.01 s, so times are exact to about one frame; 300
    // frames cap the wait at 3 s.
    for (int frame = 0; frame < 300 && openedAt < 0; ++frame) {
        if (reveal->shakeCount() != seen) {
            seen = reveal->shakeCount();
            shakesAt.push_back(engine::Time::time() - start);
        }
        if (reveal->hasTriggeredLightEffect) openedAt = engine::Time::time() - start;
        StepFrames(1, 0.01f);
    }
    // The loop below reads up to index 7, so eight recorded shakes are required first.
    ASSERT_GE(shakesAt.size(), 8u);
    // Each pause is 0.04 s shorter than the one before. Together they make 1.96 s, the time from
    // the first shake to the eighth and so the expected moment of opening.
    const double pauses[] = {0.4, 0.36, 0.32, 0.28, 0.24, 0.20, 0.16};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(shakesAt[i + 1] - shakesAt[i], pauses[i], 0.025) << i;
    EXPECT_EQ(seen, 8);
    EXPECT_NEAR(openedAt, 1.96, 0.08);
}

TEST_F(BoxRevealTest, WithoutAutomaticOpeningOnlyATapOpensTheBoxWhichThenReturnsToItsPlace) {
    // An opening time of 0 turns automatic opening off, which the five seconds of waiting below
    // confirm.
    BoxOutImage* reveal = Make(0, 0);
    // Copied before any frame is stepped, since the shaking moves the box.
    const glm::vec3 home = reveal->boxObject->transform()->position();
    StepSeconds(5.0);
    EXPECT_FALSE(reveal->hasTriggeredLightEffect);
    reveal->boxButton->onClick().Invoke();
    // Checked without stepping a frame: the tap takes effect within the click call itself.
    EXPECT_TRUE(reveal->hasTriggeredLightEffect);
    EXPECT_TRUE(reveal->jitterTween.IsActive()) << "shaking without end";
    StepSeconds(0.6);
    EXPECT_TRUE(reveal->jitterTween.IsActive());
    StepSeconds(1.2);
    EXPECT_FALSE(reveal->jitterTween.IsActive()) << "until the rays have grown";
    // Taken once the jitter has ended; an unchanged count a second later shows that no further
    // shake was started.
    const int shakes = reveal->shakeCount();
    StepSeconds(1.0);
    EXPECT_EQ(reveal->shakeCount(), shakes) << "the shaking loop stopped";
    const glm::vec3 now = reveal->boxObject->transform()->position();
    EXPECT_NEAR(now.x, home.x, 0.01f);
    EXPECT_NEAR(now.y, home.y, 0.01f);
    // The second tap must not start the jitter again, or the box would leave its place once more.
    reveal->boxButton->onClick().Invoke();  // ignored once opened
    EXPECT_FALSE(reveal->jitterTween.IsActive());
}

TEST_F(BoxRevealTest, SixPicturesLandInTwoRowsTheSecondStartingAtTheLeft) {
    BoxOutImage* reveal = Make(6);
    StepSeconds(12.0);
    // Positions are final only when the reveal has finished, so the test stops here if 12 s were
    // not enough.
    ASSERT_TRUE(reveal->revealed());
    ASSERT_EQ(reveal->spawnedObjects.size(), 6u);
    const glm::vec2 cell{60, 90};
    std::vector<glm::vec2> at;
    for (const auto& card : reveal->spawnedObjects) {
        EXPECT_EQ(card->transform()->parent(), reveal->imagesObj.get());
        at.push_back(engine::RectTransform::Of(card->transform())->anchoredPosition());
    }
    // Columns 4, rows 2: width 4*60 + 3*80 = 480, height 2*90 + 80 = 260.
    EXPECT_NEAR(at[0].x, -210, 0.5f);
    // The first cell's centre is half a cell in from the top left corner: x = -240 + 30 = -210 and
    // y = 130 - 45 = 85.
    EXPECT_NEAR(at[0].y, 85, 0.5f);
    EXPECT_NEAR(at[3].x, 210, 0.5f);
    EXPECT_NEAR(at[4].x, -210, 0.5f) << "the second row starts at the left column";
    EXPECT_NEAR(at[4].y, -85, 0.5f);
    // Columns are 60 + 80 = 140 apart, so the sixth picture, second in its row, is at -210 + 140 =
    // -70. A row of two is not centred by itself.
    EXPECT_NEAR(at[5].x, -70, 0.5f);
    // A single picture makes a grid of one cell, whose centre is the origin.
    EXPECT_EQ(reveal->GridPosition(0, 1, cell), glm::vec2(0, 0));
}

TEST_F(BoxRevealTest, WithoutPicturesTheRevealEndsWithTheOpenedBoxAndADisabledBoxNeverOpensAgain) {
    BoxOutImage* reveal = Make(0);
    StepSeconds(5.0);
    EXPECT_TRUE(reveal->hasTriggeredLightEffect);
    EXPECT_TRUE(reveal->spawnedObjects.empty());
    reveal->gameObject()->SetActive(false);
    reveal->gameObject()->SetActive(true);
    // Read after the box is enabled again, so the comparison holds whether or not the count
    // restarts at that point.
    const int shakes = reveal->shakeCount();
    StepSeconds(1.0);
    EXPECT_GT(reveal->shakeCount(), shakes) << "enabled again it only shakes";
    EXPECT_TRUE(reveal->spawnedObjects.empty());
}

}  // namespace
}  // namespace game
