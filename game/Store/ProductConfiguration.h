// The store's fixed catalogue of packs: what each pack is, its store identifier and, for the bundles,
// the shared lists of their contents. Built once on first use; never changes.
#pragma once

#include "engine/json/JsonRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

enum class ProductPackageIdEnum : int {
    Coins300 = 0,
    Coins800 = 1,
    Coins1600 = 2,
    Coins3400 = 3,
    Coins5000 = 4,
    Coins8400 = 5,
    Gems200 = 6,
    Gems550 = 7,
    Gems1200 = 8,
    Gems2600 = 9,
    Gems4000 = 10,
    Gems7000 = 11,
    AdsBundlePack = 12,
    HeartEnergyPackage = 13,
    StarterPack = 14,
    MiniPack = 15,
    Vip7Days = 16,
    Vip30Days = 17,
    VipPermanent = 18,
};
ENGINE_JSON_ENUM(ProductPackageIdEnum, Coins300, Coins800, Coins1600, Coins3400, Coins5000, Coins8400,
                 Gems200, Gems550, Gems1200, Gems2600, Gems4000, Gems7000, AdsBundlePack, HeartEnergyPackage,
                 StarterPack, MiniPack, Vip7Days, Vip30Days, VipPermanent)

// The kind of one content line; GO1, GO3 and SHUFFLE are also the props' names.
enum class ProductTypeEnum : int {
    COIN = 0,
    GEMS = 1,
    GO1 = 2,
    GO3 = 3,
    SHUFFLE = 4,
    ADDTIME = 5,
    RemoveAd = 6,
    Vip = 7,
    Package = 8
};
ENGINE_JSON_ENUM(ProductTypeEnum, COIN, GEMS, GO1, GO3, SHUFFLE, ADDTIME, RemoveAd, Vip, Package)

struct ProductDetails {
    ProductTypeEnum Type = ProductTypeEnum::COIN;
    int Number = 0;
};

struct DigitalProduct {
    ProductPackageIdEnum Id = ProductPackageIdEnum::Coins300;
    std::string ProductId;
    std::string DisplayName;
    std::string Description;
    ProductDetails Details;
    // A bundle's contents: one of the shared lists (the same object for every pack that holds it).
    std::shared_ptr<const std::vector<ProductDetails>> Packages =
        std::make_shared<std::vector<ProductDetails>>();
};

class ProductConfiguration {
  public:
    ProductConfiguration() = delete;

    [[nodiscard]] static const std::shared_ptr<const std::vector<ProductDetails>>& PackageNoAdsItems();
    [[nodiscard]] static const std::shared_ptr<const std::vector<ProductDetails>>& PackageStarterGiftItems();
    [[nodiscard]] static const std::shared_ptr<const std::vector<ProductDetails>>& PackageNormalGiftItems();

    // The identifier of a pack; none (with an error line naming the pack) for a pack without one.
    [[nodiscard]] static std::optional<std::string> GetProductId(ProductPackageIdEnum productId);
    // The 18 packs in catalogue order (the same list every time).
    [[nodiscard]] static const std::vector<DigitalProduct>& GetProductCatalog();
    // Every catalogue identifier, in catalogue order (what the payment service sells).
    [[nodiscard]] static std::vector<std::string> ProductIds();
    // The first pack whose identifier or enumeration name is `productId`; null (logged) when none.
    [[nodiscard]] static const DigitalProduct* FindGoodById(const std::string& productId);
    // The pack the payment service sells under this identifier; null for anything else, an enumeration
    // name included (only what was paid for under its identifier is delivered). Logs nothing.
    [[nodiscard]] static const DigitalProduct* FindGoodByProductId(const std::string& productId);
    // A content list as "{type}x{number}" joined by ", ".
    [[nodiscard]] static std::string DescribeContents(const std::vector<ProductDetails>& contents);
};

}  // namespace game
