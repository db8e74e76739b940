// Delivers a paid pack to the player: its contents through the reward and asset services, the VIP
// popup, one "LogInfo" analytics record per grant. A delivery takes the payment service's transaction
// and runs in one claim of the assets' journal that also records the transaction in
// "LocalUserShopDeliveries", so a transaction is delivered once whatever stops the game; the payment
// service is told only after that claim committed, and hands the rest over again at the next start.
#pragma once

#include "game/Core/LocalKeyData.h"
#include "game/Store/ProductConfiguration.h"

#include "engine/json/DateTime.h"
#include "engine/events/Event.h"
#include "engine/json/JsonRecord.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

// One delivered transaction as saved.
struct ShopDeliveryModel {
    std::string TransactionId;
    std::string ProductId;
    engine::DateTime DeliveredTime;
};
ENGINE_JSON_RECORD(ShopDeliveryModel, TransactionId, ProductId, DeliveredTime)

class ShopManager {
  public:
    static constexpr const char* kSaveKey = LocalUserSGFKey::LocalUserShopDeliveries_SGFkey;
    // Delivered transactions kept; older ones are dropped when the list is saved (the payment service
    // was told of them long before).
    static constexpr std::size_t kKeptDeliveries = 200;
    static constexpr const char* kLogInfoCode = "ShopHandleItemSuccess";

    [[nodiscard]] static ShopManager& Instance();

    // A pack's delivery was saved (the product identifier): screens that show what it changes redraw.
    static inline engine::Event<std::string> OnDelivered;

    // Delivers the pack of one paid transaction. True when it is delivered now or was delivered before
    // (a repeat logs "already delivered" and grants nothing); false when the identifier names no pack
    // sold here (an enumeration name included) or its claim did not commit: nothing changed, nothing is
    // recorded, and the transaction stays owed (not acknowledged).
    bool OnDeliverySuccess(const std::string& productId, const std::string& transactionId);
    // The grants of a pack (inside the delivery's claim): false when the pack is unknown or has no
    // handler (nothing granted); throws when a grant could not be saved.
    bool ShopHandleItemSuccess(const std::string& productId);
    void ShowVipPurchaseReward(const std::string& productId);

    void UpdateCoins(const DigitalProduct& product);
    void UpdateGems(const DigitalProduct& product);
    void UpdateAdsPackage(const DigitalProduct& product);
    void PackageGiftStarter(const DigitalProduct& product);
    void PackageGiftNormal(const DigitalProduct& product);
    void UpdateVipPackage(const DigitalProduct& product, int vipLevel);

    // The player buys a pack: the payment, then the delivery and the acknowledgement. `done` hears
    // whether the pack was delivered (false: cancelled, refused or not saved).
    void BuyProduct(const std::string& productId, std::function<void(bool)> done = {});
    // Every transaction the payment service still holds is delivered (once) and acknowledged;
    // answers how many were acknowledged.
    int DeliverPending();
    // At start-up: the payment service is set up with the catalogue, and what it still holds is
    // delivered once the boot configuration is ready (the services' terms come from it).
    static void InstallRecovery();

    [[nodiscard]] static bool IsDelivered(const std::string& transactionId);
    [[nodiscard]] static std::vector<ShopDeliveryModel> Deliveries();
    // The save retry's way back after a failed write.
    static bool SaveDeliveries();
    static void ResetForTests();

  private:
    ShopManager() = default;
    void Publish(std::string info);
};

}  // namespace game
