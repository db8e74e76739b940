// Points the HTTP client at the configured services once the first scene has loaded (the boot scene
// runs the configuration sequence itself).
#pragma once

#include <string>

namespace game {

class RemoteConfigBoot {
  public:
    RemoteConfigBoot() = delete;

    // `servicesUrl` (from the command line) wins over the build settings; both empty keep the local
    // services' default address.
    static void Install(const std::string& servicesUrl);
    // The address requests go to, as Install chose it, and the download cap of the build settings.
    static void ApplyServerBaseUrl(const std::string& servicesUrl);
};

}  // namespace game
