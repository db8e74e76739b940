/*
 * Forwards to the single ConfigurationManager instance, except for the reset switch, a global kept
 * here that can be read or set without touching the manager.
 */
#include "game/Config/AppConfig.h"

#include "game/Config/ConfigurationManager.h"

namespace game {

namespace {
// Starts as true in each process; nothing here stores it.
bool g_userDataForceResetEnabled = true;
}

ConfigurationManager& AppConfig::Manager() {
    return *ConfigurationManager::Instance();
}

ConfigurationDataStore& AppConfig::Data() {
    return Manager().DataStore();
}

bool AppConfig::IsReady() {
    return Manager().IsConfigurationReady();
}

bool AppConfig::UserDataForceResetEnabled() {
    return g_userDataForceResetEnabled;
}

void AppConfig::SetUserDataForceResetEnabled(bool enabled) {
    g_userDataForceResetEnabled = enabled;
}

}  // namespace game
