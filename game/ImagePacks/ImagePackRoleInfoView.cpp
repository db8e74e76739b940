#include "game/ImagePacks/ImagePackRoleInfoView.h"

#include "game/ImagePacks/ImagePackGameController.h"

#include "engine/async/Async.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

void ImagePackRoleInfoView::SetData(const std::string& imagePackGameId) {
    packId_ = imagePackGameId;
    packageData = ImagePackGameController::GetPackageInfoById(imagePackGameId);
    UpdateUIIfReady(++version_).BindTo(this).Forget();
}

engine::Task<void> ImagePackRoleInfoView::UpdateUIIfReady(int version) {
    // A pack whose package is not known yet waits; a later binding takes over.
    while (!packageData) {
        co_await engine::NextFrame();
        if (version != version_) co_return;
        packageData = ImagePackGameController::GetPackageInfoById(packId_);
    }
    UpdateText();
}

void ImagePackRoleInfoView::UpdateText() {
    if (!packageData) return;
    if (engine::Text* title = titleText.get()) title->SetText("@" + packageData->Detail.GetLocalizedTitle());
    if (engine::Text* theme = themeText.get()) {
        const int chapter = ImagePackGameController::GetValidSubLevelAndResIndex(packId_).chapter;
        std::string line = fmt::format("{0} {1}", "Date", chapter);
        const std::string desc = packageData->Detail.GetLocalizedDesc();
        if (!desc.empty()) line += " | " + desc;
        theme->SetText(line);
    }
}

}  // namespace game
