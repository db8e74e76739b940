/*
 * Assembles a media frame on one object, adding only the chosen parts but always the raw image,
 * the RawImageFitter and the ImageFrame. The empty look is set on the raw image first, and the
 * ImageFrame comes last, once the components it works with are in place.
 */
#include "game/ChapterPackages/MediaFrameBuilder.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/VPlayer.h"
#include "game/UI/Widgets/RawImageReveal.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEffect.h"
#include "engine/video/VideoPlayer.h"

#include <cstdint>
#include <memory>

namespace game {

ImageFrame* AddMediaFrame(engine::GameObject* go, const MediaFrameParts& parts) {
    auto* raw = go->AddComponent<engine::RawImage>();
    raw->SetRaycastTarget(false);
    // Declared outside the switch because the frame needs the same texture at the end; it stays
    // null for the other two looks.
    std::shared_ptr<engine::Texture2D> clear;
    switch (parts.empty) {
        case MediaFrameParts::Empty::Transparent:
            raw->SetColor(engine::Color(1, 1, 1, 0));
            break;
        case MediaFrameParts::Empty::ClearTexture: {
            const std::uint8_t pixel[4] = {0, 0, 0, 0};
            clear = engine::Texture2D::FromPixels(1, 1, pixel);
            raw->SetTexture(clear);
            break;
        }
        case MediaFrameParts::Empty::Drawn:
            break;
    }
    if (parts.aspectFitter) go->AddComponent<engine::AspectRatioFitter>();
    if (parts.video) {
        go->AddComponent<engine::VideoPlayer>();
        go->AddComponent<VPlayer>();
    }
    if (parts.effect) go->AddComponent<engine::UIEffect>();
    go->AddComponent<RawImageFitter>()->fitMode = parts.fit;
    if (parts.reveal) go->AddComponent<RawImageReveal>();
    // The frame takes the raw image and the VPlayer from this object when it wakes, so both must
    // be there already.
    auto* frame = go->AddComponent<ImageFrame>();
    if (clear) frame->textureDefault = clear;
    return frame;
}

}  // namespace game
