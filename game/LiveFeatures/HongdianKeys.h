// The image-pack badge keys from integer ids, the older form of HongdianKeyController's builders.
#pragma once

#include <string>

namespace game {

class HongdianKeys {
  public:
    HongdianKeys() = delete;

    [[nodiscard]] static std::string GetImagePackKey(int packId) {
        return "ImagePackGame_" + std::to_string(packId);
    }
    [[nodiscard]] static std::string GetImagePackChapterKey(int packId, int chapterId) {
        return GetImagePackKey(packId) + "_Chapter" + std::to_string(chapterId);
    }
    [[nodiscard]] static std::string GetImagePackChapterKey(int packId, int chapterId, int resId) {
        return GetImagePackChapterKey(packId, chapterId) + "_Res" + std::to_string(resId);
    }
    [[nodiscard]] static std::string AlbumKey() { return "Album"; }
};

}  // namespace game
