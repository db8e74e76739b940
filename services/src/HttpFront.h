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

class HttpFront {
  public:
    // On a dispatch thread: the whole answer to one whole request. `close` asks the answer to close the
    // connection; `closed` comes back true when it does.
    using Route = std::function<std::string(std::string request, const Peer& peer, bool close, bool& closed)>;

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
        std::string answer;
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
    void Answer(Connection& c, std::string answer, bool close);
    void Write(Connection& c);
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
