// The photo store from its Roles tab button: the daily discount selection, the groups and their
// pages, the group list screen and the photo cells.
#include "tests/game/Roles/PhotoStoreFixture.h"

#include "game/Core/UserGameDataController.h"
#include "game/Roles/CharacterPhotoStoreView.h"
#include "game/Roles/RoleResStoreGroupMoreView.h"
#include "game/Roles/RoleResStoreGroupView.h"
#include "game/Roles/RoleResStoreView.h"
#include "game/Roles/RolesSmallView.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Layers/TabViewGroup.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/Random.h"
#include "engine/json/DateTime.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace game::testing_photo_store {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// Drives the store as a player would, from the Roles tab button, and reads the outcome in three
// places: the view's discount photos, the active cells and the keys saved in the user's game data.
// A test writes its records with Roles, calls BuildHome, seeds the random source if the draw
// matters and then opens the store, since opening is what makes the selection. The view survives
// closing, so a store pointer stays good across openings. The device clock is pinned, because the
// selection belongs to a day.
class PhotoStoreViewTest : public PhotoStoreTest {
  protected:
    void SetUp() override {
        PhotoStoreTest::SetUp();
        engine::DeviceClock::SetUtcNow(DateTime(2031, 5, 10, 12, 0, 0, DateTimeKind::Utc));
    }
    // Photos P1..Pn of role M1, SR for gems, each with that discount.
    static std::vector<PhotoEntry> ForSale(int n, float discount = 8) {
        // A discount of 0 makes photos that are for sale but cannot enter the daily selection, so
        // they fill the ordinary pages.
        std::vector<PhotoEntry> photos;
        for (int i = 1; i <= n; ++i) photos.push_back({"P" + std::to_string(i), 301, 1, discount});
        return photos;
    }
    // The Roles tab shown and its store button tapped.
    RoleResStoreView* OpenStore() {
        // The tab is shown first and given a frame before its button is tapped. The view is
        // returned even if the tap failed, as Tap's assertions end only Tap.
        parts_.tabs->ShowTab(HomeTabName::Roles, false);
        StepFrames(1);
        Tap(parts_.home->transform(), "PhotoStoreBtn");
        return ScreenView<RoleResStoreView>("RoleResStorePanel");
    }
    void CloseStore() {
        // Tap already steps half a second; the second half gives the closing time to finish before
        // a test reopens the store or looks at the panel.
        Tap(Screen("RoleResStorePanel")->transform(), "CloseBtn");
        StepSeconds(0.5);
    }
    static std::vector<std::string> Ids(const SharedPhotos& photos) {
        std::vector<std::string> ids;
        // Relies on each photo having its catalogue entry; the records made here supply one.
        for (const auto& p : photos) ids.push_back(p->photoData->CharacterPhotoId);
        return ids;
    }
    // The name must belong to a group below the store. Hidden groups are found too, which the
    // tests need in order to check that they are hidden.
    RoleResStoreGroupView* Group(RoleResStoreView* store, const char* name) {
        return FindDeep(store->transform(), name)->gameObject()->GetComponent<RoleResStoreGroupView>();
    }
    // The ids of the group's shown cells, in order.
    static std::vector<std::string> Cells(engine::Transform* container) {
        std::vector<std::string> ids;
        // Inactive children are skipped, as a container may hold cells it does not use at present.
        // Only the cell's own flag counts, so the group's visibility has to be checked separately.
        for (int i = 0; i < container->childCount(); ++i) {
            engine::GameObject* cell = container->GetChild(i)->gameObject();
            if (cell->activeSelf())
                ids.push_back(
                    cell->GetComponent<CharacterPhotoStoreView>()->data()->photoData->CharacterPhotoId);
        }
        return ids;
    }
    // Role and photo id are joined as "M1-P1", because a photo id is unique only together with its
    // role. An unset part reads as empty.
    static std::vector<std::string> SavedKeys() {
        std::vector<std::string> ids;
        for (const auto& key : UserGameDataController::GetUserGameData()->groupedDiscountPhotoKeys)
            ids.push_back(key.RoleId.value_or("") + "-" + key.CharacterPhotoId.value_or(""));
        return ids;
    }
};

// A candidate needs both a discount and a rule that sells it. Three candidates are fewer than the
// four places, so all are drawn whatever the seed.
TEST_F(PhotoStoreViewTest, PhotoStoreDrawsEveryCandidateOfThreeInOrder) {
    std::vector<PhotoEntry> photos = ForSale(3);
    // Placed between P1 and P2, so the expected order also shows that a skipped photo leaves no
    // gap.
    photos.insert(photos.begin() + 1, {"FULL", 301, 1, 0});  // no discount: not a candidate
    photos.push_back({"FREE", 0, 1, 8});                     // not for sale
    Roles({{"so/M1", RoleRecord("M1", photos)}});
    BuildHome();
    engine::Random::InitState(7);
    RoleResStoreView* store = OpenStore();
    EXPECT_EQ(Ids(store->discountPhotos()), (std::vector<std::string>{"P1", "P2", "P3"}));
    // The list, the cells and the saved keys must agree: the first two are what this opening
    // shows, the last is what the next one starts from.
    EXPECT_EQ(Cells(Group(store, "DiscountGroup")->itemContainer.get()),
              (std::vector<std::string>{"P1", "P2", "P3"}));
    EXPECT_EQ(SavedKeys(), (std::vector<std::string>{"M1-P1", "M1-P2", "M1-P3"}));
    EXPECT_FALSE(Group(store, "DiscountGroup")->soldOut->activeSelf());
    // FULL is the one photo left for the ordinary pages.
    EXPECT_EQ(Cells(Group(store, "NormalGroup1")->itemContainer.get()), (std::vector<std::string>{"FULL"}));
}

// Ten candidates for four places make this the case where chance decides. The draw picks which
// photos appear, not their order.
TEST_F(PhotoStoreViewTest, PhotoStoreDrawsFourOfTenSeededInCatalogueOrder) {
    Roles({{"so/M1", RoleRecord("M1", ForSale(10))}});
    BuildHome();
    // Seeded after the home is built, so that random numbers used while building it cannot shift
    // the draw.
    engine::Random::InitState(7);
    RoleResStoreView* store = OpenStore();
    const std::vector<std::string> drawn = Ids(store->discountPhotos());
    ASSERT_EQ(drawn.size(), 4u);
    // Numbers are compared, not text, since "P10" would sort before "P9".
    for (std::size_t i = 1; i < drawn.size(); ++i)
        EXPECT_LT(std::stoi(drawn[i - 1].substr(1)), std::stoi(drawn[i].substr(1)));
    EXPECT_EQ(Cells(Group(store, "DiscountGroup")->itemContainer.get()), drawn);
    // The ordinary pages hold the other six.
    EXPECT_EQ(Cells(Group(store, "NormalGroup1")->itemContainer.get()).size(), 4u);
    // Ten minus four drawn leaves six: a full page of four and a second page of two.
    EXPECT_EQ(Cells(Group(store, "NormalGroup2")->itemContainer.get()).size(), 2u);
    CloseStore();
    // The same seed draws the same four; the engine's source decides.
    UserGameDataController::SetCurrentDiscountPhotos({});
    // The saved selection has just been emptied. Otherwise the second opening would take its four
    // from the saved keys and say nothing about the seed.
    engine::Random::InitState(7);
    EXPECT_EQ(Ids(OpenStore()->discountPhotos()), drawn);
}

// The discount group stays on the screen when empty and says so, unlike the other groups, which
// hide.
TEST_F(PhotoStoreViewTest, PhotoStoreWithoutCandidatesShowsTheDiscountGroupSoldOut) {
    Roles({{"so/M1", RoleRecord("M1", ForSale(2, 0))}});
    BuildHome();
    RoleResStoreView* store = OpenStore();
    EXPECT_TRUE(store->discountPhotos().empty());
    EXPECT_TRUE(Group(store, "DiscountGroup")->gameObject()->activeSelf());
    EXPECT_TRUE(Group(store, "DiscountGroup")->soldOut->activeSelf());
    EXPECT_TRUE(Cells(Group(store, "DiscountGroup")->itemContainer.get()).empty());
}

// Opens the store at several times and checks whether the saved selection is drawn again. Only a
// later local day renews it; a clock set back does not.
TEST_F(PhotoStoreViewTest, PhotoStoreKeepsTheSelectionForTheLocalDayAndTheDeviceClock) {
    Roles({{"so/M1", RoleRecord("M1", ForSale(10))}});
    BuildHome();
    const DateTime noon(2031, 5, 10, 12, 0, 0, DateTimeKind::Utc);
    OpenStore();
    const std::vector<std::string> first = SavedKeys();
    const DateTime drawnOn = UserGameDataController::GetUserGameData()->discountRefreshTime;
    ASSERT_EQ(first.size(), 4u);
    CloseStore();
    struct Step {
        const char* what;
        double hoursAfterNoon;
        bool redrawn;
    };
    // Hours count from noon on the first day, not from the step before: 13:00, then noon on the
    // 7th, then noon on the 11th. The redrawing step has to stay last, as the steps are compared
    // with the first draw's time and keys.
    const Step steps[] = {
        {"an hour later, the same local day: kept", 1, false},
        {"the clock set back three days: kept", -72, false},
        {"a day later, past local midnight: redrawn", 24, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        engine::DeviceClock::SetUtcNow(noon.AddHours(s.hoursAfterNoon));
        OpenStore();
        const DateTime refreshed = UserGameDataController::GetUserGameData()->discountRefreshTime;
        // The refresh time tells a redraw from a kept selection. The keys cannot, as a new draw
        // may happen to pick the same four; they are compared only where nothing may change.
        EXPECT_EQ(refreshed != drawnOn, s.redrawn);
        if (!s.redrawn) {
            EXPECT_EQ(SavedKeys(), first);
        }
        CloseStore();
    }
}

// A selection saved today would normally be kept, but with none of its photos left in the
// catalogue the group would be empty all day.
TEST_F(PhotoStoreViewTest, PhotoStoreRedrawsAtOnceWhenNoSavedKeyMatches) {
    Roles({{"so/M1", RoleRecord("M1", ForSale(3))}});
    BuildHome();
    UserGameDataController::SetCurrentDiscountPhotos({});
    auto data = UserGameDataController::GetUserGameData();
    // One key has the right role with an unknown photo, the other a known photo id under the wrong
    // role, so a match on half a key is not enough.
    data->groupedDiscountPhotoKeys = {{"M1", "GONE"}, {"ZZ", "P1"}};
    // Today's date rules out the change of day as the cause of the redraw.
    data->discountRefreshTime = DateTime::Today();
    RoleResStoreView* store = OpenStore();
    EXPECT_EQ(Ids(store->discountPhotos()), (std::vector<std::string>{"P1", "P2", "P3"}));
    EXPECT_EQ(SavedKeys(), (std::vector<std::string>{"M1-P1", "M1-P2", "M1-P3"}));
}

TEST_F(PhotoStoreViewTest, PhotoStoreGroupsPageNormalPhotosByFourAndHideEmptyGroups) {
    // Nine photos for sale outside the selection (no discount), one discounted photo owned already.
    std::vector<PhotoEntry> photos = ForSale(9, 0);
    // Its VIP rule sends this photo to the VIP group, so the numbered pages still count nine.
    photos.push_back({"VIP1", 306, 1, 0});
    Roles({{"so/M1", RoleRecord("M1", photos)}});
    BuildHome();
    RoleResStoreView* store = OpenStore();
    EXPECT_TRUE(store->discountPhotos().empty());
    EXPECT_TRUE(Group(store, "DiscountGroup")->soldOut->activeSelf());
    EXPECT_TRUE(Group(store, "VIPGroup")->gameObject()->activeSelf());
    // No record here uses the event rule, so that group has nothing to show and hides.
    EXPECT_FALSE(Group(store, "BizEventGroup")->gameObject()->activeSelf());
    struct Page {
        const char* name;
        std::vector<std::string> cells;
        const char* title;
    };
    // Nine photos in pages of four give 4, 4 and 1; the page number in the title starts at 1.
    const Page pages[] = {{"NormalGroup1", {"P1", "P2", "P3", "P4"}, "Photos 1"},
                          {"NormalGroup2", {"P5", "P6", "P7", "P8"}, "Photos 2"},
                          {"NormalGroup3", {"P9"}, "Photos 3"}};
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        RoleResStoreGroupView* group = Group(store, p.name);
        ASSERT_TRUE(group->gameObject()->activeSelf());
        EXPECT_EQ(Cells(group->itemContainer.get()), p.cells);
        EXPECT_EQ(group->groupNameText->text(), p.title);
    }
    CloseStore();

    // With two pages on the screen the ninth photo is reached through the list screen only.
    store->characterPhotosView.pop_back();
    OpenStore();
    EXPECT_EQ(Cells(Group(store, "NormalGroup2")->itemContainer.get()),
              (std::vector<std::string>{"P5", "P6", "P7", "P8"}));
    Tap(Group(store, "NormalGroup2")->transform(), "MoreBtn");
    auto* list = ScreenView<RoleResStoreGroupMoreView>("RoleResStoreGroupMore");
    StepFrames(2);
    // Nine cells, not ten: the list behind a normal page leaves the VIP photo out.
    EXPECT_EQ(Cells(list->itemContainer.get()).size(), 9u);
    EXPECT_EQ(Cells(list->itemContainer.get()).back(), "P9");
    EXPECT_EQ(list->groupNameText->text(), "All Photos");
}

// A purchase must not empty the day's group: the saved keys still name P1, so it stays there,
// marked as owned and moved behind P2.
TEST_F(PhotoStoreViewTest, PhotoStoreKeepsABoughtDiscountPhotoOwnedInItsGroup) {
    Roles({{"so/M1", RoleRecord("M1", ForSale(2))}});
    BuildHome();
    RoleResStoreView* store = OpenStore();
    ASSERT_EQ(Ids(store->discountPhotos()), (std::vector<std::string>{"P1", "P2"}));
    CloseStore();
    // Adds the photo straight to the user's records, without a price being paid, while the store
    // is closed.
    ASSERT_TRUE(ImagePackGameController::AddCharacterPhoto("M1", "P1", 0, true));
    OpenStore();
    // Still both, in the catalogue's order (photos not owned first).
    EXPECT_EQ(Ids(store->discountPhotos()), (std::vector<std::string>{"P2", "P1"}));
    EXPECT_TRUE(store->discountPhotos()[1]->IsOwned);
    EXPECT_FALSE(Group(store, "NormalGroup1")->gameObject()->activeSelf())
        << "no photo outside the selection";
    // One record per photo: the cache and the group share it.
    bool shared = false;
    // Compares pointers, not ids. With two separate records, a purchase marked on one would leave
    // the other showing the photo as unowned.
    for (const auto& p : Cache::Shop_temp_data::groupedPhotos) shared |= p == store->discountPhotos()[1];
    EXPECT_TRUE(shared);
}

// Opens the list directly, without the store that would have filled the photo cache.
TEST_F(PhotoStoreViewTest, PhotoStoreListScreenBeforeAnyRefreshShowsItsTip) {
    Roles({{"so/M1", RoleRecord("M1", ForSale(2))}});
    BuildHome();
    // The case depends on an empty cache; photos left by an earlier test would make the list fill
    // at once.
    ASSERT_TRUE(Cache::Shop_temp_data::groupedPhotos.empty());
    pages_->Open(LAYERS::RoleResStoreGroupMore);
    StepSeconds(0.5);
    auto* list = ScreenView<RoleResStoreGroupMoreView>("RoleResStoreGroupMore");
    EXPECT_TRUE(list->waiting());
    // Even with a role chosen there are no cached photos to list, although M1 has two in the
    // catalogue.
    list->OnSelectRoleEvent("M1");
    EXPECT_TRUE(list->tipText->activeSelf());
    EXPECT_TRUE(Cells(list->itemContainer.get()).empty());
    pages_->Hide(LAYERS::RoleResStoreGroupMore);
    StepSeconds(0.5);
    EXPECT_FALSE(list->waiting()) << "the wait ends with the screen";
}

// Gated icons let the test deliver them late and out of order. One cell is bound again and again,
// as happens when cells are reused.
TEST_F(PhotoStoreViewTest, PhotoCellShowsDiscountPricesAndDropsStaleIcons) {
    Roles({{"so/M1", RoleRecord("M1", {{"A", 301, 1, 7.5f}, {"B", 301, 1, 0}})}}, true);
    BuildHome();
    RoleResStoreView* store = OpenStore();
    // The discount group's cell of A, reused for the cases below.
    CharacterPhotoStoreView* cell = Group(store, "DiscountGroup")
                                        ->itemContainer->GetChild(0)
                                        ->gameObject()
                                        ->GetComponent<CharacterPhotoStoreView>();
    ASSERT_TRUE(cell->isActiveAndEnabled());
    auto photos = ImagePackGameController::GetUserCharacterPhotoList();
    // Copies of the user's photos, held only by the test and the cell, so a change to IsOwned
    // below can come from nowhere but the cell.
    auto a = std::make_shared<CharacterPhoto>(photos[0]);
    auto b = std::make_shared<CharacterPhoto>(photos[1]);
    // The first flag asks for the discount look, the second for a cell that only displays. A costs
    // 180 * 7.5 / 10 = 135, with 180 shown as the original price.
    cell->SetData(a, true, false);
    EXPECT_EQ(cell->discountText->text(), "75%");
    EXPECT_EQ(cell->originalPriceText->text(), "x180");
    EXPECT_TRUE(cell->originalPriceText->gameObject()->activeSelf());
    ASSERT_TRUE(cell->shownDetail());
    EXPECT_EQ(cell->shownDetail()->Value, 135);
    // The cell hands its price detail on as the same object, so the price it shows and the one its
    // unlock view holds cannot differ.
    EXPECT_EQ(cell->unlockDetail->unlockData, cell->shownDetail());
    EXPECT_EQ(cell->photoCountText->text(), "3");  // the count bare
    EXPECT_EQ(cell->gameObject()->name(), "IPGHV_A");

    // A's icon arrives after B was bound: B's icon stays.
    cell->SetData(b, false, false);
    EXPECT_FALSE(cell->discountMask->activeSelf());
    // B's icon comes first and A's second, so a cell that simply took the latest arrival would end
    // up showing A.
    Open("icon/M1/B");
    Open("icon/M1/A");
    EXPECT_EQ(cell->photoImage->sprite(), made_["icon/M1/B"].get())
        << (cell->photoImage->sprite() == made_["icon/M1/A"].get() ? "A shown" : "neither") << " active "
        << cell->isActiveAndEnabled();

    // A display-only cell shows no price and ignores purchases.
    cell->SetData(a, false, true);
    // The event is raised by hand, without a purchase. It names exactly the photo in the cell, so
    // only the display flag can be why nothing changes.
    EventManager::BuyCharacterPhotoSuccess("M1", "A", RoleResPreviewType::Photo);
    EXPECT_FALSE(a->IsOwned);
    cell->SetData(b, false, false);
    EventManager::BuyCharacterPhotoSuccess("M1", "B", RoleResPreviewType::Photo);
    // The same event on an ordinary cell marks its photo as owned, hides the price and shows the
    // mask.
    EXPECT_TRUE(b->IsOwned);
    EXPECT_FALSE(cell->unlockDetail->gameObject()->activeSelf());
    EXPECT_TRUE(cell->photoBgImageMask->gameObject()->activeSelf());
}

// Closing must leave the player where the store was opened, on the Roles tab, and not on another
// tab or a blank home.
TEST_F(PhotoStoreViewTest, PhotoStoreClosesBackToTheRolesTab) {
    Roles({{"so/M1", RoleRecord("M1", ForSale(2))}});
    BuildHome();
    OpenStore();
    EXPECT_TRUE(Screen("RoleResStorePanel")->activeSelf());
    CloseStore();
    EXPECT_FALSE(Screen("RoleResStorePanel")->activeSelf());
    EXPECT_TRUE(FindDeep(parts_.home->transform(), "RoleTabView")->gameObject()->activeSelf());
}

// Runs the whole path twice on one home, because a handler added again at each opening would show
// only from the second time on.
TEST_F(PhotoStoreViewTest, PhotoStoreRolePopOverListsARolesPhotosWithOneHandlerPerCell) {
    std::vector<PhotoEntry> photos = ForSale(3, 0);
    Roles({{"so/M1", RoleRecord("M1", photos)}, {"so/M2", RoleRecord("M2", {{"Q1", 301, 1, 0}})}});
    BuildHome();
    // Counts over both openings, so the expected total after the first tap of each round is 1 and
    // then 2.
    int selected = 0;
    EventManager::OnSelectRoleEvent.Subscribe([&](std::string) { ++selected; });
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        RoleResStoreView* store = OpenStore();
        auto* roles = store->GetComponentInChildren<RolesSmallView>(true);
        // The cells are built over several frames, so the pop-over has to be given time before its
        // cells are looked up.
        StepFrames(10);
        ASSERT_TRUE(roles->built());
        const int entries =
            static_cast<int>(ImagePackGameController::GetAllRoleOrThemeMainConfigsOrderByUnlock(true).size());
        // Integer division rounded up: 7 entries give (7 + 4) / 5 = 2 pauses, after cells 0 and 5.
        EXPECT_EQ(roles->framesWaited(), (entries + 4) / 5) << "a frame after cells 0, 5, 10, ...";
        Tap(store->transform(), "RoleInfo");
        EXPECT_TRUE(roles->isShowMore());
        engine::Transform* cell = FindDeep(roles->scrollRect2->content(), "M1");
        ASSERT_NE(cell, nullptr);
        cell->gameObject()->GetComponent<engine::Button>()->onClick().Invoke();
        StepSeconds(0.5);
        EXPECT_EQ(selected, opening + 1) << "one tap, one selection";
        auto* list = ScreenView<RoleResStoreGroupMoreView>("RoleResStoreGroupMore");
        ASSERT_TRUE(Screen("RoleResStoreGroupMore")->activeSelf());
        // One tap on a role both opens the list screen and binds it to that role.
        EXPECT_EQ(list->roleId(), "M1");
        EXPECT_EQ(Cells(list->itemContainer.get()), (std::vector<std::string>{"P1", "P2", "P3"}));
        // The list screen's own pop-over switches it to another role in place.
        auto* listRoles = list->GetComponentInChildren<RolesSmallView>(true);
        StepFrames(10);
        // This tap must not raise the shared selection event: the second round expects a total of
        // 2, which leaves no room for a selection counted here.
        FindDeep(listRoles->scrollRect2->content(), "M2")
            ->gameObject()
            ->GetComponent<engine::Button>()
            ->onClick()
            .Invoke();
        StepFrames(2);
        EXPECT_EQ(list->roleId(), "M2");
        EXPECT_EQ(Cells(list->itemContainer.get()), (std::vector<std::string>{"Q1"}));
        // The list is closed before the store beneath it, so the next round starts from the Roles
        // tab again.
        Tap(Screen("RoleResStoreGroupMore")->transform(), "CloseBtn");
        CloseStore();
    }
}

}  // namespace
}  // namespace game::testing_photo_store
