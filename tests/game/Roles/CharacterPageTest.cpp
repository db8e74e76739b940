// The character page and what it holds: the carousel (which role it opens on, one preview per drag, the
// commit by the newest version, the background's drag offset), the panel's tabs and skins, the like
// counter, the illustration list, the owned-photos tab and the full-screen resource preview.
#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/ResDownLoad.h"
#include "game/ImagePacks/CharMainPage.h"
#include "game/ImagePacks/CharResMainTabView.h"
#include "game/Roles/CharacterIllustrationView.h"
#include "game/Roles/CharacterIllustrationsView.h"
#include "game/Roles/CharacterMainPageItemsView.h"
#include "game/Roles/CharacterPanel.h"
#include "game/Roles/CharacterPhotosView.h"
#include "game/Roles/CharacterRarityView.h"
#include "game/Roles/LikeView.h"
#include "game/Roles/RarityGroupView.h"
#include "game/Roles/RoleResCellView.h"
#include "game/Roles/RoleResPreviewView.h"
#include "game/Roles/RoleResStoreGroupMoreView.h"
#include "game/Roles/RoleRessTabView.h"
#include "game/Roles/UnlockView.h"
#include "tests/game/Roles/PhotoStoreFixture.h"

#include "platform/gallery/GalleryService.h"

#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

namespace game::testing_photo_store {
namespace {

// Drives the character page as a player does, by opening screens, tapping named buttons and
// stepping frames, and reads the result from the views, the player's records and the event bus.
// SetUp installs two small roles, M1 and M2, and subscribes recorders that append role clicks,
// snaps and drag offsets to three vectors; tests clear them before the step they measure. Much of
// the page fills over several frames, so the helpers step frames after each action. Gallery state,
// storage faults and subscriptions outlive a test object, and TearDown resets them.
class CharacterPageTest : public PhotoStoreTest {
  protected:
    void SetUp() override {
        PhotoStoreTest::SetUp();
        platform::GalleryService::Reset();
        // The last number of a photo set is its picture count: SR has 3, giving C1 to C3, and P
        // has 1. The last number of an illustration is its rarity: 0 is R, 1 SR, 2 SSR and 3 UR.
        // The order inside a list matters too, since the selection rule takes the first entry that
        // fits.
        Roles({{"so/M1", RoleRecord("M1", {{"SR", 301, 1, 0, 3}, {"FIVE", 301, 2, 0, 5}},
                                    {{"IG", 301, 1}, {"IC", 303, 2}, {"IS", 302, 0}, {"IU", 301, 3}})},
               {"so/M2", RoleRecord("M2", {{"P", 301, 1, 0, 1}}, {{"JG", 301, 1}})}});
        BuildHome();
        // An event without an item or without a role model is recorded as "?", so it shows up in a
        // comparison instead of crashing the recorder.
        EventManager::OnClickCharacterIllustration.Subscribe(
            [this](std::shared_ptr<CharacterMainPageItemData> item) {
                clicks_.push_back(item && item->RoleOrThemeModel ? item->RoleOrThemeModel->Id.value_or("")
                                                                 : "?");
            });
        EventManager::OnSnapEvent.Subscribe([this](int index) { snaps_.push_back(index); });
        EventManager::OnChangeCharacterListDragBackgroundOffsetX.Subscribe(
            [this](float offset) { offsets_.push_back(offset); });
    }
    void TearDown() override {
        // Faults are lifted before the base class tears down, so a test that stopped half way does
        // not leave the save store failing for the next one.
        engine::Storage::SaveGames().InjectFaults({});
        platform::GalleryService::Reset();
        // The recorders capture this. Left subscribed, they would write into vectors of a test
        // object that no longer exists.
        EventManager::OnClickCharacterIllustration.Clear();
        EventManager::OnSnapEvent.Clear();
        EventManager::OnChangeCharacterListDragBackgroundOffsetX.Clear();
        PhotoStoreTest::TearDown();
    }

    // The page as a role card opens it, on `roleId`.
    CharMainPage* OpenPage(const std::string& roleId, const std::string& pending = {}) {
        // The current role is set in the callback handed to Open, so the page finds it while it is
        // being opened and not a frame later.
        pages_->Open(LAYERS::RolesMainPagePanel, true, true, {},
                     [roleId](engine::Transform*) { Cache::current_SelectedRoleOrThemeId = roleId; });
        // The remembered role is announced after Open but before any frame is stepped, so the
        // request is already waiting when the carousel settles on its first role.
        if (!pending.empty()) EventManager::RoleMainPageClickToSnapEvent(pending, true);
        StepFrames(4);
        return ScreenView<CharMainPage>("RolesMainPagePanel");
    }
    void ClosePage() {
        pages_->Hide(LAYERS::RolesMainPagePanel, true);
        StepFrames(2);
    }
    // Looked up anew on every call, so no test holds a panel pointer from before the page was
    // closed and opened again.
    CharacterPanel* Panel() { return ScreenView<CharMainPage>("RolesMainPagePanel")->characterPanel.get(); }
    CharacterIllustrationsView* Illustrations() { return Panel()->characterIllustrationsView.get(); }
    CharacterPhotosView* Photos() { return Panel()->characterPhotosView.get(); }
    // Taps the button by its object name, then gives the tab's list twelve frames to fill; M1's
    // longest list has four entries.
    void ShowTab(const char* button) {
        Tap(Screen("RolesMainPagePanel")->transform(), button);
        StepFrames(12);
    }
    // An unknown id is recorded as a failure and answered with an empty item, so the caller can
    // still read its flags. The empty item has had no illustration data set by this helper.
    std::shared_ptr<CharacterIllustrationItemData> Item(const std::string& id) {
        for (const auto& item : Illustrations()->data())
            if (item->illustrationData->RoleIllustrationId == id) return item;
        ADD_FAILURE() << id;
        return std::make_shared<CharacterIllustrationItemData>();
    }
    // Reads the choice from the list's data, while Marked below reads it from the cells on screen.
    // The two are separate so a test can tell a changed choice from a moved mark.
    std::vector<std::string> Selected() {
        std::vector<std::string> ids;
        for (const auto& item : Illustrations()->data())
            if (item->IsSelected) ids.push_back(item->illustrationData->RoleIllustrationId);
        return ids;
    }
    // Entries whose selection mark shows.
    std::vector<std::string> Marked() {
        std::vector<std::string> ids;
        for (auto* entry :
             Illustrations()->gameObject()->GetComponentsInChildren<CharacterIllustrationView>())
            if (entry->SelectedImage->gameObject()->activeSelf())
                ids.push_back(entry->itemData->illustrationData->RoleIllustrationId);
        return ids;
    }
    // Writes the ownership record straight through the controller. Tests that want an open list to
    // show it then raise the purchase event or set the role again.
    static void OwnIllustration(const std::string& role, const std::string& id) {
        ASSERT_TRUE(ImagePackGameController::AddCharacterIllustration(role, id, 0, true));
    }
    static void OwnPhoto(const std::string& role, const std::string& id) {
        ASSERT_TRUE(ImagePackGameController::AddCharacterPhoto(role, id, 0, true));
    }
    // The callback runs on the screen during Open, so the preview has its target before the three
    // frames in which the pager is laid out. It is captured by value, because it is kept inside
    // the function handed to the page manager.
    RoleRessTabView* OpenPreview(const std::function<void(RoleResPreviewView*)>& set) {
        pages_->Open(LAYERS::PreviewPanel, true, true, {}, [set](engine::Transform* screen) {
            set(screen->gameObject()->GetComponentInChildren<RoleResPreviewView>(true));
        });
        StepFrames(3);
        return ScreenView<RoleRessTabView>("PreviewPanel");
    }

    std::vector<std::string> clicks_;
    std::vector<int> snaps_;
    std::vector<float> offsets_;
};

// ---- carousel ---------------------------------------------------------------------------------------

TEST_F(CharacterPageTest, CharacterCarouselOpensOnTheRememberedRoleElseTheCurrentElseTheFirst) {
    // The returned task is dropped, not awaited, so the next line insists that the list was filled
    // at once.
    Cache::UpdateCacheRoleList().Forget();
    ASSERT_FALSE(Cache::roleList->empty());
    const std::string first = Cache::roleList->front()->RoleOrThemeModel->Id.value_or("");
    struct Case {
        const char* pending;
        const char* current;
        std::string expected;
    };
    // The remembered role is tried first, then the current one, then the head of the list. With
    // "GONE" remembered and M2 current the page opens on M2; with both unknown it opens on the
    // first role.
    for (const Case& c : {Case{"M1", "M2", "M1"}, Case{"GONE", "M2", "M2"}, Case{"GONE", "GONE", first}}) {
        SCOPED_TRACE(std::string(c.pending) + "/" + c.current);
        clicks_.clear();
        snaps_.clear();
        CharMainPage* page = OpenPage(c.current, c.pending);
        EXPECT_EQ(Cache::current_SelectedRoleOrThemeId, c.expected);
        EXPECT_EQ(page->shownRoleId(), c.expected);
        // Opening announces one snap and one click, also when the remembered or current id had to
        // be passed over.
        ASSERT_EQ(snaps_.size(), 1u);
        EXPECT_EQ(clicks_, std::vector<std::string>{c.expected});
        ClosePage();
    }
}

// Moves the list by hand and feeds the scroll handler, which may preview a role, then calls the
// snap handler, which commits it. Previews and commits are told apart by the events: a click alone
// is a preview, a snap with a click is a commit.
TEST_F(CharacterPageTest, CharacterCarouselDragPreviewsOnceAndTheSnapCommits) {
    Cache::UpdateCacheRoleList().Forget();
    ASSERT_GE(Cache::roleList->size(), 2u);
    const int n = static_cast<int>(Cache::roleList->size());
    // The index wraps at both ends and over more than one round. With n = 2, -1 gives 1, 2 gives 0
    // and 5 gives 1.
    EXPECT_EQ(CharacterMainPageItemsView::WrapIndex(-1, n), n - 1);
    EXPECT_EQ(CharacterMainPageItemsView::WrapIndex(n, n), 0);
    EXPECT_EQ(CharacterMainPageItemsView::WrapIndex(2 * n + 1, n), 1);

    CharMainPage* page = OpenPage("M1");
    CharacterMainPageItemsView* items = page->itemsView.get();
    engine::RecyclingList* list = items->scroller.get();
    const int at = items->FindRoleOrThemeIndex("M1");
    // Drags are measured from where the list rests on M1, with one viewport as the length of a
    // page.
    const float base = list->position();
    const float page1 = list->viewportSize();
    clicks_.clear();
    snaps_.clear();
    // One page to the right: the next role is previewed as soon as it is centred, once.
    // What a drag does: the list moves and tells its scroll.
    auto drag = [&](float p) {
        // The handler is called by hand with the position read back from the list, so it sees what
        // the list really took and not merely what was asked.
        list->SetPosition(p);
        items->OnScrollerScrolled(*list, {}, list->position());
    };
    // At 0.6 of a page the next role is nearer the centre and is previewed; 0.9 is still that
    // role. Going back to 0.2 must not announce M1, nor 0.7 the next role a second time, so four
    // moves leave a single click.
    drag(base + page1 * 0.6f);
    drag(base + page1 * 0.9f);
    drag(base + page1 * 0.2f);
    drag(base + page1 * 0.7f);
    // Wrapped, because M1 may be the last role in the list, and the next one is then the first.
    const std::string next =
        (*items->_data)[static_cast<size_t>(CharacterMainPageItemsView::WrapIndex(at + 1, n))]
            ->RoleOrThemeModel->Id.value_or("");
    EXPECT_EQ(clicks_, std::vector<std::string>{next});
    EXPECT_TRUE(snaps_.empty());
    // The list settles: the commit.
    items->OnScrollerSnapped(*list, at + 1, CharacterMainPageItemsView::WrapIndex(at + 1, n), nullptr);
    // The snap carries the wrapped index, not the running one the list gave.
    EXPECT_EQ(snaps_, std::vector<int>{CharacterMainPageItemsView::WrapIndex(at + 1, n)});
    // The commit clicks the role again though it was already previewed, which is why the same id
    // stands twice.
    EXPECT_EQ((std::vector<std::string>{next, next}), clicks_);
    EXPECT_EQ(Cache::current_SelectedRoleOrThemeId, next);

    // An older commit, and a jump that ends after the page closed, change nothing.
    items->CommitSelection(at, items->selectionVersion - 1);
    ClosePage();
    clicks_.clear();
    snaps_.clear();
    // The items view outlives the closing of its page here, so a late request still reaches it and
    // has to be ignored.
    items->RequestSnap("M1");
    EXPECT_TRUE(clicks_.empty());
    EXPECT_TRUE(snaps_.empty());
}

// The background moves against the list: the announced offset is minus the distance from the
// snapped position, held between -1000 and 1000. It is announced again just when it changes.
TEST_F(CharacterPageTest, CharacterCarouselDragOffsetIsClampedAndSettlesOnce) {
    CharMainPage* page = OpenPage("M1");
    CharacterMainPageItemsView* items = page->itemsView.get();
    engine::RecyclingList* list = items->scroller.get();
    const float base = items->snappedScrollPosition;
    struct Case {
        float delta;
        std::vector<float> announced;
    };
    // The cases share one view, so their order is part of the test. 0.1 from rest says nothing,
    // 1500 gives -1000 and -1500 gives 1000. The first 0 announces 0 and the second stays silent.
    // 40 gives -40, after which 0.05 counts as settled and announces a plain 0.
    for (const Case& c : {Case{0.1f, {}}, Case{1500, {-1000}}, Case{-1500, {1000}}, Case{0, {0}}, Case{0, {}},
                          Case{40, {-40}}, Case{0.05f, {0}}}) {
        SCOPED_TRACE(c.delta);
        offsets_.clear();
        // The list itself is not moved; the handler works from the position it is given.
        items->OnScrollerScrolled(*list, {}, base + c.delta);
        EXPECT_EQ(offsets_, c.announced);
    }
}

// ---- panel, rarity, likes --------------------------------------------------------------------------

TEST_F(CharacterPageTest, CharacterPanelKeepsTheChosenTabAcrossRolesAndSkinsByRarity) {
    OpenPage("M1");
    CharacterPanel* panel = Panel();
    // A newly opened page starts on the resource tab, whose title reads "Chapters".
    EXPECT_EQ(panel->BtnType(), CharMainBtnType::Res);
    EXPECT_TRUE(panel->charResMainTabView->gameObject()->activeSelf());
    EXPECT_EQ(panel->NameText->text(), "Chapters");
    ShowTab("MainBtnPhotos");
    EXPECT_EQ(panel->BtnType(), CharMainBtnType::Photos);
    EXPECT_TRUE(Photos()->gameObject()->activeSelf());
    EXPECT_FALSE(Illustrations()->gameObject()->activeSelf());
    EXPECT_EQ(panel->NameText->text(), "Photos");
    // Another role previewed: still the photos, of that role.
    for (const auto& item : *Cache::roleList)
        if (item->RoleOrThemeModel->Id == "M2") EventManager::ClickCharacterIllustration(item);
    StepFrames(2);
    EXPECT_EQ(panel->BtnType(), CharMainBtnType::Photos);
    // The photos view has to follow the previewed role even though no tab was tapped again.
    EXPECT_EQ(Photos()->roleId(), "M2");
    EXPECT_EQ(panel->BigBackgroundImage->sprite(),
              engine::SpriteLibrary::Get(CharacterPanel::BackgroundPath(Rarity::R)));
    // The panel's background has a picture for N and UR as well, unlike the decoration below,
    // which falls back to SSR for them.
    EXPECT_EQ(CharacterPanel::BackgroundPath(Rarity::N), "Image/CharMainRes/BACKN");
    EXPECT_EQ(CharacterPanel::BackgroundPath(Rarity::UR), "Image/CharMainRes/BACKUR");

    // The decoration: R and SR have theirs, every other rarity takes the SSR set.
    engine::GameObject* holder = engine::GameObject::Create("Rarity");
    // The component stands alone with a different picture in each of its three fields, so the
    // sprite it shows tells which field was picked.
    auto* rarity = holder->AddComponent<CharacterRarityView>();
    rarity->EffectImage = engine::UIFactory::CreateImage("A", holder->transform(), "");
    rarity->EffectImage1 = engine::UIFactory::CreateImage("B", holder->transform(), "");
    rarity->EffectImageR = engine::SpriteLibrary::GetShared("Image/Role/CFL1");
    rarity->EffectImageSR = engine::SpriteLibrary::GetShared("Image/Role/CFL2");
    rarity->EffectImageSSR = engine::SpriteLibrary::GetShared("Image/Role/CFL3");
    // SSR comes before N and UR, so those two would also pass if SetSkin left the sprite as it
    // was; R and SR prove that it is really replaced.
    for (auto [r, expected] : std::vector<std::pair<Rarity, const char*>>{{Rarity::R, "Image/Role/CFL1"},
                                                                          {Rarity::SR, "Image/Role/CFL2"},
                                                                          {Rarity::SSR, "Image/Role/CFL3"},
                                                                          {Rarity::N, "Image/Role/CFL3"},
                                                                          {Rarity::UR, "Image/Role/CFL3"}}) {
        rarity->SetSkin(r);
        EXPECT_EQ(rarity->EffectImage->sprite(), engine::SpriteLibrary::Get(expected));
    }
}

TEST_F(CharacterPageTest, LikeViewGroupsDigitsAndKeepsOnlyWhatTheRecordHolds) {
    LocaleManager::ChangeLocale("en");
    EXPECT_EQ(LikeView::FormatCount(1234567), "1,234,567");
    EXPECT_EQ(LikeView::FormatCount(0), "0");
    // IC gets a record and IG stays without one, which is the sole difference between the two
    // cases below.
    OwnIllustration("M1", "IC");
    // Laid out before it wakes, as a template's copy is.
    engine::GameObject* holder = engine::GameObject::Create("Like");
    holder->AddComponent<engine::RectTransform>();
    holder->SetActive(false);
    auto* like = holder->AddComponent<LikeView>();
    like->txtLikeCount = engine::UIFactory::CreateLabel(holder->transform(), "", 20, engine::Color::white());
    like->btnLike = engine::UIFactory::CreateButton("Like", holder->transform(), "UI/Heart", "", {40, 40});
    holder->SetActive(true);
    struct Case {
        const char* id;
        int afterRebind;
    };
    // Owned: the taps are kept. Not owned: the count rises on screen, and the record keeps nothing.
    for (const Case& c : {Case{"IC", 2}, Case{"IG", 0}}) {
        SCOPED_TRACE(c.id);
        like->SetRoleIllustrationLikeCountInfo("M1", c.id, LikeType::Illustration);
        EXPECT_EQ(like->GetCurrentLike(), 0);
        // One tap goes through the button and one straight to the handler, and the label must read
        // 2. A handler subscribed twice to the button would make it 3.
        like->btnLike->onClick().Invoke();
        like->OnClickLikeBtn();
        EXPECT_EQ(like->txtLikeCount->text(), "2");
        // Binding the same illustration again reads the count back from the record: 2 for the
        // owned IC, while IG starts from 0 again.
        like->SetRoleIllustrationLikeCountInfo("M1", c.id, LikeType::Illustration);
        EXPECT_EQ(like->GetCurrentLike(), c.afterRebind);
    }
}

// ---- illustrations ---------------------------------------------------------------------------------

TEST_F(CharacterPageTest, IllustrationListSelectsByTheChoiceOrTheEmptyIdRule) {
    // M1 lists IG, IC, IS and IU in that order, and the choices expected below follow from it.
    OpenPage("M1");
    ShowTab("MainBtnIllustrations");
    // Never chosen: the first entry without a record and with a rule, met or not.
    EXPECT_EQ(Selected(), std::vector<std::string>{"IG"});
    // Selected does not mean owned: the rule picks IG precisely because it has no record yet.
    EXPECT_FALSE(Item("IG")->IsOwned);
    // An owned first entry is skipped by the rule while the choice is still empty.
    OwnIllustration("M1", "IG");
    // The choice is put back to an empty id, since a stored id would be followed directly and the
    // rule would not be reached. With IG now owned the rule passes on to IC, the next entry
    // without a record.
    ASSERT_TRUE(ImagePackGameController::UpdateUserRoleOrThemeCharacterIllustrationId("M1", ""));
    // Setting the same role again rebuilds the list from the records, and ten frames let it fill.
    Illustrations()->SetRoleId("M1");
    StepFrames(10);
    EXPECT_EQ(Selected(), std::vector<std::string>{"IC"});
    EXPECT_TRUE(Item("IG")->IsOwned);
    // A role the player does not have: no selection; ownership by the rule alone.
    Illustrations()->SetRoleId("M2");
    StepFrames(10);
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(Item("JG")->IsOwned);
}

// Reads the groups by name under the scroll content, with one illustration of M1 in each of four.
// Then it sets two roles without a frame between them, so the second must cancel the fill the
// first one began.
TEST_F(CharacterPageTest, IllustrationListGroupsByRarityOneEntryPerFrameAndTheLastRoleWins) {
    OpenPage("M1");
    ShowTab("MainBtnIllustrations");
    engine::Transform* content = Illustrations()->scrollRect->content();
    // The rarities 3, 2, 1 and 0 of the records put IU, IC, IG and IS into the UR, SSR, SR and R
    // groups.
    for (auto [group, entry] : std::vector<std::pair<const char*, const char*>>{{"GroupUR", "IPGHV_IU"},
                                                                                {"GroupSSR", "IPGHV_IC"},
                                                                                {"GroupSR", "IPGHV_IG"},
                                                                                {"GroupR", "IPGHV_IS"}}) {
        SCOPED_TRACE(group);
        engine::Transform* block = content->Find(group);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(block->gameObject()->activeSelf());
        auto* rarity = block->gameObject()->GetComponent<RarityGroupView>();
        ASSERT_EQ(rarity->content->childCount(), 1);
        EXPECT_EQ(rarity->content->GetChild(0)->gameObject()->name(), entry);
        auto* inner = static_cast<engine::RectTransform*>(rarity->content.get());
        // A group is as tall as its inner content plus 100, so the group has to be measured again
        // whenever entries are added.
        EXPECT_FLOAT_EQ(static_cast<engine::RectTransform*>(block)->sizeDelta().y,
                        inner->sizeDelta().y + 100);
    }
    // M1 has no N illustration, and a group without entries is hidden, not shown empty.
    EXPECT_FALSE(content->Find("GroupN")->gameObject()->activeSelf());

    // Two roles at once: only the second one's entries appear.
    Illustrations()->SetRoleId("M1");
    Illustrations()->SetRoleId("M2");
    StepFrames(10);
    std::vector<std::string> names;
    for (auto* entry : Illustrations()->gameObject()->GetComponentsInChildren<CharacterIllustrationView>())
        names.push_back(entry->gameObject()->name());
    // The exact list also rules out a late entry of M1 that was still due when the role changed.
    EXPECT_EQ(names, std::vector<std::string>{"IPGHV_JG"});
}

// Follows an illustration from locked to owned to chosen, and checks that these are separate
// steps: a purchase changes ownership, a tap on an owned entry changes the choice, and the choice
// counts after it was saved.
TEST_F(CharacterPageTest, IllustrationListBuyingOwnsChoosingSavesAndARefusedSaveMovesNothing) {
    OpenPage("M1");
    ShowTab("MainBtnIllustrations");
    engine::Transform* list = Illustrations()->transform();
    // A locked one of an owned role opens its sale.
    Tap(list, "IPGHV_IS");
    EXPECT_TRUE(Screen("ShowRewardView")->activeSelf());
    pages_->Hide(LAYERS::ShowRewardView, true);
    StepFrames(2);

    // Bought: owned at full tint, not chosen; a photo purchase changes nothing.
    EventManager::BuyCharacterIllustrationSuccess("M1", "IS", RoleResPreviewType::Photo);
    EXPECT_FALSE(Item("IS")->IsOwned);
    // The shown one is IG (the first rule's); owning another does not move it.
    ASSERT_TRUE(ImagePackGameController::UpdateUserRoleOrThemeCharacterIllustrationId("M1", "IG"));
    // The record comes before the event, because the list decides ownership from the records when
    // it hears of the purchase.
    OwnIllustration("M1", "IU");
    EventManager::BuyCharacterIllustrationSuccess("M1", "IU", RoleResPreviewType::Illusion);
    StepFrames(2);
    EXPECT_TRUE(Item("IU")->IsOwned);
    EXPECT_FALSE(Item("IU")->IsSelected);
    // The cell is found by its item's id, because the lock and the promotion mark belong to the
    // cell and not to the data.
    for (auto* entry : list->gameObject()->GetComponentsInChildren<CharacterIllustrationView>())
        if (entry->itemData->illustrationData->RoleIllustrationId == "IU") {
            EXPECT_FALSE(entry->unlockDetail->gameObject()->activeSelf());
            EXPECT_FALSE(entry->promotionImage->gameObject()->activeSelf());
        }

    // A refused save: the mark and the choice stay.
    const std::vector<std::string> before = Marked();
    // Writes now fail with ENOSPC, as on a full disk. The fault covers this one tap and is lifted
    // before the checks, so the later save can go through.
    engine::Storage::SaveGames().InjectFaults({0, ENOSPC, 0});
    Tap(list, "IPGHV_IU");
    engine::Storage::SaveGames().InjectFaults({});
    EXPECT_EQ(Marked(), before);
    // The stored choice is checked beside the marks, because a screen that stayed put could still
    // hide a changed record.
    EXPECT_NE(ImagePackGameController::GetUserRoleOrTheme("M1")->CharacterIllustrationId, "IU");
    EXPECT_TRUE(log_->Contains("was not saved; the shown one stays"));

    // Saved: the mark moves on every entry of the role.
    Tap(list, "IPGHV_IU");
    EXPECT_EQ(Marked(), std::vector<std::string>{"IU"});
    EXPECT_EQ(ImagePackGameController::GetUserRoleOrTheme("M1")->CharacterIllustrationId, "IU");
}

// Two locked entries that do not open the sale. JG belongs to a role the player does not have and
// answers with a toast; IS has a rule that takes role shards and is claimed through its unlock
// widget.
TEST_F(CharacterPageTest, IllustrationListAskForTheRoleFirstAndShardRuleBuysInOneClaim) {
    OpenPage("M2");
    ShowTab("MainBtnIllustrations");
    Tap(Illustrations()->transform(), "IPGHV_JG");
    EXPECT_FALSE(Screen("ShowRewardView")->activeSelf());
    const std::vector<std::string> toasts = Toasts();
    // The toast is compared through LocaleManager, so the check holds in whichever language the
    // test runs.
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), LocaleManager::Text("UnlockRoleFirst")), toasts.end());

    // M1's IS is behind role shards: its unlock widget spends them and the entry turns owned.
    ClosePage();
    OpenPage("M1");
    ShowTab("MainBtnIllustrations");
    // Given after the list was built, so the unlock widget has to read the balance when it is
    // opened and not when the cell was made.
    GiveShards(9);
    for (auto* entry : Illustrations()->gameObject()->GetComponentsInChildren<CharacterIllustrationView>())
        if (entry->itemData->illustrationData->RoleIllustrationId == "IS")
            entry->unlockDetail->OpenUnlockInfo();
    StepFrames(3);
    // The claim takes the nine shards in one go, 9 - 9 = 0, and must leave both the record and the
    // list's item owned.
    EXPECT_EQ(Shards(), 0);
    EXPECT_NE(ImagePackGameController::GetUserCharacterIllustration("M1", "IS"), nullptr);
    EXPECT_TRUE(Item("IS")->IsOwned);
}

// ---- photos tab -------------------------------------------------------------------------------------

TEST_F(CharacterPageTest, PhotosTabListsOwnedSetsInRecordOrderAndRebuildsOnlyForItsRole) {
    OpenPage("M1");
    ShowTab("MainBtnPhotos");
    engine::Transform* group = Photos()->scrollRect->content()->Find("GroupOwned/Content");
    ASSERT_NE(group, nullptr);
    // With no set owned the group still holds one child, the button that leads to the store.
    ASSERT_EQ(group->childCount(), 1);
    EXPECT_EQ(group->GetChild(0)->gameObject()->name(), "ToPhotoStoreBtn2");

    // Owned in the order SR, GONE, FIVE. GONE has no record in the role's content, so it keeps a
    // place among the owned sets but cannot be shown.
    OwnPhoto("M1", "SR");
    OwnPhoto("M1", "GONE");
    OwnPhoto("M1", "FIVE");
    // The build counter is taken before the events, so that a rebuild giving the same entries
    // would still be noticed.
    const int builds = Photos()->builds();
    // Neither event concerns this list: the first is for another role, the second has the right
    // role but the type of an illustration.
    EventManager::BuyCharacterPhotoSuccess("M2", "P", RoleResPreviewType::Photo);
    EventManager::BuyCharacterPhotoSuccess("M1", "FIVE", RoleResPreviewType::Illusion);
    EXPECT_EQ(Photos()->builds(), builds);
    EventManager::BuyCharacterPhotoSuccess("M1", "FIVE", RoleResPreviewType::Photo);
    EXPECT_EQ(Photos()->builds(), builds + 1);
    StepFrames(10);
    std::vector<std::string> names;
    for (int i = 0; i < group->childCount(); ++i) names.push_back(group->GetChild(i)->gameObject()->name());
    // GONE is left out and the store button stays last, behind the sets.
    EXPECT_EQ(names, (std::vector<std::string>{"IPGHV_SR", "IPGHV_FIVE", "ToPhotoStoreBtn2"}));
    ASSERT_EQ(Photos()->data().size(), 2u);
    EXPECT_EQ(Photos()->data()[0]->index, 0);
    // The index is the place among the owned records, not among the cells: SR is 0, GONE would be
    // 1 and FIVE is 2. The gap must stay, or the index would point to the wrong record.
    EXPECT_EQ(Photos()->data()[1]->index, 2);

    // The store button: the group list with every photo of the role.
    Tap(group, "ToPhotoStoreBtn2");
    auto* more = ScreenView<RoleResStoreGroupMoreView>("RoleResStoreGroupMore");
    EXPECT_TRUE(Screen("RoleResStoreGroupMore")->activeSelf());
    EXPECT_EQ(more->roleId(), "M1");
    // The store page lists the role's configured sets, SR and FIVE, and not the owned records,
    // which would be three.
    EXPECT_EQ(more->items().size(), 2u);
}

// Both lists share their fill; each still names itself, and its cell, in what it warns about.
TEST_F(CharacterPageTest, RoleListsNameThemselvesWhenTheirSetUpIsBroken) {
    OpenPage("M1");
    // The photos list needs an owned set, as it makes cells for owned sets alone and would
    // otherwise not try the template.
    OwnPhoto("M1", "SR");
    // Views are reached through functions, so each one is looked up when its case runs, after its
    // tab has been opened.
    struct Case {
        const char* tab;
        std::function<engine::ScrollRect*()> scroll;
        std::function<void(engine::GameObject*)> setTemplate;
        std::function<void()> refresh;
        std::string list, cell;
    };
    const Case cases[] = {
        {"MainBtnIllustrations", [this] { return Illustrations()->scrollRect.get(); },
         [this](engine::GameObject* entry) { Illustrations()->illustrationViewTemplate = entry; },
         [this] { Illustrations()->SetRoleId("M1"); }, "CharacterIllustrationsView",
         "CharacterIllustrationView"},
        {"MainBtnPhotos", [this] { return Photos()->scrollRect.get(); },
         [this](engine::GameObject* entry) { Photos()->photoViewTemplate = entry; },
         [this] { Photos()->SetRoleId("M1"); }, "CharacterPhotosView", "CharacterPhotoView"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        ShowTab(c.tab);
        // A child of the scroll content without a rarity group component breaks the first rule the
        // list checks.
        engine::GameObject* stray = engine::GameObject::Create("Stray");
        stray->transform()->SetParent(c.scroll()->content());
        // This template has no cell component. It is inactive, like a template waiting to be
        // copied, and the fill must warn about the copy instead of using it.
        engine::GameObject* bare = engine::GameObject::Create("Bare");
        bare->SetActive(false);
        c.setTemplate(bare);
        log_->Clear();
        c.refresh();
        StepFrames(10);
        EXPECT_TRUE(log_->Contains(c.list + " contains an invalid rarity group."));
        EXPECT_TRUE(log_->Contains("[" + c.list + "] the entry has no " + c.cell));

        // A missing template is a case of its own with its own warning, distinct from a template
        // that lacks the cell.
        c.setTemplate(nullptr);
        c.refresh();
        StepFrames(2);
        EXPECT_TRUE(log_->Contains("[" + c.list + "] the entry template is missing"));
    }
}

// ---- resource preview -------------------------------------------------------------------------------

TEST_F(CharacterPageTest, ResourcePreviewListsChapterPicturesAndOpensOnTheTappedOne) {
    Stand("M1", 2, 0);
    RoleRessTabView* pager = OpenPreview([](RoleResPreviewView* view) { view->SetImagePackId("M1", 2, 1); });
    EXPECT_EQ(pager->data().ReslockedResIds,
              (std::vector<std::string>{"1_0", "1_1", "1_2", "1_3", "2_0", "2_1"}));
    // Chapter 1 gives four pictures, so picture 1 of chapter 2 stands at 4 + 1 = 5, counted from
    // 0.
    EXPECT_EQ(pager->currentSnapIndex(), 5);
    EXPECT_EQ(ScreenView<RoleResPreviewView>("PreviewPanel")->roleId(), "M1");
    // The chapter row of the character page opens the same preview from its cell.
    pages_->Hide(LAYERS::PreviewPanel, true);
    StepFrames(2);
    OpenPage("M1");
    // The unlocked cells show their pictures; the locked ones their lock.
    StepSeconds(1);
    CharResMainTabView* res = Panel()->charResMainTabView.get();
    // The section opens from its button; a chapter row is "D. n", its cells "N" and the strip position.
    Tap(Screen("RolesMainPagePanel")->transform(), "MainBtnGameMainRes");
    StepSeconds(1);
    // The live row of that name (the list keeps recycled rows, inactive, under the same names).
    auto cellOf = [&](const char* row, const char* cell) -> engine::Transform* {
        // The search goes through the live cells, so a recycled row with the same name is not
        // taken. A row that is not on screen gives null.
        for (const auto& [index, view] : res->scroller->ActiveCells())
            if (view->name() == row) return FindDeep(view->transform(), cell);
        return nullptr;
    };
    for (auto [row, cell] :
         std::vector<std::pair<const char*, const char*>>{{"D. 1", "N0"}, {"D. 1", "N1"}, {"D. 2", "N1"}}) {
        SCOPED_TRACE(std::string(row) + cell);
        engine::Transform* node = cellOf(row, cell);
        ASSERT_NE(node, nullptr);
        ImageFrame* frame = node->gameObject()->GetComponentInChildren<ImageFrame>();
        // A null frame would be captured by the wait below and dereferenced there, so the test
        // stops here.
        ASSERT_NE(frame, nullptr);
        // The photo is read on a worker thread.
        ASSERT_TRUE(engine::Runtime::PumpUntil([frame] { return !frame->IsReadingPicture(); }, 5));
        // A picture that differs from the default texture shows that the read ended with a photo;
        // the end of reading alone would also cover a failed one.
        EXPECT_NE(frame->rawImage()->texture(), frame->textureDefault.get());
        EXPECT_FALSE(node->Find("Lock")->gameObject()->activeSelf());
    }
    // Chapter 2 is open up to position 1, which matches 2_0 and 2_1 in the list above, so position
    // 2 keeps its lock.
    EXPECT_TRUE(cellOf("D. 2", "N2")->Find("Lock")->gameObject()->activeSelf());
    Tap(cellOf("D. 1", "N2"), "N2");
    EXPECT_TRUE(Screen("PreviewPanel")->activeSelf());
    // Position 2 of chapter 1 is "1_2", third in the preview's list and therefore index 2.
    EXPECT_EQ(ScreenView<RoleRessTabView>("PreviewPanel")->currentSnapIndex(), 2);
}

// Opens the preview on photo sets and reads back the page ids, the page it stands on and whether
// it loops. Page ids are the set and child ids joined by "-", so child C2 of SR is "SR-C2".
TEST_F(CharacterPageTest, ResourcePreviewPhotoPagesLoopOnlyWithTwoAndKeepTheIndexForAMissingTarget) {
    OwnPhoto("M1", "SR");
    OwnPhoto("M1", "GONE");
    OwnPhoto("M2", "P");
    struct Case {
        const char* set;
        const char* role;
        const char* child;
        std::vector<std::string> ids;
        int index;
        bool loops;
    };
    // The cases run in order on one preview. C2 puts it on index 1; the next target matches no
    // page, so the index stays at that 1. P has a single page, which gives index 0 and no looping.
    for (const Case& c : {Case{"SR", "M1", "C2", {"SR-C1", "SR-C2", "SR-C3"}, 1, true},
                          Case{"SR", "M1", "", {"SR-C1", "SR-C2", "SR-C3"}, 1, true},
                          Case{"P", "M2", "C1", {"P-C1"}, 0, false}}) {
        SCOPED_TRACE(std::string(c.set) + "-" + c.child);
        // The case is captured by value, so the callback does not depend on the loop variable.
        RoleRessTabView* pager =
            OpenPreview([c](RoleResPreviewView* view) { view->SetPhotoResId(c.set, c.role, c.child); });
        EXPECT_EQ(pager->data().ReslockedResIds, c.ids);
        EXPECT_EQ(pager->currentSnapIndex(), c.index);
        EXPECT_EQ(pager->scroller->loop, c.loops);
        pages_->Hide(LAYERS::PreviewPanel, true);
        StepFrames(2);
    }
}

// Pays for the same download twice. The first try fails in the gallery and must leave coins and
// record as they were; the second succeeds, costs 100 and is remembered when the preview is opened
// again.
TEST_F(CharacterPageTest, ResourcePreviewPhotoPageRecordsASaveAndAFailedSaveGivesTheCoinsBack) {
    OwnPhoto("M1", "SR");
    OpenPreview([](RoleResPreviewView* view) { view->SetPhotoResId("SR", "M1", "C1"); });
    // Finds a page by its resource id, as the pager may hold several cells at once, and gives null
    // when none shows it.
    auto page = [this](const std::string& name) -> RolePhotoResView* {
        for (auto* cell : Screen("PreviewPanel")->GetComponentsInChildren<RolePhotoResView>())
            if (cell->data().ResId == name) return cell;
        return nullptr;
    };
    RolePhotoResView* c1 = page("SR-C1");
    ASSERT_NE(c1, nullptr);
    EXPECT_FALSE(c1->resDownLoad->_currentPhotoIsDownloaded);

    // The gallery refuses: the 100 coins come back and nothing is recorded.
    platform::GalleryService::SetFailing(true);
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 100, GetRewardWay::NONE);
    // Taken after the 100 coins were added, so both checks below measure from a balance that can
    // pay.
    const int coins = Coins();
    c1->resDownLoad->OnClickCoinDownload();
    // The save ends some time after the tap, so the runtime is pumped until the refund is logged,
    // for at most ten seconds.
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return log_->Contains("coins given back"); }, 10.0));
    EXPECT_EQ(Coins(), coins);
    EXPECT_FALSE(ImagePackGameController::IsCharacterPhotoChildDownloaded("M1", "SR", "C1"));

    // The gallery keeps it: recorded, and the next showing of the page knows.
    platform::GalleryService::SetFailing(false);
    c1->resDownLoad->OnClickCoinDownload();
    ASSERT_TRUE(engine::Runtime::PumpUntil(
        [&] { return ImagePackGameController::IsCharacterPhotoChildDownloaded("M1", "SR", "C1"); }, 10.0));
    // The failed try was refunded, so two taps together cost 100 and not 200.
    EXPECT_EQ(Coins(), coins - 100);
    pages_->Hide(LAYERS::PreviewPanel, true);
    StepFrames(2);
    // Opened afresh, so the flag has to come from the stored record and not from the cell that did
    // the download.
    OpenPreview([](RoleResPreviewView* view) { view->SetPhotoResId("SR", "M1", "C1"); });
    ASSERT_NE(page("SR-C1"), nullptr);
    EXPECT_TRUE(page("SR-C1")->resDownLoad->_currentPhotoIsDownloaded);
}

// A valid page is opened first to get a live cell, which is then given an id that leads nowhere.
TEST_F(CharacterPageTest, ResourcePreviewMissingPictureToastsLoadFailed) {
    OwnPhoto("M1", "SR");
    RoleRessTabView* pager =
        OpenPreview([](RoleResPreviewView* view) { view->SetPhotoResId("SR", "M1", "C1"); });
    auto* cell = Screen("PreviewPanel")->GetComponentInChildren<RolePhotoResView>();
    ASSERT_NE(cell, nullptr);
    // Split at the "-", the id names the set SR, which exists, and the child NONE, which does not,
    // so the lookup fails at the child.
    cell->SetData("SR-NONE", "M1").Forget();
    StepFrames(2);
    EXPECT_TRUE(log_->Contains("[RolePhotoResView] 找不到写真配置: roleId=M1, resId=SR-NONE"));
    const std::vector<std::string> toasts = Toasts();
    // The player gets a toast as well as the log line, so a missing picture does not pass in
    // silence.
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), "Load_Failed"), toasts.end());
    (void)pager;
}

}  // namespace
}  // namespace game::testing_photo_store
