// The connections of the services server: one epoll thread accepts them, reads each request whole
// (RequestReader) against a deadline and a memory budget, and writes the answers out, while a few
// dispatch threads only ever see whole requests. A client that drips its request, stalls or never
// takes its answer costs a socket and a few bytes, never a thread, so the game's requests are answered
// at once however many such clients hang on.
#pragma once

#include "services/src/RequestReader.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace services {

struct FrontLimits {
    RequestLimits request;
    // From a request's first byte to its last: a client that needs longer is answered 408 and dropped.
    // The same time bounds how long a client may take to read its answer.
    std::chrono::milliseconds requestDeadline{10000};
    // A connection waiting for its first or next request.
    std::chrono::milliseconds keepAliveTimeout{5000};
    int keepAliveMaxCount = 100;
    int maxConnections = 1024;
    // Request bytes held across all connections; past it, the connection that asks for more gets 503.
    std::size_t maxBufferedBytes = 64 * 1024 * 1024;
    int dispatchThreads = 8;
};

struct Peer {
    std::string ip;
    int port = 0;
};

// "Error 413": the body of an error answer that has none of its own.
std::string ErrorText(int status);

// One answer as the front writes it: `bytes` (the head, and the body when it is text), then a part of
// a file read as it goes out, then zero bytes of padding, so a large file costs a small buffer, not
// its size. `cutAfter` and `bytesPerSecond` misbehave on purpose (the services' fault mode).
struct FrontAnswer {
    std::string bytes;
    // Where the body starts in `bytes` (the end of the head).
    std::size_t headBytes = 0;
    std::string filePath;
    std::uint64_t fileOffset = 0;
    std::uint64_t fileLength = 0;
    std::uint64_t paddingBytes = 0;
    // The connection closes after this many body bytes, whatever the head announced.
    std::optional<std::uint64_t> cutAfter;
    // Body bytes a second; 0 as fast as the client takes them, below 0 none at all (a stall).
    double bytesPerSecond = 0;

    FrontAnswer() = default;
    // A whole answer held in memory; the head ends at its first empty line.
    FrontAnswer(std::string whole);  // NOLINT(google-explicit-constructor)
    [[nodiscard]] bool Streams() const {
        return !filePath.empty() || paddingBytes > 0 || cutAfter || bytesPerSecond != 0;
    }
};

class HttpFront {
  public:
    // On a dispatch thread: the whole answer to one whole request. `close` asks the answer to close the
    // connection; `closed` comes back true when it does.
    using Route = std::function<FrontAnswer(std::string request, const Peer& peer, bool close, bool& closed)>;

    HttpFront(FrontLimits limits, Route route);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds 127.0.0.1:port (0 picks a free one) and listens; the port, or -1.
    int Bind(int port);
    void Start();
    void Stop();

  private:
    struct Connection;
    struct Job {
        std::uint64_t id;
        int fd;
        std::string request;
        Peer peer;
        bool close;
    };
    struct Done {
        std::uint64_t id;
        int fd;
        FrontAnswer answer;
        bool close;
    };
    using Clock = std::chrono::steady_clock;

    void Loop();
    void DispatchLoop();
    void Accept();
    void OnEvent(Connection& c, std::uint32_t events);
    void Consume(Connection& c, std::string_view bytes);
    void Dispatch(Connection& c);
    void Refuse(Connection& c, int status);
    void Answer(Connection& c, FrontAnswer answer, bool close);
    void Write(Connection& c);
    // Puts the next bytes of a streamed body into the connection's buffer; false when none are left.
    bool Refill(Connection& c);
    void Finished(Connection& c);
    void NextRequest(Connection& c);
    void Expire(Connection& c);
    void Close(Connection& c);
    void Account(Connection& c, std::size_t bytes);
    void Watch(Connection& c, std::uint32_t events);
    void Sweep(Clock::time_point now);
    void Completions();

    FrontLimits limits_;
    Route route_;
    int listenFd_ = -1;
    int epollFd_ = -1;
    int wakeFd_ = -1;
    int port_ = 0;
    bool acceptPaused_ = false;
    std::uint64_t nextId_ = 1;
    std::size_t buffered_ = 0;
    std::unordered_map<int, std::unique_ptr<Connection>> connections_;
    std::vector<char> scratch_;
    Clock::time_point nextSweep_{};
    std::thread loop_;
    std::vector<std::thread> dispatchers_;
    std::mutex mutex_;
    std::condition_variable jobReady_;
    std::deque<Job> jobs_;
    std::vector<Done> done_;
    bool stopping_ = false;  // under mutex_
};

}  // namespace services
