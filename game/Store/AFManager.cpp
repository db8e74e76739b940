/*
 * Adds up advert revenue and reports it. ReportAfRevenue is the way in: it sends the impression
 * out on both analytics routes, adds its revenue to one cached record, compares that sum with the
 * configured threshold and saves. GetAfLocalData fills the cache on first use and hands the same
 * object to later callers, so a change made through it is what SaveAfLocalData writes.
 */
#include "game/Store/AFManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/DataStorage.h"
#include "game/Core/LocalKeyData.h"
#include "game/Store/AdEventRecords.h"
#include "game/Store/QvbPublisher.h"

#include "engine/log/Debug.h"

namespace game {

namespace {

bool Save(const std::shared_ptr<AFLocalData>& data) {
    const bool saved =
        DataStorage<AFLocalData>::Save(StorageType::SaveStore, LocalKeyData::AFLocalData, data);
    if (!saved) engine::Debug::LogWarning("[AFManager] AFLocalData could not be saved");
    return saved;
}

}  // namespace

std::shared_ptr<AFLocalData> AFManager::GetAfLocalData() {
    if (afLocalData_) return afLocalData_;
    std::shared_ptr<AFLocalData> data;
    // A missing record is created and written at once. An unreadable one is only logged here; the
    // null check after the catch then supplies a fresh record, so callers never get null.
    try {
        if (DataStorage<AFLocalData>::Exists(StorageType::SaveStore, LocalKeyData::AFLocalData)) {
            data = DataStorage<AFLocalData>::Load(StorageType::SaveStore, LocalKeyData::AFLocalData);
        } else {
            data = std::make_shared<AFLocalData>();
            Save(data);
        }
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("[AFManager] AFLocalData is unreadable: ") + e.what());
    }
    if (!data) data = std::make_shared<AFLocalData>();
    afLocalData_ = data;
    return data;
}

bool AFManager::SaveAfLocalData() {
    return Save(GetAfLocalData());
}

void AFManager::ReportAfRevenue(double revenue, const platform::AdCallbackInfo& impression) {
    const AdsConfig* config = configForTests_ ? &*configForTests_ : AppConfig::Data().AdConfig.Data().get();
    QVB_FB_AdImpEventData fb;
    fb.impressionData = impression;
    fb.DoFireEvent();
    QvbAFAdRevenueEventData paid;
    paid.Revenue = revenue;
    QvbPublisher::PublishEvent(paid);
    std::shared_ptr<AFLocalData> data = GetAfLocalData();
    data->ReportOnceValue += revenue;
    // Without the configured section there is no threshold to reach: no event (the sum still grows).
    if (!data->Reported) {
        static bool warned = false;
        if (!config || !config->Af) {
            if (!warned)
                engine::Debug::LogWarning("[AFManager] AdsConfig.Af is absent; no revenue threshold event");
            warned = true;
        } else if (config->Af->ReportOnceValue > 0 && data->ReportOnceValue >= config->Af->ReportOnceValue) {
            // With a threshold of 0.5 and a sum going from 0.3 to 0.55, the event carries 0.5, the
            // configured value, not the sum. A threshold of zero or less sends nothing.
            QvbAFNewPurchaseEventData purchase;
            purchase.Revenue = config->Af->ReportOnceValue;
            QvbPublisher::PublishEvent(purchase, [data](bool ok) {
                // A failed publish leaves Reported false, so the next impression tries again.
                if (!ok) return;
                data->Reported = true;
                data->ReportOnceValue = -1;
                Save(data);
            });
        }
    }
    Save(data);
}

}  // namespace game
