// The desktop stand-in of the store's payment service. It sells the products it was given (the pack
// identifiers of the game's catalogue) at the price texts of the built-in "Settings/Purchases", answers a
// purchase one second (real time) after it was asked, and keeps each paid transaction in its own file in
// the data root until the game acknowledges that it delivered it; the ones not acknowledged are handed
// over again at the next start. ZEPHRIN_PURCHASE_FAIL=1 cancels every purchase. Main thread only.
#pragma once

#include "engine/json/JsonRecord.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One paid purchase as the payment service reports it.
struct PurchaseTransaction {
    std::string transactionId;  // a GUID
    std::string productId;
    std::string purchaseTimeUtc;  // ISO 8601, UTC
};
ENGINE_JSON_RECORD(PurchaseTransaction, transactionId, productId, purchaseTimeUtc)

enum class PurchaseOutcome {
    Purchased,       // paid; the transaction waits for Acknowledge
    Cancelled,       // the player (or ZEPHRIN_PURCHASE_FAIL) cancelled: nothing was paid
    UnknownProduct,  // not one of the products: refused at once
    Busy,            // another purchase is running: refused at once
    Failed,          // the transaction could not be kept: nothing was paid
};

class PurchaseService {
  public:
    using Callback = std::function<void(PurchaseOutcome, const PurchaseTransaction&)>;

    static constexpr const char* kPendingFileName = "purchases-pending.json";
    static constexpr double kAnswerSeconds = 1.0;

    [[nodiscard]] static PurchaseService& Instance();

    // Sets the products, reads their prices and the transactions left pending in `folder` (empty: the
    // application's data root). Again: replaces them (a purchase running is dropped unanswered).
    void Initialize(const std::vector<std::string>& productIds, std::filesystem::path folder = {});
    [[nodiscard]] bool IsInitialized() const { return initialized_; }
    [[nodiscard]] bool IsProduct(const std::string& productId) const;
    // The price text of a product ("$0.99"); empty for a product without one.
    [[nodiscard]] std::string PriceText(const std::string& productId) const;

    // Starts a purchase; false (the callback hears why at once) for an unknown product or while one runs.
    bool Purchase(const std::string& productId, Callback callback);
    [[nodiscard]] bool IsBusy() const { return running_.has_value(); }

    // Paid transactions not yet acknowledged, oldest first.
    [[nodiscard]] const std::vector<PurchaseTransaction>& Pending() const { return pending_; }
    // The game delivered it: it is removed from the pending file. False when it is not pending or the
    // file could not be written (it is then handed over again at the next start).
    bool Acknowledge(const std::string& transactionId);

    [[nodiscard]] std::filesystem::path PendingFile() const { return folder_ / kPendingFileName; }

    // Forgets everything (no file is touched).
    static void ResetForTests();

  private:
    struct Running {
        std::string productId;
        double answerAt = 0;
        Callback callback;
    };
    void Tick();
    void LoadPrices() const;
    bool WritePending(const std::vector<PurchaseTransaction>& list) const;

    bool initialized_ = false;
    std::filesystem::path folder_;
    std::vector<std::string> products_;
    mutable std::vector<std::pair<std::string, std::string>> prices_;
    mutable bool pricesRead_ = false;
    std::vector<PurchaseTransaction> pending_;
    std::optional<Running> running_;
    int hook_ = -1;
};

}  // namespace platform
