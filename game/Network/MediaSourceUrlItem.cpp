/*
 * Kind and file extension both follow from whether `v` is empty, so the two tests must stay alike.
 */
#include "game/Network/MediaSourceUrlItem.h"

namespace game {

QvbResourceType MediaSourceUrlItem::ResType() const {
    return v.empty() ? QvbResourceType::Image : QvbResourceType::Video;
}

std::string MediaSourceUrlItem::FileExtension() const {
    return v.empty() ? ".png" : ".mp4";
}

}  // namespace game
