// The role card and the roles screen of the Roles tab: which avatar a card shows (the newest binding's
// only, a file of the data folder only for a safe id), its rarity backdrop, its info line and name plate,
// and how the screen marks the roles unlocked while it was away.
#include "game/ChapterPackages/ImageFrame.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Roles/CharacterScreens.h"
#include "game/Roles/RoleAvatarFiles.h"
#include "game/Roles/RoleView.h"
#include "game/Roles/RolesView.h"
#include "game/UI/Layers/ScreenLayout.h"
#include "game/UI/Layers/TabViewGroup.h"
#include "tests/game/Roles/PhotoStoreFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Templates.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/CpuImage.h"
#include "engine/resources/ImageEncoding.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace game::testing_photo_store {
namespace {

namespace fs = std::filesystem;

// Each test works on one live card and drives it the same way: bind a role through SetData,
// SetDataWithImageKey or SetId, step frames so that the pending loads and texts settle, then
// compare what the card's images and texts hold. Reading the card before stepping would see the
// state of the previous binding.
class RoleCardTest : public PhotoStoreTest {
  protected:
    void SetUp() override {
        PhotoStoreTest::SetUp();
        Roles({{"so/M1", RoleRecord("M1", {{"SR", 301, 1, 0}}, {{"IG", 301, 1}})}}, true);
        canvas_ = engine::UIFactory::CreateCanvas("Cards");
        engine::GameObject* card = BuildRoleCardTemplate(canvas_->transform());
        card->SetActive(true);
        card_ = card->GetComponent<RoleView>();
        StepFrames(1);
    }
    // The model is built by hand and need not match a catalogue record, which lets a test bind an
    // id such as "../x". Callers keep it in a local variable that outlives the frames they step,
    // since the card is given its address.
    static RoleOrThemeModel Role(const std::string& id, const std::string& avatar,
                                 Rarity rarity = Rarity::R) {
        RoleOrThemeModel role;
        role.Id = id;
        role.PkgType = PkgType::Role;
        role.Avatar = avatar;
        role.Rarity = rarity;
        return role;
    }
    // A 2 x 3 picture at `file`.
    static void WritePicture(const fs::path& file) {
        engine::CpuImage image;
        image.width = 2;
        image.height = 3;
        // Four bytes per pixel, so 2 x 3 needs 24 bytes; the size must follow width and height if
        // they change. The tests tell this picture from others by its dimensions, not its colour.
        image.pixels.assign(2 * 3 * 4, 200);
        // An output stream does not create missing folders; without this the write would fail
        // without an error.
        fs::create_directories(file.parent_path());
        const std::vector<std::uint8_t> png = engine::EncodePng(image);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when the caller binds a card. Binary mode keeps newline bytes in
        // the PNG from being translated.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    static fs::path Persistent() { return engine::Application::persistentDataPath(); }
    engine::Texture* Shown() const { return card_->imageFrameAvatar->rawImage()->texture(); }
    // Compares texture identity, not pixels: another texture that looks the same does not count as
    // the default.
    bool ShowsDefault() const { return Shown() == card_->imageFrameAvatar->textureDefault.get(); }

    engine::Canvas* canvas_ = nullptr;
    RoleView* card_ = nullptr;
};

TEST_F(RoleCardTest, RoleCardShowsOnlyTheNewestBindingsAvatar) {
    const RoleOrThemeModel a = Role("M1", "");
    const RoleOrThemeModel b = Role("M2", "");
    // Both bindings are made before either load is answered, so the two requests overlap and the
    // test alone decides which one ends first.
    card_->SetDataWithImageKey(&a, "pic/M1/SR/C1", "", false, false);
    card_->SetDataWithImageKey(&b, "pic/M1/SR/C2", "", false, false);
    // B's picture comes first, A's late answer afterwards: it is released and never shown.
    gates_["pic/M1/SR/C2"].TrySetResult();
    StepFrames(2);
    gates_["pic/M1/SR/C1"].TrySetResult();
    StepFrames(2);
    ASSERT_TRUE(made_.count("pic/M1/SR/C2"));
    EXPECT_EQ(Shown(), made_["pic/M1/SR/C2"]->texture());
    EXPECT_TRUE(log_->Contains("[RoleView] 成功加载视频资源: pic/M1/SR/C2"));
    // The missing success line shows that the late answer was dropped, not shown for a moment and
    // then replaced.
    EXPECT_FALSE(log_->Contains("[RoleView] 成功加载视频资源: pic/M1/SR/C1"));
    // Validity is tested first because the result is only meaningful on a valid handle. A released
    // handle passes, and so does one holding the second picture; only one still holding the first
    // picture fails.
    EXPECT_FALSE(card_->avatarHandle.IsValid() && card_->avatarHandle.Result() == made_["pic/M1/SR/C1"]);
}

TEST_F(RoleCardTest, RoleCardReadsTheAvatarFileOnlyForASafeIdWithoutAnAddress) {
    struct Case {
        const char* id;
        const char* avatar;
        bool fileThere;
        bool showsFile;
    };
    // A key avatar reads the file (else the default); an address is loaded as media and never reads the
    // file; an id that could leave the folder reads nothing.
    for (const Case& c :
         {Case{"M1", "Roles/Avatars/M1", true, true}, Case{"M1", "Roles/Avatars/M1", false, false},
          Case{"M1", "/content/Roles/Avatars/M1.png", true, false},
          Case{"../x", "Roles/Avatars/x", true, false}}) {
        SCOPED_TRACE(std::string(c.id) + " " + c.avatar);
        log_->Clear();
        // Each case starts without files left by the one before. The second path is where
        // "Chars/../x_cover.png" ends up, outside the folder that is wiped here.
        fs::remove_all(Persistent() / "Chars");
        fs::remove(Persistent() / "x_cover.png");
        if (c.fileThere) WritePicture(Persistent() / "Chars" / (std::string(c.id) + "_cover.png"));
        const RoleOrThemeModel role = Role(c.id, c.avatar);
        // Bound twice on purpose, so that the warning count after the loop can show that a
        // repeated refresh does not repeat the warning.
        card_->SetData(&role, "", false, false);
        card_->SetData(&role, "", false, false);
        StepFrames(3);
        EXPECT_EQ(log_->Contains("[RoleView] 使用已存在的头像"), c.showsFile);
        if (c.showsFile) {
            ASSERT_NE(Shown(), nullptr);
            // The 2 x 3 size identifies the picture written above, as the texture object itself is
            // created by the card and unknown to the test.
            EXPECT_EQ(Shown()->width(), 2);
            EXPECT_EQ(Shown()->height(), 3);
        } else {
            EXPECT_TRUE(ShowsDefault());
        }
    }
    // The unsafe id warned once for both refreshes.
    EXPECT_EQ(log_->Count("role id unfit for an avatar file name"), 1);
    // The length limit is inclusive: 64 characters still give a path, 65 give an empty one.
    EXPECT_EQ(RoleView::AvatarFilePath(std::string(65, 'a')), "");
    EXPECT_NE(RoleView::AvatarFilePath(std::string(64, 'a')), "");
}

TEST_F(RoleCardTest, RoleCardBackdropFollowsTheRarityAndTheInfoLineItsParts) {
    auto sprite = [](const engine::Ref<engine::Image>& image) { return image->sprite(); };
    auto lib = [](const std::string& path) { return engine::SpriteLibrary::Get(path); };
    struct Case {
        Rarity rarity;
        const char* index;  // none: the previous backdrop stays
    };
    // The start value is replaced by the first case. Through the loop the expected index runs 3,
    // 3, 1, 1, 2: UR keeps what SSR set and N keeps what R set. The order of the cases therefore
    // matters.
    std::string last = "1";
    for (const Case& c : {Case{Rarity::SSR, "3"}, Case{Rarity::UR, nullptr}, Case{Rarity::R, "1"},
                          Case{Rarity::N, nullptr}, Case{Rarity::SR, "2"}}) {
        SCOPED_TRACE(static_cast<int>(c.rarity));
        const RoleOrThemeModel role = Role("M1", "", c.rarity);
        card_->SetData(&role, "", false, false);
        StepFrames(1);
        if (c.index) last = c.index;
        EXPECT_EQ(sprite(card_->RoleBg), lib("Image/Role/CFL" + last));
        EXPECT_EQ(sprite(card_->RoleBgMask), lib("Image/Role/CFI" + last));
        EXPECT_EQ(sprite(card_->RoleBgDecoration), lib("Image/Role/CFD" + last));
    }

    RoleOrThemeModel role = Role("M1", "");
    role.Birthday = "b";
    role.IpAddressLangKey = "";
    role.SimpleDescLangKey = "d";
    // The separator stays even when the level text is empty, while an empty address part is
    // dropped together with its comma, giving "b, d" and not "b, , d".
    EXPECT_EQ(RoleView::InfoLine(role, ""), " | b, d");
    card_->SetData(&role, "Lv.2", true, false);
    StepFrames(1);
    EXPECT_EQ(card_->RoleInfoComboLangKey->text(), "Lv.2 | b, d");
    EXPECT_EQ(card_->NameLangKey->text(), "@M1");
}

TEST_F(RoleCardTest, RoleCardNamePlateFollowsTheMainPacksDifficultyOnceUnlocked) {
    // M1 is the player's (unlocked): its plate is the pack's difficulty + 1; M2 is locked: plate 0.
    for (const std::string id : {"M1", "M2"}) {
        SCOPED_TRACE(id);
        card_->SetId(id, "", false, false);
        StepFrames(1);
        std::optional<UserLevelDataModel> level =
            ImagePackGameController::GetImagePackGameSubLevelData(id, true);
        if (!level) continue;  // no level data: the plate is left alone
        // A difficulty of value 0 gives plate 1, which keeps the easiest unlocked pack apart from
        // plate 0 of a locked role.
        const int index = id == "M1" ? static_cast<int>(level->Difficulty) + 1 : 0;
        EXPECT_EQ(card_->NameBg->sprite(),
                  LocalResController::GetResource(LocalResType::NameStyle, std::to_string(index)).get());
    }
    // An id naming no role leaves the texts as they were.
    card_->SetId("NOBODY", "", false, false);
    StepFrames(1);
    // M2 was the last role bound in the loop, so its name is what the failed look-up must leave
    // standing.
    EXPECT_EQ(card_->NameLangKey->text(), "M2");
}

TEST_F(RoleCardTest, RoleCardBootWritesTheBuiltinAvatarsOnlyWhereMissing) {
    fs::remove_all(Persistent() / "Chars");
    // Plain text stands in for the pictures, since only the copying is checked and nothing here
    // decodes the result.
    override_.WriteFile("Roles/Avatars/P001.png", "png bytes");
    override_.WriteFile("Roles/Avatars/P002.png", "other bytes");
    WritePicture(Persistent() / "Chars" / "P002_cover.png");
    // The existing file is a real PNG, longer than the 11 bytes of "other bytes", so an overwrite
    // would show as a changed size.
    const auto kept = fs::file_size(Persistent() / "Chars" / "P002_cover.png");
    // A lower bound, because built-in avatars other than P001 may be missing and written too.
    EXPECT_GE(RoleAvatarFiles::WriteBuiltinAvatars(), 1);
    EXPECT_TRUE(fs::exists(Persistent() / "Chars" / "P001_cover.png"));
    EXPECT_EQ(fs::file_size(Persistent() / "Chars" / "P002_cover.png"), kept);
    // A temporary file left behind would mean that a write was not carried through to its final
    // name.
    for (const auto& entry : fs::directory_iterator(Persistent() / "Chars"))
        EXPECT_NE(entry.path().extension(), ".tmp");
}

// These tests switch the home tabs back and forth. The screen compares each role's unlock state
// with unlockStateCache when it is shown, so a change has to happen between Away and the next
// ShowRoles to be noticed as new.
class RolesScreenTest : public PhotoStoreTest {
  protected:
    void SetUp() override {
        PhotoStoreTest::SetUp();
        Roles({{"so/M1", RoleRecord("M1", {{"SR", 301, 1, 0}})},
               {"so/M2", RoleRecord("M2", {{"P", 301, 1, 0}})}});
        BuildHome();
    }
    RolesView* ShowRoles() {
        parts_.tabs->ShowTab(HomeTabName::Roles, false);
        auto* view = parts_.home->transform()
                         ->Find("TabViews/RoleTabView")
                         ->gameObject()
                         ->GetComponentInChildren<RolesView>(true);
        // The cards are not ready as soon as the tab is shown, so frames are pumped until they
        // are, with a limit that turns a stuck build into a failure. EXPECT is used because ASSERT
        // cannot return from a function with a result.
        EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return view->cardsBuilt(); }, 5.0));
        StepFrames(2);
        return view;
    }
    void Away() {
        parts_.tabs->ShowTab(HomeTabName::MainPanel, false);
        StepFrames(2);
    }
    // Cards are named after their role id; null means the container has no card for it.
    static engine::GameObject* Card(RolesView* view, const std::string& id) {
        engine::Transform* card = view->roleItemsContainer->Find(id);
        return card ? card->gameObject() : nullptr;
    }
    // Tests compare this count with an earlier reading instead of a fixed number, so a badge
    // already present does not disturb them.
    static int Badge(const std::string& id) {
        return HongdianManager::Instance().GetHongdianCount("RoleOrTheme_" + id);
    }
};

TEST_F(RolesScreenTest, RolesScreenBuildsACardPerRoleAndMarksRolesUnlockedWhileAway) {
    // A non-zero count is set first so that the later zero proves that opening the tab cleared it.
    HongdianManager::Instance().SetHongdianCount("Roles", 3);
    RolesView* view = ShowRoles();
    EXPECT_TRUE(log_->Contains("[RolesView] Finished initializing role views"));
    EXPECT_EQ(HongdianManager::Instance().GetHongdianCount("Roles"), 0);
    const std::vector<const RoleOrThemeModel*> roles =
        ImagePackGameController::GetAllRoleOrTheme(PkgType::Role);
    // Compared with the controller's list because the catalogue holds more roles than the two
    // records written in SetUp, NP among them.
    EXPECT_EQ(view->roleItemsContainer->childCount(), static_cast<int>(roles.size()));
    ASSERT_NE(Card(view, "M2"), nullptr);
    EXPECT_FALSE(view->unlockStateCache.at("M2"));
    EXPECT_EQ(Card(view, "M1")->GetComponent<RoleView>()->NameLangKey->text(), "@M1");

    // Unlocked elsewhere while the screen was away: rebound, shown, badged, its marker on.
    Away();
    // Hidden by hand, so that the active check below can only pass if the screen shows the card
    // again.
    Card(view, "M2")->SetActive(false);
    ImagePackGameController::AddUserRoleOrTheme("M2", true);
    // Read after the unlock, so that the expected +1 is the screen's own addition and not
    // something the unlock itself may have counted.
    const int badge = Badge("M2");
    ShowRoles();
    engine::GameObject* m2 = Card(view, "M2");
    EXPECT_TRUE(m2->activeSelf());
    EXPECT_EQ(Badge("M2"), badge + 1);
    EXPECT_TRUE(m2->transform()->Find("New")->gameObject()->activeSelf());
    EXPECT_TRUE(view->unlockStateCache.at("M2"));
    EXPECT_FALSE(Card(view, "M1")->transform()->Find("New")->gameObject()->activeSelf());

    // Shown again without a change: nothing more.
    Away();
    ShowRoles();
    EXPECT_EQ(Badge("M2"), badge + 1);

    // A role the screen never cached is only cached, never marked.
    view->unlockStateCache.erase("NP");
    // The cache entry is erased before leaving, so on return the screen has no earlier state to
    // compare with and cannot tell that NP was just unlocked.
    Away();
    ImagePackGameController::AddUserRoleOrTheme("NP", true);
    const int npBadge = Badge("NP");
    ShowRoles();
    EXPECT_EQ(Badge("NP"), npBadge);
    EXPECT_FALSE(Card(view, "NP")->transform()->Find("New")->gameObject()->activeSelf());
    // Presence is asserted first because at() throws on a missing key.
    ASSERT_TRUE(view->unlockStateCache.count("NP"));
    EXPECT_TRUE(view->unlockStateCache.at("NP"));
}

TEST_F(RolesScreenTest, RolesScreenMarkerSearchIgnoresCaseAndTriesTheNamesInOrder) {
    RolesView* view = ShowRoles();
    engine::Transform* card = Card(view, "M1")->transform();
    // A deeper "redDot" is found before a shallow "New": the names are tried one after the other.
    engine::RectTransform* holder = screen_layout::Rect(card, "Holder", {10, 10});
    engine::RectTransform* dot = screen_layout::Rect(holder, "reddot", {10, 10});
    // Switched off first, so that finding it active afterwards is the work of the call.
    dot->gameObject()->SetActive(false);
    const int badge = Badge("M1");
    // Called directly, without an unlock, to test the marker search apart from the state
    // comparison.
    view->MarkAsNewUnlock(card, "M1");
    EXPECT_TRUE(dot->gameObject()->activeSelf());
    // The search stops at the first name that matches: only one marker is switched on, and the
    // badge rises by one.
    EXPECT_FALSE(card->Find("New")->gameObject()->activeSelf());
    EXPECT_EQ(Badge("M1"), badge + 1);
}

TEST_F(RolesScreenTest, RolesScreenCardOpensTheCharacterPageOnItsRole) {
    RolesView* view = ShowRoles();
    Tap(Card(view, "M2")->transform(), "M2");
    // Gives the page time to open before its state is read; the same wait follows the close.
    StepSeconds(1);
    EXPECT_TRUE(Screen("RolesMainPagePanel")->activeSelf());
    // The card hands its role over through this shared selection, so the right page opened on the
    // wrong role would fail here.
    EXPECT_EQ(Cache::current_SelectedRoleOrThemeId, "M2");
    // Closing it comes back to the Roles tab.
    Tap(Screen("RolesMainPagePanel")->transform(), "CloseBtn");
    StepSeconds(1);
    EXPECT_FALSE(Screen("RolesMainPagePanel")->activeSelf());
    EXPECT_TRUE(parts_.home->transform()->Find("TabViews/RoleTabView")->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game::testing_photo_store
