// The Gallery tab's cards and the pack detail screen reached from them: a card a pack, 0.1 s apart;
// the card's texts, fill and lock; a tap makes the pack current and opens its chapters; the rows and
// cells by the player's progress, their badge keys, the preview from a shown cell only, and a second
// showing in the middle of a build that never mixes its rows with the first's.
#include "tests/game/ImagePacks/HomeCarouselFixture.h"

#include "game/ImagePacks/ImagePackChapterInGallaryView.h"
#include "game/ImagePacks/ImagePackChapterResInGallaryView.h"
#include "game/ImagePacks/ImagePackChaptersInGallaryView.h"
#include "game/ImagePacks/ImagePackChaptersView.h"
#include "game/ImagePacks/ImagePackChapterResView.h"
#include "game/ImagePacks/ImagePackChapterView.h"
#include "game/ImagePacks/ImagePackGameInGallaryView.h"

#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

namespace game::testing_image_packs {
namespace {

// Drives the Gallery tab and the pack detail screen through the live scene, pressing the real
// buttons and stepping time so that cards, rows and cells appear as they do in play. The player's
// progress is set with Stand before BuildHome; showing the tab then starts the cards, and a card's
// tap leads to the chapter rows and their cells. The helpers search the scene afresh on each call,
// so a list they return is a snapshot and must be taken again after time has been stepped or a
// screen rebuilt. The last test builds its progress strips by hand on a canvas of its own.
class GalleryTabTest : public HomeCarouselTest {
  protected:
    // The true argument includes inactive objects: ShowGallery has to find the tab while it is
    // still hidden.
    GalleryTabView* Gallery() const { return engine::GameObject::FindObjectOfType<GalleryTabView>(true); }
    // Follows the child order under the scroll content, which the order check on the pack ids
    // relies on. Children without the card component are skipped.
    std::vector<ImagePackGameInGallaryView*> Cards() const {
        std::vector<ImagePackGameInGallaryView*> cards;
        engine::Transform* content = Gallery()->scrollRect->content();
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* card = content->GetChild(i)->gameObject()->GetComponent<ImagePackGameInGallaryView>())
                cards.push_back(card);
        return cards;
    }
    // A card's object is named after its pack id, so the name serves as the key. The result is
    // null when the pack has no card, so callers assert on it first.
    ImagePackGameInGallaryView* Card(const std::string& id) const {
        for (ImagePackGameInGallaryView* card : Cards())
            if (card->gameObject()->name() == id) return card;
        return nullptr;
    }
    // The path must match the layer object's name letter for letter, as the lookup goes by name
    // alone.
    ImagePackChaptersInGallaryView* Detail() const {
        return pages_->transform()
            ->Find("IMAGEPACKDETIAL")
            ->gameObject()
            ->GetComponent<ImagePackChaptersInGallaryView>();
    }
    // The stay-tuned row carries the same component as a chapter row, so it is counted too: three
    // chapters give four rows.
    std::vector<ImagePackChapterInGallaryView*> Rows() const {
        std::vector<ImagePackChapterInGallaryView*> rows;
        engine::Transform* content = Detail()->scrollRect->content();
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* row = content->GetChild(i)->gameObject()->GetComponent<ImagePackChapterInGallaryView>())
                rows.push_back(row);
        return rows;
    }
    // Position 0 is the chapter's cover and position p is resource p - 1. A row without cells
    // gives an empty list.
    static std::vector<ImagePackChapterResInGallaryView*> Cells(ImagePackChapterInGallaryView* row) {
        std::vector<ImagePackChapterResInGallaryView*> cells;
        engine::Transform* content = row->scrollRect->content();
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* cell =
                    content->GetChild(i)->gameObject()->GetComponent<ImagePackChapterResInGallaryView>())
                cells.push_back(cell);
        return cells;
    }
    void ShowGallery() { Gallery()->gameObject()->SetActive(true); }
    // The real way in: the Gallery card of the pack.
    void OpenDetailOf(const std::string& id) {
        ShowGallery();
        // Cards come 0.1 s apart, so ten of them need about a second; the wait leaves a margin
        // before the card is looked up.
        StepSeconds(1.5);
        ImagePackGameInGallaryView* card = Card(id);
        // A failed ASSERT leaves only this helper, not the calling test, which would go on and
        // fail again at its own checks.
        ASSERT_NE(card, nullptr);
        card->button->Press();
        StepFrames(1);
        ASSERT_EQ(Cache::Game_cache::current_ImagePackGameId.value_or(""), id);
        ASSERT_TRUE(pages_->IsLayerActive(LAYERS::IMAGEPACKDETIAL));
    }
};

TEST_F(GalleryTabTest, ACardAPackTenthsOfASecondApartWithItsTextsFillAndLock) {
    ReloadCatalogue({"A", "B", "C", "N", "D", "E", "F", "G", "L", "T", "Z"});
    // The chapter counts from 1 and the resource from 0, so this opens chapter 1 whole and
    // resources 0 and 1 of chapter 2. For A that is 2 + 2 = 4 of its 7 resources.
    Stand("A", 2, 1);
    BuildHome();
    StepFrames(2);
    ShowGallery();
    StepFrames(1);
    EXPECT_EQ(Cards().size(), 1u);
    // Long enough for one 0.1 s step but too short for two, so exactly one more card may appear.
    StepSeconds(0.12);
    EXPECT_EQ(Cards().size(), 2u);
    StepSeconds(1.5);
    std::vector<std::string> ids;
    for (ImagePackGameInGallaryView* card : Cards()) ids.push_back(card->gameObject()->name());
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "L", "T", "Z"}))
        << "N has no package";

    // What one card must show. The amount is the fill text's fraction as a number, and locked
    // tells whether the lock is visible.
    struct Case {
        const char* id;
        const char* fill;
        float amount;
        const char* theme;
        const char* difficulty;
        bool locked;
    };
    const std::vector<Case> cases{
        {"A", "4/7", 4.0f / 7, "Date 2", "Easy", false},  // chapter 1 whole, two of chapter 2
        {"B", "0/7", 0, "Date 1", "Easy", false},
        {"G", "0/7", 0, "Date 1", "7", false},  // a difficulty outside the enumeration as its number
        {"T", "0/15", 0, "Date 1", "Hard", false},
        {"Z", "0/0", 0, "Date 1", "Easy", false},  // no resources: an empty fill
        {"L", "0/7", 0, "Date 1", "Easy", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ImagePackGameInGallaryView* card = Card(c.id);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->fillText->text(), c.fill);
        // 4/7 has no exact float value, hence the tolerant comparison. It also fails on NaN, so
        // Z's 0/0 must be turned into 0 before any division.
        EXPECT_FLOAT_EQ(card->fillImage->fillAmount(), c.amount);
        EXPECT_EQ(card->themeText->text(), c.theme);
        EXPECT_EQ(card->difficultyText->text(), c.difficulty);
        // unlockObj is the lock overlay: it is active while the pack is locked, not once it is
        // unlocked.
        EXPECT_EQ(card->unlockObj->activeSelf(), c.locked);
        EXPECT_EQ(card->Key(), std::string("ImagePackGame_") + c.id);
    }
    EXPECT_TRUE(log_->Contains("ImagePackId: L unlockDetail: False"));
}

TEST_F(GalleryTabTest, PackDetailRowsAndCellsFollowTheProgress) {
    Stand("T", 2, 1);
    BuildHome();
    StepFrames(2);
    OpenDetailOf("T");
    StepSeconds(4.0);
    // The rows are collected only after the build has ended; taken earlier, the list could lack
    // rows or cells.
    ASSERT_FALSE(Detail()->IsBuilding());
    const std::vector<ImagePackChapterInGallaryView*> rows = Rows();
    ASSERT_EQ(rows.size(), 4u) << "3 chapters and the stay-tuned row";
    // The index counts from 0, so 1 is chapter 2, where the player stands.
    EXPECT_EQ(Cache::current_snap_ImgPackChapter_index, 1);

    // The progress text counts resources only, while the two lists also hold the cover. "2/5"
    // therefore goes with three shown cells: the cover and resources 0 and 1. A chapter not yet
    // reached keeps even its cover locked.
    struct Case {
        int row;
        const char* progress;
        std::vector<bool> shown;  // per cell, cover first
        std::vector<bool> locked;
    };
    const std::vector<Case> cases{
        {0, "5/5", {true, true, true, true, true, true}, {false, false, false, false, false, false}},
        {1, "2/5", {true, true, true, false, false, false}, {false, false, false, true, true, true}},
        {2, "0/5", {false, false, false, false, false, false}, {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ImagePackChapterInGallaryView* row = rows[static_cast<std::size_t>(c.row)];
        EXPECT_EQ(row->chapterTitle->text(), "Date " + std::to_string(c.row + 1));
        EXPECT_EQ(row->chapterProgress->text(), c.progress);
        const auto cells = Cells(row);
        // Stops the test here on a wrong count, since the loop below indexes the expected lists by
        // cell position.
        ASSERT_EQ(cells.size(), 6u);
        for (std::size_t p = 0; p < cells.size(); ++p) {
            EXPECT_EQ(cells[p]->IsShown(), c.shown[p]) << p;
            EXPECT_EQ(cells[p]->lockObj->activeSelf(), c.locked[p]) << p;
        }
    }
    // The closing row reuses the lock and its text for the message, hides the progress and has no
    // cells.
    EXPECT_EQ(rows[3]->unlockDesc->text(), "Stay Tuned!");
    EXPECT_TRUE(rows[3]->unlockObj->activeSelf());
    EXPECT_FALSE(rows[3]->chapterProgress->gameObject()->activeSelf());
    EXPECT_TRUE(Cells(rows[3]).empty());

    // Badge keys of chapter 2 (index 1); its resource 0 is the strip's position 1.
    EXPECT_EQ(rows[1]->Key(), "ImagePackGame_T_Chapter1");
    const auto cells = Cells(rows[1]);
    // The number after Res is the position in the strip, so the cover takes Res0 and the chapter's
    // first resource takes Res1.
    EXPECT_EQ(cells[0]->Key(), "ImagePackGame_T_Chapter1_Res0");
    EXPECT_EQ(cells[1]->Key(), "ImagePackGame_T_Chapter1_Res1");

    // A locked cell's tap does nothing; a shown cell's opens the preview of its place.
    Cells(rows[2])[1]->btnPreview->Press();
    // Gives a wrongly accepted tap time to open the layer, so that the check below does not pass
    // merely by being early.
    StepFrames(2);
    EXPECT_FALSE(pages_->IsLayerActive(LAYERS::PREVIEW_IMAGE));
    cells[1]->btnPreview->Press();
    StepSeconds(0.5);
    ASSERT_TRUE(pages_->IsLayerActive(LAYERS::PREVIEW_IMAGE));
    auto* preview =
        pages_->transform()->Find("PREVIEW_IMAGE")->gameObject()->GetComponent<PreviewImageLayer>();
    EXPECT_EQ(preview->PackageId(), "T");
    EXPECT_EQ(preview->ChapterIndex(), 1);
    // This too is the position in the strip: 1 stands for resource 0, as the cover holds 0.
    EXPECT_EQ(preview->ResIndex(), 1);
    ASSERT_TRUE(preview->Current_ImgPackageItem.has_value());
    EXPECT_EQ(preview->Current_ImgPackageItem->Id, cells[1]->_imgPackageItem->Id);
    preview->btnClose->Press();
    StepSeconds(0.5);
    EXPECT_FALSE(pages_->IsLayerActive(LAYERS::PREVIEW_IMAGE));
    EXPECT_TRUE(pages_->IsLayerActive(LAYERS::IMAGEPACKDETIAL)) << "back on the chapters";
}

TEST_F(GalleryTabTest, ACellStillLoadingOrFailedOpensNoPreview) {
    BuildHome();
    StepFrames(2);
    OpenDetailOf("A");
    StepSeconds(3.0);
    // The first row's cover, which has already loaded, so the failure below has to undo a shown
    // state.
    ImagePackChapterResInGallaryView* cell = Cells(Rows()[0])[0];
    ASSERT_TRUE(cell->IsShown());
    // The same cell bound again to a chapter cover that does not exist: its request fails.
    auto again = cell->SetData(0, true, "A", 7, true);
    StepFrames(3);
    // The result is read only once the request is known to have finished.
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_FALSE(again.Result());
    // A failed request must also clear the earlier success; otherwise the tap below would open a
    // preview for a cell without a picture.
    EXPECT_FALSE(cell->IsShown());
    cell->btnPreview->Press();
    StepFrames(2);
    EXPECT_FALSE(pages_->IsLayerActive(LAYERS::PREVIEW_IMAGE));
}

TEST_F(GalleryTabTest, ASecondShowingMidBuildNeverMixesRows) {
    Stand("T", 2, 1);
    BuildHome();
    StepFrames(2);
    OpenDetailOf("T");
    StepSeconds(0.35);  // the first row is half built
    // Guards the premise: if the build were already over, the second showing would interrupt
    // nothing and the test would prove nothing.
    ASSERT_TRUE(Detail()->IsBuilding());
    pages_->Hide(LAYERS::IMAGEPACKDETIAL, true);
    StepFrames(2);
    // Starts a second build for the same pack. Anything left of the first one must neither stay in
    // the list nor go on adding to it.
    pages_->Open(LAYERS::IMAGEPACKDETIAL, true, true);
    StepSeconds(4.0);
    ASSERT_FALSE(Detail()->IsBuilding());
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Names count from 1 and include the stay-tuned row as T_4, so a doubled or misplaced row
        // shows up here even when the total is right.
        EXPECT_EQ(rows[i]->gameObject()->name(), "ImagePackChapterView_T_" + std::to_string(i + 1));
        // Row 3 is the stay-tuned row without cells. In the others, six cells prove that the
        // half-built first row was not filled twice.
        if (i < 3) {
            EXPECT_EQ(Cells(rows[i]).size(), 6u) << i;
        }
    }
}

}  // namespace
}  // namespace game::testing_image_packs

namespace game::testing_image_packs {
namespace {

// The detail screen's close button leads back to the Gallery tab.
TEST_F(GalleryTabTest, PackDetailClosesBackToTheGallery) {
    BuildHome();
    StepFrames(2);
    OpenDetailOf("A");
    StepSeconds(0.5);
    engine::Transform* close = pages_->transform()->Find("IMAGEPACKDETIAL/[PageObject]/CloseButton");
    ASSERT_NE(close, nullptr);
    close->gameObject()->GetComponent<engine::Button>()->Press();
    StepSeconds(0.5);
    EXPECT_FALSE(pages_->IsLayerActive(LAYERS::IMAGEPACKDETIAL));
    // activeInHierarchy also requires every parent to be active, so the tab must really be back on
    // view, not just switched on under a hidden page.
    EXPECT_TRUE(Gallery()->gameObject()->activeInHierarchy());
}

// One progress strip per chapter of the current pack, the current chapter's alone shown; unlocked cells
// fill in over 3 s, locked ones show their lock without their own picture; a new current pack rebuilds.
TEST_F(GalleryTabTest, ProgressStripsOfTheCurrentPack) {
    Stand("T", 2, 1);
    BuildHome();
    StepFrames(2);
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Strips");
    engine::RectTransform* root = engine::UIFactory::CreateRect("ImagePackChaptersView", canvas->transform());
    // The templates hang under the canvas and not under root, so root's child count is the number
    // of strips alone.
    engine::GameObject* stripTemplate =
        engine::UIFactory::CreateRect("Strip", canvas->transform())->gameObject();
    auto* strip = stripTemplate->AddComponent<ImagePackChapterView>();
    engine::Image* cellImage = engine::UIFactory::CreateImage("Cell", canvas->transform(), "", {40, 40});
    auto* cell = cellImage->gameObject()->AddComponent<ImagePackChapterResView>();
    cell->bg = cellImage;
    cell->fillBg = engine::UIFactory::CreateImage("Fill", cellImage->transform(), "", {40, 40});
    cell->lockObj = engine::UIFactory::CreateRect("Lock", cellImage->transform())->gameObject();
    cellImage->gameObject()->SetActive(false);
    strip->imagePackChapterResViewTemplate = cellImage->gameObject();
    stripTemplate->SetActive(false);
    // Set before the view is added, so that its first showing already has a pack to build for.
    Cache::Game_cache::current_ImagePackGameId = std::string("T");
    auto* strips = root->gameObject()->AddComponent<ImagePackChaptersView>();
    strips->imagePackChapterViewTemplate = stripTemplate;
    root->gameObject()->SetActive(false);
    // Switching the object off and on shows the view again, now that its template is assigned.
    root->gameObject()->SetActive(true);
    StepFrames(1);
    ASSERT_EQ(root->childCount(), 3);
    for (int s = 0; s < 3; ++s) {
        engine::GameObject* child = root->GetChild(s)->gameObject();
        EXPECT_EQ(child->name(), "ImagePackChapterView_T_" + std::to_string(s + 1));
        EXPECT_EQ(child->activeSelf(), s == 1) << "chapter 2 is current";
    }
    engine::Transform* current = root->GetChild(1);
    // Five and not six: unlike the rows of the detail screen, a strip has no cell for the cover.
    ASSERT_EQ(current->childCount(), 5);
    // Just past the 3 s fill, so an unlocked cell must have reached 1.
    StepSeconds(3.1);
    for (int i = 0; i < 5; ++i) {
        auto* view = current->GetChild(i)->gameObject()->GetComponent<ImagePackChapterResView>();
        // Stand opened chapter 2 up to resource 1, counted from 0, so cells 0 and 1 are unlocked.
        const bool unlocked = i <= 1;
        EXPECT_EQ(view->_isUnlocked, unlocked) << i;
        EXPECT_EQ(view->lockObj->activeSelf(), !unlocked) << i;
        EXPECT_EQ(view->bg->enabled(), unlocked) << i;
        EXPECT_NEAR(view->fillBg->fillAmount(), unlocked ? 1.0f : 0.0f, 1e-3f) << i;
        EXPECT_EQ(view->_imgPackageItem.has_value(), unlocked) << i;
    }
    // Changes the pack through the cache's update call, while the view is showing; the strips must
    // follow without being hidden and shown again.
    Cache::UpdateCacheCurrent_ImagePackGameId(std::string("A"));
    StepFrames(2);
    // T's three strips must be gone and not merely joined by A's two. A has no progress here, so
    // its first chapter is the shown one.
    ASSERT_EQ(root->childCount(), 2) << "A's two chapters";
    EXPECT_EQ(root->GetChild(0)->gameObject()->name(), "ImagePackChapterView_A_1");
    EXPECT_TRUE(root->GetChild(0)->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game::testing_image_packs
