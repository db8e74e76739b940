// The configuration service: answers the game's application configuration request (a POST to the
// service's base URL, "/") with the product record from the settings.
#pragma once

#include "services/src/ServiceModule.h"

#include <nlohmann/json_fwd.hpp>

namespace services {

class ConfigurationService : public ServiceModule {
  public:
    const char* Name() const override { return "configuration"; }
    void Register(httplib::Server& server, const ServicesServer& host) override;

    // {"Product": {"Name", "Version", "Domain", "AccessKey", "MetaUrl"}} for this server.
    static nlohmann::json Answer(const ServicesServer& host);
};

}  // namespace services
