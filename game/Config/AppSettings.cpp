/*
 * Implements AppInfo and AppSettings together as reads of BuildSettings::Current(), so the first
 * of these calls may load the settings files. The version is the exception and comes from
 * engine::Application. The build settings' strings are returned by reference into the current
 * settings, so a caller that needs the old text after a later Load or SetCurrent has to copy it.
 */
#include "game/Config/AppSettings.h"

#include "game/Config/AppInfo.h"
#include "game/Config/BuildSettings.h"

#include "engine/core/Application.h"

namespace game {

const std::string& AppInfo::Version() {
    return engine::Application::version();
}
const std::string& AppInfo::PrivacyUrl() {
    return BuildSettings::Current().PrivacyUrl;
}
const std::string& AppInfo::SupportUrl() {
    return BuildSettings::Current().SupportUrl;
}
const std::string& AppInfo::TermsOfUseUrl() {
    return BuildSettings::Current().TermsOfUseUrl;
}
const std::string& AppInfo::ACUrl() {
    return BuildSettings::Current().ACUrl;
}

bool AppSettings::IsDev() {
    return BuildSettings::Current().IsDev;
}
const std::string& AppSettings::APP_ID() {
    return BuildSettings::Current().APP_ID;
}
const std::string& AppSettings::APP_KEY() {
    return BuildSettings::Current().APP_KEY;
}
const std::string& AppSettings::RewardID() {
    return BuildSettings::Current().RewardID;
}
const std::string& AppSettings::InterstitialID() {
    return BuildSettings::Current().InterstitialID;
}
const std::string& AppSettings::OpenAppID() {
    return BuildSettings::Current().OpenAppID;
}
const std::string& AppSettings::AFKey() {
    return BuildSettings::Current().AFKey;
}
const std::string& AppSettings::AppID() {
    return BuildSettings::Current().AppID;
}
// This and the next two getters go through AppInfo, so both classes give the same link.
const std::string& AppSettings::MailURL() {
    return AppInfo::SupportUrl();
}
const std::string& AppSettings::PrivatePolicyURL() {
    return AppInfo::PrivacyUrl();
}
const std::string& AppSettings::TermsOfServiceURL() {
    return AppInfo::TermsOfUseUrl();
}

}  // namespace game
