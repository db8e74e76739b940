// The media kind of a download: read from the "Content-Type" header, or recognised from the first bytes.
#pragma once

namespace game {

enum class QvbResourceType {
    None = 0,
    Unknown = 1,
    Image = 2,
    Video = 3,
};

}  // namespace game
