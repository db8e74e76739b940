// Builds a media frame on a screen object: the raw image the picture is drawn into, the video player
// that plays into it, the fitters that size it, and the ImageFrame that loads the medium. Screens differ
// only in the parts they want, so they name the parts and this puts them together in the one order
// ImageFrame expects to find them.
#pragma once

#include "game/UI/Widgets/RawImageFitter.h"

namespace engine {
class GameObject;
}

namespace game {

class ImageFrame;

struct MediaFrameParts {
    // How the raw image looks while it has no picture.
    enum class Empty {
        Transparent,   // its colour is clear until someone reveals it (see `reveal`)
        ClearTexture,  // a clear pixel is its texture and the frame's default, so every reset hides it
        Drawn,         // drawn as it is (a backdrop that is always covered)
    };
    Empty empty = Empty::Transparent;
    // RawImageReveal: the raw image shows exactly while a picture or a video's output is on it.
    bool reveal = false;
    // The video player and its driver: the frame may show a video.
    bool video = true;
    // An AspectRatioFitter: the frame fills by the picture's proportions.
    bool aspectFitter = false;
    // A UIEffect on the raw image (blur, melt, tint).
    bool effect = false;
    RawImageFitter::FitMode fit = RawImageFitter::FitMode::AutoFill;
};

// Adds the parts to `go` (which holds a RectTransform) and answers its ImageFrame. The raw image takes
// no taps.
ImageFrame* AddMediaFrame(engine::GameObject* go, const MediaFrameParts& parts = {});

}  // namespace game
