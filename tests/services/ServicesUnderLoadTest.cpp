// zephrin-services against hostile and clumsy clients on loopback: floods of chunked bodies, hundreds
// of clients dripping their requests, clients that never finish, and raw exchanges whose framing
// must keep its meaning.
#include "services/src/ServicesServer.h"

#include "engine/log/Debug.h"
#include "tests/services/BodyCoding.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// One loopback connection spoken to byte by byte.
class RawClient {
  public:
    explicit RawClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        timeval wait{5, 0};  // no read in these tests waits longer
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~RawClient() { ::close(fd_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }
    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    void ShutdownWrite() { ::shutdown(fd_, SHUT_WR); }
    bool Readable(int waitMs) {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, waitMs) > 0;
    }
    // Everything until the server closes (or a read waits 5 s).
    std::string ReadAll() {
        std::string all;
        char buffer[16384];
        for (ssize_t n; (n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0;)
            all.append(buffer, static_cast<std::size_t>(n));
        return all;
    }
    std::string ReadSome() {
        char buffer[16384];
        ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }
    // Open, and nothing said to it yet: the server still waits for the rest of its request.
    bool StillWaiting() {
        char byte;
        return ::recv(fd_, &byte, 1, MSG_DONTWAIT) < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

// POST /echo answers the body it was given, as the routes saw it.
class EchoModule : public ServiceModule {
  public:
    explicit EchoModule(std::atomic<int>& calls) : calls_(calls) {}
    const char* Name() const override { return "Echo"; }
    void Register(httplib::Server& server, const ServicesServer&) override {
        server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            ++calls_;
            res.set_content(req.body, "text/plain");
        });
    }

  private:
    std::atomic<int>& calls_;
};

class ServicesUnderLoadTest : public ::testing::Test {
  protected:
    ServicesServer& StartServer(FrontLimits limits = {}) {
        content_.WriteFile("Json/GameLevel/0.json", R"({"levels":[]})");
        server_ =
            std::make_unique<ServicesServer>(ServicesOptions{ServicesSettings{}, content_.path()}, limits);
        server_->AddModule(std::make_unique<EchoModule>(echoes_));
        EXPECT_TRUE(server_->Start(0));
        return *server_;
    }
    int port() const { return server_->port(); }

    testing_support::TempDir content_{"services-load"};
    std::atomic<int> echoes_{0};
    std::unique_ptr<ServicesServer> server_;
};

// Resident memory of this process, in kB: now, or at its peak since ResetPeak.
long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with(key)) return std::stol(line.substr(std::string_view(key).size()));
    }
    return -1;
}
bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return bool(out);
}

TEST_F(ServicesUnderLoadTest, ChunkedCapRefusesSixteenFloodsOfTwentyMegabytesWithMemoryBounded) {
    StartServer();
    constexpr int kClients = 16;
    constexpr std::size_t kFlood = 20 * 1024 * 1024;
    const std::string chunk = body_coding::Chunked({std::string(64 * 1024, 'x')}).substr(0, 64 * 1024 + 9);
    const bool peakKnown = ResetPeak();
    const long before = StatusKb("VmRSS:");

    std::vector<std::string> answers(kClients);
    std::vector<std::size_t> sent(kClients, 0);
    std::atomic<int> finished{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            RawClient client(port());
            client.Send("POST /echo HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n");
            // Like a client that reads what it is told: it stops once the answer is there.
            while (sent[i] < kFlood && !client.Readable(0) && client.Send(chunk)) sent[i] += 64 * 1024;
            client.ShutdownWrite();
            answers[i] = client.ReadAll();
            ++finished;
        });
    }
    long sampled = before;
    while (finished < kClients) {
        sampled = std::max(sampled, StatusKb("VmRSS:"));
        std::this_thread::yield();
    }
    for (auto& t : clients) t.join();
    const long peak = peakKnown ? StatusKb("VmHWM:") : sampled;

    for (int i = 0; i < kClients; ++i) {
        EXPECT_TRUE(answers[i].starts_with("HTTP/1.1 413 Payload Too Large\r\n")) << answers[i].substr(0, 60);
        EXPECT_LT(sent[i], kFlood) << "refused before the whole flood was sent";
    }
    EXPECT_EQ(echoes_, 0) << "no route ever saw a refused body";
    // 16 x 20 MB offered; the server holds at most the 1 MB limit of each (held whole, they took 320 MB).
    const long grewMb = (peak - before) / 1024;
    EXPECT_LT(grewMb, 96) << "resident memory grew by " << grewMb << " MB under the flood";
    std::printf("[ figures  ] chunked flood %d x %zu MB: resident memory %ld MB before, %ld MB at peak\n",
                kClients, kFlood >> 20, before / 1024, peak / 1024);

    // The server is whole afterwards: a chunked body under the limit reaches its route.
    RawClient fine(port());
    fine.Send("POST /echo HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n" +
              body_coding::Chunked({std::string(300000, 'y'), "z"}));
    fine.ShutdownWrite();
    std::string answer = fine.ReadAll();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(answer.ends_with(std::string(300000, 'y') + "z"));
}

TEST_F(ServicesUnderLoadTest, TwoHundredSlowClientsHangOnWhileNormalRequestsAnswerWithinOneSecond) {
    StartServer();
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawClient>(port()));
        ASSERT_TRUE(slow.back()->connected());
        // Half drip their headers, half a body they announced.
        slow.back()->Send(i % 2 ? "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 100000\r\n\r\n"
                                : "GET /meta0.json HTTP/1.1\r\nHost: a\r\nX-Drip: ");
    }
    std::mutex mutex;
    std::condition_variable stop;
    bool stopping = false;
    std::thread drip([&] {
        // A byte each, several times a second: more than enough to keep any per-read time-out from
        // freeing whatever waits on them. Stops by itself after a few seconds at most.
        std::unique_lock lock(mutex);
        for (int round = 0; round < 40 && !stopping; ++round) {
            for (auto& client : slow) client->Send("a");
            stop.wait_for(lock, 100ms, [&] { return stopping; });
        }
    });

    Clock::duration slowest{};
    for (int i = 0; i < 10; ++i) {
        httplib::Client client("127.0.0.1", port());
        client.set_connection_timeout(5);
        client.set_read_timeout(5);
        auto started = Clock::now();
        auto res = client.Get("/meta0.json");
        auto took = Clock::now() - started;
        slowest = std::max(slowest, took);
        ASSERT_TRUE(res) << "request " << i;
        EXPECT_EQ(res->status, 200);
        // Answers take a millisecond or two here; the bound leaves room for a loaded machine.
        EXPECT_LT(took, 1s) << "request " << i;
    }
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    stop.notify_all();
    drip.join();
    int waiting = 0;
    for (auto& client : slow) waiting += client->StillWaiting();
    EXPECT_EQ(waiting, 200) << "the slow clients hang on, neither answered nor dropped";
    std::printf("[ figures  ] 200 slow clients: slowest of 10 normal requests %.1f ms\n",
                std::chrono::duration<double, std::milli>(slowest).count());
}

TEST_F(ServicesUnderLoadTest, ARequestHasAWholeRequestDeadlineHoweverSteadilyItDrips) {
    FrontLimits limits;
    limits.requestDeadline = 300ms;
    limits.keepAliveTimeout = 300ms;
    StartServer(limits);

    RawClient dripping(port());
    RawClient idle(port());
    auto started = Clock::now();
    dripping.Send("GET /meta0.json HTTP/1.1\r\nX-Drip: ");
    for (int i = 0; i < 100 && !dripping.Readable(30); ++i) dripping.Send("a");
    auto took = Clock::now() - started;
    std::string answer = dripping.ReadAll();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 408 Request Timeout\r\n")) << answer.substr(0, 40);
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 3s);
    // A connection that never starts a request is closed without a word.
    EXPECT_EQ(idle.ReadAll(), "");
}

TEST_F(ServicesUnderLoadTest, RequestsHeldAtOnceStayWithinTheMemoryBudget) {
    FrontLimits limits;
    limits.request.maxBodyBytes = 100 * 1024;
    limits.maxBufferedBytes = 150 * 1024;
    StartServer(limits);
    const std::string head = "POST /echo HTTP/1.1\r\nHost: a\r\nContent-Length: 102400\r\n\r\n";
    RawClient a(port()), b(port());
    a.Send(head + std::string(80 * 1024, 'a'));
    b.Send(head + std::string(80 * 1024, 'b'));
    // Together they pass the budget: whichever is read last is refused, the other goes on.
    bool aAnswered = false, bAnswered = false;
    for (int i = 0; i < 100 && !aAnswered && !bAnswered; ++i) {
        aAnswered = a.Readable(0);
        bAnswered = b.Readable(50);
    }
    ASSERT_NE(aAnswered, bAnswered);
    RawClient& refused = aAnswered ? a : b;
    RawClient& kept = aAnswered ? b : a;
    EXPECT_TRUE(refused.ReadSome().starts_with("HTTP/1.1 503 Service Unavailable\r\n"));
    kept.Send(std::string(20 * 1024, 'c'));
    kept.ShutdownWrite();
    std::string answer = kept.ReadAll();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(answer.ends_with(std::string(20 * 1024, 'c')));
}

TEST_F(ServicesUnderLoadTest, ARequestItCannotReadGets400AtOnceAndTheConnectionCloses) {
    StartServer();
    std::string junk(64 * 1024, '\0');
    for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919 + 13) % 251);
    struct Case {
        const char* name;
        std::string send;
    };
    const std::vector<Case> cases = {
        {"lines ending in a bare LF", "GET /meta0.json HTTP/1.1\nHost: a\n\n"},
        {"lines ending in a bare CR", "GET /meta0.json HTTP/1.1\rHost: a\r\r"},
        {"64 KB of binary junk", junk},
        {"a bad method", "G@T /meta0.json HTTP/1.1\r\nHost: a\r\n\r\n"},
        {"a header line without a colon", "GET /meta0.json HTTP/1.1\r\nHost a\r\n\r\n"},
        // Read by the front, refused by the routes: the connection closes after their 400 all the same.
        {"a target the routes cannot read", "GET /meta0.json?a?b HTTP/1.1\r\nHost: a\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(port());
        const auto started = Clock::now();
        client.Send(c.send);  // the server may close before the junk is all sent
        // The client's side stays open: the answer and the close must come without it.
        const std::string answer = client.ReadAll();
        const auto took = Clock::now() - started;
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 400 Bad Request\r\n")) << answer;
        EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos) << answer;
        EXPECT_EQ(answer.find("Keep-Alive"), std::string::npos) << answer;
        EXPECT_LT(took, 2s) << "the keep-alive wait is 5 s and the request deadline 10 s";
    }
}

TEST_F(ServicesUnderLoadTest, RawExchangesKeepTheirMeaning) {
    auto capture = std::make_shared<engine::CaptureSink>();
    engine::Debug::AddSink(capture);
    StartServer();
    const std::string gz = body_coding::Gzip(R"({"language":"en"})");
    struct Case {
        const char* name;
        std::string send;
        std::vector<std::string> answer;  // in this order
        std::vector<std::string> never = {};
    };
    const std::vector<Case> cases = {
        {"two requests in one write, answered in order",
         "GET /meta0.json HTTP/1.1\r\nHost: a\r\n\r\nGET /nothing HTTP/1.1\r\nHost: a\r\n\r\n",
         {"HTTP/1.1 200 OK", "Keep-Alive:", "HTTP/1.1 404 Not Found"}},
        {"a chunked body, decoded",
         "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" +
             body_coding::Chunked({"hello", " world"}),
         {"HTTP/1.1 200 OK", "Content-Length: 11\r\n", "\r\n\r\nhello world"}},
        {"a gzip body, decoded",
         "POST /echo HTTP/1.1\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(gz.size()) +
             "\r\n\r\n" + gz,
         {"HTTP/1.1 200 OK", R"({"language":"en"})"}},
        {"a length over the limit is refused before its body is asked for",
         "POST /echo HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2000000\r\n\r\n",
         {"HTTP/1.1 413 Payload Too Large", "Connection: close", "Date: ", "\r\n\r\nError 413"},
         {"100 Continue"}},
        {"both framings at once",
         "POST /echo HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n",
         {"HTTP/1.1 400 Bad Request"}},
        {"a client that asks to close",
         "GET /meta0.json HTTP/1.1\r\nConnection: close\r\n\r\nGET / HTTP/1.1\r\n\r\n",
         {"HTTP/1.1 200 OK", "Connection: close"},
         {"Keep-Alive:", "HTTP/1.1 404"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(port());
        ASSERT_TRUE(client.Send(c.send));
        client.ShutdownWrite();
        std::string answer = client.ReadAll();
        std::size_t at = 0;
        for (const std::string& part : c.answer) {
            std::size_t found = answer.find(part, at);
            EXPECT_NE(found, std::string::npos) << part << " in\n" << answer;
            if (found != std::string::npos) at = found + part.size();
        }
        for (const std::string& part : c.never) EXPECT_EQ(answer.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(echoes_, 2);
    EXPECT_EQ(capture->Count("[ServicesServer] POST /echo 413 9 bytes"), 1);

    // A client that waits for the go-ahead before its body gets it, then the answer.
    RawClient waiting(port());
    waiting.Send("POST /echo HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\n");
    EXPECT_EQ(waiting.ReadSome(), "HTTP/1.1 100 Continue\r\n\r\n");
    waiting.Send("hello");
    waiting.ShutdownWrite();
    std::string answer = waiting.ReadAll();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;
    EXPECT_TRUE(answer.ends_with("\r\n\r\nhello"));
    engine::Debug::RemoveSink(capture);
}

}  // namespace
}  // namespace services
