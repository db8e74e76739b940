#include "game/Config/AppConfig.h"

namespace game {

namespace {
bool g_userDataForceResetEnabled = true;
}

bool AppConfig::UserDataForceResetEnabled() {
    return g_userDataForceResetEnabled;
}

void AppConfig::SetUserDataForceResetEnabled(bool enabled) {
    g_userDataForceResetEnabled = enabled;
}

}  // namespace game
