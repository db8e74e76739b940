// One cell of a chapter's progress strip: locked, or unlocked with its fill growing in and the
// resource item it stands for asked for.
#pragma once

#include "game/ChapterPackages/ImgPackageItem.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class ImagePackChapterResView : public engine::ComponentBase<ImagePackChapterResView> {
  public:
    static constexpr float kFillSeconds = 3.0f;

    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> fillBg;
    engine::Ref<engine::GameObject> lockObj;
    std::string PackageId;
    int _index = 0;
    bool _isUnlocked = false;
    std::optional<ImgPackageItem> _imgPackageItem;

    // `complete` hears (true, index) once the cell's resource item is known.
    void SetData(int index, bool isUnlocked, const std::string& packageId, int chapterIndex,
                 std::function<void(bool, int)> complete = {});

  protected:
    void OnDisable() override { ++version_; }
    void OnDestroy() override;

  private:
    int version_ = 0;
};

}  // namespace game
