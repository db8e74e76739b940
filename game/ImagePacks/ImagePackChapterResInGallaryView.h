// One cell of a chapter row on the pack detail screen: the chapter cover (position 0) or a resource
// (position k + 1 is resource k), locked, loading or shown. Only a shown cell opens the preview.
#pragma once

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/ImgPackageItem.h"
#include "game/LiveFeatures/RedDot.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class ImagePackChapterResInGallaryView
    : public engine::ComponentBase<ImagePackChapterResInGallaryView, RedDot> {
  public:
    engine::Ref<ImageFrame> imageFrame;
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<engine::Button> btnPreview;
    engine::Ref<engine::GameObject> redDotPoint;

    std::string ImagePackGameId;
    int _chapterIndex = 0;
    int _resIndex = 0;
    bool _isUnlocked = false;
    std::optional<ImgPackageItem> _imgPackageItem;

    // True when the cell's media request succeeded (a locked cell: at once, true).
    [[nodiscard]] engine::Task<bool> SetData(int index, bool isUnlocked, std::string packageId,
                                             int chapterIndex, bool isUnlock);
    void SetUnlockStatus(bool isLock);
    // Opens the full-screen preview of a shown cell; nothing for a locked, loading or failed one.
    void OnClickPreview();
    [[nodiscard]] bool IsShown() const { return shown_; }

    [[nodiscard]] std::string Key() const override;
    [[nodiscard]] engine::GameObject* RedDotObj() const override { return redDotPoint.get(); }

  protected:
    void Start() override;

  private:
    bool shown_ = false;
    int version_ = 0;
};

}  // namespace game
