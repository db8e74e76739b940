/*
 * Simulates a store with one purchase at a time. Purchase checks the request and fills running_; a
 * frame hook calls Tick, which answers once the delay has passed. A successful purchase joins
 * pending_ and the pending file, and stays in both until Acknowledge removes it. Every change to
 * the pending list is written to disk first and taken into memory only if that succeeded, so the
 * two stay in step. Initialize must run first, because it sets the products and the folder the
 * file lives in.
 */
#include "platform/billing/PurchaseService.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/crypto/Guid.h"
#include "engine/json/DateTime.h"
#include "engine/json/Json.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DurableFile.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string_view>

namespace platform {

namespace {

constexpr const char* kPricesResource = "Settings/Purchases";

// Read again for each answer, so a change of the variable affects the next purchase to finish.
// Only the exact text "1" counts; "true" or "01" does not.
bool PurchasesFail() {
    const char* env = std::getenv("ZEPHRIN_PURCHASE_FAIL");
    return env && std::string_view(env) == "1";
}

}  // namespace

PurchaseService& PurchaseService::Instance() {
    static PurchaseService service;
    return service;
}

void PurchaseService::Initialize(const std::vector<std::string>& productIds, std::filesystem::path folder) {
    if (folder.empty()) folder = engine::Application::dataRoot();
    folder_ = std::move(folder);
    products_ = productIds;
    prices_.clear();
    // Clearing the flag along with the list makes the next PriceText load the prices again.
    pricesRead_ = false;
    running_.reset();
    pending_.clear();
    try {
        // A missing file is no error: Read then gives nothing and pending_ stays empty, as on a
        // first start.
        if (auto text = engine::DurableFile::Read(PendingFile())) {
            pending_ = engine::json::FromJsonValue<std::vector<PurchaseTransaction>>(
                engine::json::ParseText(*text), kPendingFileName);
            if (!pending_.empty())
                engine::Debug::Log("[PurchaseService] " + std::to_string(pending_.size()) +
                                   " purchase(s) paid earlier wait for delivery");
        }
    } catch (const std::exception& e) {
        // Kept as it is: a later write would drop paid purchases the game has not delivered.
        engine::Debug::LogError(std::string("[PurchaseService] The pending purchases could not be read: ") +
                                e.what());
        // The damaged file is moved aside under a name with the current time in milliseconds, so a
        // later WritePending does not replace it. With the error_code overload a failed rename
        // does not throw out of Initialize.
        std::error_code ec;
        std::filesystem::rename(PendingFile(),
                                PendingFile().string() + ".corrupt-" +
                                    std::to_string(engine::DateTime::UtcNow().ToUnixTimeMilliseconds()),
                                ec);
    }
    // A second Initialize keeps the existing hook; adding another would make Tick run twice a
    // frame.
    if (hook_ < 0)
        hook_ = engine::Runtime::AddFrameHook(engine::Runtime::FramePhase::AfterLateUpdate,
                                              [] { Instance().Tick(); });
    initialized_ = true;
}

void PurchaseService::LoadPrices() const {
    // Set before the attempt, so a missing or unreadable list is reported once and not on every
    // PriceText call.
    pricesRead_ = true;
    if (auto text = engine::Resources::LoadText(kPricesResource)) {
        try {
            auto prices = engine::json::FromJsonValue<std::map<std::string, std::string>>(
                engine::json::ParseText(*text), kPricesResource);
            for (auto& [id, price] : prices) prices_.emplace_back(id, price);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("[PurchaseService] The price list is unreadable: ") +
                                    e.what());
        }
    } else {
        engine::Debug::LogWarning(
            "[PurchaseService] No price list \"Settings/Purchases\"; prices show empty");
    }
}

bool PurchaseService::IsProduct(const std::string& productId) const {
    return std::find(products_.begin(), products_.end(), productId) != products_.end();
}

std::string PurchaseService::PriceText(const std::string& productId) const {
    // Read when first asked: the built-in resources may not be mounted yet when the service starts.
    if (!pricesRead_) LoadPrices();
    for (const auto& [id, price] : prices_)
        if (id == productId) return price;
    return {};
}

bool PurchaseService::Purchase(const std::string& productId, Callback callback) {
    PurchaseTransaction none;
    none.productId = productId;
    // The product check comes before the busy check, so an unknown id gets UnknownProduct even
    // while another purchase runs. Both refusals call back before Purchase returns, with a
    // transaction that holds only the product id.
    if (!IsProduct(productId)) {
        engine::Debug::LogError("[PurchaseService] Unknown product: " + productId);
        if (callback) callback(PurchaseOutcome::UnknownProduct, none);
        return false;
    }
    if (running_) {
        engine::Debug::LogWarning("[PurchaseService] A purchase is running; refused: " + productId);
        if (callback) callback(PurchaseOutcome::Busy, none);
        return false;
    }
    // Also covers a hook the runtime no longer has. Without Tick the purchase would never be
    // answered, and running_ would stay set and turn every later one away as Busy.
    if (hook_ < 0 || !engine::Runtime::HasFrameHook(hook_))
        hook_ = engine::Runtime::AddFrameHook(engine::Runtime::FramePhase::AfterLateUpdate,
                                              [] { Instance().Tick(); });
    // A purchase started at 12.5 s is answered by the first Tick at or after 13.5 s.
    running_ = Running{productId, engine::Time::realtimeSinceStartup() + kAnswerSeconds, std::move(callback)};
    engine::Debug::Log("[PurchaseService] Purchase started: " + productId);
    return true;
}

void PurchaseService::Tick() {
    if (!running_ || engine::Time::realtimeSinceStartup() < running_->answerAt) return;
    // The purchase is moved out and running_ cleared before any callback, so a callback may start
    // the next purchase without being refused as Busy.
    Running run = std::move(*running_);
    running_.reset();
    PurchaseTransaction tx;
    tx.productId = run.productId;
    if (PurchasesFail()) {
        engine::Debug::Log("[PurchaseService] Purchase cancelled: " + run.productId);
        if (run.callback) run.callback(PurchaseOutcome::Cancelled, tx);
        return;
    }
    tx.transactionId = engine::Guid::NewGuid().ToString();
    tx.purchaseTimeUtc = engine::DateTime::UtcNow().ToIsoString();
    // The new list is built as a copy, so when the write fails pending_ still matches the file and
    // the purchase counts as not made.
    std::vector<PurchaseTransaction> next = pending_;
    next.push_back(tx);
    if (!WritePending(next)) {
        engine::Debug::LogError("[PurchaseService] The purchase could not be kept; nothing was paid: " +
                                run.productId);
        if (run.callback) run.callback(PurchaseOutcome::Failed, tx);
        return;
    }
    pending_ = std::move(next);
    engine::Debug::Log("[PurchaseService] Purchased " + tx.productId + ", transaction " + tx.transactionId);
    // Called last, when the transaction is already in pending_ and on disk, so the callback can
    // acknowledge it straight away.
    if (run.callback) run.callback(PurchaseOutcome::Purchased, tx);
}

bool PurchaseService::Acknowledge(const std::string& transactionId) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const PurchaseTransaction& t) { return t.transactionId == transactionId; });
    if (it == pending_.end()) return false;
    std::vector<PurchaseTransaction> next = pending_;
    // The iterator belongs to pending_, so its offset is applied to the copy: the entry at index 2
    // there is index 2 in next.
    next.erase(next.begin() + (it - pending_.begin()));
    if (!WritePending(next)) {
        engine::Debug::LogError("[PurchaseService] The acknowledgement of " + transactionId +
                                " could not be written; it is handed over again at the next start");
        return false;
    }
    pending_ = std::move(next);
    engine::Debug::Log("[PurchaseService] Acknowledged " + transactionId);
    return true;
}

// Writes the whole list to a ".tmp" neighbour and then renames it over the pending file, so a
// failure during the write leaves the previous list in place. Standard exceptions become false,
// which tells the callers to keep pending_ as it was.
bool PurchaseService::WritePending(const std::vector<PurchaseTransaction>& list) const {
    try {
        std::filesystem::create_directories(folder_);
        const std::filesystem::path tmp = PendingFile().string() + ".tmp";
        engine::DurableFile::Write(tmp, engine::json::ToJson(list));
        engine::DurableFile::Rename(tmp, PendingFile());
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[PurchaseService] ") + e.what());
        return false;
    }
}

void PurchaseService::ResetForTests() {
    PurchaseService& s = Instance();
    // The hook has to go before the assignment below, which sets hook_ back to -1 and would lose
    // the id needed to remove it.
    if (s.hook_ >= 0) engine::Runtime::RemoveFrameHook(s.hook_);
    s = PurchaseService{};
}

}  // namespace platform
