// Facade of the image-pack store: the price list, the packs the player owns and how, and the
// chapter-package description of every pack. Packs are owned by unlocking them; the purchase is
// complete, but no screen offers it in this version.
#pragma once

#include "game/ChapterPackages/ImgPackageData.h"
#include "game/ImagePacks/ImagePackGameConfig.h"
#include "game/ImagePacks/ImagePackInStoreConfig.h"
#include "game/ImagePacks/UserImagePackModel.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class ImagePackInStoreController {
  public:
    ImagePackInStoreController() = delete;

    [[nodiscard]] static const ImagePackInStoreModel* GetImagePackInStoreConfig(const std::string& id);
    [[nodiscard]] static std::vector<ImagePackInStoreModel> GetAllImagePackInStoreConfigs();
    // The price to pay: the list price, times Discount / 10 while IsPromotion, in single precision and
    // truncated; 0 without an entry.
    [[nodiscard]] static int GetImagePackInStorePrice(const std::string& id);
    [[nodiscard]] static UserImagePackModel* GetUserImagePackConfig(const std::string& id);
    // None unless both the image packs and the chapter packages know the pack.
    [[nodiscard]] static std::optional<ImgPackageData> GetImagePackConfigs(const std::string& id);
    // Records the ownership, adds the progress record where the pack's rule allows it and charges the
    // price, all in one claim; a bundle charges the sum of its packs' own prices once, in its own
    // currency. True once it committed; false, with every record as before, for an unknown entry, a
    // balance short of the price or a record that was not saved. The caller checks whether the pack is
    // owned already.
    [[nodiscard]] static bool AddUserImagePackOnBuy(const ImagePackInStoreModel& entry);
    static void AddUserImagePackOnUnlock(const ImagePackGameModel& pack, UnlockType unlockType);
    // The owned pack's counts and end: true once saved (a change not saved is put back).
    static bool AddUserImagePackOpenTime(const std::string& id);
    static bool AddUserImagePackRating(const std::string& id, int rating);
    static bool HandleInvalidImagePack(const std::string& id, int currencyType, int currencyAmount);

  private:
    // The pack's ownership at its price, and its progress record; the price, or none when the store
    // has no entry of its own for the pack.
    static std::optional<int> RecordPurchase(const std::string& packId);
};

}  // namespace game
