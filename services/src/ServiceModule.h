// One service of the local stand-in (configuration, file host, media): it adds its routes to the
// server once, before the server starts answering.
#pragma once

namespace httplib {
class Server;
}

namespace services {

class ServicesServer;

class ServiceModule {
  public:
    virtual ~ServiceModule() = default;
    virtual const char* Name() const = 0;
    // `host` gives the settings, the content folder and the server's own address (known once bound).
    virtual void Register(httplib::Server& server, const ServicesServer& host) = 0;
};

}  // namespace services
