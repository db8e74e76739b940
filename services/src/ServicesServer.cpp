#include "services/src/ServicesServer.h"

#include "engine/log/Debug.h"
#include "engine/net/HttpDate.h"
#include "services/src/ConfigurationService.h"
#include "services/src/ContentCatalogHost.h"
#include "services/src/FileHost.h"
#include "services/src/MediaService.h"

#include <fmt/format.h>
#include <httplib.h>

#include <sys/socket.h>

#include <atomic>

namespace services {

std::vector<std::unique_ptr<ServiceModule>> ServicesServer::DefaultModules() {
    std::vector<std::unique_ptr<ServiceModule>> modules;
    modules.push_back(std::make_unique<ConfigurationService>());
    modules.push_back(std::make_unique<MediaService>());
    modules.push_back(std::make_unique<ContentCatalogHost>());  // ahead of the file host's /packages route
    modules.push_back(std::make_unique<FileHost>());
    return modules;
}

ServicesServer::ServicesServer(ServicesOptions options)
    : options_(std::move(options)),
      server_(std::make_unique<httplib::Server>()),
      modules_(DefaultModules()) {}

ServicesServer::~ServicesServer() {
    Stop();
}

void ServicesServer::AddModule(std::unique_ptr<ServiceModule> module) {
    modules_.push_back(std::move(module));
}

std::string ServicesServer::BaseUrl() const {
    return fmt::format("http://127.0.0.1:{}", port_);
}

bool ServicesServer::Start(int port) {
    if (thread_.joinable()) return true;
    if (started_) {
        // httplib cannot listen again once stopped, and the routes are already in place.
        engine::Debug::LogError("[ServicesServer] Start after Stop; make a new server instead");
        return false;
    }
    httplib::Server& s = *server_;
    // A worker serves one connection at a time: enough of them, and short waits on silent or slow
    // clients, so that a few idle or dripping connections never hold up the game's requests.
    s.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    s.set_keep_alive_timeout(1);
    s.set_read_timeout(2, 0);
    s.set_write_timeout(2, 0);
    // The largest body the game sends is the configuration POST, a few hundred bytes.
    s.set_payload_max_length(kMaxBodyBytes);
    // Headers and body go out in separate writes; without this each answer waits for a delayed ACK.
    s.set_tcp_nodelay(true);
    // httplib's default SO_REUSEPORT would let a second instance share a taken port unnoticed.
    s.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    s.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.has_header("Date")) res.set_header("Date", engine::HttpDate::Now());
    });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty())
            res.set_content(res.status == 404 ? "Not Found" : fmt::format("Error {}", res.status),
                            "text/plain");
    });
    s.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        engine::Debug::Log(fmt::format("[ServicesServer] {} {} {} {} bytes", req.method, req.path, res.status,
                                       res.body.size()));
    });

    int bound = port == 0 ? s.bind_to_any_port("127.0.0.1") : (s.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        engine::Debug::LogError(fmt::format("[ServicesServer] Cannot listen on 127.0.0.1:{}", port));
        return false;
    }
    started_ = true;
    port_ = bound;
    for (auto& module : modules_) module->Register(s, *this);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([&s, ended] {
        s.listen_after_bind();
        *ended = true;
    });
    while (!s.is_running() && !*ended) std::this_thread::yield();
    return true;
}

void ServicesServer::Stop() {
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

}  // namespace services
