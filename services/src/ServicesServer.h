// The local stand-in of the game's remote services: one HTTP server on 127.0.0.1 that carries the
// configuration service, the media service, and the file host of meta, configuration and content files.
// Serves on a thread of its own, so tests run it in-process on a free port.
#pragma once

#include "services/src/HttpFront.h"
#include "services/src/MediaFaults.h"
#include "services/src/ServiceModule.h"
#include "services/src/ServicesSettings.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace services {

class RoutingServer;

struct ServicesOptions {
    ServicesSettings settings;
    std::filesystem::path contentDir;
    // The generated sample media served under /media/ (the build's media folder by default).
    std::filesystem::path mediaDir{};
    // Where the analytics collector keeps the events it accepts; empty: it answers 503.
    std::filesystem::path analyticsDir{};
    // The fault mode of the media and file endpoints; none: every answer as it should be.
    std::shared_ptr<MediaFaults> mediaFaults{};
};

// HttpFront takes the connections on threads of its own and hands each whole request to the routes
// the modules add.
class ServicesServer {
  public:
    // The port the program listens on by default: the game's default service address is
    // http://127.0.0.1:8640, so the two find each other without flags.
    static constexpr int kDefaultPort = 8640;
    // The largest request body any route accepts, in whatever form it comes (FrontLimits).
    static constexpr std::size_t kMaxBodyBytes = RequestLimits{}.maxBodyBytes;

    // `limits` bound what one client may cost (tests shorten the deadlines).
    explicit ServicesServer(ServicesOptions options, FrontLimits limits = {});
    ~ServicesServer();
    ServicesServer(const ServicesServer&) = delete;
    ServicesServer& operator=(const ServicesServer&) = delete;

    // Before Start: adds a service beside the built-in ones.
    void AddModule(std::unique_ptr<ServiceModule> module);
    // Binds 127.0.0.1:port (0 picks a free port) and serves; false when the port cannot be bound.
    // A server starts once: after Stop, make a new one.
    [[nodiscard]] bool Start(int port = 0);
    void Stop();

    int port() const { return port_; }
    // "http://127.0.0.1:PORT", the address every URL this server hands out starts with.
    std::string BaseUrl() const;
    const ServicesSettings& settings() const { return options_.settings; }
    const std::filesystem::path& contentDir() const { return options_.contentDir; }
    const std::filesystem::path& mediaDir() const { return options_.mediaDir; }
    const std::filesystem::path& analyticsDir() const { return options_.analyticsDir; }

    // The services every server carries, in registration order.
    static std::vector<std::unique_ptr<ServiceModule>> DefaultModules();

  private:
    ServicesOptions options_;
    FrontLimits limits_;
    std::unique_ptr<RoutingServer> router_;
    std::unique_ptr<HttpFront> front_;
    std::vector<std::unique_ptr<ServiceModule>> modules_;
    int port_ = 0;
    bool started_ = false;
    bool running_ = false;
};

}  // namespace services
