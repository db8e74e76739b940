// The small role panel of an image pack: the role's avatar in a frame skinned by package type and
// difficulty, the pack title and its chapter line. The revive panel shows it for the pack being
// played; a button can open the role's character page. It fills in once the pack's chapter package
// is known.
#pragma once

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/ImgPackageData.h"
#include "game/ImagePacks/ImagePackGameConfig.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>

namespace game {

class ImagePackRoleInfoView : public engine::ComponentBase<ImagePackRoleInfoView> {
  public:
    engine::Ref<ImageFrame> imageFrame;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> themeText;
    std::optional<ImagePackGameModel> baseData;
    std::optional<ImgPackageData> packageData;

    // Binds the pack and refreshes when its package data is ready.
    void SetData(const std::string& imagePackGameId);
    void UpdateSkin();
    void UpdateText();
    // Opens the role's character page (layer RolesMainPagePanel) without animation.
    void OpenCharMainPage();
    [[nodiscard]] const std::string& packId() const { return packId_; }
    // "Image/ImagePackSkin/{type}" and "Image/ImagePackSkin/{type}border{n}".
    [[nodiscard]] static std::string MaskSprite(PkgType type);
    [[nodiscard]] static std::string BorderSprite(PkgType type, int skin);
    // The refresh of the newest binding has drawn everything and its avatar load has ended.
    [[nodiscard]] bool IsComplete() const { return complete_; }

  private:
    engine::Task<void> UpdateUIIfReady(int version);
    std::string packId_;
    int version_ = 0;
    bool complete_ = false;
};

}  // namespace game
