// Install attribution: combines the attribution SDK's conversion status and the store's install
// referrer (both kept in the preferences) into one organic / non-organic status, hands it to the
// Android layer, reports the raw and combined results to analytics at every boot and answers
// IsNonOrganic for the configuration request.
#pragma once

#include "game/Core/Singleton.h"

#include "engine/async/Task.h"
#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>

namespace game {

class ConversionManager : public Singleton<ConversionManager> {
  public:
    enum class AttributionStatus : int { Unknown = 0, NonOrganic = 1, Organic = 2 };

    static constexpr const char* PREFS_KEY_AF_RESULT = "AFInstallStatus";
    static constexpr const char* PREFS_KEY_GP_REFERRER = "GPReferrerUrl";
    static constexpr const char* PREFS_KEY_ATTRIBUTION = "GPInstallStatus";

    [[nodiscard]] bool IsNonOrganic() const;
    void SyncAttributionToAndroid();
    void ReportAttributionData();
    // One non-organic source wins at once; organic needs both sources.
    [[nodiscard]] AttributionStatus GetAttributionStatus() const;

    void SetAFStatus(const std::string& status);
    void SetAfConversionData(const std::optional<std::string>& mediaSource,
                             const std::optional<std::string>& campaign);
    void CleanAFStatus();

    [[nodiscard]] bool HasCachedAttribution() const;
    [[nodiscard]] bool HasAfResult() const;
    [[nodiscard]] bool HasGpReferrer() const;
    [[nodiscard]] static AttributionStatus ParseAfResult(const std::optional<std::string>& status);
    [[nodiscard]] static AttributionStatus ParseGpReferrer(const std::optional<std::string>& referrerUrl);
    void SaveAttribution(AttributionStatus status, const std::string& source);

    // The attribution switch file (AppInfo::ACUrl): true only for a 200 whose body is a JSON object.
    // Nothing in the game calls these two.
    engine::Task<void> PreloadUrlCheckResult(float timeoutSeconds);
    engine::Task<void> WaitForAttribution(float timeoutSeconds);

    [[nodiscard]] std::optional<bool> CachedUrlCheckResult() const { return _cachedUrlCheckResult; }
    [[nodiscard]] const std::string& AfMediaSource() const { return _afMediaSource; }
    [[nodiscard]] const std::string& AfCampaign() const { return _afCampaign; }
    // Forgets the kept values (tests; a new process).
    void ResetForTests();

  private:
    friend class Singleton<ConversionManager>;
    ConversionManager() = default;

    std::optional<bool> _cachedUrlCheckResult;
    std::string _afMediaSource;
    std::string _afCampaign;
};
ENGINE_JSON_ENUM(ConversionManager::AttributionStatus, Unknown, NonOrganic, Organic)

}  // namespace game
