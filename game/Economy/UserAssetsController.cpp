#include "game/Economy/UserAssetsController.h"

#include "game/Core/EventManager.h"

namespace game {

UserAssetsManager& UserAssetsController::Manager() {
    if (!_userManager) _userManager = &UserAssetsManager::Instance();
    return *_userManager;
}

void UserAssetsController::Init() {
    Manager().Init();
}

int UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY currencyType) {
    return Manager().GetUserAssetsCurrencyDatas(currencyType);
}

void UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY currencyType, int currencyCount,
                                                      GetRewardWay comeType, Callback callback) {
    Manager().AddUserAssetsCurrencyDatas(currencyType, currencyCount, comeType, [&callback](bool ok) {
        if (callback) callback(ok);
    });
}

void UserAssetsController::UseUserAssetsCurrencyDatas(CURRENCY currencyType, int currencyCount,
                                                      UseRewardWay useType, Callback callback) {
    Manager().UseUserAssetsCurrencyDatas(currencyType, currencyCount, useType, [&callback](bool ok) {
        if (callback) callback(ok);
    });
}

int UserAssetsController::GetUserAssetsPropDatas(PROP propType) {
    return Manager().GetUserAssetsItem(propType);
}

void UserAssetsController::AddUserAssetsPropDatas(PROP propType, int propCount, GetRewardWay type,
                                                  Callback callback) {
    Manager().AddUserAssetsItem(propCount, propType, type, [&callback](bool ok) {
        if (ok) EventManager::CurrencyClicked();
        if (callback) callback(ok);
    });
}

int UserAssetsController::GetUserAssetsEnergyDatas() {
    return Manager().GetUserAssetsEnergyDatas();
}

void UserAssetsController::AddUserAssetsEnergyDatas(int energyCount, GetRewardWay comeType,
                                                    Callback callback) {
    Manager().AddUserAssetsEnergyDatas(energyCount, comeType, [&callback](bool ok) {
        if (callback) callback(ok);
    });
}

UserAssetsRoleShardsModel UserAssetsController::GetUserAssetsRoleShardsDatas(const std::string& roleId) {
    return Manager().GetUserAssetsRoleShardsDatas(roleId);
}

void UserAssetsController::AddUserAssetsRoleShardsDatas(int shardsCount, const std::string& roleId,
                                                        Callback callback) {
    Manager().AddUserAssetsRoleShardsDatas(shardsCount, roleId, [&callback](bool ok) {
        if (callback) callback(ok);
    });
}

std::optional<UserAssetsServiceModel> UserAssetsController::GetUserAssetsServiceDatas(
    ServiceType serviceType) {
    return Manager().GetUserAssetsServiceDatas(serviceType);
}

void UserAssetsController::CheckUserAssetsServiceExpire() {
    Manager().CheckUserAssetsServiceExpire();
}

void UserAssetsController::CheckAndRemoveExpiredPrivileges() {
    Manager().CheckAndRemoveExpiredPrivileges();
}

std::optional<UserAssetsPrivilegeModel> UserAssetsController::GetUserAssetsPrivilegeData(
    Privilege privilege) {
    return Manager().CheckUserAssetsPrivilegeMaxLevel(privilege);
}

bool UserAssetsController::CheckUserAssetsPrivilegeCanUse(Privilege privilege) {
    return Manager().CheckUserAssetsPrivilegeCanUse(privilege);
}

}  // namespace game
