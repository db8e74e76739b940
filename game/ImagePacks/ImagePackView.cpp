/*
 * Shows a pack's cover in its frame, or the frame's default picture when the cover is absent or
 * empty.
 */
#include "game/ImagePacks/ImagePackView.h"

namespace game {

void ImagePackView::SetData(const ImgPackageData& data) {
    ImageFrame* frame = imageFrame.get();
    if (!frame) return;
    const std::string cover = data.Detail.BgCoverUrl.value_or("");
    if (cover.empty()) {
        frame->ResetTextureToDefault();
        return;
    }
    frame->SetUrlMedia(cover).BindTo(frame).Forget();
}

}  // namespace game
