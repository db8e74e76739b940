// The small role panel of an image pack: the pack title and its chapter line, for the pack being
// played (the revive panel shows it). It fills in once the pack's chapter package is known.
#pragma once

#include "game/ChapterPackages/ImgPackageData.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <optional>
#include <string>

namespace engine {
class Text;
}

namespace game {

class ImageFrame;

class ImagePackRoleInfoView : public engine::ComponentBase<ImagePackRoleInfoView> {
  public:
    engine::Ref<ImageFrame> imageFrame;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> themeText;
    std::optional<ImgPackageData> packageData;

    // Binds the pack and refreshes when its package data is ready.
    void SetData(const std::string& imagePackGameId);
    void UpdateText();
    [[nodiscard]] const std::string& packId() const { return packId_; }

  private:
    engine::Task<void> UpdateUIIfReady(int version);
    std::string packId_;
    int version_ = 0;
};

}  // namespace game
