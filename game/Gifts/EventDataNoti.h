// Turns the game-wide events into progression: every announced user action is written into the
// user-action log, image-pack progress grants player-level and heartbeat experience, the unlock scan
// grants every pack, role, gift, photo and illustration whose rule has become true, expired services
// and privileges are swept (with a toast for a service), and announced rewards open the rewards popup.
// One instance, made at boot before the configuration and kept across scenes; it listens while enabled.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"
#include "game/UI/Layers/LAYERS.h"

#include "engine/json/Decimal.h"
#include "engine/json/Json.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

enum class ActivityType : int;
enum class QvbIds : int;
enum class RoleHeartbeatLevelUpgradeType : int;
enum class ServiceType : int;
enum class UserActionsType : int;
enum class UserLevelUpgradeType : int;
class NormalRewardModel;
struct ImgPackageData;

class EventDataNoti : public MonoSingleton<EventDataNoti>, public IDontDestroyOnLoad {
  public:
    // The handlers, in the order they are subscribed.
    void HandleImagePackageData(std::shared_ptr<ImgPackageData> data);
    void HandleUserLevelUpgradeEvent(UserLevelUpgradeType upgradeType);
    void HandleRoleHeartbeatLevelUpgradeEvent(RoleHeartbeatLevelUpgradeType upgradeType, std::string roleId);
    void HandleUserActionsEvent(UserActionsType type, engine::Decimal count, std::string key,
                                std::string keyValue, bool isSendUnlockEvent);
    void HandleIntegrateUserActionsDataEvent();
    void HandleReportTrackingPointEvent(QvbIds qvbIds, std::map<std::string, engine::json::Json> data);
    void HandleImgPackUnlockEvent(std::string packageId);
    void HandleUserAssetsServiceExpireEvent(ServiceType serviceType);
    void HandleCheckUserAssetsServiceExpireEvent();
    // The unlock scan: skipped before the configuration is ready and while a scan runs.
    void HandleUnlockEvent();
    void HandleShowRewardsView(std::vector<std::shared_ptr<NormalRewardModel>> rewards, bool isNeedClaim,
                               bool isOneByOne, LAYERS layFrom);
    // Not subscribed.
    void HandleUserActivity(ActivityType type, int value);

    // Recomputes the business events' rewards once their content is there.
    void RefreshBizEventRewards();

    // True only while an unlock scan runs.
    [[nodiscard]] bool IsHandlingUnlockEvent() const { return _isHandlingUnlockEvent; }
    // Whether this instance's handlers are on the hub's events now.
    [[nodiscard]] bool IsSubscribed() const { return subscribed_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Subscribe(bool on);

    bool _isHandlingUnlockEvent = false;
    bool subscribed_ = false;
};

}  // namespace game
