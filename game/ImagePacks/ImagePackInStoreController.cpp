/*
 * Answers look-ups by passing them on to the price list and the ownership records, and carries out
 * purchases itself. A purchase runs inside one claim: RecordPurchase writes the ownership and
 * progress of each pack at its discounted price, the prices are summed, and the charge comes last.
 * A failed charge throws, which makes the claim give up the records written before it, so
 * ownership and payment stand or fall together.
 */
#include "game/ImagePacks/ImagePackInStoreController.h"

#include "game/ChapterPackages/PackageDataProxyUtil.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackInStoreManager.h"
#include "game/ImagePacks/UserImagePackManager.h"

#include "engine/log/Debug.h"

#include <stdexcept>

namespace game {

namespace {

ImagePackInStoreManager& Store() {
    return ImagePackInStoreManager::Instance();
}

UserImagePackManager& Owned() {
    return UserImagePackManager::Instance();
}

}  // namespace

const ImagePackInStoreModel* ImagePackInStoreController::GetImagePackInStoreConfig(const std::string& id) {
    return Store().GetImagePackInStore(id);
}

std::vector<ImagePackInStoreModel> ImagePackInStoreController::GetAllImagePackInStoreConfigs() {
    return Store().GetAllImagePackInStore();
}

int ImagePackInStoreController::GetImagePackInStorePrice(const std::string& id) {
    const ImagePackInStoreModel* entry = Store().GetImagePackInStore(id);
    // An unknown pack and a free one both give 0 here; RecordPurchase therefore looks the entry up
    // itself before it trusts the number.
    if (!entry) return 0;
    // Single precision, as the prices were set: 150 at 7 tenths is 105, 99 at 5 tenths 49.
    const float factor = static_cast<float>(entry->IsPromotion ? entry->Discount : 10);
    const float price = (factor / 10.0f) * static_cast<float>(entry->CurrencyAmount);
    return static_cast<int>(price);
}

UserImagePackModel* ImagePackInStoreController::GetUserImagePackConfig(const std::string& id) {
    return Owned().GetUserImagePack(id);
}

std::optional<ImgPackageData> ImagePackInStoreController::GetImagePackConfigs(const std::string& id) {
    if (!ImagePackGameController::GetImagePackGameConfig(id)) return std::nullopt;
    return PackageDataProxyUtil::GetPackageInfoById(id);
}

// Runs inside the claim opened by AddUserImagePackOnBuy, since it writes records before anything
// is paid. A free pack returns 0, which counts as sold, while none means nothing was written.
std::optional<int> ImagePackInStoreController::RecordPurchase(const std::string& packId) {
    const ImagePackInStoreModel* own = Store().GetImagePackInStore(packId);
    if (!own) return std::nullopt;
    // The discounted price goes into a copy because the entry belongs to the shared price list.
    // Written there, the discount would apply again at the next sale: 150 at 7 tenths would become
    // 105, then 73.
    ImagePackInStoreModel paid = *own;
    paid.CurrencyAmount = GetImagePackInStorePrice(packId);
    Owned().AddUserImagePackOnBuy(paid);
    // Ownership is recorded even when the image packs have no configuration for the id; only the
    // progress record is skipped.
    if (const ImagePackGameModel* pack = ImagePackGameController::GetImagePackGameConfig(packId))
        ImagePackGameController::AddUserImagePackGame(pack, false);
    return paid.CurrencyAmount;
}

bool ImagePackInStoreController::AddUserImagePackOnBuy(const ImagePackInStoreModel& entry) {
    // Only the id is checked against the store. The prices are read from the store's list again,
    // while the sale type, pack ids and currency come from the entry passed in.
    if (!entry.Id || !Store().GetImagePackInStore(*entry.Id)) return false;
    if (entry.SaleType == 3 && !entry.ImagePackIds) {
        engine::Debug::LogError("[ImagePackInStoreController] Bundle " + *entry.Id + " names no packs");
        return false;
    }
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        long long sum = 0;
        if (entry.SaleType != 3) {
            sum = RecordPurchase(*entry.Id).value_or(0);
        } else {
            // A pack without its own entry has no price to record: it is left out of the bundle and of
            // the charge.
            for (const std::string& packId : *entry.ImagePackIds) {
                // Packs priced 105 and 49 make one charge of 154; the bundle's own CurrencyAmount
                // and Discount play no part.
                if (std::optional<int> price = RecordPurchase(packId)) {
                    sum += *price;
                } else {
                    engine::Debug::LogError("[ImagePackInStoreController] Bundle " + *entry.Id + ": pack " +
                                            packId + " has no store entry of its own and is left out");
                }
            }
        }
        // Starts as a refusal, so a charge whose callback reports nothing counts as failed. The
        // callback holds this local by reference and must run before the call returns.
        bool charged = false;
        UserAssetsController::UseUserAssetsCurrencyDatas(entry.CurrencyType, static_cast<int>(sum),
                                                         UseRewardWay::NONE,
                                                         [&charged](bool ok) { charged = ok; });
        // Throwing is how the claim learns that it must not commit; a plain return would keep the
        // packs without payment.
        if (!charged) throw std::runtime_error("the price could not be charged");
    });
    if (!committed)
        engine::Debug::LogError("[ImagePackInStoreController] The purchase of " + *entry.Id +
                                " was not made; nothing was charged or recorded");
    return committed;
}

void ImagePackInStoreController::AddUserImagePackOnUnlock(const ImagePackGameModel& pack,
                                                          UnlockType unlockType) {
    if (!pack.Id || !ImagePackGameController::GetImagePackGameConfig(*pack.Id)) return;
    Owned().AddUserImagePackOnUnlock(pack, unlockType);
}

bool ImagePackInStoreController::AddUserImagePackOpenTime(const std::string& id) {
    return Owned().AddOpenTimes(id);
}

bool ImagePackInStoreController::AddUserImagePackRating(const std::string& id, int rating) {
    return Owned().AddImagePackRating(id, rating);
}

bool ImagePackInStoreController::HandleInvalidImagePack(const std::string& id, int currencyType,
                                                        int currencyAmount) {
    return Owned().SetImagePackInvalid(id, currencyType, currencyAmount);
}

}  // namespace game
