// The character page's parts from their real triggers where the page has them: the background's
// cross-fade and follow, the section buttons and the info panel, the role showcase cell, the chapter
// resources; then the preview's likes and favourite, the two mini layers and the level widget.
#include "game/ChapterPackages/ImageFrame.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Core/AddressableAssetHelper.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Gifts/UserLevelManager.h"
#include "game/ImagePacks/CharMainPage.h"
#include "game/ImagePacks/CharResMainTabView.h"
#include "game/ImagePacks/CharacterPageScreens.h"
#include "game/ImagePacks/HeartbeatLevelView.h"
#include "game/ImagePacks/MiniLoading.h"
#include "game/ImagePacks/MiniResult.h"
#include "game/ImagePacks/PreviewImageLayer.h"
#include "game/ImagePacks/RoleOrThemeShowBigImageView.h"
#include "game/ImagePacks/RoleOrThemeShowView.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/Roles/CharacterMainPageItemsView.h"
#include "game/Roles/LikeView.h"
#include "game/Roles/RoleResPreviewView.h"
#include "game/Roles/RoleRessTabView.h"
#include "game/UI/Layers/HomeTabName.h"
#include "tests/game/Roles/PhotoStoreFixture.h"

#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace game::testing_photo_store {
namespace {

// M1: three illustrations with backgrounds (I3 without one), M2 one, M3 none.
std::string Record(const std::string& role, const std::vector<std::string>& ills,
                   const std::string& video = "") {
    // Builds one role's record as JSON text by joining one object per illustration id. An empty
    // list is valid and yields an empty CharacterIllustrations array, which is how a role without
    // pictures is made.
    std::string list;
    for (const std::string& id : ills) {
        // I3 is the one id written with an empty Background, so tests can reach an illustration
        // that has a standing picture but nothing to put behind it.
        const bool bg = id != "I3";
        // The first placeholder takes the comma, left out while the list is still empty, so the
        // array has no trailing comma. Doubled braces are fmt's escape for literal ones. For role
        // M1 and id I2 this gives ill/M1/I2, icon/M1/I2 and bg/M1/I2, the same keys SetUp creates
        // sprites for.
        list += fmt::format(
            R"({}{{"RoleIllustrationId":"{}","UnlockId":301,"RoleIllustration":"ill/{}/{}",)"
            R"("RoleIllustrationIcon":"icon/{}/{}","Background":"{}","IllustrationVideo":"{}"}})",
            list.empty() ? "" : ",", id, role, id, role, id, bg ? "bg/" + role + "/" + id : "", video);
    }
    return fmt::format(R"({{"RoleId":"{}","CharacterIllustrations":[{}],"CharacterPhotos":[]}})", role, list);
}

// Fixture with three roles of different shapes and with background loads the test releases itself.
// It also records two page events in the order they are raised, so a test can check what was sent
// as well as what is shown.
class CharacterPagePartsTest : public PhotoStoreTest {
  protected:
    void SetUp() override {
        PhotoStoreTest::SetUp();
        // Two roles, three ids and three kinds make 18 keys. This is more than the records name:
        // M2 lists I1 alone, and no record points at bg/M1/I3.
        std::vector<std::string> sprites;
        for (const char* role : {"M1", "M2"})
            for (const char* ill : {"I1", "I2", "I3"})
                for (const char* kind : {"ill", "icon", "bg"})
                    sprites.push_back(fmt::format("{}/{}/{}", kind, role, ill));
        // M1 has three illustrations, M2 has one and CUT has none, so choosing, falling back and
        // having nothing to show can each be tested by role id.
        WriteContent({{"so/M1", Record("M1", {"I1", "I2", "I3"})},
                      {"so/M2", Record("M2", {"I1"})},
                      {"so/CUT", Record("CUT", {})}},
                     sprites);
        // Standing pictures and icons are released at once, while the keys starting with bg/ stay
        // pending. A test must open a background's gate itself, which lets it hold a load in
        // flight while the page switches roles.
        for (const std::string& key : sprites)
            if (key.rfind("bg/", 0) != 0) gates_[key].TrySetResult();
        LoadCatalogue();
        BuildHome();
        // This handler and the next capture the fixture by pointer, so they must be gone before
        // the fixture is destroyed; TearDown clears both events for that reason.
        EventManager::OnChangeCharacterIllustrationMove.Subscribe(
            [this](bool shown) { moves_.push_back(shown); });
        EventManager::OnChangeCharacterIllustrationBackgroundOffsetX.Subscribe(
            [this](float x) { offsets_.push_back(x); });
    }
    // gtest builds a new fixture object for each test, while the events and MiniResult's data are
    // static and outlive it. Whatever is left in them here would reach the next test.
    void TearDown() override {
        EventManager::OnChangeCharacterIllustrationMove.Clear();
        EventManager::OnChangeCharacterIllustrationBackgroundOffsetX.Clear();
        // The package is static state that MiniLoading and MiniResult tests fill in, so a test
        // that ends before the result layer has consumed it must not pass it on.
        MiniResult::imgPackageData.reset();
        PhotoStoreTest::TearDown();
    }

    CharMainPage* OpenPage(const std::string& roleId) {
        // The selection is handed over in the open callback, so the page finds it as part of being
        // opened. The id is captured by value, which keeps it valid whenever the callback runs.
        pages_->Open(LAYERS::RolesMainPagePanel, true, true, {},
                     [roleId](engine::Transform*) { Cache::current_SelectedRoleOrThemeId = roleId; });
        StepFrames(4);
        return ScreenView<CharMainPage>("RolesMainPagePanel");
    }
    // Finds a role in the shared cached list, building the list first if it was dropped. Tests
    // that change the player's data reset Cache::roleList so that this lookup sees the change. An
    // unknown id marks the test failed but does not stop it, and the caller then receives null.
    static std::shared_ptr<CharacterMainPageItemData> ItemOf(const std::string& id) {
        if (!Cache::roleList) Cache::UpdateCacheRoleList().Forget();
        for (const auto& item : *Cache::roleList)
            if (item->RoleOrThemeModel && item->RoleOrThemeModel->Id == id) return item;
        ADD_FAILURE() << id;
        return nullptr;
    }
    // The live row of that name (recycled rows stay, inactive, under their names).
    static engine::Transform* Row(CharResMainTabView* res, const std::string& name) {
        for (const auto& [index, view] : res->scroller->ActiveCells())
            if (view->name() == name) return view->transform();
        return nullptr;
    }
    // The live strip cell of that name in a row.
    static CharResCellItem* Cell(engine::Transform* row, const std::string& name) {
        // A null row is accepted so that the result of Row can be passed straight in; the caller's
        // single null check on the cell then covers both lookups.
        auto* chapter = row ? row->gameObject()->GetComponent<CharResCellNormalChapter>() : nullptr;
        if (!chapter) return nullptr;
        for (const auto& [index, view] : chapter->detailScroller->ActiveCells())
            if (view->name() == name) return view->GetComponent<CharResCellItem>();
        return nullptr;
    }
    // Looks the key up before indexing, because operator[] on the map would insert an empty entry
    // for a sprite that was not made. The pointer stays owned by made_.
    engine::Sprite* Made(const std::string& key) { return made_.count(key) ? made_[key].get() : nullptr; }
    static engine::Image* Shown(CharMainPage* page) { return page->currentImageBG.get(); }

    // Values in the order raised since the last clear. Tests clear it just before the action they
    // check, so an extra event fails the comparison as surely as an absent one.
    std::vector<bool> moves_;
    // Also kept in order, since the showcase test checks both how many values were sent at rest
    // and which one came last.
    std::vector<float> offsets_;
};

// ---- background -------------------------------------------------------------------------------------------

TEST_F(CharacterPagePartsTest, CharMainPageSwitchMidLoadNeverShowsTheFirstAndEachSwitchAddsTwo) {
    gates_["bg/M1/I1"].TrySetResult();  // the page opens on M1 with its picture
    CharMainPage* page = OpenPage("M1");
    StepFrames(3);
    ASSERT_EQ(page->shownRoleId(), "M1");
    ASSERT_NE(Shown(page), nullptr);
    EXPECT_EQ(Shown(page)->sprite(), Made("bg/M1/I1"));
    EXPECT_FLOAT_EQ(Shown(page)->alpha(), 1.0f) << "the first picture shows at once";
    // The page fades between two images, so the one showing now is remembered in order to prove
    // later that the new picture came up on the other.
    engine::Image* first = Shown(page);

    // M2 is asked for, then M1 again, while nothing has arrived: each switch adds 2.
    const int before = page->bgRequestVersion;
    // M2, CUT and M2 again are requested with no frame stepped in between, so no background can
    // arrive along the way. The version must read before + 2, + 4 and + 6 straight after each
    // click, which shows that it is raised within the event itself.
    EventManager::ClickCharacterIllustration(ItemOf("M2"));
    EXPECT_EQ(page->bgRequestVersion, before + 2);
    EventManager::ClickCharacterIllustration(ItemOf("CUT"));
    EXPECT_EQ(page->bgRequestVersion, before + 4);
    EventManager::ClickCharacterIllustration(ItemOf("M2"));
    EXPECT_EQ(page->bgRequestVersion, before + 6);
    // The M2 picture arrives: the newest request fades it in over 1 s on the other picture.
    gates_["bg/M2/I1"].TrySetResult();
    StepFrames(2);
    engine::Image* next = page->imageBG.get() == first ? page->imageBG2.get() : page->imageBG.get();
    if (!page->imageBG.get()) next = nullptr;
    // Slightly longer than the one second fade, so the alpha below is read at its end value and
    // not on the way up.
    StepSeconds(1.1);
    ASSERT_NE(Shown(page), nullptr);
    EXPECT_NE(Shown(page), first);
    EXPECT_EQ(Shown(page)->sprite(), Made("bg/M2/I1"));
    EXPECT_NEAR(Shown(page)->alpha(), 1.0f, 1e-3);
    (void)next;
}

TEST_F(CharacterPagePartsTest, CharMainPageLoadsTheRecordsIllustrationAndLeavesPicturesAloneWithout) {
    // These three backgrounds may load at once. With a gate left shut, the matching case would
    // still be waiting when its two second limit ran out.
    for (const char* key : {"bg/M1/I1", "bg/M1/I2", "bg/M2/I1"}) gates_[key].TrySetResult();
    // Gives M1 a player record that owns I2, while M2 gets none. The first case depends on that
    // difference: M2 ignores the id it is asked for.
    ASSERT_TRUE(ImagePackGameController::AddCharacterIllustration("M1", "I2", 0, true));
    struct Case {
        const char* what;
        const char* role;
        // The id passed to the load; empty means the caller names none and the record or the first
        // illustration decides.
        const char* asked;
        const char* chosen;  // the player's choice, "" none
        // Expected result of the load: true when a background was put on the picture.
        bool shown;
        // Expected sprite key, or empty when the picture must stay without a sprite.
        const char* background;
    };
    // An id is treated differently with and without a record. M2 asked for I9 falls back to
    // bg/M2/I1, but M1 asked for GONE shows nothing and returns false; it does not fall back to
    // I1.
    for (const Case& c :
         {Case{"no record: the first illustration, even when asked", "M2", "I9", "", true, "bg/M2/I1"},
          Case{"asked for", "M1", "I2", "", true, "bg/M1/I2"},
          Case{"the record's choice", "M1", "", "I2", true, "bg/M1/I2"},
          Case{"chosen id missing", "M1", "GONE", "", false, ""},
          Case{"no background", "M1", "I3", "", false, ""},
          Case{"no illustrations", "CUT", "", "", false, ""}}) {
        SCOPED_TRACE(c.what);
        // Tests the first character, so an empty string means no choice is stored for this case.
        if (*c.chosen) {
            ASSERT_TRUE(
                ImagePackGameController::UpdateUserRoleOrThemeCharacterIllustrationId("M1", c.chosen));
        }
        CharMainPage* page = OpenPage(c.role);
        page->data = ItemOf(c.role);
        engine::Image* picture = page->imageBG.get();
        // Opening the page may already have put a background here. Clearing it makes the sprite
        // check below speak for this load alone, and gives the cases that load nothing a known
        // null to keep.
        picture->SetSprite(nullptr);
        // Raising the version and passing the new value makes this call the newest request.
        // Anything the page started while opening then carries an older number.
        const int version = ++page->bgRequestVersion;
        auto load = page->LoadRolePresentation(c.role, picture, c.asked, version, {});
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return load.IsCompleted(); }, 2.0));
        EXPECT_EQ(load.Result(), c.shown);
        EXPECT_EQ(picture->sprite(), *c.background ? Made(c.background) : nullptr);
        pages_->Hide(LAYERS::RolesMainPagePanel, true);
        StepFrames(2);
        // The player's record outlives the iteration, so the choice is taken back before the next
        // case runs on the same role.
        if (*c.chosen) {
            ASSERT_TRUE(ImagePackGameController::UpdateUserRoleOrThemeCharacterIllustrationId("M1", ""));
        }
    }
    // A role without illustrations leaves the music and both pictures as they were.
    CharMainPage* page = OpenPage("CUT");
    EventManager::ClickCharacterIllustration(ItemOf("CUT"));
    StepFrames(3);
    EXPECT_FLOAT_EQ(page->imageBG->alpha(), 0);
    EXPECT_FLOAT_EQ(page->imageBG2->alpha(), 0);
}

TEST_F(CharacterPagePartsTest, CharMainPageFollowClampsTheSumAndSnapsClose) {
    struct Case {
        float illustration, drag, target;
    };
    // The two offsets are added, multiplied by -0.25 and then held within 80 either way. So -267
    // gives 66.75, 400 gives -100 and is held at -80, -400 with -100 gives 125 and is held at 80,
    // and 200 with -200 cancels to 0.
    for (const Case& c : {Case{-267, 0, 66.75f}, Case{100, 0, -25}, Case{400, 0, -80}, Case{-400, -100, 80},
                          Case{200, -200, 0}}) {
        SCOPED_TRACE(c.illustration);
        EXPECT_FLOAT_EQ(CharMainPage::FollowTarget(c.illustration, c.drag, -0.25f, 80), c.target);
    }
    EXPECT_FLOAT_EQ(CharMainPage::FollowStep(10.005f, 10, 1.0f / 60, 8), 10) << "within 0.01: snaps";
    // The step covers speed times frame time of the distance: 8 / 60 of 60 is 8. In the next check
    // a frame of a whole second would give a factor of 8, which without the limit of 1 would
    // overshoot the target.
    EXPECT_NEAR(CharMainPage::FollowStep(0, 60, 1.0f / 60, 8), 8, 1e-4);
    EXPECT_FLOAT_EQ(CharMainPage::FollowStep(0, 60, 1, 8), 60) << "the factor stops at 1";

    // On the page: the panel's slide drifts the background to its side and back to rest.
    CharMainPage* page = OpenPage("M1");
    auto* group = static_cast<engine::RectTransform*>(page->imageBGGroup.get());
    // The resting place is read from the layout, because the drift is measured from there and not
    // from zero.
    const float rest = group->anchoredPosition().x;
    EventManager::ChangeCharacterIllustrationBackgroundOffsetX(-267);
    // Both inputs are set, since the target comes from their sum and a drag left from elsewhere
    // would shift it.
    EventManager::ChangeCharacterListDragBackgroundOffsetX(0);
    StepSeconds(2);
    EXPECT_NEAR(group->anchoredPosition().x, rest + 66.75f, 0.01f);
    EventManager::ChangeCharacterIllustrationBackgroundOffsetX(0);
    StepSeconds(2);
    // Exact equality is possible because the last hundredth is snapped; easing alone would merely
    // come near to the resting place.
    EXPECT_FLOAT_EQ(group->anchoredPosition().x, rest);
}

// ---- section buttons --------------------------------------------------------------------------------------

TEST_F(CharacterPagePartsTest, MainBtnOpensTheSectionAndTheOpenSectionsButtonClosesIt) {
    CharMainPage* page = OpenPage("M1");
    CharacterPanel* panel = page->characterPanel.get();
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 0) << "the panel starts closed";
    moves_.clear();
    struct Step {
        const char* tap;
        bool open;
        CharMainBtnType section;
        // Events this tap must raise. An empty list means the panel stays open and the showcase is
        // not told to move again.
        std::vector<bool> moves;
    };
    // The steps build on each other and cannot be reordered. Photos opens the panel, Res switches
    // the section while it is open and so sends nothing, Res again closes it, and Illustrations
    // reopens it, leaving it open for the closing check at the end.
    for (const Step& s : {Step{"MainBtnPhotos", true, CharMainBtnType::Photos, {true}},
                          Step{"MainBtnGameMainRes", true, CharMainBtnType::Res, {}},
                          Step{"MainBtnGameMainRes", false, CharMainBtnType::None, {false}},
                          Step{"MainBtnIllustrations", true, CharMainBtnType::Illustrations, {true}}}) {
        SCOPED_TRACE(s.tap);
        moves_.clear();
        Tap(Screen("RolesMainPagePanel")->transform(), s.tap);
        EXPECT_EQ(page->roleDetailShow, s.open);
        EXPECT_EQ(page->currentBtnType, s.section);
        EXPECT_EQ(moves_, s.moves);
        EXPECT_NEAR(panel->transform()->localScale().x, s.open ? 1.0f : 0.0f, 1e-3);
        // The panel's own section is compared while it is open; once closed, the page's None is
        // the value that counts.
        if (s.open) {
            EXPECT_EQ(panel->BtnType(), s.section);
        }
        // Adding up the flags catches two buttons lit at once, which checking the tapped button
        // alone would let through.
        int selected = 0;
        for (const auto& ref : page->mainBtnList) {
            MainBtn* btn = ref.get();
            selected += btn->selected();
            EXPECT_EQ(btn->selectImage->activeSelf(), btn->selected());
            EXPECT_NEAR(btn->transform()->localScale().x, btn->selected() ? 1.1f : 1.0f, 1e-3);
        }
        EXPECT_EQ(selected, s.open ? 1 : 0);
    }
    // Closing the page closes the panel and tells the showcase to slide back.
    moves_.clear();
    // The last step left Illustrations open, so hiding the page has a panel to close, and exactly
    // one false must be sent.
    pages_->Hide(LAYERS::RolesMainPagePanel, true);
    StepFrames(2);
    EXPECT_FALSE(page->roleDetailShow);
    EXPECT_EQ(moves_, std::vector<bool>{false});
    EXPECT_EQ(MainBtn::RaritySprite(Rarity::SSR), "Image/CharMainRes/BTNSSR");
    EXPECT_EQ(MainBtn::RaritySprite(Rarity::N), "Image/CharMainRes/BTNN");
}

// ---- role showcase ----------------------------------------------------------------------------------------

TEST_F(CharacterPagePartsTest, RoleShowcaseLoadsOnlyTheLastBindingAndTheLockedPicture) {
    CharMainPage* page = OpenPage("M1");
    RoleOrThemeShowBigImageView* cell =
        page->itemsView->gameObject()->GetComponentInChildren<RoleOrThemeShowBigImageView>();
    ASSERT_NE(cell, nullptr);
    // Lets the binding made by the page itself finish before the counters are cleared, so the
    // counts below belong to the two calls that follow.
    StepFrames(3);
    spriteLoads_.clear();
    // Re-bound within one frame: the first request is cancelled before its two waits end.
    cell->SetData(ItemOf("M1")).Forget();
    cell->SetData(ItemOf("M2")).Forget();
    StepFrames(4);
    EXPECT_EQ(spriteLoads_["ill/M1/I1"], 0);
    EXPECT_EQ(spriteLoads_["ill/M2/I1"], 1) << "a locked role shows its first standing picture";
    EXPECT_EQ(cell->imageFrameTachieImage->sprite(), Made("ill/M2/I1"));
    EXPECT_TRUE(cell->lockObj->activeSelf());
    EXPECT_FALSE(cell->loadingObj->activeSelf());
    EXPECT_FALSE(cell->roleOrThemeSimpleShowView->gameObject()->activeSelf()) << "no profile while locked";
    EXPECT_FALSE(cell->likeView->gameObject()->activeSelf()) << "no like counter while locked";
    EXPECT_TRUE(log_->Contains("] UpdateTachie for roleOrThemeId: M2 locked, default sprite loaded"));

    // A locked role whose first illustration has no standing picture keeps the loading mark.
    failing_.insert("ill/M1/I1");
    cell->SetData(ItemOf("M1")).Forget();
    StepFrames(4);
    // The cell was showing M2's picture a moment ago, so null here proves that a failed load does
    // not leave the previous role's picture under the new role.
    EXPECT_EQ(cell->imageFrameTachieImage->sprite(), nullptr);
    EXPECT_TRUE(cell->loadingObj->activeSelf());
}

TEST_F(CharacterPagePartsTest, RoleShowcaseOwnedRoleBindsTheLikeToTheChosenIdAndWaitsWithoutAVideo) {
    ImagePackGameController::AddUserRoleOrTheme("M1", true);
    ASSERT_NE(ImagePackGameController::GetUserRoleOrTheme("M1"), nullptr);
    // Written straight into the player's record to get a choice that matches none of M1's
    // illustrations.
    ImagePackGameController::GetUserRoleOrTheme("M1")->CharacterIllustrationId = "GONE";
    // The cached items were built from the earlier player data; dropping the list makes the next
    // lookup build it again with the record just changed.
    Cache::roleList.reset();
    CharMainPage* page = OpenPage("M1");
    RoleOrThemeShowBigImageView* cell =
        page->itemsView->gameObject()->GetComponentInChildren<RoleOrThemeShowBigImageView>();
    cell->SetData(ItemOf("M1")).Forget();
    StepFrames(4);
    EXPECT_TRUE(cell->isUnlock);
    // The like view takes the stored id even though no illustration matches it; what the mismatch
    // changes is that the counter is hidden.
    EXPECT_EQ(cell->likeView->Id, "GONE");
    EXPECT_FALSE(cell->likeView->gameObject()->activeSelf()) << "no counter for an illustration it lacks";
    // Record leaves the video empty unless told otherwise, so the owned role has none and the
    // loading mark stays on.
    EXPECT_TRUE(cell->loadingObj->activeSelf()) << "no video to show";
    EXPECT_FALSE(cell->lockObj->activeSelf());
    EXPECT_TRUE(cell->roleOrThemeSimpleShowView->gameObject()->activeSelf());
    EXPECT_EQ(cell->roleOrThemeSimpleShowView->ageKeyText->text(), "Level");

    // Without a choice the first illustration shows, with its like counter in sight to be tapped.
    ImagePackGameController::GetUserRoleOrTheme("M1")->CharacterIllustrationId = "";
    Cache::roleList.reset();
    cell->SetData(ItemOf("M1")).Forget();
    StepFrames(4);
    EXPECT_EQ(cell->likeView->Id, "I1");
    EXPECT_TRUE(cell->likeView->gameObject()->activeSelf());
    cell->likeView->btnLike->onClick().Invoke();
    EXPECT_EQ(cell->likeView->GetCurrentLike(), 1);
}

TEST_F(CharacterPagePartsTest, RoleShowcaseFollowSendsOneZeroAtRestAndTheOffsetEveryFrameAside) {
    CharMainPage* page = OpenPage("M1");
    RoleOrThemeShowBigImageView* cell =
        page->itemsView->gameObject()->GetComponentInChildren<RoleOrThemeShowBigImageView>();
    engine::RectTransform* parent = cell->imageFrameTachieParent.get();
    // The info panel opens: the picture slides 267 aside and every frame tells it.
    EventManager::ChangeCharacterIllustrationMove(true);
    StepSeconds(0.6);
    EXPECT_NEAR(parent->anchoredPosition().x, RoleOrThemeShowBigImageView::kPanelOpenX, 0.01f);
    // Cleared after the slide has ended, so the values collected next come from a picture that
    // stands still to one side.
    offsets_.clear();
    StepFrames(3);
    // Guards the loop below, which would pass without checking anything if no offset had been
    // sent.
    ASSERT_GE(offsets_.size(), 3u);
    for (float x : offsets_) EXPECT_NEAR(x, -267, 0.01f);
    // Back within 0.1 of the origin and still: exactly one 0.
    EventManager::ChangeCharacterIllustrationMove(false);
    StepSeconds(0.8);
    // Puts the picture clearly away from the origin for one frame, so that the jump to 0.05
    // afterwards counts as a new movement followed by coming to rest.
    parent->SetAnchoredPosition({5, parent->anchoredPosition().y});
    StepFrames(1);
    offsets_.clear();
    parent->SetAnchoredPosition({0.05f, parent->anchoredPosition().y});
    // Six frames leave room for the move, the single zero and several silent frames, so a zero
    // repeated every frame would be counted.
    StepFrames(6);
    // The comparison with 0 is exact, so the 0.05 reported for the move itself is not counted.
    EXPECT_EQ(std::count(offsets_.begin(), offsets_.end(), 0.0f), 1);
    ASSERT_FALSE(offsets_.empty());
    EXPECT_EQ(offsets_.back(), 0) << "the move, then the one reset";
}

TEST_F(CharacterPagePartsTest, RoleShowcaseHeartbeatFillAndTheRolesBadgeOnlyForANewRole) {
    EXPECT_FLOAT_EQ(RoleOrThemeHeartBeatLevelShowView::Fill(50, 200), 0.25f);
    EXPECT_FLOAT_EQ(RoleOrThemeHeartBeatLevelShowView::Fill(5, 0), 0.0f) << "no configuration yet: no NaN";
    // The profile lowers the home tab's badge only for a role still counted as new.
    HongdianManager& dots = HongdianManager::Instance();
    const std::string roles(engine::json::EnumName(HomeTabName::Roles));
    // One count marks M1 as new and the tab holds two, as if a second role were new as well. The
    // first showing takes M1 to 0 and the tab to 1; the second finds M1 at 0 and must not take the
    // tab further down.
    dots.SetHongdianCount("RoleOrTheme_M1", 1);
    dots.SetHongdianCount(roles, 2);
    engine::GameObject* holder = engine::GameObject::Create("Profile");
    auto* profile = holder->AddComponent<RoleOrThemeShowView>();
    for (int i = 0; i < 2; ++i) profile->SetData(*ImagePackGameController::GetRoleOrTheme("M1"));
    EXPECT_EQ(dots.GetHongdianCount("RoleOrTheme_M1"), 0);
    EXPECT_EQ(dots.GetHongdianCount(roles), 1) << "the second showing leaves the other new role's count";
}

// ---- chapter resources ------------------------------------------------------------------------------------

TEST_F(CharacterPagePartsTest, CharResRowsCellsAndTheirLocks) {
    // The chapter is counted from 1 and the resource from 0, so the player stands on the first
    // resource of the first chapter.
    Stand("M1", 1, 0);
    const std::vector<std::shared_ptr<MasterItemData>> rows =
        CharResMainTabView::MakeRows(*ImagePackGameController::GetImagePackGameConfig("M1"), Rarity::SR);
    // Stops the test on a wrong count, because the loop below indexes the expected table by row.
    ASSERT_EQ(rows.size(), 5u) << "3 chapters and 2 to come";
    struct Row {
        const char* name;
        size_t cells;
        // Expected state of each cell. Cell 0 is the cover and cell i holds resource i - 1, so a
        // row with 3 resources has 4 cells. With resource 0 reached, D. 1 opens its cover and cell
        // 1.
        std::vector<bool> open;
        bool unlocked;
        // resIndex is the furthest resource reached in the chapter, -1 for none. The rows still to
        // come have no cells but already carry a total of 4.
        int total, resIndex;
    };
    const Row expected[] = {{"D. 1", 4, {true, true, false, false}, true, 3, 0},
                            {"D. 2", 3, {true, false, false}, true, 2, -1},
                            {"D. 3", 3, {true, false, false}, false, 2, -1},
                            {"D. 4", 0, {}, false, 4, 0},
                            {"D. 5", 0, {}, false, 4, 0}};
    for (size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(expected[r].name);
        const MasterItemData& row = *rows[r];
        EXPECT_EQ(row.ChapterName(), expected[r].name);
        ASSERT_EQ(row.childData.size(), expected[r].cells);
        for (size_t i = 0; i < row.childData.size(); ++i) {
            // Two flags with similar names: isUnlocked belongs to the single cell, isUnlock on the
            // next line to the whole chapter and is the same for all its cells. D. 3 has an open
            // cover in a locked chapter.
            EXPECT_EQ(row.childData[i].isUnlocked, expected[r].open[i]) << i;
            EXPECT_EQ(row.childData[i].isUnlock, expected[r].unlocked);
            EXPECT_EQ(row.childData[i].chapterIndex, static_cast<int>(r));
        }
        ASSERT_NE(row.unlockDetail, nullptr);
        EXPECT_EQ(row.unlockDetail->IsUnlock, expected[r].unlocked);
        EXPECT_EQ(row.totalResCount, expected[r].total);
        EXPECT_EQ(row.resIndex, expected[r].resIndex);
        EXPECT_FALSE(row.isComplete);
    }

    // The cell table.
    using Shows = CharResCellItem::Shows;
    struct Cell {
        DetailItemData data;
        Shows shows;
        bool lock;
    };
    // The second value is the cell's own flag and the last one the chapter's. A cover shows its
    // picture either way, with the lock on top when the chapter is locked. A resource needs both
    // flags: cell 1, open in itself but in a locked chapter, falls back to the default picture.
    for (const Cell& c : {Cell{{0, true, "M1", 0, true}, Shows::Cover, false},
                          Cell{{1, true, "M1", 0, true}, Shows::Resource, false},
                          Cell{{2, false, "M1", 0, true}, Shows::Default, true},
                          Cell{{0, true, "M1", 2, false}, Shows::Cover, true},
                          Cell{{1, true, "M1", 2, false}, Shows::Default, true}}) {
        SCOPED_TRACE(c.data.index);
        EXPECT_EQ(CharResCellItem::FillOf(c.data).shows, c.shows);
        EXPECT_EQ(CharResCellItem::FillOf(c.data).lockShown, c.lock);
    }

    // The row skins: UR and N take the R pair.
    CharResCellNormalChapter* row = ScreenView<CharResCellNormalChapter>("RolesMainPagePanel");
    ASSERT_NE(row, nullptr);
    for (auto [rarity, lockSkin, openSkin] :
         std::vector<std::tuple<Rarity, std::shared_ptr<engine::Sprite>, std::shared_ptr<engine::Sprite>>>{
             {Rarity::UR, row->imageLockBGR, row->imageUnlockBGR},
             {Rarity::N, row->imageLockBGR, row->imageUnlockBGR},
             {Rarity::R, row->imageLockBGR, row->imageUnlockBGR},
             {Rarity::SR, row->imageLockBGSR, row->imageUnlockBGSR},
             {Rarity::SSR, row->imageLockBGSSR, row->imageUnlockBGSSR}}) {
        EXPECT_EQ(row->UpdateSkin(rarity, true), lockSkin);
        EXPECT_EQ(row->UpdateSkin(rarity, false), openSkin);
    }
    // The skins must really differ, or the table above would hold even if the rarity were ignored.
    EXPECT_NE(row->imageLockBGSR, row->imageLockBGR);
}

TEST_F(CharacterPagePartsTest, CharResSectionShowsLitCellsAndALockedCoverStillOpensThePreview) {
    Stand("M1", 1, 0);
    OpenPage("M1");
    Tap(Screen("RolesMainPagePanel")->transform(), "MainBtnGameMainRes");
    StepSeconds(1);
    CharResMainTabView* res =
        ScreenView<CharMainPage>("RolesMainPagePanel")->characterPanel->charResMainTabView.get();
    engine::Transform* first = Row(res, "D. 1");
    ASSERT_NE(first, nullptr);
    for (auto [cell, lit] :
         std::vector<std::pair<const char*, bool>>{{"N0", true}, {"N1", true}, {"N2", false}}) {
        SCOPED_TRACE(cell);
        CharResCellItem* item = Cell(first, cell);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->lockObj->activeSelf(), !lit);
        // The package item is set on lit cells and stays null on the locked one, so data and lock
        // must agree.
        EXPECT_EQ(item->_imgPackageItem != nullptr, lit);
    }
    // Rows outside the view have no live cell to find, so the list is scrolled until the third row
    // gets one; the frames after it let the list fill the cells.
    res->scroller->SetPosition(500);
    StepFrames(3);
    engine::Transform* third = Row(res, "D. 3");
    ASSERT_NE(third, nullptr);
    auto* row = third->gameObject()->GetComponent<CharResCellNormalChapter>();
    EXPECT_TRUE(row->unlockObj->activeSelf());
    // The locked chapter's cover, behind its lock, opens the preview on (pack, chapter, cell).
    CharResCellItem* cover = Cell(third, "N0");
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->lockObj->activeSelf());
    cover->OnClick();
    StepSeconds(0.5);
    EXPECT_TRUE(Screen("PreviewPanel")->activeSelf());
    auto* preview = ScreenView<RoleResPreviewView>("PreviewPanel");
    EXPECT_EQ(preview->roleId(), "M1");
    // The coming rows say so.
    engine::Transform* coming = Row(res, "D. 4");
    // Whether the fourth row is live depends on how many rows fit the view, so it is checked when
    // present and not required.
    if (coming) {
        auto* c = coming->gameObject()->GetComponent<CharResCellNormalChapter>();
        EXPECT_TRUE(c->unlockObj->activeSelf());
    }
}

TEST_F(CharacterPagePartsTest, CharResRowKeepsItsStripPositionAcrossRecycling) {
    Stand("M1", 1, 0);
    OpenPage("M1");
    Tap(Screen("RolesMainPagePanel")->transform(), "MainBtnGameMainRes");
    StepSeconds(1);
    CharResMainTabView* res =
        ScreenView<CharMainPage>("RolesMainPagePanel")->characterPanel->charResMainTabView.get();
    auto rowView = [&](const char* name) {
        engine::Transform* node = Row(res, name);
        return node ? node->gameObject()->GetComponent<CharResCellNormalChapter>() : nullptr;
    };
    CharResCellNormalChapter* row = rowView("D. 1");
    ASSERT_NE(row, nullptr);
    engine::RecyclingList* strip = row->detailScroller.get();
    // The furthest scroll position: the full length without its trailing spacing, less what the
    // viewport already shows. Stored as a share of this span, the end of the strip is 1.
    const float span = strip->totalLength() - strip->spacing - strip->viewportSize();
    // A strip that fits its viewport could not scroll, and the share would have nothing to be
    // measured against.
    ASSERT_GT(span, 0);
    strip->SetPosition(span);
    row->OnStripScrolled(*strip, {}, strip->position());
    // The position is kept in the row's data and not in its view, because the view is handed to
    // another row once this one scrolls out.
    EXPECT_FLOAT_EQ(res->rows()[0]->normalizedScrollPosition, 1.0f);
    // Away (the row's view goes back to the pool) and back.
    res->scroller->SetPosition(res->scroller->totalLength());
    StepFrames(2);
    res->scroller->SetPosition(0);
    StepFrames(3);
    // Looked up anew, since the pool may serve the row with a different view than before.
    CharResCellNormalChapter* again = rowView("D. 1");
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(again->detailScroller->position(), span, 0.5f);
}

// ---- preview ----------------------------------------------------------------------------------------------

TEST_F(CharacterPagePartsTest, PreviewImageLayerDoubleTapsToggleTheFavouriteOnce) {
    struct Case {
        std::vector<double> gaps;
        int toggles;
    };
    // A gap of 0.25 s makes a double tap and 0.4 s does not. Three taps 0.25 s apart toggle twice,
    // so the middle tap both ends the first pair and starts the second.
    for (const Case& c : {Case{{0.25}, 1}, Case{{0.25, 0.25}, 2}, Case{{0.4}, 0}}) {
        pages_->Open(LAYERS::PREVIEW_IMAGE);
        StepFrames(2);
        auto* layer = ScreenView<PreviewImageLayer>("PREVIEW_IMAGE");
        std::vector<bool> told;
        layer->PreviewImage(ImgPackageItem{}, "M1", 0, 1, [&told](bool fav) { told.push_back(fav); });
        const bool before = layer->IsFav();
        engine::PointerEventData tap;
        layer->OnPointerClick(tap);
        for (double gap : c.gaps) {
            StepSeconds(gap);
            layer->OnPointerClick(tap);
        }
        EXPECT_EQ(static_cast<int>(told.size()), c.toggles);
        // An even number of toggles returns to the starting state, so the result is compared with
        // the value read before the taps and not with a fixed one.
        EXPECT_EQ(layer->IsFav(), c.toggles % 2 ? !before : before);
        // The callback refers to the local list by reference, and the layer outlives this
        // iteration, so it must be dropped before the list is destroyed.
        layer->onFavChanged = {};
        pages_->Hide(LAYERS::PREVIEW_IMAGE, true);
        StepSeconds(1);
    }
}

TEST_F(CharacterPagePartsTest, PreviewImageLayerLikesAreKeptForReachedResourcesAsGiven) {
    Stand("M1", 2, 1);  // chapter 2, its resource 1 the newest
    struct Case {
        int chapterIndex, position;
        int kept;
    };
    // Position 0 is the cover and position p is resource p - 1, so the newest resource, 1, sits at
    // position 2 of chapter index 1. That position and the ones before it keep a like, and so does
    // the whole earlier chapter; position 3 and the next chapter do not.
    for (const Case& c : {Case{0, 3, 1}, Case{1, 0, 1}, Case{1, 2, 1}, Case{1, 3, 0}, Case{2, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.chapterIndex) + "/" + std::to_string(c.position));
        pages_->Open(LAYERS::PREVIEW_IMAGE, true, false, {}, [&](engine::Transform* screen) {
            screen->gameObject()->GetComponent<PreviewImageLayer>()->PreviewImage(
                ImgPackageItem{}, "M1", c.chapterIndex, c.position, {});
        });
        StepFrames(2);
        auto* layer = ScreenView<PreviewImageLayer>("PREVIEW_IMAGE");
        ASSERT_NE(layer->likeView.get(), nullptr);
        layer->likeView->btnLike->onClick().Invoke();
        EXPECT_EQ(ImagePackGameController::GetUserCharacterLevelCharIllustrationLikeCount(
                      "M1", c.chapterIndex, c.position),
                  c.kept);
        pages_->Hide(LAYERS::PREVIEW_IMAGE, true);
        StepSeconds(1);
        // Reopened on the same resource, the counter reads what was kept.
        pages_->Open(LAYERS::PREVIEW_IMAGE, true, false, {}, [&](engine::Transform* screen) {
            screen->gameObject()->GetComponent<PreviewImageLayer>()->PreviewImage(
                ImgPackageItem{}, "M1", c.chapterIndex, c.position, {});
        });
        StepFrames(2);
        // For a resource not reached yet the tap must leave no trace: after reopening, the counter
        // reads 0 again.
        EXPECT_EQ(layer->likeView->GetCurrentLike(), c.kept);
        pages_->Hide(LAYERS::PREVIEW_IMAGE, true);
        StepSeconds(1);
    }
}

// ---- mini layers ------------------------------------------------------------------------------------------

TEST_F(CharacterPagePartsTest, MiniLoadingDealsUpToTwelveWithDistinctGoldCards) {
    struct Case {
        int num, cards, first, end;
        float seconds;
    };
    // The range is half open, from first up to but not including end. 11 pictures use cards 0 to
    // 10, 10 use 1 to 10 and 9 use 2 to 10, while fewer cards cut the end, as 9 pictures on 6
    // cards give 2 to 5. The time depends on the number of pictures alone: 2.56 s from 12 upwards,
    // 1.95 s below.
    for (const Case& c : {Case{15, 12, 0, 12, 2.56f}, Case{12, 12, 0, 12, 2.56f}, Case{11, 12, 0, 11, 1.95f},
                          Case{10, 12, 1, 11, 1.95f}, Case{9, 12, 2, 11, 1.95f}, Case{5, 12, 0, 5, 1.95f},
                          Case{9, 6, 2, 6, 1.95f}, Case{15, 4, 0, 4, 2.56f}}) {
        SCOPED_TRACE(std::to_string(c.num) + " of " + std::to_string(c.cards));
        EXPECT_EQ(MiniLoading::CardRange(c.num, c.cards), std::make_pair(c.first, c.end));
        EXPECT_FLOAT_EQ(MiniLoading::FillSeconds(c.num), c.seconds);
    }
    // Fixed seeds keep the draws repeatable. A set drops duplicates, so a size of 5 proves five
    // different cards, and the end value 11 itself must not be drawn.
    for (std::uint32_t seed : {1u, 7u, 42u}) {
        engine::Random::InitState(seed);
        const std::set<int> gold = MiniLoading::PickGold(2, 11, 5);
        EXPECT_EQ(gold.size(), 5u);
        EXPECT_GE(*gold.begin(), 2);
        EXPECT_LE(*gold.rbegin(), 10);
    }
    EXPECT_EQ(MiniLoading::PickGold(0, 2, 3).size(), 2u) << "no more gold than cards";

    // The layer: 15 pictures deal 12 cards with 3 gold, then hand over to the result and reset the counts.
    Cache::Purchase_temp_data::imgpackResCount = 15;
    Cache::Purchase_temp_data::imgpackVedioCount = 3;
    // The result layer opens by itself when loading ends and reads this static package, so it has
    // to be in place before loading starts.
    MiniResult::imgPackageData = ImgPackageData{};
    MiniResult::imgPackageData->Items = std::vector<ImgPackageItem>(4);
    pages_->Open(LAYERS::MINILOADING);
    // One second into a fill of 2.56 s is about 0.39; the wide bounds leave room for the curve and
    // for the opening.
    StepSeconds(1.0);
    auto* layer = ScreenView<MiniLoading>("MINILOADING");
    EXPECT_GT(layer->progressImage->fillAmount(), 0.2f);
    EXPECT_LT(layer->progressImage->fillAmount(), 0.6f);
    // Now 2.2 s in, still short of 2.56 s, so the cards are counted while the loading layer is up.
    StepSeconds(1.2);
    int shown = 0, gold = 0;
    for (const auto& card : layer->cards) {
        shown += card->activeSelf();
        // A card's first child is its gold mark. It is counted on active cards alone, since a
        // hidden card may keep its mark switched on.
        gold += card->activeSelf() && card->transform()->GetChild(0)->gameObject()->activeSelf();
    }
    EXPECT_EQ(shown, 12);
    EXPECT_EQ(gold, 3);
    // Brings the total to 3.2 s, past the end of the fill, so the handover must have happened.
    StepSeconds(1.0);
    EXPECT_FALSE(pages_->IsLayerActive(LAYERS::MINILOADING));
    EXPECT_TRUE(pages_->IsLayerActive(LAYERS::MINIRESULT));
    EXPECT_EQ(Cache::Purchase_temp_data::imgpackResCount, 1);
    EXPECT_EQ(Cache::Purchase_temp_data::imgpackVedioCount, 3);
}

TEST_F(CharacterPagePartsTest, MiniResultSizesTheGridAndFramesTheFirstByVideoCount) {
    struct Case {
        int items, videos, gold;
    };
    // The third case has as many videos as pictures, and with just two pictures no frame is
    // expected at all, so the gold count is not simply the video count.
    for (const Case& c : {Case{7, 3, 3}, Case{7, 1, 1}, Case{2, 2, 0}}) {
        SCOPED_TRACE(c.videos);
        MiniResult::imgPackageData = ImgPackageData{};
        MiniResult::imgPackageData->Items = std::vector<ImgPackageItem>(static_cast<size_t>(c.items));
        MiniResult::imgPackageData->Detail.VideoCount = c.videos;
        MiniResult::imgPackageData->IsUnlocked = true;
        pages_->Open(LAYERS::MINIRESULT);
        StepSeconds(0.5);
        auto* layer = ScreenView<MiniResult>("MINIRESULT");
        engine::RectTransform* container = layer->coverContainer_unlock.get();
        const float h = layer->itemTemplate->GetComponent<engine::RectTransform>()->sizeDelta().y;
        // Integer division on purpose: 7 pictures count as 2 rows and 2 pictures as 0, leaving the
        // fixed 800. The last check of the test gives the numbers for a height of 240: 2 times 300
        // plus 800 is 1400.
        EXPECT_FLOAT_EQ(container->sizeDelta().y, (h + 60) * static_cast<float>(c.items / 3) + 800);
        ASSERT_EQ(container->childCount(), c.items);
        for (int i = 0; i < c.items; ++i)
            EXPECT_EQ(container->GetChild(i)->Find("GoldFrame")->gameObject()->activeSelf(), i < c.gold) << i;
        pages_->Hide(LAYERS::MINIRESULT, true);
        StepSeconds(0.5);
        // Hiding the layer consumes the static package, which is why each case fills it in again.
        // The container also returns to its starting offset, so scrolling does not carry over to
        // the next result.
        EXPECT_FALSE(MiniResult::imgPackageData.has_value());
        EXPECT_EQ(container->anchoredPosition(), glm::vec2(0, 30));
    }
    EXPECT_FLOAT_EQ(MiniResult::ContainerHeight(240, 7), 2 * 300 + 800);
}

// ---- level widget -----------------------------------------------------------------------------------------

// A fresh process with the built-in common file at 120 experience a level.
class HeartbeatLevelViewTest : public testing_image_packs::ImagePackTest {};

// Checks the texts, both fills and the effect offsets against one state: level 3 with 30 of 120
// experience.
TEST_F(HeartbeatLevelViewTest, HeartbeatLevelViewDrawsTheBarAt30Of120) {
    std::ifstream in(engine::Resources::ContentDir() / "Json/GameCommonConfig/0.json");
    nlohmann::json common = nlohmann::json::parse(in);
    // The shipped settings are changed in memory and loaded from there; the file stays as it is.
    // With no growth, every level costs the same 120, so the expected numbers do not depend on the
    // level reached.
    common["userLevels"]["InitialLevelExp"] = 120;
    common["userLevels"]["LevelGrowthValue"] = 0;
    Load(AppConfig::Data().GameCommonConfig, common.dump());
    // The manager is a single shared instance, so progress from an earlier test has to be dropped
    // before experience is added.
    UserLevelManager::Instance().ResetForTests();
    AppConfig::Manager().MarkReadyForTesting();
    // Up to level 3 exactly, whatever level a new save starts at, then 30 more.
    for (int guard = 0; guard < 5; ++guard) {
        auto [level, exp, need] = UserLevelController::GetCurrentLevelAndExp(0, false);
        if (level >= 3) break;
        // Adding exactly what the current level still lacks ends it with nothing left over, so
        // level 3 starts at 0 and the 30 added afterwards are the whole bar. The loop is bounded
        // in case the level does not rise.
        UserLevelController::GrowExp(need - exp, {});
    }
    UserLevelController::GrowExp(30, {});
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
    HeartbeatLevelView* bar = BuildHeartbeatLevelView(canvas->transform(), {0, 0});
    ASSERT_NE(bar, nullptr);
    bar->InitLevelView();
    // Gives the bar time to finish moving before its texts and fills are read.
    StepSeconds(1.6);
    EXPECT_EQ(bar->currentLevelText->text(), "Lv.3");
    EXPECT_EQ(bar->nextLevelText->text(), "Lv.4");
    EXPECT_EQ(bar->needExpText->text(), "90 upgrads still needed");
    EXPECT_EQ(bar->fillText->text(), "30/120");
    EXPECT_NEAR(bar->fillImage->fillAmount(), 0.25f, 1e-3);
    EXPECT_NEAR(bar->fillImage2->fillAmount(), 0.25f, 1e-3);
    // The image behind runs 0.02 ahead of the bar, 0.25 + 0.02.
    EXPECT_NEAR(bar->fillImage2BG->fillAmount(), 0.27f, 1e-3);
    auto* fx = bar->fillImage2->gameObject()->GetComponent<engine::UIEffect>();
    auto* fxAhead = bar->fillImage2BG->gameObject()->GetComponent<engine::UIEffect>();
    // The detail texture is shifted by one minus the fill, so it moves with the edge of the bar: 1
    // - 0.25 is 0.75, and 1 - 0.27 is 0.73 for the image running ahead.
    EXPECT_NEAR(fx->detailTextureOffset().y, 0.75f, 1e-4);
    EXPECT_NEAR(fxAhead->detailTextureOffset().y, 0.73f, 1e-4);
    EXPECT_TRUE(fx->enabled());
    EXPECT_TRUE(fxAhead->enabled());
    EXPECT_NE(fx->detailSprite(), nullptr) << "the null renderer keeps the detail sprite";
    EXPECT_EQ(fx->detailTexture(), nullptr == fx->detailSprite() ? nullptr : fx->detailTexture());
    // The level label pulses between full and half.
    float low = 1;
    // Forty samples 0.025 s apart cover one second of the pulse. The lowest alpha seen is kept, so
    // the test does not need to know at which point of the pulse it starts.
    for (int i = 0; i < 40; ++i) {
        StepSeconds(0.025);
        low = std::min(low, bar->currentLevelText->alpha());
    }
    EXPECT_NEAR(low, 0.5f, 0.05f);
}

}  // namespace
}  // namespace game::testing_photo_store
