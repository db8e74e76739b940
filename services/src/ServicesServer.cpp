#include "services/src/ServicesServer.h"

#include "engine/log/Debug.h"
#include "engine/net/HttpDate.h"
#include "services/src/AnalyticsCollector.h"
#include "services/src/ConfigRevisions.h"
#include "services/src/ConfigurationService.h"
#include "services/src/ContentCatalogHost.h"
#include "services/src/FileHost.h"
#include "services/src/MediaFileHost.h"
#include "services/src/MediaService.h"

#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace services {

std::vector<std::unique_ptr<ServiceModule>> ServicesServer::DefaultModules() {
    std::vector<std::unique_ptr<ServiceModule>> modules;
    modules.push_back(std::make_unique<ConfigurationService>());
    modules.push_back(std::make_unique<MediaService>());
    modules.push_back(std::make_unique<ContentCatalogHost>());  // ahead of the file host's /packages route
    modules.push_back(std::make_unique<FileHost>());
    modules.push_back(std::make_unique<AnalyticsCollector>());
    return modules;
}

namespace {

// An answer of 400 says the request could not be read (the routes read some requests more strictly than
// HttpFront does, a target with two "?" for one): nothing after it on the connection can be trusted to
// start a request, so the connection closes after it, as after the front's own refusals.
void CloseAfterBadRequest(std::string& answer, bool& closed) {
    if (closed || !answer.starts_with("HTTP/1.1 400 ")) return;
    const std::size_t headEnd = answer.find("\r\n\r\n");
    const std::size_t first = answer.find("\r\n");
    if (headEnd == std::string::npos) return;
    // httplib announced a kept connection: that header goes.
    const std::size_t keepAlive = answer.find("\r\nKeep-Alive:");
    if (keepAlive != std::string::npos && keepAlive < headEnd)
        answer.erase(keepAlive, answer.find("\r\n", keepAlive + 2) - keepAlive);
    answer.insert(first + 2, "Connection: close\r\n");
    closed = true;
}

}  // namespace

// The routes of the modules, answering one whole request at a time from memory: HttpFront has read it
// and writes the answer out, so httplib's own sockets, threads and timeouts are never used.
class RoutingServer : public httplib::Server {
  public:
    std::string Answer(std::string request, const Peer& peer, int localPort, bool close, bool& closed) {
        RequestStream stream(std::move(request), peer, localPort);
        process_request(stream, close, closed, nullptr);
        return stream.TakeOutput();
    }

    // httplib takes an invalid listening socket for "shutting down" and cuts streamed answers short.
    void SetServing(bool serving) { svr_sock_ = serving ? 0 : INVALID_SOCKET; }

  private:
    class RequestStream final : public httplib::Stream {
      public:
        RequestStream(std::string in, const Peer& peer, int localPort)
            : in_(std::move(in)), peer_(peer), localPort_(localPort) {}
        bool is_readable() const override { return true; }
        bool is_writable() const override { return true; }
        ssize_t read(char* ptr, size_t size) override {
            size_t n = std::min(size, in_.size() - at_);
            std::memcpy(ptr, in_.data() + at_, n);
            at_ += n;
            return static_cast<ssize_t>(n);
        }
        ssize_t write(const char* ptr, size_t size) override {
            out_.append(ptr, size);
            return static_cast<ssize_t>(size);
        }
        void get_remote_ip_and_port(std::string& ip, int& port) const override {
            ip = peer_.ip;
            port = peer_.port;
        }
        void get_local_ip_and_port(std::string& ip, int& port) const override {
            ip = "127.0.0.1";
            port = localPort_;
        }
        socket_t socket() const override { return INVALID_SOCKET; }
        std::string TakeOutput() { return std::move(out_); }

      private:
        std::string in_;
        size_t at_ = 0;
        std::string out_;
        const Peer& peer_;
        int localPort_;
    };
};

ServicesServer::ServicesServer(ServicesOptions options, FrontLimits limits)
    : options_(std::move(options)),
      limits_(limits),
      router_(std::make_unique<RoutingServer>()),
      modules_(DefaultModules()) {
    for (const auto& [name, entry] : ConfigRevisions::Load(options_.contentDir))
        options_.settings.Meta.Revisions[name] = entry.Version;
}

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
    if (running_) return true;
    if (started_) {
        // The routes are already in place and the modules hold this server's old address.
        engine::Debug::LogError("[ServicesServer] Start after Stop; make a new server instead");
        return false;
    }
    RoutingServer& s = *router_;
    // HttpFront applies the limit to every body form first; this is the router's own copy of it.
    s.set_payload_max_length(limits_.request.maxBodyBytes);
    s.set_keep_alive_max_count(static_cast<size_t>(limits_.keepAliveMaxCount));
    s.set_keep_alive_timeout(std::max<time_t>(
        1, std::chrono::duration_cast<std::chrono::seconds>(limits_.keepAliveTimeout).count()));
    s.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.has_header("Date")) res.set_header("Date", engine::HttpDate::Now());
    });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty())
            res.set_content(res.status == 404 ? "Not Found" : ErrorText(res.status), "text/plain");
    });
    s.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        engine::Debug::Log(fmt::format("[ServicesServer] {} {} {} {} bytes", req.method, req.path, res.status,
                                       res.body.size()));
    });

    auto front = std::make_unique<HttpFront>(
        limits_, [&s, this](std::string request, const Peer& peer, bool close, bool& closed) -> FrontAnswer {
            const MediaFileHost::Head head = MediaFileHost::ParseHead(request);
            std::optional<MediaFault> fault;
            if (options_.mediaFaults) fault = options_.mediaFaults->Take(head.path);
            if (fault)
                engine::Debug::Log(
                    fmt::format("[MediaFaults] {} for {}", MediaFault::KindName(fault->kind), head.path));
            // Media files stream from disk, and a fault may answer for any route: both past httplib.
            std::optional<FrontAnswer> own =
                fault ? MediaFileHost::Synthesize(*fault, head, close) : std::nullopt;
            if (!own) own = MediaFileHost::Answer(options_.mediaDir, head, fault, close);
            FrontAnswer answer;
            if (own) {
                closed = close;
                answer = std::move(*own);
                const auto [status, length] = MediaFileHost::Summary(answer);
                engine::Debug::Log(fmt::format("[ServicesServer] {} {} {} {} bytes", head.method, head.path,
                                               status, length));
            } else {
                std::string routed = s.Answer(std::move(request), peer, port_, close, closed);
                CloseAfterBadRequest(routed, closed);
                answer = FrontAnswer(std::move(routed));
            }
            if (fault) MediaFileHost::Shape(answer, *fault);
            return answer;
        });
    int bound = front->Bind(port);
    if (bound <= 0) {
        engine::Debug::LogError(fmt::format("[ServicesServer] Cannot listen on 127.0.0.1:{}", port));
        return false;
    }
    started_ = true;
    port_ = bound;
    for (auto& module : modules_) module->Register(s, *this);
    front_ = std::move(front);
    s.SetServing(true);
    front_->Start();
    running_ = true;
    return true;
}

void ServicesServer::Stop() {
    if (!running_) return;
    router_->SetServing(false);
    front_->Stop();
    running_ = false;
}

}  // namespace services
