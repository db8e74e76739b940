// A home made of the image-pack views as the home scene builds them: the carousel with its page
// template, the role pop-over, the Gallery tab, the layer manager with the pack detail screen and the
// preview. The catalogue: seven free main packs A..G (two chapters of 2 and 5 resources; G of the
// difficulty number 7), N between them without a chapter package, L behind a manual rule, T of three
// Hard chapters of 5 (and, when asked for, Z of one chapter without resources). B's avatar address is
// plain http to a host the media rules refuse.
#pragma once

#include "tests/game/ImagePacks/ImagePackFixture.h"

#include "game/Config/ConfigurationManager.h"
#include "game/Core/EventManager.h"
#include "game/ImagePacks/GalleryTabView.h"
#include "game/ImagePacks/ImagePackGameHomeView.h"
#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"
#include "game/ImagePacks/ImagePackGamesSmallView.h"
#include "game/ImagePacks/ImagePackGamesTabView.h"
#include "game/ImagePacks/ImagePackInStoreController.h"
#include "game/ImagePacks/ImagePackScreens.h"
#include "game/ImagePacks/PreviewImageLayer.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Toasts/ToastItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace game::testing_image_packs {

// Turns one ordered list of ids into the JSON for packs, roles and chapter packages, loads it
// through the real configuration loaders and builds a canvas where the carousel runs on it.
// HomePacks and HomePackages must get the same list, since a pack finds its role and its chapters
// by id; LoadCatalogue sees to that. A test calls BuildHome after SetUp and steps frames before it
// looks at pages. Event handlers collect what the carousel reports into plain vectors, which the
// tests compare and clear between phases.
inline std::string HomePacks(const std::vector<std::string>& order) {
    std::string packs;
    std::string roles;
    int sort = 1;
    for (const std::string& id : order) {
        if (!packs.empty()) packs += ",";
        if (!roles.empty()) roles += ",";
        // The id alone picks the shape of an entry: L, T and Z are special here, and other ids get
        // the two-chapter form.
        const bool locked = id == "L";
        const bool three = id == "T";
        const bool empty = id == "Z";
        // Sort is the position in the list, counted from 1, so reordering the ids is enough to
        // move a pack: C has Sort 3 in kHomeOrder but 5 in A, B, D, E, C. Doubled braces are
        // literal braces to fmt.
        packs += fmt::format(
            R"({{"Id":"{0}","Sort":{1},"RoleOrThemeId":"{0}","LevelConfigId":1,"UnlockId":{2},"SubLevelRes":{3},)"
            R"("SubLevelExp":{4},"SubLevelUnlock":{5},"Difficulty":{6}}})",
            id, sort++, locked ? 201 : 0, three ? "[5,5,5]" : (empty ? "[0]" : "[2,5]"),
            three ? "[5,5,5]" : (empty ? "[5]" : "[5,5]"), three ? "[0,0,0]" : (empty ? "[0]" : "[0,0]"),
            id == "G" ? 7 : (three ? 2 : 0));
        // The role carries the same unlock rule as its pack, so for L both are locked by rule 201.
        roles += fmt::format(R"({{"Id":"{0}","IsOnlyShow":false,"PkgType":1,"UnlockId":{1}}})", id,
                             locked ? 201 : 0);
    }
    return R"({"imagePackGame":[)" + packs + R"(],"roleOrTheme":[)" + roles + "]}";
}

inline std::string HomePackages(const std::vector<std::string>& ids) {
    std::string list;
    for (const std::string& id : ids) {
        // The pack itself still exists in HomePacks and uses up a Sort number, but it gets no
        // page. That is why D, fifth in kHomeOrder, is page 3 and not page 4.
        if (id == "N") continue;  // no chapter package
        if (!list.empty()) list += ",";
        // A fragment without outer braces, spliced into each chapter object that has a cover.
        const std::string cover =
            fmt::format(R"("CoverMedia":{{"Value":"/media/{0}.png","ResourceFrom":"url"}})", id);
        // The chapter counts here have to agree with SubLevelRes in HomePacks: [0] for Z, [5,5,5]
        // for T and [2,5] otherwise, whose sum is the ImageCount of 7. B's CoverImage fragment
        // brings its own trailing comma, so the empty text used for other ids still leaves valid
        // JSON.
        if (id == "Z")
            list += fmt::format(R"({{"Id":"{0}","PkgType":"role","Count":{{"ChapterCount":1}},)"
                                R"("Chapters":[{{"Id":1,"Count":0}}]}})",
                                id);
        else if (id == "T")
            list += fmt::format(
                R"({{"Id":"{0}","PkgType":"role","Count":{{"ChapterCount":3}},)"
                R"("Chapters":[{{"Id":1,"Count":5,{1}}},{{"Id":2,"Count":5,{1}}},{{"Id":3,"Count":5,{1}}}]}})",
                id, cover);
        else
            list += fmt::format(
                R"({{"Id":"{0}","PkgType":"role","Count":{{"ChapterCount":2,"ImageCount":7}},{1})"
                R"("Chapters":[{{"Id":1,"Count":2,{2}}},{{"Id":2,"Count":5,{2}}}]}})",
                id, id == "B" ? R"("CoverImage":{"Avatar":"http://example.com/b.png"},)" : "", cover);
    }
    return R"({"Packages":[)" + list + "]}";
}

// L stands before T on purpose of order checks: the carousel puts the locked pack last, so T is
// page 7 and L page 8.
inline const std::vector<std::string> kHomeOrder{"A", "B", "C", "N", "D", "E", "F", "G", "L", "T"};

class HomeCarouselTest : public ImagePackTest {
  protected:
    void SetUp() override {
        // The base class clears the managers and the cache, so it has to run before the catalogue
        // is loaded.
        ImagePackTest::SetUp();
        Cache::current_SelectedHomePackageId.clear();
        Cache::current_snap_ImgPack_index = 0;
        LoadCatalogue(kHomeOrder);
        // Subscribed after the load, so events raised while the catalogue boots do not reach
        // snaps_ or unlocks_.
        EventManager::OnSnapEvent.Subscribe(engine::Bind<&HomeCarouselTest::RecordSnap>(this));
        EventManager::OnImgPackUnlockEvent.Subscribe(engine::Bind<&HomeCarouselTest::RecordUnlock>(this));
        // Counts the loads of the scene instead of building it, which lets a test tell whether a
        // press got as far as starting a level.
        engine::SceneManager::RegisterScene("LoadingScene", [this](engine::Scene&) { ++loadingScenes_; });
    }
    void TearDown() override {
        // The delegates hold a plain pointer to this fixture, so they must go before it is
        // destroyed. Binding the same method and object again names the subscription to remove.
        EventManager::OnSnapEvent.Unsubscribe(engine::Bind<&HomeCarouselTest::RecordSnap>(this));
        EventManager::OnImgPackUnlockEvent.Unsubscribe(engine::Bind<&HomeCarouselTest::RecordUnlock>(this));
        OnboardingRunner::Reset();
        Cache::current_SelectedHomePackageId.clear();
        Cache::current_snap_ImgPack_index = 0;
        ImagePackTest::TearDown();
    }
    void LoadCatalogue(const std::vector<std::string>& order, const std::string& rules = HomeRules()) {
        // The order matters: the packs are processed as they load and need the rules and the
        // chapter packages in place by then.
        Load(AppConfig::Data().GameCommonConfig, rules);
        Load(AppConfig::Data().ChapterPackagesConfig, HomePackages(order));
        Load(AppConfig::Data().ImagePackGameConfig, HomePacks(order));
        testing_support::BootChapterPackages(order);
    }
    // The catalogue as a new configuration gives it (the player's records stay).
    void ReloadCatalogue(const std::vector<std::string>& order) {
        // Unlike Forget(), this leaves the user managers alone, which is how progress survives.
        // The rules stay loaded too. A home that is already built is told of the change
        // separately, by UpdateRoleMainImgPackList.
        testing_support::ForgetChapterPackages();
        ImagePackGameManager::Instance().ResetForTests();
        ImagePackInStoreManager::Instance().ResetForTests();
        Fresh(AppConfig::Data().ChapterPackagesConfig);
        Fresh(AppConfig::Data().ImagePackGameConfig);
        Load(AppConfig::Data().ChapterPackagesConfig, HomePackages(order));
        Load(AppConfig::Data().ImagePackGameConfig, HomePacks(order));
        testing_support::BootChapterPackages(order);
    }
    // A loader as a new run has it (it loads once).
    template <class Loader>
    static void Fresh(Loader& loader) {
        // Assigned in place, so the loader stays the same object inside AppConfig::Data() and
        // references to it remain valid.
        loader = Loader{};
    }
    // The rules anew (the tutorial's section with them, say).
    void ReloadRules(const std::string& rules) {
        // The controller's state is dropped before the new rules come in. Packs are not loaded
        // again here, so a test that needs them processed under the new rules must also call
        // ReloadCatalogue.
        GameCommonController::ResetForTests();
        Fresh(AppConfig::Data().GameCommonConfig);
        Load(AppConfig::Data().GameCommonConfig, rules);
    }
    // The manual rule with its text.
    static std::string HomeRules() {
        std::string rules = kRules;
        const std::string manual = R"({"Id":201,"Type":"Manual"})";
        // The search text must match kRules character for character; if it is not found, replace
        // throws std::out_of_range. The id stays 201, so L's pack and role still refer to this
        // rule, and its text is what a press on the locked pack shows.
        rules.replace(rules.find(manual), manual.size(),
                      R"({"Id":201,"Type":"Manual","UnlockDesc":"Meet her first"})");
        return rules;
    }

    // The start button of a page, as the home's is made: the button, its label, hint, difficulty and
    // stars, the lock badge and the gift entry.
    static ImagePackGameStartGameBtnView* StartButton(engine::Transform* page) {
        // The method is static because BuildHomeCarousel takes it as a plain function pointer.
        engine::Button* start =
            engine::UIFactory::CreateButton("PlayButton", page, "", "", {300, 128}, {-50, -318});
        // The view sits on the button's own object and its fields are wired by hand. Label, hint
        // and stars are children of the button, while difficulty, gift entry and badge hang on the
        // page beside it.
        auto* view = start->gameObject()->AddComponent<ImagePackGameStartGameBtnView>();
        view->startGameBtn = start;
        view->btnLabel = engine::UIFactory::CreateLabel(start->transform(), "", 30, engine::Color::white());
        view->btnHintLabel =
            engine::UIFactory::CreateLabel(start->transform(), "", 20, engine::Color::white());
        view->difficultyText = engine::UIFactory::CreateLabel(page, "", 20, engine::Color::white());
        view->stars = engine::GameObject::Create("Stars", start->transform());
        view->viewGiftBtn =
            engine::UIFactory::CreateButton("GiftOptions", page, "", "", {100, 100}, {162, -318});
        engine::GameObject* badge = engine::GameObject::Create("UnlockView", page);
        view->unlockView = badge->AddComponent<UnlockView>();
        return view;
    }

    void BuildHome() {
        // Held to the end of the method, so the whole home is built inside one scope.
        engine::ConstructionScope scope;
        engine::UIFactory::EnsureEventSystem();
        engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
        engine::RectTransform* views =
            engine::UIFactory::CreateStretched("TabViews", canvas->transform(), {0, 150, 0, 210});
        engine::RectTransform* tab = engine::UIFactory::CreateStretched("HomeTabView", views);
        carousel_ = BuildHomeCarousel(tab, 92, &HomeCarouselTest::StartButton);
        popover_ = BuildRolePopover(tab, -118, 322);
        BuildGalleryTab(views);
        pages_ = BuildPagesRoot(canvas->transform());
        // The child's name is a lookup key and has to match the node made by BuildPagesRoot letter
        // for letter, so pages_ must be built first.
        BuildPackDetailScreen(pages_->transform()->Find("IMAGEPACKDETIAL"));
        PreviewImageLayer::Build(pages_->transform()->Find("PREVIEW_IMAGE"));
    }

    // The live page of a data index.
    ImagePackGameHomeView* Page(int dataIndex) const {
        // Searches the cells that are live now, so a page scrolled out of reach gives null. Cells
        // are recycled: a pointer kept from here may later show another pack.
        for (auto [cell, view] : carousel_->scroller->ActiveCells())
            if (carousel_->scroller->DataIndexOfCell(cell) == dataIndex)
                return view->GetComponent<ImagePackGameHomeView>();
        return nullptr;
    }
    int PageOf(const std::string& id) const {
        // Gives the index in the carousel's list, not the Sort: 8 for L, and -1 for an id without
        // a page such as N.
        for (const ImagePackGameMasterItemData& page : carousel_->Pages())
            if (page.packageData.PackageId == id) return page.index;
        return -1;
    }
    bool ToastSays(const std::string& text) const {
        // Compares the whole message, not a part of it, and sees just the toasts that exist at
        // this moment.
        for (ToastItem* item : engine::GameObject::FindObjectsOfType<ToastItem>())
            if (item->message().Content == text) return true;
        return false;
    }
    // Keeps the order and any repeats, so comparing with a one-element vector also proves that the
    // carousel settled once.
    void RecordSnap(int index) { snaps_.push_back(index); }
    void RecordUnlock(std::string id) { unlocks_.push_back(id); }

    // Null until BuildHome runs. The scene owns these objects, so the pointers dangle once the
    // home's root is destroyed, until another BuildHome replaces them.
    ImagePackGamesTabView* carousel_ = nullptr;
    ImagePackGamesSmallView* popover_ = nullptr;
    Pages* pages_ = nullptr;
    std::vector<int> snaps_;
    std::vector<std::string> unlocks_;
    int loadingScenes_ = 0;
};

}  // namespace game::testing_image_packs
