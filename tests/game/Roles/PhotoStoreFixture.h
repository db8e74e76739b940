// The photo store's world: role records of a test's own over the small image-pack catalogue (the
// player owns role M1, not M2), price rules in gems (301), role shards (302), coins (303), VIP (306)
// and a business event (323), the home with its Roles tab, the layer manager and its screens and the
// toast layer, and the built-in locale tables.
#pragma once

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Core/PlayerGameDataManager.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/ShowRewardView.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Home/Home.h"
#include "game/Home/HomeShell.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Toasts/ToastItem.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UIFactory.h"
#include "tests/game/Roles/RoleContentFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing_photo_store {

// Puts a whole photo store on its feet for a test: RoleRecord writes a role's JSON, Roles turns
// such records into the loaded catalogue, and BuildHome raises the home, its pages and the toast
// layer. The helpers then tap buttons by name and read balances, toasts and ownership back through
// the game's own controllers. Roles runs before BuildHome, and whatever uses pages_ or parts_
// comes after it. A photo's UnlockId points at one of these rules; Type may be a number or a name.
inline constexpr const char* kStoreRules = R"({"unlockConfig":[
    {"Id":0,"Type":0},{"Id":201,"Type":"Manual"},{"Id":701,"Type":7,"Value":1},{"Id":702,"Type":7,"Value":2},
    {"Id":301,"Type":3,"Value":100},{"Id":302,"Type":4,"Value":9},{"Id":303,"Type":2,"Value":50},
    {"Id":306,"Type":6,"Value":1},{"Id":323,"Type":23},{"Id":100000,"Type":16}]})";

// The defaults describe a photo for sale at full price. The discount is counted in tenths of the
// price that remain, so 8 turns 180 gems into 144, and 0 means no discount.
struct PhotoEntry {
    std::string id;
    int rule = 301;
    int rarity = 1;  // SR
    float discount = 0;
    int pictures = 3;
};
struct IllustrationEntry {
    std::string id;
    int rule = 301;
    int rarity = 1;
};

// Joins the pieces as plain text, so ids go in unescaped and must hold no quotes or backslashes.
// Both arrays are written even when empty, which lets Roles walk them without asking whether they
// exist. Doubled braces are literal braces to fmt.
inline std::string RoleRecord(const std::string& roleId, const std::vector<PhotoEntry>& photos,
                              const std::vector<IllustrationEntry>& illustrations = {}) {
    std::string sets, ills;
    for (const PhotoEntry& p : photos) {
        std::string children;
        // Pictures are numbered from 1, so photo P1 of M1 gets the keys pic/M1/P1/C1 to
        // pic/M1/P1/C3 by default; a count of 0 leaves an empty array.
        for (int c = 1; c <= p.pictures; ++c)
            children +=
                fmt::format(R"({}{{"CharacterPhotoChildId":"C{}","CharacterPhotoSprite":"pic/{}/{}/C{}"}})",
                            children.empty() ? "" : ",", c, roleId, p.id, c);
        sets += fmt::format(
            R"({}{{"CharacterPhotoId":"{}","UnlockId":{},"CharacterPhotoRarity":{},"Discount":{},)"
            R"("CharacterPhotoIcon":"icon/{}/{}","CharacterPhotoDesc":"Desc.{}","CharacterPhotoChildren":[{}]}})",
            sets.empty() ? "" : ",", p.id, p.rule, p.rarity, p.discount, roleId, p.id, p.id, children);
    }
    for (const IllustrationEntry& i : illustrations)
        ills += fmt::format(R"({}{{"RoleIllustrationId":"{}","UnlockId":{},"RoleIllustrationRarity":{},)"
                            R"("RoleIllustration":"ill/{}/{}","RoleIllustrationIcon":"ill/{}/{}_icon"}})",
                            ills.empty() ? "" : ",", i.id, i.rule, i.rarity, roleId, i.id, roleId, i.id);
    return fmt::format(R"({{"RoleId":"{}","CharacterIllustrations":[{}],"CharacterPhotos":[{}]}})", roleId,
                       ills, sets);
}

class PhotoStoreTest : public testing_roles::RoleContentTest {
  protected:
    // The order matters: the base world comes first, then the caches and locale are cleared of
    // earlier state, and the rules and packages are loaded before the packages boot and the assets
    // start. English is chosen because tests compare shown titles such as "Photos 1".
    void SetUp() override {
        RoleContentTest::SetUp();
        UserAssetsManager::Instance().ResetCacheForTests();
        RewardPresentation::Reset();
        LocaleManager::Reset();
        LocaleManager::Initialize();
        LocaleManager::Setup();
        LocaleManager::ChangeLocale("en");
        Load(AppConfig::Data().GameCommonConfig, kStoreRules);
        Load(AppConfig::Data().ChapterPackagesConfig, testing_image_packs::kPackages);
        Load(AppConfig::Data().ImagePackGameConfig, testing_image_packs::kPacks);
        testing_support::BootChapterPackages({"M1"});
        UserAssetsController::Init();
    }
    void TearDown() override {
        // These events are static and outlive the test, while a handler may capture the test's
        // locals by reference. Clearing them here keeps a later test from calling into a dead
        // frame. The base world goes down last, after all that was built on it.
        EventManager::OnBuyCharacterPhotoSuccess.Clear();
        EventManager::OnBuyCharacterIllustrationSuccess.Clear();
        EventManager::OnRoleShardCountNotEnoughEffect.Clear();
        EventManager::OnSelectRoleEvent.Clear();
        PagesServices::Reset();
        RewardPresentation::Reset();
        UserAssetsManager::Instance().ResetCacheForTests();
        LocaleManager::Reset();
        RoleContentTest::TearDown();
    }

    // The role records, written as the content catalogue and loaded; every picture key opens at once
    // unless `gated`.
    void Roles(const std::vector<std::pair<std::string, std::string>>& records, bool gated = false) {
        std::vector<std::string> sprites;
        // The sprite keys are gathered from the records themselves, so the content written below
        // offers a sprite for each key that a photo, picture or illustration names.
        for (const auto& [key, text] : records) {
            auto json = engine::json::Json::parse(text);
            const std::string role = json["RoleId"];
            for (const auto& p : json["CharacterPhotos"]) {
                sprites.push_back(p["CharacterPhotoIcon"]);
                for (const auto& c : p["CharacterPhotoChildren"])
                    sprites.push_back(c["CharacterPhotoSprite"]);
            }
            for (const auto& i : json["CharacterIllustrations"]) {
                sprites.push_back(i["RoleIllustration"]);
                sprites.push_back(i["RoleIllustrationIcon"]);
            }
        }
        WriteContent(records, sprites);
        // With `gated` the gates stay shut, and the test decides when and in which order the icons
        // arrive.
        if (!gated)
            for (const std::string& key : sprites) gates_[key].TrySetResult();
        LoadCatalogue();
    }

    // Services are reset and installed before the scene loads, because the screens are built
    // inside the scene's builder. That builder captures this fixture and fills parts_ and pages_,
    // so both are unusable until LoadScene has run.
    void BuildHome() {
        PagesServices::Reset();
        InstallHomeServices();
        engine::SceneManager::RegisterScene("MainScene", [this](engine::Scene&) {
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
            parts_ = BuildHomeShell(canvas->transform());
            pages_ = BuildPagesRoot(canvas->transform());
            BuildScreenCards(pages_);
            BuildToastLayer(canvas->transform());
        });
        engine::SceneManager::LoadScene("MainScene");
        StepFrames(2);
    }

    // Searches depth first, the node itself included, and returns the first match, active or not.
    // Names such as CloseBtn occur on more than one screen, so callers start from the screen they
    // mean.
    static engine::Transform* FindDeep(engine::Transform* node, const std::string& name) {
        if (!node) return nullptr;
        if (node->gameObject()->name() == name) return node;
        for (int i = 0; i < node->childCount(); ++i)
            if (engine::Transform* hit = FindDeep(node->GetChild(i), name)) return hit;
        return nullptr;
    }
    // Looks among the direct children of the pages root and expects the name to exist; BuildHome
    // must have run.
    engine::GameObject* Screen(const char* name) { return pages_->transform()->Find(name)->gameObject(); }
    template <class View>
    View* ScreenView(const char* name) {
        return Screen(name)->GetComponentInChildren<View>(true);
    }
    // Taps the button of that name under the node, as the player does.
    void Tap(engine::Transform* under, const std::string& name) {
        // A failed ASSERT leaves this helper but not the test that called it. The interactable
        // check is needed because the click is invoked directly, and half a second then passes so
        // that what the tap started can play out.
        engine::Transform* node = FindDeep(under, name);
        ASSERT_NE(node, nullptr) << name;
        auto* button = node->gameObject()->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->interactable()) << name;
        button->onClick().Invoke();
        StepSeconds(0.5);
    }
    // Lists the messages of the active toasts in the column's child order. Without a manager or a
    // column the list is empty, so it can be called before any toast was shown.
    std::vector<std::string> Toasts() const {
        std::vector<std::string> out;
        ToastsManager* toasts = ToastsManager::Existing();
        if (!toasts || !toasts->toastItemParent) return out;
        engine::Transform* column = toasts->toastItemParent.get();
        for (int i = 0; i < column->childCount(); ++i)
            if (auto* item = column->GetChild(i)->gameObject()->GetComponent<ToastItem>())
                if (column->GetChild(i)->gameObject()->activeSelf()) out.push_back(item->message().Content);
        return out;
    }
    static int Gems() { return UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM); }
    static int Coins() { return UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN); }
    // Shards are read and given under the same empty role id; GiveShards has to keep using that id
    // for its gift to show up here.
    static int Shards() { return UserAssetsController::GetUserAssetsRoleShardsDatas("").shardsCount; }
    static void GiveGems(int n) {
        UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::GEM, n, GetRewardWay::NONE);
    }
    static void GiveShards(int n) { UserAssetsController::AddUserAssetsRoleShardsDatas(n, ""); }
    // Ownership means that a user record exists for this role and photo; the IsOwned flag of a
    // displayed photo is not consulted.
    static bool OwnsPhoto(const std::string& role, const std::string& id) {
        return ImagePackGameController::GetUserCharacterPhoto(role, id) != nullptr;
    }
    // A new process on the same folder: the interrupted claim put back, every record read again.
    static void NextStart() {
        // The caches are dropped before the recovery, so that it and all later reads start from
        // storage and not from values still in memory. A home already built and the loaded
        // catalogue stay as they are.
        engine::Storage::Close();
        UserAssetsManager::Instance().ResetCacheForTests();
        UserImagePackGameManager::Instance().ResetCacheForTests();
        PlayerGameDataManager::ResetCacheForTests();
        EXPECT_TRUE(UserAssetsClaimJournal::Recover());
    }

    // Filled by the scene's builder in BuildHome; pages_ is a plain pointer that this fixture does
    // not delete.
    HomeShellParts parts_;
    Pages* pages_ = nullptr;
};

}  // namespace game::testing_photo_store
