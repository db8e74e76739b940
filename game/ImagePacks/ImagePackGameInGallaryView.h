// One pack card of the Gallery tab: cover, title, the chapter line, progress over all chapters, the
// difficulty and the lock; a tap makes the pack current and opens its chapters.
#pragma once

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/ImgPackageData.h"
#include "game/Gifts/UnlockDetail.h"
#include "game/ImagePacks/ImagePackGameConfig.h"
#include "game/ImagePacks/UserLevelDataModel.h"
#include "game/LiveFeatures/RedDot.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class ImagePackGameInGallaryView : public engine::ComponentBase<ImagePackGameInGallaryView, RedDot> {
  public:
    static constexpr float kCoverRetrySeconds = 0.5f;

    engine::Ref<engine::Text> difficultyText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> themeText;
    engine::Ref<engine::Text> fillText;
    engine::Ref<engine::Text> unlockText;
    engine::Ref<engine::GameObject> unlockObj;
    engine::Ref<engine::GameObject> redDotPoint;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Image> fillBgImage;
    engine::Ref<ImageFrame> imageFrame;
    engine::Ref<engine::Button> button;

    std::optional<ImgPackageData> PackageData;
    std::optional<UserLevelDataModel> userLevelDataModel;
    std::optional<ImagePackGameModel> baseData;
    std::shared_ptr<UnlockDetail> unlockDetail;

    // `index` and `whoUse` are carried, not used.
    void SetImagePackGameData(const ImgPackageData& data, int index, int whoUse);
    void UpdateUI();
    void SetDifficultyText(const std::string& text);
    void OnClick();

    [[nodiscard]] std::string Key() const override;
    [[nodiscard]] engine::GameObject* RedDotObj() const override { return redDotPoint.get(); }

  protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Task<void> StartCoverWhenActive(int version);

    int index_ = 0;
    int whoUse_ = 0;
    int coverVersion_ = 0;
};

}  // namespace game
