#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"

#include "game/Core/Cache.h"
#include "game/Core/UserGameDataController.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/ElementLevelWarning.h"
#include "game/Gifts/GameElementOptionsView.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Level/LevelEntry.h"
#include "game/Locale/LocaleManager.h"
#include "game/UI/Pages.h"
#include "game/UI/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
std::string Localized(const std::string& key) {
    return LocaleManager::GetLocalizedString(key).value_or(key);
}
}  // namespace

void ImagePackGameStartGameBtnView::Start() {
    if (engine::Button* start = startBtn.get())
        start->onClick().AddListener(engine::Bind<&ImagePackGameStartGameBtnView::OnClick>(this));
    if (engine::Button* gifts = giftOptionsBtn.get())
        gifts->onClick().AddListener(engine::Bind<&ImagePackGameStartGameBtnView::OpenGiftOptions>(this));
}

void ImagePackGameStartGameBtnView::OnEnable() {
    // Unbound controls follow the player's current pack, else the first pack the player can play.
    if (_imgPackageId.empty()) {
        std::shared_ptr<PlayerGameData> data = UserGameDataController::GetUserGameData();
        if (data && data->imgPackData && !data->imgPackData->PackageId.empty())
            _imgPackageId = data->imgPackData->PackageId;
        else if (auto packs = ImagePackGameController::GetAllRoleOrThemeMainCanPlayConfigs();
                 !packs.empty() && packs[0])
            _imgPackageId = packs[0]->Id.value_or("");
    }
    UpdateUI();
}

void ImagePackGameStartGameBtnView::Update() {
    UpdateUI();
}

void ImagePackGameStartGameBtnView::InitView(const std::string& imgPackageId, bool isSkipTipShow) {
    _imgPackageId = imgPackageId;
    _isSkipTipShow = isSkipTipShow;
    UpdateUI();
}

bool ImagePackGameStartGameBtnView::IsHard() const {
    std::optional<UserLevelDataModel> data =
        ImagePackGameController::GetImagePackGameSubLevelData(_imgPackageId, true);
    return data && data->Difficulty == Difficulty::Hard;
}

void ImagePackGameStartGameBtnView::UpdateUI() {
    engine::Text* tip = tipText.get();
    if (!tip) return;
    Pages* pages = Pages::Instance();
    std::string text;
    if (pages && pages->IsLayerActive(LAYERS::ElementLevelNotEnoughFail))
        text = Localized("TryAgain");
    else if (pages && (pages->IsLayerActive(LAYERS::ElementLevelMaybeLowWarning) ||
                       pages->IsLayerActive(LAYERS::GameElementOptionsView)))
        text = Localized(IsHard() ? "Start Anyway" : "ImReadyGo");
    if (tip->text() != text) tip->SetText(text);
    tip->gameObject()->SetActive(!text.empty());
}

void ImagePackGameStartGameBtnView::OnClick() {
    Pages* pages = Pages::Instance();
    if (!_isSkipTipShow && IsHard() && pages) {
        const std::string pack = _imgPackageId;
        pages->Open(LAYERS::ElementLevelMaybeLowWarning, true, false, {}, [pack](engine::Transform* screen) {
            if (auto* page = screen ? screen->gameObject()->GetComponent<ElementLevelWarning>() : nullptr)
                page->InitUI(pack);
        });
        return;
    }
    if (!UserAssetsController::HasPrivilege("InfiniteEnergy") &&
        UserAssetsController::GetUserAssetsEnergyDatas() <= 0) {
        ToastsManager::ShowSuccess(Localized("Not_enough_Energy"));
        if (pages) pages->Open(LAYERS::HEART);
        return;
    }
    if (engine::SceneManager::HasScene("LoadingScene")) {
        Cache::Game_cache::current_ImagePackGameId = _imgPackageId;
        engine::SceneManager::LoadScene("LoadingScene");
        return;
    }
    // Until the level's loading screen stands in front of it, the level is entered directly.
    LevelEntry::StartAsync(_imgPackageId).Forget();
}

void ImagePackGameStartGameBtnView::OpenGiftOptions() {
    Pages* pages = Pages::Instance();
    if (!pages || _imgPackageId.empty()) return;
    const std::string pack = _imgPackageId;
    pages->Open(LAYERS::GameElementOptionsView, true, false, {}, [pack](engine::Transform* screen) {
        if (auto* panel = screen ? screen->gameObject()->GetComponent<GameElementOptionsView>() : nullptr)
            panel->InitUI(pack);
    });
}

}  // namespace game
