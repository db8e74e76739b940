/*
 * Fills a gallery card from a pack and opens that pack on a tap. SetImagePackGameData copies the
 * pack, looks up its progress and config, and UpdateUI turns these into texts, fill bar and lock
 * before the red dot is refreshed. The cover comes later through StartCoverWhenActive, a polling
 * task. coverVersion_ controls that task: each redraw, disable or destroy raises it, and a task
 * holding an older number ends.
 */
#include "game/ImagePacks/ImagePackGameInGallaryView.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/Core/Cache.h"
#include "game/Gifts/GameCommonController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackTexts.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <exception>

namespace game {

namespace texts = image_pack_texts;

// Built from the bound pack, so pack "p3" gives "ImagePackGame_p3"; an unbound card has an empty
// key.
std::string ImagePackGameInGallaryView::Key() const {
    return PackageData ? fmt::format("ImagePackGame_{0}", PackageData->PackageId) : std::string();
}

void ImagePackGameInGallaryView::Start() {
    if (engine::Button* b = button.get())
        b->onClick().AddListener(engine::Bind<&ImagePackGameInGallaryView::OnClick>(this));
}

void ImagePackGameInGallaryView::OnDisable() {
    ++coverVersion_;
    RedDot::OnDisable();
}

void ImagePackGameInGallaryView::OnDestroy() {
    ++coverVersion_;
    RedDot::OnDestroy();
}

void ImagePackGameInGallaryView::SetImagePackGameData(const ImgPackageData& data, int index, int whoUse) {
    // The pack is stored first because Key and UpdateUI both read it.
    PackageData = data;
    index_ = index;
    whoUse_ = whoUse;
    userLevelDataModel = ImagePackGameController::GetImagePackGameSubLevelData(data.PackageId, false);
    const ImagePackGameModel* config = ImagePackGameController::GetImagePackGameConfig(data.PackageId);
    // The entry is copied, so the card does not depend on how long the object behind the pointer
    // lives. An unknown pack clears the copy left by the former one.
    baseData = config ? std::optional<ImagePackGameModel>(*config) : std::nullopt;
    if (engine::GameObject* lock = unlockObj.get()) lock->SetActive(false);
    if (engine::Image* bg = fillBgImage.get()) bg->gameObject()->SetActive(false);
    UpdateUI();
    ReAddListener();
    UpdateRedDot("SetImagePackGameData");
}

void ImagePackGameInGallaryView::SetDifficultyText(const std::string& text) {
    if (engine::Text* t = difficultyText.get()) t->SetText(text);
}

// Missing data falls back to fixed values: unlock id 0 and difficulty 3 without a config, chapter
// 1 without progress. Each widget is checked on its own, so a card laid out without one of them
// still fills the rest.
void ImagePackGameInGallaryView::UpdateUI() {
    if (!PackageData) return;
    const std::string& id = PackageData->PackageId;
    // 1. The pack's own rule.
    unlockDetail = GameCommonController::GetUnlockDetail(baseData ? baseData->UnlockId : 0);
    // No detail means no rule applies, so the pack counts as unlocked and the description stays
    // empty.
    const bool unlocked = !unlockDetail || unlockDetail->IsUnlock;
    const std::string desc = unlockDetail ? unlockDetail->UnlockDesc.value_or("") : "";
    if (engine::GameObject* lock = unlockObj.get()) lock->SetActive(!unlocked);
    if (engine::Text* t = unlockText.get()) t->SetText(desc);
    engine::Debug::Log(fmt::format("ImagePackId: {0} unlockDetail: {1} unlockDesc: {2}", id,
                                   unlocked ? "True" : "False", desc));
    // 2. Progress over every chapter.
    const ImagePackGameController::ResCount count = ImagePackGameController::GetUnlockedResCount(id, 0);
    if (engine::Image* bg = fillBgImage.get()) bg->gameObject()->SetActive(true);
    if (engine::Text* t = fillText.get()) t->SetText(texts::FillText(count.unlocked, count.total));
    if (engine::Image* fill = fillImage.get())
        fill->SetFillAmount(texts::FillAmount(count.unlocked, count.total));
    // 3. The chapter line and the title.
    if (engine::Text* t = themeText.get())
        t->SetText(texts::DateLine(userLevelDataModel ? userLevelDataModel->CurrentSubLevel : 1));
    if (engine::Text* t = titleText.get()) t->SetText(PackageData->Detail.GetLocalizedTitle());
    // 4. The configured difficulty.
    SetDifficultyText(texts::DifficultyName(baseData ? baseData->Difficulty : 3));
    // 5. The cover, once the card is on screen.
    StartCoverWhenActive(++coverVersion_).BindTo(this).Forget();
}

// The wait comes before the first check, so even a visible card loads its cover after half a
// second. A card bound while inactive and shown 1.2 seconds later is checked at about 0.5, 1.0 and
// 1.5 seconds, and loads at the third check.
engine::Task<void> ImagePackGameInGallaryView::StartCoverWhenActive(int version) {
    while (true) {
        auto wait = engine::Delay(kCoverRetrySeconds);
        co_await wait;
        // Checked straight after the wait: a newer redraw has started its own task, and two
        // running tasks could set covers in the wrong order.
        if (version != coverVersion_) co_return;
        if (!gameObject()->activeInHierarchy()) {
            engine::Debug::Log("对象未激活");
            continue;
        }
        try {
            ImageFrame* frame = imageFrame.get();
            if (frame && PackageData) {
                const std::string url = PackageData->Detail.BgCoverUrl.value_or("");
                // The load is bound to the frame and not to the card, and this task ends without
                // waiting for it.
                if (!url.empty()) frame->SetUrlMedia(url).BindTo(frame).Forget();
            }
            engine::Debug::Log("图片更新协程已启动");
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("启动图片更新协程失败：") + e.what());
        }
        co_return;
    }
}

void ImagePackGameInGallaryView::OnClick() {
    if (!PackageData) return;
    // Open receives just the layer, so the chosen pack has to be in the cache before the page
    // opens. The lock is not consulted here; a locked card opens as well.
    Cache::UpdateCacheCurrent_ImagePackGameId(PackageData->PackageId);
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::IMAGEPACKDETIAL);
}

}  // namespace game
