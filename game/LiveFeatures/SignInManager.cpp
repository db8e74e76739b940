/*
 * Reads the sign-in record out of the application configuration, keeps it once the file is there,
 * and hands out copies after checking that the reward list is long enough.
 */
#include "game/LiveFeatures/SignInManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

#include "engine/log/Debug.h"

#include <exception>

namespace game {

SignInModel SignInManager::LoadSignInDatas() {
    try {
        const auto& data = AppConfig::Data().SignInConfig.Data();
        if (data && data->signInConfig) return *data->signInConfig;
    } catch (...) {
        engine::Debug::LogError("加载签到配置失败：" + engine::ExceptionMessage(std::current_exception()));
    }
    return SignInModel{};
}

const SignInModel& SignInManager::SignInDatas() {
    if (signInDatas_) return *signInDatas_;
    // Nothing is kept before the file is loaded: a later read finds it.
    static const SignInModel kNone;
    if (!AppConfig::Data().SignInConfig.Data()) return kNone;
    // Whatever is read here is kept, the empty record included, so a file without signInConfig is
    // not looked up again until the cache is reset.
    signInDatas_ = LoadSignInDatas();
    return *signInDatas_;
}

SignInModel SignInManager::GetSignInDatas() {
    const SignInModel& model = SignInDatas();
    if (!model.signInReward || model.signInReward->size() < 7) {
        engine::Debug::LogWarning("当前签到配置无效或为空");
        return SignInModel{};
    }
    return model;
}

}  // namespace game
