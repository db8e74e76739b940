// The jigsaw puzzle from the home's Puzzle button: a fresh board, fragments from adverts, pieces dragged
// through their own pointer handlers, a finished picture, paging, the view button, and placements that
// are saved whole (two quick drops with one fragment place one piece).
#include "tests/game/LiveFeatures/LiveFeaturesFixture.h"

#include "game/ImagePacks/PreviewImageLayer.h"
#include "game/LiveFeatures/PuzzleDataManager.h"
#include "game/LiveFeatures/PuzzleItem.h"
#include "game/LiveFeatures/PuzzlePanel.h"
#include "game/LiveFeatures/PuzzleTipPanel.h"

#include "engine/ui/PointerEventData.h"

#include <algorithm>
#include <set>

namespace live_testing {
namespace {

using game::PuzzleData;
using game::PuzzleDataManager;
using game::PuzzleItem;
using game::PuzzlePanel;

// The board is PuzzleDataManager's static record: upIndex lists the tiles still covering the
// picture, buttomIndex the pieces in the tray and currentPuzzleNum the fragments left. A piece
// fits the tile with its own id, and a placement uncovers that tile and costs one fragment.
class PuzzlePanelTest : public LiveFeaturesTest {
  protected:
    void SetUp() override {
        LiveFeaturesTest::SetUp();
        // The base fixture does not reset this record, so without this line a board from an
        // earlier test could carry over.
        PuzzleDataManager::Reset();
    }
    void TearDown() override {
        PuzzleDataManager::Reset();
        game::RewardedAdManager::ResetForTests();
        LiveFeaturesTest::TearDown();
    }
    // The home (the day's sign-in closed), then the Puzzle button.
    void Open() {
        BuildHome();
        // Waits up to 1.5 seconds in quarter steps for the day's sign-in, which comes up by
        // itself; if it never shows, the tap follows anyway.
        for (int i = 0; i < 6 && !Screen("DAO")->activeSelf(); ++i) StepSeconds(0.25);
        if (Screen("DAO")->activeSelf()) {
            ASSERT_TRUE(CloseBack("DAO"));
        }
        TapHomeIcon("Puzzle");
        ASSERT_TRUE(Screen("PuzzlePanel")->activeSelf());
    }
    PuzzlePanel* Panel() { return Screen("PuzzlePanel")->GetComponent<PuzzlePanel>(); }
    static PuzzleData& Data() { return PuzzleDataManager::puzzleData(); }
    static void AnswerAdverts(game::AdStatus status) {
        game::RewardedAdManager::SetShowHookForTests(
            [status](game::RewardedAdManager::AdResultCallback done) { done(status, "", 1); });
    }
    std::vector<int> TrayIds() {
        std::vector<int> ids;
        for (PuzzleItem* p : Panel()->TrayPieces()) ids.push_back(p->id);
        return ids;
    }
    std::vector<int> VisibleTiles() {
        std::vector<int> ids;
        for (const auto& t : Panel()->tiles)
            if (t->gameObject()->activeSelf()) ids.push_back(t->id);
        return ids;
    }
    PuzzleItem* Piece(int id) {
        for (PuzzleItem* p : Panel()->TrayPieces())
            if (p->id == id) return p;
        return nullptr;
    }
    // A touch that lands on the tray piece, drags it over the tile and lets go there.
    void Drag(int piece, int tile, bool settle = true) {
        // The piece is looked up by id for each drag, because a placement changes the tray. The
        // assertion below ends only this helper, not the test that called it.
        PuzzleItem* p = Piece(piece);
        ASSERT_NE(p, nullptr) << "piece " << piece << " is not in the tray";
        // No position is set on the event. The target is told by OnPointerEnter instead, so that
        // call has to come before OnEndDrag, and tile is an index into the panel's tiles.
        engine::PointerEventData e;
        p->OnPointerDown(e);
        p->OnBeginDrag(e);
        p->OnDrag(e);
        // A copy follows the pointer while a piece is held.
        EXPECT_EQ(CopiesShown(), Panel()->HeldPiece() ? 1 : 0);
        Panel()->tiles[static_cast<std::size_t>(tile)]->OnPointerEnter(e);
        p->OnEndDrag(e);
        StepFrames(1);
        EXPECT_EQ(CopiesShown(), 0) << "the copy goes with the drop";
        // Lets the uncovering run to its end; with settle false the next drag starts while it is
        // still running.
        if (settle) StepSeconds(0.8);
    }
    std::string Fragments() { return Panel()->fragmentText->text(); }
    // Hidden copies and ones already marked destroyed do not count, even while they are still
    // children of the drag layer.
    int CopiesShown() {
        int n = 0;
        engine::Transform* layer = Panel()->dragParent.get();
        for (int i = 0; i < layer->childCount(); ++i)
            if (layer->GetChild(i)->gameObject()->activeSelf() &&
                !layer->GetChild(i)->gameObject()->IsDestroyed())
                ++n;
        return n;
    }
};

TEST_F(PuzzlePanelTest, TheHomeButtonOpensAFreshBoardWithThreeDistinctPieces) {
    Open();
    EXPECT_EQ(Data().upIndex, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    const std::vector<int>& tray = Data().buttomIndex;
    ASSERT_EQ(tray.size(), 3u);
    // A set drops duplicates, so three left means three different pieces.
    EXPECT_EQ(std::set<int>(tray.begin(), tray.end()).size(), 3u);
    for (int n : tray) EXPECT_TRUE(n >= 0 && n <= 8);
    EXPECT_EQ(TrayIds(), tray);
    EXPECT_EQ(VisibleTiles(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Panel()->levelText->text(), "gif 1/100");
    EXPECT_EQ(Fragments(), "0");
    EXPECT_FALSE(Panel()->leftBtn->interactable());
    EXPECT_FALSE(Panel()->rightBtn->interactable());
    EXPECT_TRUE(Panel()->notDonePanel->activeSelf());
    EXPECT_FALSE(Panel()->viewBtn->gameObject()->activeSelf());
    ASSERT_NE(Panel()->picture->sprite(), nullptr) << "picture 1 is a role's illustration";
    // The record is on disk from the start.
    EXPECT_TRUE(engine::Storage::SaveGames().Exists(PuzzleDataManager::kSaveKey));
    EXPECT_TRUE(CloseBack("PuzzlePanel"));
}

TEST_F(PuzzlePanelTest, WithoutFragmentsNothingIsPickedUpAndAnAdvertBringsFivePieces) {
    Open();
    const int first = TrayIds().front();
    // The piece goes to its own tile, so a wrong target cannot be the reason it is refused.
    Drag(first, first);
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"Not enough fragments!"}));
    EXPECT_FALSE(Panel()->IsDragging());
    EXPECT_EQ(Panel()->HeldPiece(), nullptr);
    EXPECT_EQ(Data().upIndex.size(), 9u);

    struct Case {
        game::AdStatus status;
        const char* fragments;
    };
    // The cases share one counter: it stays at 0 through the skipped and the failed advert, and
    // the completed one brings it to 5.
    for (const Case c : {Case{game::AdStatus::Skipped, "0"}, Case{game::AdStatus::ShowFailed, "0"},
                         Case{game::AdStatus::Completed, "5"}}) {
        AnswerAdverts(c.status);
        Panel()->adBtn->onClick().Invoke();
        StepSeconds(0.3);
        EXPECT_EQ(Fragments(), c.fragments);
    }
    EXPECT_TRUE(log_->Contains("调用广告回调状态: Completed"));

    // A wrong tile costs nothing; then five pieces, each uncovering its tile.
    const int wrong = (TrayIds().front() + 1) % 9;
    Drag(TrayIds().front(), wrong);
    EXPECT_EQ(Fragments(), "5");
    EXPECT_EQ(Data().upIndex.size(), 9u);
    // Each pass spends one fragment, so the count runs 4, 3, 2, 1, 0. The tray is filled up to
    // three again every time, as at least four tiles are still covered.
    for (int i = 0; i < 5; ++i) {
        const int n = TrayIds().front();
        Drag(n, n);
        EXPECT_FALSE(Panel()->tiles[static_cast<std::size_t>(n)]->gameObject()->activeSelf()) << n;
        EXPECT_EQ(Data().currentPuzzleNum, 4 - i);
        EXPECT_EQ(TrayIds(), Data().buttomIndex);
        EXPECT_EQ(TrayIds().size(), 3u);
    }
    EXPECT_EQ(VisibleTiles().size(), 4u);
    EXPECT_EQ(Fragments(), "0");
    // The board as a restart reads it.
    NextStart();
    PuzzleDataManager::Reset();
    EXPECT_EQ(Data().upIndex.size(), 4u);
    EXPECT_EQ(Data().currentPuzzleNum, 0);
}

TEST_F(PuzzlePanelTest, TwoQuickDropsWithOneFragmentPlaceOnePiece) {
    PuzzleDataManager::Init();
    ASSERT_TRUE(PuzzleDataManager::UpcurrentPuzzleNum(1));
    Open();
    const std::vector<int> tray = TrayIds();
    Drag(tray[0], tray[0], false);
    Drag(tray[1], tray[1], false);  // while the first tile still grows
    StepSeconds(0.8);
    // The first drop has spent the fragment by the time of the second, animation or not: the count
    // stops at 0 and one tile of nine is gone.
    EXPECT_EQ(Data().currentPuzzleNum, 0);
    EXPECT_EQ(Data().upIndex.size(), 8u);
    EXPECT_FALSE(Panel()->tiles[static_cast<std::size_t>(tray[0])]->gameObject()->activeSelf());
    EXPECT_TRUE(Panel()->tiles[static_cast<std::size_t>(tray[1])]->gameObject()->activeSelf());
    EXPECT_EQ(Fragments(), "0");
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"Not enough fragments!"}));
}

TEST_F(PuzzlePanelTest, TheLastPieceFinishesThePictureAndPagingShowsItWhole) {
    PuzzleDataManager::Init();
    // A board one piece from its end: tile 4 alone is covered, so the tray holds just that piece.
    // It is saved before Open, so the panel starts from it.
    Data().upIndex = {4};
    Data().buttomIndex = {4};
    Data().currentPuzzleNum = 2;
    ASSERT_TRUE(PuzzleDataManager::Save());
    Open();
    EXPECT_EQ(VisibleTiles(), (std::vector<int>{4}));
    Drag(4, 4);
    // Done: one fragment spent, picture 2 begun with a full board, all in the saved record.
    EXPECT_TRUE(Panel()->donePanel->gameObject()->activeSelf());
    // upIndex does not stay empty after the last tile: the same drop marks picture 1 done, adds
    // level 2 and covers all nine tiles again, with 2 - 1 = 1 fragment kept.
    EXPECT_EQ(Data().currentLevel, 2);
    ASSERT_EQ(Data().levels.size(), 2u);
    EXPECT_TRUE(Data().levels[0].IsDone);
    EXPECT_FALSE(Data().levels[1].IsDone);
    EXPECT_EQ(Data().levels[1].imageID, 2);
    EXPECT_EQ(Data().currentPuzzleNum, 1);
    EXPECT_EQ(Data().upIndex.size(), 9u);
    EXPECT_EQ(Panel()->levelText->text(), "gif 2/100");
    EXPECT_EQ(VisibleTiles().size(), 9u);
    EXPECT_EQ(TrayIds(), Data().buttomIndex);
    EXPECT_EQ(TrayIds().size(), 3u);
    EXPECT_TRUE(Panel()->leftBtn->interactable());
    NextStart();
    PuzzleDataManager::Reset();
    EXPECT_EQ(Data().currentLevel, 2);
    EXPECT_EQ(Data().upIndex.size(), 9u);

    // The done panel's button takes it away.
    Panel()->donePanel->confirmBtn->onClick().Invoke();
    StepSeconds(0.5);
    EXPECT_FALSE(Panel()->donePanel->gameObject()->activeSelf());

    // Back to the finished picture: whole, with its view button; forward again: the board.
    Panel()->leftBtn->onClick().Invoke();
    // Read straight after the click: paging redraws the panel at once, with no frames to wait for.
    EXPECT_EQ(Panel()->levelText->text(), "gif 1/100");
    EXPECT_TRUE(VisibleTiles().empty());
    EXPECT_TRUE(TrayIds().empty());
    EXPECT_TRUE(Panel()->viewBtn->gameObject()->activeSelf());
    EXPECT_FALSE(Panel()->notDonePanel->activeSelf());
    // Picture 1 has none before it, and picture 2 has been begun, so only forward is open.
    EXPECT_FALSE(Panel()->leftBtn->interactable());
    EXPECT_TRUE(Panel()->rightBtn->interactable());
    Panel()->viewBtn->onClick().Invoke();
    StepSeconds(0.5);
    ASSERT_TRUE(Screen("PREVIEW_IMAGE")->activeSelf());
    EXPECT_NE(Screen("PREVIEW_IMAGE")->GetComponent<game::PreviewImageLayer>(), nullptr);
    Screen("PREVIEW_IMAGE")->GetComponent<game::PreviewImageLayer>()->Close();
    StepSeconds(0.5);
    EXPECT_FALSE(Screen("PREVIEW_IMAGE")->activeSelf());
    EXPECT_TRUE(Screen("PuzzlePanel")->activeSelf()) << "back to the puzzle";

    Panel()->rightBtn->onClick().Invoke();
    StepSeconds(0.5);
    EXPECT_EQ(Panel()->levelText->text(), "gif 2/100");
    EXPECT_EQ(VisibleTiles().size(), 9u);
    EXPECT_EQ(TrayIds(), Data().buttomIndex);
    EXPECT_FALSE(Panel()->viewBtn->gameObject()->activeSelf());
    EXPECT_FALSE(Panel()->rightBtn->interactable());
    EXPECT_TRUE(CloseBack("PuzzlePanel"));
}

TEST_F(PuzzlePanelTest, AFinishedPictureIsOneSaveThatCountsWholeOrNotAtAll) {
    PuzzleDataManager::Init();
    Data().upIndex = {4};
    Data().buttomIndex = {4};
    Data().currentPuzzleNum = 1;
    ASSERT_TRUE(PuzzleDataManager::Save());
    Open();
    // Only after Open, so that the failure hits the save of the drop and not one made while the
    // screen opens.
    FailWrites();
    Drag(4, 4);
    FailWrites(false);
    // Not written: the fragment, the tile and the level are as they were, on screen and on disk.
    EXPECT_EQ(Data().currentLevel, 1);
    EXPECT_EQ(Data().upIndex, (std::vector<int>{4}));
    EXPECT_EQ(Data().currentPuzzleNum, 1);
    EXPECT_EQ(VisibleTiles(), (std::vector<int>{4}));
    EXPECT_FALSE(Panel()->donePanel->gameObject()->activeSelf());
    // The same drag again, which needs piece 4 back in the tray after the failed save; this time
    // the fragment count goes from 1 to 0 and level 2 begins.
    Drag(4, 4);
    EXPECT_EQ(Data().currentLevel, 2);
    EXPECT_EQ(Data().currentPuzzleNum, 0);
    // The whole step is read back together: level, new board and spent fragment.
    NextStart();
    PuzzleDataManager::Reset();
    EXPECT_EQ(Data().currentLevel, 2);
    EXPECT_EQ(Data().levels.size(), 2u);
    EXPECT_EQ(Data().upIndex.size(), 9u);
    EXPECT_EQ(Data().currentPuzzleNum, 0);
}

}  // namespace
}  // namespace live_testing
