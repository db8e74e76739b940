/*
 * Holds the store's catalogue as function-local statics, each built on its first call and const
 * afterwards. The identifier map feeds Pack, Pack and the three shared content lists feed the
 * catalogue, and the lookups scan the catalogue from the front. The pointers and references handed
 * out point into these statics, so callers neither free them nor need to copy them. A new pack
 * needs its identifier in the map before it can be listed in the catalogue.
 */
#include "game/Store/ProductConfiguration.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <map>

namespace game {

namespace {

using List = std::shared_ptr<const std::vector<ProductDetails>>;
using T = ProductTypeEnum;
using P = ProductPackageIdEnum;

// HeartEnergyPackage has no entry here and is not in the catalogue either. GetProductId reports
// such a gap with an error line, while Pack throws on it.
const std::map<P, std::string>& ProductProductIdMapper() {
    static const std::map<P, std::string> mapper = {
        {P::Coins300, "quorvel_brindles_coin300"},
        {P::Coins800, "quorvel_brindles_coin800"},
        {P::Coins1600, "quorvel_brindles_coin1600"},
        {P::Coins3400, "quorvel_brindles_coin3400"},
        {P::Coins5000, "quorvel_brindles_coin5000"},
        {P::Coins8400, "quorvel_brindles_coin8400"},
        {P::Gems200, "quorvel_brindles_gems200"},
        {P::Gems550, "quorvel_brindles_gems550"},
        {P::Gems1200, "quorvel_brindles_gems1200"},
        {P::Gems2600, "quorvel_brindles_gems2600"},
        {P::Gems4000, "quorvel_brindles_gems4000"},
        {P::Gems7000, "quorvel_brindles_gems7000"},
        {P::AdsBundlePack, "quorvel_brindles_adsbundlepack"},
        {P::StarterPack, "quorvel_brindles_starterpack"},
        {P::MiniPack, "quorvel_brindles_minipack"},
        {P::Vip7Days, "quorvel_brindles_vipweekly"},
        {P::Vip30Days, "quorvel_brindles_vipmonthly"},
        {P::VipPermanent, "quorvel_brindles_viplifetime"},
    };
    return mapper;
}

// Builds one catalogue entry. An id missing from the map makes at() throw std::out_of_range, and
// as packs are made while the catalogue is first built, one missing identifier stops the whole
// list from being built.
DigitalProduct Pack(P id, T type, int number, std::string displayName = {}, List packages = nullptr) {
    DigitalProduct p;
    p.Id = id;
    p.ProductId = ProductProductIdMapper().at(id);
    p.DisplayName = std::move(displayName);
    p.Details = {type, number};
    // Without a list the pack keeps the empty one it was constructed with, so Packages of a pack
    // made here is never null and can be looped over directly.
    if (packages) p.Packages = std::move(packages);
    return p;
}

}  // namespace

// The pointer is shared, not the contents copied: the catalogue's AdsBundlePack holds this same
// vector.
const List& ProductConfiguration::PackageNoAdsItems() {
    static const List list = std::make_shared<const std::vector<ProductDetails>>(
        std::vector<ProductDetails>{{T::RemoveAd, 1}, {T::COIN, 500}});
    return list;
}

const List& ProductConfiguration::PackageStarterGiftItems() {
    static const List list = std::make_shared<const std::vector<ProductDetails>>(
        std::vector<ProductDetails>{{T::COIN, 200}, {T::GO1, 1}, {T::GO3, 1}, {T::SHUFFLE, 1}});
    return list;
}

const List& ProductConfiguration::PackageNormalGiftItems() {
    static const List list = std::make_shared<const std::vector<ProductDetails>>(
        std::vector<ProductDetails>{{T::COIN, 500}, {T::GO1, 1}, {T::GO3, 1}, {T::SHUFFLE, 1}});
    return list;
}

// Looks in the map rather than the catalogue, so it does not cause the catalogue to be built.
std::optional<std::string> ProductConfiguration::GetProductId(ProductPackageIdEnum productId) {
    auto it = ProductProductIdMapper().find(productId);
    if (it != ProductProductIdMapper().end()) return it->second;
    engine::Debug::LogError(
        fmt::format("[ProductConfiguration] No product identifier for {0}", engine::EnumName(productId)));
    return std::nullopt;
}

// The order matters: ProductIds returns it unchanged and the lookups take the first match. Coin
// and gem packs carry their amount in Details; a bundle has Package with number 1 and its real
// contents in Packages. The three VIP packs all have Vip with number 1, so their length can be
// told only from the Id, not from Details.
const std::vector<DigitalProduct>& ProductConfiguration::GetProductCatalog() {
    static const std::vector<DigitalProduct> catalog = {
        Pack(P::Coins300, T::COIN, 300),
        Pack(P::Coins800, T::COIN, 800),
        Pack(P::Coins1600, T::COIN, 1600),
        Pack(P::Coins3400, T::COIN, 3400),
        Pack(P::Coins5000, T::COIN, 5000),
        Pack(P::Coins8400, T::COIN, 8400),
        Pack(P::Gems200, T::GEMS, 200),
        Pack(P::Gems550, T::GEMS, 550),
        Pack(P::Gems1200, T::GEMS, 1200),
        Pack(P::Gems2600, T::GEMS, 2600),
        Pack(P::Gems4000, T::GEMS, 4000),
        Pack(P::Gems7000, T::GEMS, 7000),
        Pack(P::AdsBundlePack, T::Package, 1, {}, PackageNoAdsItems()),
        Pack(P::StarterPack, T::Package, 1, {}, PackageStarterGiftItems()),
        Pack(P::MiniPack, T::Package, 1, {}, PackageNormalGiftItems()),
        Pack(P::Vip7Days, T::Vip, 1, "VIP 7 Days"),
        Pack(P::Vip30Days, T::Vip, 1, "VIP 30 Days"),
        Pack(P::VipPermanent, T::Vip, 1, "VIP Permanent"),
    };
    return catalog;
}

std::vector<std::string> ProductConfiguration::ProductIds() {
    std::vector<std::string> ids;
    for (const DigitalProduct& p : GetProductCatalog()) ids.push_back(p.ProductId);
    return ids;
}

// Accepts either form of name: "Coins300" and "quorvel_brindles_coin300" both give the first pack.
// The comparison is exact, so a difference in case finds nothing.
const DigitalProduct* ProductConfiguration::FindGoodById(const std::string& productId) {
    for (const DigitalProduct& p : GetProductCatalog())
        if (p.ProductId == productId || engine::EnumName(p.Id) == productId) return &p;
    engine::Debug::LogError("[ProductConfiguration] No product found for " + productId);
    return nullptr;
}

// The check for an empty identifier keeps an empty argument from matching a pack that has none.
const DigitalProduct* ProductConfiguration::FindGoodByProductId(const std::string& productId) {
    for (const DigitalProduct& p : GetProductCatalog())
        if (!p.ProductId.empty() && p.ProductId == productId) return &p;
    return nullptr;
}

// The separator is added only once there is text, so none leads or trails. PackageNoAdsItems gives
// "RemoveAdx1, COINx500"; an empty list gives an empty string.
std::string ProductConfiguration::DescribeContents(const std::vector<ProductDetails>& contents) {
    std::string text;
    for (const ProductDetails& line : contents) {
        if (!text.empty()) text += ", ";
        text += fmt::format("{0}x{1}", engine::EnumName(line.Type), line.Number);
    }
    return text;
}

}  // namespace game
