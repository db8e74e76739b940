// The pack card by its four uses (a test scene hosts it: no screen of the game does), the role panel
// (waits for its package, skins, the refused avatar address), and the start button's gift-entry
// hook of the tutorial.
#include "tests/game/ImagePacks/HomeCarouselFixture.h"

#include "game/ImagePacks/ImagePackGameView.h"
#include "game/ImagePacks/ImagePackRoleInfoView.h"
#include "game/Onboarding/HomeOnboardingView.h"
#include "game/Onboarding/OnboardingEntryView.h"
#include "game/Home/Home.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"

#include <gtest/gtest.h>

namespace game::testing_image_packs {
namespace {

// Builds its cards in code on top of HomeCarouselTest, so a test holds a pointer to each part and
// can read it directly after SetImagePackGameData.
class ImagePackGameViewTest : public HomeCarouselTest {
  protected:
    // A card with every part, in a scene of its own.
    ImagePackGameView* MakeCard(engine::Transform* parent, const std::string& name) {
        engine::RectTransform* root = engine::UIFactory::CreateRect(name, parent);
        // The component goes on before its parts are wired, so the fields below must be filled
        // before the card gets its data; the tests also step one frame in between.
        auto* card = root->gameObject()->AddComponent<ImagePackGameView>();
        auto text = [&](const char* n) {
            return engine::UIFactory::CreateLabel(engine::UIFactory::CreateRect(n, root), "", 20,
                                                  engine::Color::white());
        };
        auto obj = [&](const char* n) { return engine::UIFactory::CreateRect(n, root)->gameObject(); };
        card->obj = obj("Body");
        card->coverImage = obj("Cover");
        card->unlockObj = obj("Lock");
        card->unlockObj2 = obj("Lock2");
        card->difficultyText = text("Difficulty");
        card->titleText = text("Title");
        card->titleText2 = text("Title2");
        card->themeText = text("Theme");
        card->fillText = text("Fill");
        card->fillText2 = text("Fill2");
        // Both counts start under Body and the video count is then moved to its own holder. The
        // image count stays, so its parent is Body itself, and a check on that parent's active
        // flag reads the same object as card->obj.
        card->imageCountText = engine::UIFactory::CreateLabel(
            engine::UIFactory::CreateRect("Images", card->obj->transform()), "", 20, engine::Color::white());
        card->videoCountText = engine::UIFactory::CreateLabel(
            engine::UIFactory::CreateRect("Videos", card->obj->transform()), "", 20, engine::Color::white());
        // Each count sits alone under a holder of its own.
        card->videoCountText->transform()->SetParent(engine::UIFactory::CreateRect("VideoHolder", root));
        // The list holds the addresses of the card's pointer fields, so writing through img fills
        // the field itself. Each field gets an Image object of its own, which keeps a fill set on
        // one from showing on another.
        for (auto* img : {&card->fillImage, &card->fillImage2, &card->fillBgImage, &card->fillBgImage2,
                          &card->coverDefaultImage, &card->coverBorderImage, &card->bgImage})
            *img = engine::UIFactory::CreateImage("Image", root, "");
        auto* button = root->gameObject()->AddComponent<engine::Button>();
        card->button = button;
        // The strip sits on a child object of its own, so the card can switch it off without
        // hiding the rest, and a test can read its activeSelf separately.
        auto* strip =
            engine::UIFactory::CreateRect("Strip", root)->gameObject()->AddComponent<ImagePackChapterView>();
        card->chapterView = strip;
        card->startGameBtnView = StartButton(root);
        return card;
    }
    std::optional<ImgPackageData> Package(const std::string& id) {
        // The tests dereference this result without a check, so the id passed must be in the
        // catalogue they loaded with ReloadCatalogue.
        return ImagePackInStoreController::GetImagePackConfigs(id);
    }
};

TEST_F(ImagePackGameViewTest, UsesDecideBodyStripStartButtonAndTap) {
    ReloadCatalogue({"A", "B", "C", "N", "D", "E", "F", "G", "L", "T", "Z"});
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Scene");
    std::vector<int> clicks;
    auto record = [&clicks](int i) { clicks.push_back(i); };
    engine::Delegate<void(int)> hook(record);
    // The handler writes to the local clicks vector by reference, so it has to be unsubscribed
    // before the test returns. The loop below uses EXPECT, which carries on after a failure, so
    // the Unsubscribe is still reached; an ASSERT there could skip it.
    EventManager::OnClickToSnapEvent.Subscribe(hook);
    struct Case {
        int use;
        bool body, strip, start, tapSnaps;
        const char* theme;
    };
    // Use 1 is the odd one out: it shows the strip and the start button together, and a tap on it
    // raises no snap event. Use 2 shows none of the three parts but still snaps on a tap.
    const std::vector<Case> cases{
        {0, true, false, false, true, "Date 0"},
        {1, true, true, true, false, "Date 1"},
        {2, false, false, false, true, "Date 0"},
        {3, true, true, false, true, "Date 2"},
    };
    // Shared static state, set before any card gets its data and put back to -1 at the end so
    // later tests don't inherit it. Of the four uses, just use 3 expects the matching "Date 2".
    Cache::Game_cache::sub_level = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        ImagePackGameView* card = MakeCard(canvas->transform(), "Card" + std::to_string(c.use));
        StepFrames(1);
        // The 4 is the card's index. It differs from every use number, so the {4} expected from a
        // tap can't be the use passed by mistake.
        card->SetImagePackGameData(*Package("A"), 4, c.use);
        EXPECT_EQ(card->obj->activeSelf(), c.body);
        EXPECT_EQ(card->chapterView->gameObject()->activeSelf(), c.strip);
        EXPECT_EQ(card->startGameBtnView->gameObject()->activeSelf(), c.start);
        EXPECT_EQ(card->themeText->text(), c.theme);
        // Emptied for each case, so the comparison after Press sees the events of this tap alone.
        clicks.clear();
        card->button->Press();
        EXPECT_EQ(clicks, c.tapSnaps ? std::vector<int>{4} : std::vector<int>{});
    }
    EventManager::OnClickToSnapEvent.Unsubscribe(hook);
    Cache::Game_cache::sub_level = -1;
}

TEST_F(ImagePackGameViewTest, CoverCardsFollowTheSnapAndFillAndDifficultyRead) {
    ReloadCatalogue({"A", "B", "C", "N", "D", "E", "F", "G", "L", "T", "Z"});
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Scene");
    std::vector<ImagePackGameView*> cards;
    const std::vector<std::string> ids{"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i) {
        cards.push_back(MakeCard(canvas->transform(), "Cover" + std::to_string(i)));
        StepFrames(1);
        // Each card's index equals its place in ids, so the snap to 2 below must pick "C" and
        // leave the other four as side cards.
        cards.back()->SetImagePackGameData(*Package(ids[static_cast<std::size_t>(i)]), i,
                                           ImagePackGameView::Cover);
    }
    EventManager::SnapEvent(2);
    // Size and offset are read after this wait, once the cards have had time to settle: the
    // snapped cover at scale 1 and x -135.9, the others at 0.8 and 0.
    StepSeconds(0.4);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        engine::Transform* cover = cards[static_cast<std::size_t>(i)]->coverImage->transform();
        EXPECT_EQ(cards[static_cast<std::size_t>(i)]->obj->activeSelf(), i == 2);
        EXPECT_NEAR(cover->localScale().x, i == 2 ? 1.0f : 0.8f, 1e-4f);
        EXPECT_NEAR(cover->localPosition().x, i == 2 ? -135.9f : 0.0f, 1e-3f);
    }
    EXPECT_EQ(Cache::Game_cache::current_ImagePackGameId.value_or(""), "C") << "the snapped card's pack";

    struct Fill {
        const char* id;
        const char* text;
        const char* difficulty;
        const char* images;
        bool imagesShown;
    };
    // Z has a total of 0 and G a total of 2 with nothing unlocked. Both must give a fill of
    // exactly 0; for Z that also rules out a 0/0 division, since EXPECT_FLOAT_EQ fails on NaN.
    for (const Fill f : {Fill{"Z", "0/0", "Easy", "×0", false}, Fill{"G", "0/2", "7", "×7", true}}) {
        SCOPED_TRACE(f.id);
        ImagePackGameView* card = MakeCard(canvas->transform(), std::string("Fill") + f.id);
        StepFrames(1);
        card->SetImagePackGameData(*Package(f.id), 0, ImagePackGameView::Cover);
        EXPECT_EQ(card->fillText->text(), f.text);
        EXPECT_FLOAT_EQ(card->fillImage->fillAmount(), 0.0f);
        EXPECT_EQ(card->difficultyText->text(), f.difficulty);
        EXPECT_EQ(card->imageCountText->text(), f.images);
        EXPECT_EQ(card->imageCountText->transform()->parent()->gameObject()->activeSelf(), f.imagesShown);
    }
}

TEST_F(ImagePackGameViewTest, RoleInfoWaitsForItsPackageSkinsAndKeepsTheDefaultForARefusedAvatar) {
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Scene");
    engine::RectTransform* root = engine::UIFactory::CreateRect("RoleInfo", canvas->transform());
    auto* info = root->gameObject()->AddComponent<ImagePackRoleInfoView>();
    info->titleText = engine::UIFactory::CreateLabel(engine::UIFactory::CreateRect("Title", root), "", 20,
                                                     engine::Color::white());
    info->themeText = engine::UIFactory::CreateLabel(engine::UIFactory::CreateRect("Theme", root), "", 20,
                                                     engine::Color::white());
    engine::Image* mask = engine::UIFactory::CreateImage("Mask", root, "");
    engine::Image* border = engine::UIFactory::CreateImage("Border", root, "");
    engine::RectTransform* frameRect = engine::UIFactory::CreateRect("Frame", root);
    // The RawImage shares the object with the ImageFrame and is added first; the last check of
    // this test reads it back through frame->rawImage().
    frameRect->gameObject()->AddComponent<engine::RawImage>();
    auto* frame = frameRect->gameObject()->AddComponent<ImageFrame>();
    frame->MaskImage = mask;
    frame->BorderImage = border;
    info->imageFrame = frame;
    StepFrames(1);

    info->SetData("N");  // no chapter package: it waits
    StepFrames(10);
    EXPECT_FALSE(info->IsComplete());
    EXPECT_TRUE(info->titleText->text().empty());
    // The same panel is given a new id while still waiting for N, so this also shows that a
    // pending wait doesn't block the next pack.
    info->SetData("T");
    StepFrames(3);
    EXPECT_TRUE(info->IsComplete());
    // rfind with position 0 can match at index 0 and nowhere else, so a result of 0 means "starts
    // with". A "@" further along would give npos and fail.
    EXPECT_EQ(info->titleText->text().rfind("@", 0), 0u);
    EXPECT_EQ(info->themeText->text().rfind("Date 1", 0), 0u);
    // Compares pointers, not pictures: the panel must use the very sprite the shared library hands
    // out for this path.
    EXPECT_EQ(border->sprite(), engine::SpriteLibrary::GetShared("Image/ImagePackSkin/Roleborder2").get())
        << "T is Hard";
    EXPECT_EQ(mask->sprite(), engine::SpriteLibrary::GetShared("Image/ImagePackSkin/Role").get());

    // Cleared so that the count of 1 below covers B's avatar and nothing logged for N or T.
    log_->Clear();
    info->SetData("B");
    // An ASSERT, because the log and texture checks below mean something only once the panel has
    // finished with B.
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return info->IsComplete(); }, 5));
    EXPECT_EQ(log_->Count("Media download refused"), 1) << "one line, nothing fetched";
    EXPECT_EQ(frame->rawImage()->texture(), frame->textureDefault.get()) << "the default stays";
}

// The gift entry of a start button is the tutorial's GiftUpgrade entry only under the home screen and
// only while the tutorial is on.
TEST_F(ImagePackGameViewTest, StartGameBtnViewGiftEntryHookOnlyUnderTheHomeWithTheTutorialOn) {
    struct Case {
        const char* name;
        bool tutorial;
        bool underHome;
        bool bound;
    };
    // Each condition is missing once: "off" has the home without the tutorial, "elsewhere" the
    // tutorial without the home. The one case with both expects the entry.
    const std::vector<Case> cases{
        {"off", false, true, false}, {"under Home", true, true, true}, {"elsewhere", true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string rules = HomeRules();
        // The extra members go in just before the last closing brace of the rules. Their text
        // starts with a comma, so the object must already hold at least one member for the JSON to
        // stay valid.
        if (c.tutorial)
            rules.insert(
                rules.rfind('}'),
                R"(,"onboardingConfig":{"Enabled":true},"functionConfig":[{"Function":"GiftUpgrade","FunctionName":"GiftUpgrade","IsOpen":true,"IsShow":true,"UnlockId":0}])");
        // Reset comes before the new rules load, so the on or off state of the previous case isn't
        // carried into this one; the ASSERT below confirms the switch took effect.
        OnboardingController::Reset();
        ReloadRules(rules);
        ConfigurationManager::Instance()->MarkReadyForTesting();
        ASSERT_EQ(OnboardingController::Enabled(), c.tutorial);
        engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Scene");
        engine::Transform* parent = canvas->transform();
        HomeOnboardingView* homeView = nullptr;
        if (c.underHome) {
            engine::RectTransform* home = engine::UIFactory::CreateStretched("Home", parent);
            home->gameObject()->AddComponent<Home>();
            // Only Home is added here, yet HomeOnboardingView is expected on the same object; if
            // it were absent, the ASSERT_NE further down would stop the test before the pointer is
            // used.
            homeView = home->gameObject()->GetComponent<HomeOnboardingView>();
            parent = home;
            // An empty layer manager beside it: the home is in front, so a requested refresh runs.
            engine::GameObject::Create("Pages", canvas->transform())->AddComponent<Pages>();
        }
        ImagePackGameStartGameBtnView* start = StartButton(parent);
        StepFrames(1);
        start->InitView("A", false);
        // Looked up after InitView, and null is a valid answer: it is what the two unbound cases
        // expect.
        auto* entry = start->viewGiftBtn->gameObject()->GetComponent<OnboardingEntryView>();
        EXPECT_EQ(entry != nullptr, c.bound);
        if (entry) {
            EXPECT_EQ(entry->Function, FunctionEnum::GiftUpgrade);
            ASSERT_TRUE(entry->Availability);
            // Availability is a callable stored on the entry. It has to agree with the button's
            // own answer, whichever that is, and the object's visibility must in turn match
            // ShouldShow.
            EXPECT_EQ(entry->Availability(), start->IsGiftEntryAvailable());
            EXPECT_EQ(start->viewGiftBtn->gameObject()->activeSelf(), entry->ShouldShow());
            ASSERT_NE(homeView, nullptr);
            // Read before time moves on: binding the entry must leave a refresh pending, and the
            // same flag must be down after the second stepped below.
            EXPECT_TRUE(homeView->IsRefreshRequested());
            // The home's reveal sequence started with the home: its next step refreshes the entries.
            StepSeconds(1);
            EXPECT_FALSE(homeView->IsRefreshRequested()) << "a later frame refreshes the entries";
        }
        // The whole scene goes before the next case, with a frame to let it go. Otherwise the Home
        // of "under Home" would still be around when "elsewhere" checks a button that has none.
        engine::Object::Destroy(canvas->gameObject());
        StepFrames(1);
    }
}

}  // namespace
}  // namespace game::testing_image_packs

namespace game::testing_image_packs {
namespace {

// A carousel page is recycled between packs: its button, hidden with its gift entry for a completed
// pack, shows both again for a playable one.
TEST_F(ImagePackGameViewTest, StartGameBtnViewARecycledButtonShowsItsGiftEntryAgain) {
    Stand("B", 3, 0);  // past its last chapter: complete
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Scene");
    ImagePackGameStartGameBtnView* start = StartButton(canvas->transform());
    StepFrames(1);
    start->InitView("B", false);
    EXPECT_FALSE(start->startGameBtn->gameObject()->activeSelf());
    EXPECT_FALSE(start->viewGiftBtn->gameObject()->activeSelf());
    // Must be the same instance that B has just hidden. A fresh button could pass these two checks
    // without ever showing that InitView turns both objects back on.
    start->InitView("A", false);
    EXPECT_TRUE(start->startGameBtn->gameObject()->activeSelf());
    EXPECT_TRUE(start->viewGiftBtn->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game::testing_image_packs
