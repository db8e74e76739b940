/*
 * Turns paid transactions into granted packs and keeps a saved list of what was delivered. A
 * purchase just made and those left over at start-up both end in OnDeliverySuccess, which skips
 * known transactions, then grants the pack and records it inside one journal claim. Grant helpers
 * report failure by throwing, which is how a claim gets abandoned as a whole. The cached list is
 * shared by the duplicate check, the claim and the save, so it must be reset when a claim fails.
 * Acknowledgement comes last and only follows a true result.
 */
#include "game/Store/ShopManager.h"

#include "game/Config/AppConfig.h"
#include "game/Core/EventManager.h"
#include "game/Core/SaveRecords.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Store/QvbLogInfoData.h"
#include "game/Store/QvbPublisher.h"
#include "game/UI/Layers/LAYERS.h"

#include "platform/billing/PurchaseService.h"

#include "engine/core/Runtime.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace game {

namespace {

CachedSaveRecord<std::vector<ShopDeliveryModel>>& Kept() {
    static CachedSaveRecord<std::vector<ShopDeliveryModel>> kept;
    return kept;
}

// Hands out the cached list itself, not a copy: the delivery claim appends to it and SaveList
// trims it in place. The loader fills the cache from the save.
std::vector<ShopDeliveryModel>& List() {
    return Kept().Get([] {
        std::string problem;
        auto list = SaveRecords::Load<std::vector<ShopDeliveryModel>>(ShopManager::kSaveKey, &problem);
        if (!problem.empty())
            engine::Debug::LogError("[ShopManager] The delivered purchases could not be read: " + problem);
        // A missing or unreadable record becomes an empty list, so callers need no null case.
        return list.value_or(std::vector<ShopDeliveryModel>{});
    });
}

// Entries are appended at the back, so the excess is cut from the front and the oldest go first:
// with 201 entries and a limit of 200, one is erased. The trim happens in memory before the write,
// whatever the write then answers.
bool SaveList() {
    auto& list = List();
    if (list.size() > ShopManager::kKeptDeliveries)
        list.erase(list.begin(),
                   list.begin() + static_cast<long>(list.size() - ShopManager::kKeptDeliveries));
    return SaveRecords::Save(ShopManager::kSaveKey, list);
}

// Handle of the waiting start-up hook; -1 means none is installed.
int g_recoveryHook = -1;

// Zero doubles as "not a VIP pack", which ShowVipPurchaseReward uses to stay quiet for other
// products.
int VipLevelOf(ProductPackageIdEnum id) {
    switch (id) {
        case ProductPackageIdEnum::Vip7Days:
            return 1;
        case ProductPackageIdEnum::Vip30Days:
            return 2;
        case ProductPackageIdEnum::VipPermanent:
            return 3;
        default:
            return 0;
    }
}

// Turns the callback's answer into an exception so the claim around it fails. The callback writes
// to a local by reference, so this relies on Prize answering before it returns; with no answer,
// saved stays false and it throws.
void PrizeOrThrow(PrizeType type, int number, const std::string& key) {
    bool saved = false;
    RewardController::Prize(type, number, key, GetRewardWay::SHANGDIAN,
                            [&saved](bool ok, int) { saved = ok; });
    if (!saved) throw std::runtime_error(fmt::format("the prize {0} x{1} could not be granted", key, number));
}

// The content rule of the gift packs: coins and the three props; other lines grant nothing.
void GrantGiftLines(const DigitalProduct& product) {
    // Packages is dereferenced without a check, so only products that carry a contents list may be
    // sent here.
    for (const ProductDetails& line : *product.Packages) {
        switch (line.Type) {
            case ProductTypeEnum::COIN:
                PrizeOrThrow(PrizeType::CURRENCY, line.Number, "COIN");
                break;
            case ProductTypeEnum::GO1:
            case ProductTypeEnum::GO3:
            case ProductTypeEnum::SHUFFLE:
                // The enumerator's own name is the prop key, so renaming GO1, GO3 or SHUFFLE would
                // change which key is granted.
                PrizeOrThrow(PrizeType::PROP, line.Number, std::string(engine::EnumName(line.Type)));
                break;
            default:
                break;
        }
    }
}

// Same contract as PrizeOrThrow, for services: the answer must arrive during the call, and
// anything but true throws.
void ServiceOrThrow(ServiceType type, int level) {
    bool saved = false;
    UserAssetsController::UpdateUserAssetsServiceDatas(type, level, [&saved](bool ok) { saved = ok; });
    if (!saved)
        throw std::runtime_error(
            fmt::format("the service {0} level {1} could not be granted", engine::EnumName(type), level));
}

}  // namespace

ShopManager& ShopManager::Instance() {
    static ShopManager manager;
    return manager;
}

// The text is moved into the closure because it has to outlive this call until the claim commits.
void ShopManager::Publish(std::string info) {
    // Told once the grant is saved; a claim put back tells nothing.
    UserAssetsClaimJournal::AfterCommit(
        [info = std::move(info)] { QvbPublisher::PublishEvent(QvbLogInfoData(kLogInfoCode, info, 0.0)); });
}

bool ShopManager::OnDeliverySuccess(const std::string& productId, const std::string& transactionId) {
    // A repeat answers true, not false, so the callers acknowledge it again. That settles a
    // transaction whose delivery was saved but whose acknowledgement did not get through.
    if (IsDelivered(transactionId)) {
        engine::Debug::LogWarning(
            fmt::format("[ShopManager] Transaction {0} ({1}) already delivered; nothing granted",
                        transactionId, productId));
        return true;
    }
    // A transaction for anything the store does not sell under that identifier is refused before
    // anything is recorded: it is neither delivered nor acknowledged, and waits with the payment service.
    if (!ProductConfiguration::FindGoodByProductId(productId)) {
        engine::Debug::LogError(
            fmt::format("[ShopManager] Transaction {0} names no pack sold here ({1}); it is not delivered",
                        transactionId, productId));
        return false;
    }
    // The counters keep the old values until the rewards have been presented.
    const bool ownBatch = !RewardPresentation::Current();
    // ownBatch is read before this call, since afterwards a batch would be current in either case.
    // The scope lives until the function returns, so the VIP popup and the listeners also run
    // within it.
    auto scope = RewardPresentation::Begin();
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        // The claim's body returns nothing, so a false result has to become a throw; otherwise a
        // pack without a grant would be recorded as delivered.
        if (!ShopHandleItemSuccess(productId)) throw std::runtime_error("the pack has no grant");
        ShopDeliveryModel entry;
        entry.TransactionId = transactionId;
        entry.ProductId = productId;
        entry.DeliveredTime = engine::DateTime::UtcNow();
        List().push_back(entry);
        if (!SaveList()) throw std::runtime_error("the delivery could not be recorded");
    });
    if (!committed) {
        // The new entry may already be in the cached list. Left there, IsDelivered would answer
        // true on the next attempt and the transaction would be acknowledged with nothing granted.
        Kept().Reset();  // the put-back file is the truth
        engine::Debug::LogError(
            fmt::format("[ShopManager] The delivery of {0} (transaction {1}) was not saved; it is delivered "
                        "at the next start",
                        productId, transactionId));
        // Closes the batch only if this call opened it; an outer batch may hold rewards of its own
        // and is left to its owner.
        if (ownBatch) scope->owner()->FinishSilently();
        return false;
    }
    // Placed after the commit so that a delivery that was put back shows no popup.
    ShowVipPurchaseReward(productId);
    try {
        // The delivery is already saved here, so a listener's exception is logged and the result
        // stays true; letting it escape would skip the acknowledgement.
        OnDelivered.Raise(productId);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[ShopManager] A delivery listener failed: ") + e.what());
    }
    return true;
}

// Must run inside a claim. False is returned only before anything is granted, while a throw can
// come after earlier lines of the same pack were paid, and only the claim can put those back.
bool ShopManager::ShopHandleItemSuccess(const std::string& productId) {
    const DigitalProduct* product = ProductConfiguration::FindGoodByProductId(productId);
    if (!product) {
        engine::Debug::LogError("No matching good found for " + productId);
        return false;
    }
    using P = ProductPackageIdEnum;
    // The id picks the handler, and amounts come from the product's data, so packs of different
    // sizes share one case.
    switch (product->Id) {
        case P::Coins300:
        case P::Coins800:
        case P::Coins1600:
        case P::Coins3400:
        case P::Coins5000:
        case P::Coins8400:
            UpdateCoins(*product);
            return true;
        case P::Gems200:
        case P::Gems550:
        case P::Gems1200:
        case P::Gems2600:
        case P::Gems4000:
        case P::Gems7000:
            UpdateGems(*product);
            return true;
        case P::AdsBundlePack:
            UpdateAdsPackage(*product);
            return true;
        case P::StarterPack:
            PackageGiftStarter(*product);
            return true;
        case P::MiniPack:
            PackageGiftNormal(*product);
            return true;
        case P::Vip7Days:
        case P::Vip30Days:
        case P::VipPermanent:
            UpdateVipPackage(*product, VipLevelOf(product->Id));
            return true;
        default:
            // Reached by a product whose id has no case above. It then fails its delivery every
            // time and stays owed, so a new pack needs a case here as well as a catalogue entry.
            engine::Debug::LogError(fmt::format("Not Implemented Goods Type Handler: {0}",
                                                engine::EnumName(product->Details.Type)));
            return false;
    }
}

// Coins and gems are both CURRENCY prizes; only the key tells them apart. A Number of 300 grants
// 300 under "COIN".
void ShopManager::UpdateCoins(const DigitalProduct& product) {
    PrizeOrThrow(PrizeType::CURRENCY, product.Details.Number, "COIN");
    Publish(fmt::format("Product ID: {0}, Coin Quantity: {1}", product.ProductId, product.Details.Number));
}

void ShopManager::UpdateGems(const DigitalProduct& product) {
    PrizeOrThrow(PrizeType::CURRENCY, product.Details.Number, "GEM");
    Publish(fmt::format("Product ID: {0}, Gem Quantity: {1}", product.ProductId, product.Details.Number));
}

void ShopManager::UpdateAdsPackage(const DigitalProduct& product) {
    // The service is granted first, then the coin lines; if a coin line throws, the claim has to
    // take the service back too.
    ServiceOrThrow(ServiceType::FreeAd, 1);
    for (const ProductDetails& line : *product.Packages)
        if (line.Type == ProductTypeEnum::COIN) PrizeOrThrow(PrizeType::CURRENCY, line.Number, "COIN");
    Publish("Product ID: " + product.ProductId +
            ", Quantity: " + ProductConfiguration::DescribeContents(*product.Packages));
}

void ShopManager::PackageGiftStarter(const DigitalProduct& product) {
    GrantGiftLines(product);
    // This service entry is what sets the starter pack apart from PackageGiftNormal, which grants
    // its lines and nothing else.
    ServiceOrThrow(ServiceType::StarterPack, 1);
    Publish("Product ID: " + product.ProductId +
            ", PackageGiftStarter Quantity: " + ProductConfiguration::DescribeContents(*product.Packages));
}

void ShopManager::PackageGiftNormal(const DigitalProduct& product) {
    GrantGiftLines(product);
    Publish("Product ID: " + product.ProductId +
            ", PackageGiftNormal Quantity: " + ProductConfiguration::DescribeContents(*product.Packages));
}

void ShopManager::UpdateVipPackage(const DigitalProduct& product, int vipLevel) {
    ServiceOrThrow(ServiceType::VIP, vipLevel);
    Publish(fmt::format("Product ID: {0}, VIP Level: {1}", product.ProductId, vipLevel));
}

// Presentation only: UpdateVipPackage granted the level inside the claim. Vip30Days maps to level
// 2, so the popup line carries rewardNumber 2.
void ShopManager::ShowVipPurchaseReward(const std::string& productId) {
    const DigitalProduct* product = ProductConfiguration::FindGoodByProductId(productId);
    if (!product) return;
    const int level = VipLevelOf(product->Id);
    if (level == 0) return;
    auto line = std::make_shared<NormalRewardModel>();
    line->rewardType = PrizeType::SERVICE;
    line->childKey = "VIP";
    line->rewardNumber = level;
    line->getRewardWay = GetRewardWay::SHANGDIAN;
    EventManager::ShowRewardsView({line}, false, false, LAYERS::None);
}

void ShopManager::BuyProduct(const std::string& productId, std::function<void(bool)> done) {
    platform::PurchaseService& service = platform::PurchaseService::Instance();
    if (!service.IsInitialized()) service.Initialize(ProductConfiguration::ProductIds());
    // done is captured by value so that it stays valid if the outcome arrives after this function
    // has returned.
    service.Purchase(
        productId, [done](platform::PurchaseOutcome outcome, const platform::PurchaseTransaction& tx) {
            if (outcome != platform::PurchaseOutcome::Purchased) {
                engine::Debug::Log(fmt::format("[ShopManager] Purchase of {0} ended without payment ({1})",
                                               tx.productId, static_cast<int>(outcome)));
                if (done) done(false);
                return;
            }
            // Delivery follows the product named by the transaction, not the one requested. The
            // acknowledgement's result is ignored because a transaction still held is met again by
            // DeliverPending, where the duplicate check keeps it from being granted twice.
            const bool delivered = Instance().OnDeliverySuccess(tx.productId, tx.transactionId);
            // Acknowledged only once the delivery is saved; otherwise it is handed over at the next start.
            if (delivered) (void)platform::PurchaseService::Instance().Acknowledge(tx.transactionId);
            // False here can follow a real payment: the delivery was refused or not saved, and the
            // transaction remains owed.
            if (done) done(delivered);
        });
}

int ShopManager::DeliverPending() {
    platform::PurchaseService& service = platform::PurchaseService::Instance();
    // A local copy, so acknowledging inside the loop cannot disturb the iteration.
    const std::vector<platform::PurchaseTransaction> owed = service.Pending();
    int acknowledged = 0;
    for (const platform::PurchaseTransaction& tx : owed) {
        engine::Debug::Log("[ShopManager] Delivering transaction " + tx.transactionId + " (" + tx.productId +
                           ") paid before the last stop");
        // Acknowledge runs only after a true delivery, and a failure does not stop the rest. With
        // three owed and one naming an unknown pack, the other two can still be settled and the
        // answer is 2.
        if (OnDeliverySuccess(tx.productId, tx.transactionId) && service.Acknowledge(tx.transactionId))
            ++acknowledged;
    }
    return acknowledged;
}

void ShopManager::InstallRecovery() {
    platform::PurchaseService::Instance().Initialize(ProductConfiguration::ProductIds());
    // A second call replaces the waiting hook, so two never wait at once.
    if (g_recoveryHook >= 0) engine::Runtime::RemoveFrameHook(g_recoveryHook);
    g_recoveryHook = engine::Runtime::AddFrameHook(engine::Runtime::FramePhase::AfterLateUpdate, [] {
        // Checked on each run of the hook until the configuration is ready; nothing is delivered
        // before that.
        if (!AppConfig::IsReady()) return;
        // Removed and cleared before delivering, so the recovery runs once and a later
        // InstallRecovery or ResetForTests does not remove a stale handle.
        engine::Runtime::RemoveFrameHook(g_recoveryHook);
        g_recoveryHook = -1;
        Instance().DeliverPending();
    });
}

// Knows only the entries still kept: a transaction trimmed from the list counts as undelivered,
// which is why it must have been acknowledged by then.
bool ShopManager::IsDelivered(const std::string& transactionId) {
    const auto& list = List();
    return std::any_of(list.begin(), list.end(),
                       [&](const ShopDeliveryModel& d) { return d.TransactionId == transactionId; });
}

// Returned by value, so changes made by the caller do not reach the cached list.
std::vector<ShopDeliveryModel> ShopManager::Deliveries() {
    return List();
}

// Writes the list as it stands in memory, trimmed to the limit first.
bool ShopManager::SaveDeliveries() {
    return SaveList();
}

void ShopManager::ResetForTests() {
    // Drops the cached list so that the next use loads it again.
    Kept().Reset();
    if (g_recoveryHook >= 0) engine::Runtime::RemoveFrameHook(g_recoveryHook);
    g_recoveryHook = -1;
}

}  // namespace game
