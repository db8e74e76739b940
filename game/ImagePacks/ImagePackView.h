// The smallest view of a pack: its cover picture in a media frame.
#pragma once

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/ImgPackageData.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace game {

class ImagePackView : public engine::ComponentBase<ImagePackView> {
  public:
    engine::Ref<ImageFrame> imageFrame;

    // Shows the package's cover (its URL goes through the media download only).
    void SetData(const ImgPackageData& data);
};

}  // namespace game
