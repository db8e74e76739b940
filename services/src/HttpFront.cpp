#include "services/src/HttpFront.h"

#include "engine/log/Debug.h"
#include "engine/net/HttpDate.h"

#include <fmt/format.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace services {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// Reads per readiness event: one busy client cannot keep the loop from the others.
constexpr int kReadsPerEvent = 4;
// After a refusal the unread rest of the request is drained this long, so that closing does not reset
// the connection before the client has read why.
constexpr std::chrono::milliseconds kLinger{1000};
// Deadlines are checked this often at most; they are coarse by nature.
constexpr std::chrono::milliseconds kSweepEvery{25};

const char* Reason(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 408:
            return "Request Timeout";
        case 413:
            return "Payload Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        default:
            return "Error";
    }
}

std::string RefusalAnswer(int status) {
    std::string body = ErrorText(status);
    return fmt::format(
        "HTTP/1.1 {} {}\r\nConnection: close\r\nContent-Length: {}\r\nContent-Type: text/plain\r\nDate: "
        "{}\r\n\r\n{}",
        status, Reason(status), body.size(), engine::HttpDate::Now(), body);
}

void LogRefusal(const std::string& method, const std::string& target, int status) {
    engine::Debug::Log(
        fmt::format("[ServicesServer] {} {} {} {} bytes", method, target, status, ErrorText(status).size()));
}

}  // namespace

std::string ErrorText(int status) {
    return fmt::format("Error {}", status);
}

FrontAnswer::FrontAnswer(std::string whole) : bytes(std::move(whole)) {
    const std::size_t end = bytes.find("\r\n\r\n");
    headBytes = end == std::string::npos ? bytes.size() : end + 4;
}

struct HttpFront::Connection {
    enum class Phase { Reading, Dispatching, Writing, Lingering };

    Connection(int fd, std::uint64_t id, Peer peer, RequestLimits limits)
        : fd(fd), id(id), peer(std::move(peer)), reader(limits) {}

    int fd;
    std::uint64_t id;
    Peer peer;
    RequestReader reader;
    std::string pending;  // bytes of the next request, read with the end of this one
    std::string out;
    std::size_t written = 0;
    // A streamed answer: what is left of it, how much of its body went out, and when it may go on.
    FrontAnswer plan;
    int file = -1;
    std::uint64_t fileLeft = 0;
    std::uint64_t paddingLeft = 0;
    std::uint64_t sent = 0;  // bytes of this answer written, head included
    Clock::time_point paceStart{};
    Clock::time_point resumeAt{};
    bool paused = false;
    bool cutShort = false;  // the body ends before the head said it would: the connection must close
    Phase phase = Phase::Reading;
    Clock::time_point deadline{};
    bool closeAfter = false;
    int served = 0;
    std::size_t counted = 0;  // this connection's share of the memory budget
    std::uint32_t watched = 0;
};

HttpFront::HttpFront(FrontLimits limits, Route route)
    : limits_(limits), route_(std::move(route)), scratch_(kReadChunk) {}

HttpFront::~HttpFront() {
    Stop();
    if (listenFd_ >= 0) ::close(listenFd_);
    if (epollFd_ >= 0) ::close(epollFd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

int HttpFront::Bind(int port) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return -1;
    // SO_REUSEADDR only: SO_REUSEPORT would let a second instance share a taken port unnoticed.
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 1024) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return -1;
    }
    port_ = ntohs(addr.sin_port);
    // A connection takes one descriptor; keep room for the files the routes open.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        limits_.maxConnections = static_cast<int>(
            std::min<rlim_t>(limits_.maxConnections, files.rlim_cur > 128 ? files.rlim_cur - 64 : 64));
    return port_;
}

void HttpFront::Start() {
    if (listenFd_ < 0 || loop_.joinable()) return;
    epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = listenFd_;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &ev);
    ev.data.fd = wakeFd_;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &ev);
    for (int i = 0; i < std::max(1, limits_.dispatchThreads); ++i)
        dispatchers_.emplace_back([this] { DispatchLoop(); });
    loop_ = std::thread([this] { Loop(); });
}

void HttpFront::Stop() {
    if (!loop_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    jobReady_.notify_all();
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    loop_.join();
    for (auto& t : dispatchers_) t.join();
    dispatchers_.clear();
    // A stopped server refuses connections at once rather than leaving them in the backlog.
    ::close(listenFd_);
    listenFd_ = -1;
}

void HttpFront::DispatchLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            jobReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        bool closed = false;
        FrontAnswer answer = route_(std::move(job.request), job.peer, job.close, closed);
        {
            std::lock_guard lock(mutex_);
            done_.push_back({job.id, job.fd, std::move(answer), job.close || closed});
        }
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
}

void HttpFront::Loop() {
    std::vector<epoll_event> events(256);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
        }
        Clock::time_point now = Clock::now();
        int timeout = -1;
        if (!connections_.empty()) {
            timeout = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(
                                           std::max(nextSweep_ - now, Clock::duration::zero()))
                                           .count());
        }
        int n = ::epoll_wait(epollFd_, events.data(), static_cast<int>(events.size()), timeout);
        if (n < 0 && errno != EINTR) {
            engine::Debug::LogError(fmt::format("[ServicesServer] epoll_wait failed: errno {}", errno));
            break;
        }
        for (int i = 0; i < n; ++i) {
            int fd = events[i].data.fd;
            if (fd == listenFd_) {
                Accept();
            } else if (fd == wakeFd_) {
                std::uint64_t count = 0;
                [[maybe_unused]] ssize_t r = ::read(wakeFd_, &count, sizeof count);
                Completions();
            } else if (auto it = connections_.find(fd); it != connections_.end()) {
                OnEvent(*it->second, events[i].events);
            }
        }
        now = Clock::now();
        if (now >= nextSweep_) Sweep(now);
    }
    while (!connections_.empty()) Close(*connections_.begin()->second);
}

void HttpFront::Sweep(Clock::time_point now) {
    std::vector<Connection*> expired;
    std::vector<int> paced;
    for (auto& [fd, c] : connections_) {
        if (c->phase == Connection::Phase::Writing && c->paused && c->resumeAt <= now) paced.push_back(fd);
        if (c->phase != Connection::Phase::Dispatching && c->deadline <= now) expired.push_back(c.get());
    }
    for (Connection* c : expired) Expire(*c);
    for (int fd : paced) {
        auto it = connections_.find(fd);
        if (it == connections_.end() || it->second->phase != Connection::Phase::Writing) continue;
        it->second->paused = false;
        Write(*it->second);
    }
    nextSweep_ = now + kSweepEvery;
}

void HttpFront::Accept() {
    for (;;) {
        sockaddr_in addr{};
        socklen_t len = sizeof addr;
        int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors: stop accepting until a connection ends, or the loop would spin.
                engine::Debug::LogWarning("[ServicesServer] Out of file descriptors; new connections wait");
                epoll_event ev{};
                ev.data.fd = listenFd_;
                ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, listenFd_, &ev);
                acceptPaused_ = true;
            }
            return;
        }
        if (static_cast<int>(connections_.size()) >= limits_.maxConnections) {
            std::string busy = RefusalAnswer(503);
            [[maybe_unused]] ssize_t n = ::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(fd);
            continue;
        }
        int yes = 1;
        // Answers go out in one write, but a delayed ACK must never hold a small one back.
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        char ip[INET_ADDRSTRLEN] = "";
        ::inet_ntop(AF_INET, &addr.sin_addr, ip, sizeof ip);
        auto c = std::make_unique<Connection>(fd, nextId_++, Peer{ip, ntohs(addr.sin_port)}, limits_.request);
        c->deadline = Clock::now() + limits_.keepAliveTimeout;
        Connection& conn = *c;
        connections_.emplace(fd, std::move(c));
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &ev);
        conn.watched = EPOLLIN;
    }
}

void HttpFront::Watch(Connection& c, std::uint32_t events) {
    if (c.watched == events) return;
    epoll_event ev{};
    ev.events = events;
    ev.data.fd = c.fd;
    ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, c.fd, &ev);
    c.watched = events;
}

void HttpFront::Account(Connection& c, std::size_t bytes) {
    buffered_ = buffered_ - c.counted + bytes;
    c.counted = bytes;
}

void HttpFront::OnEvent(Connection& c, std::uint32_t events) {
    const int fd = c.fd;
    if (events & (EPOLLERR | EPOLLHUP)) {
        Close(c);
        return;
    }
    if ((events & EPOLLOUT) && c.phase == Connection::Phase::Writing) {
        Write(c);
        return;
    }
    if (!(events & EPOLLIN)) return;
    for (int i = 0; i < kReadsPerEvent; ++i) {
        auto it = connections_.find(fd);
        if (it == connections_.end() || it->second.get() != &c) return;  // closed meanwhile
        if (c.phase != Connection::Phase::Reading && c.phase != Connection::Phase::Lingering) return;
        ssize_t n = ::recv(fd, scratch_.data(), scratch_.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {  // the client went away, or closed its side without finishing a request
            Close(c);
            return;
        }
        if (c.phase == Connection::Phase::Lingering) continue;  // the unread rest of a refused request
        Consume(c, std::string_view(scratch_.data(), static_cast<std::size_t>(n)));
        if (static_cast<std::size_t>(n) < scratch_.size()) return;
    }
}

void HttpFront::Consume(Connection& c, std::string_view bytes) {
    const bool wasStarted = c.reader.started();
    std::size_t used = c.reader.Feed(bytes);
    if (!wasStarted && c.reader.started()) c.deadline = Clock::now() + limits_.requestDeadline;
    if (used < bytes.size()) c.pending.append(bytes.substr(used));
    Account(c, c.reader.bufferedBytes() + c.pending.size());
    switch (c.reader.state()) {
        case RequestReader::State::Complete:
            Dispatch(c);
            return;
        case RequestReader::State::Refused:
            LogRefusal(c.reader.method(), c.reader.target(), c.reader.refusedStatus());
            Refuse(c, c.reader.refusedStatus());
            return;
        case RequestReader::State::Incomplete:
            break;
    }
    if (buffered_ > limits_.maxBufferedBytes) {
        engine::Debug::LogWarning(
            fmt::format("[ServicesServer] {} MB of requests held at once; refusing {} {}", buffered_ >> 20,
                        c.reader.method(), c.reader.target()));
        LogRefusal(c.reader.method(), c.reader.target(), 503);
        Refuse(c, 503);
        return;
    }
    if (c.reader.WantsContinue()) {
        static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        [[maybe_unused]] ssize_t n = ::send(c.fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL);
        c.reader.ContinueSent();
    }
}

void HttpFront::Dispatch(Connection& c) {
    const bool close = c.reader.closeRequested() || c.served + 1 >= limits_.keepAliveMaxCount;
    Job job{c.id, c.fd, c.reader.TakeRequest(), c.peer, close};
    c.reader.Reset();
    c.phase = Connection::Phase::Dispatching;
    // The request stays counted until its answer is back.
    Account(c, job.request.size() + c.pending.size());
    Watch(c, 0);  // hang-ups and errors are still reported
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    jobReady_.notify_one();
}

void HttpFront::Completions() {
    std::vector<Done> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(done_);
    }
    for (Done& d : done) {
        auto it = connections_.find(d.fd);
        if (it == connections_.end() || it->second->id != d.id) continue;  // the client left meanwhile
        Connection& c = *it->second;
        Account(c, c.pending.size());
        Answer(c, std::move(d.answer), d.close);
    }
}

void HttpFront::Refuse(Connection& c, int status) {
    c.reader.Reset();
    std::string().swap(c.pending);
    Account(c, 0);
    Answer(c, RefusalAnswer(status), true);
}

void HttpFront::Answer(Connection& c, FrontAnswer answer, bool close) {
    c.cutShort = false;
    c.out = std::move(answer.bytes);
    c.written = 0;
    c.sent = 0;
    c.closeAfter = close;
    c.phase = Connection::Phase::Writing;
    c.deadline = Clock::now() + limits_.requestDeadline;
    c.paused = false;
    c.fileLeft = 0;
    c.paddingLeft = answer.paddingBytes;
    if (!answer.filePath.empty() && answer.fileLength > 0) {
        c.file = ::open(answer.filePath.c_str(), O_RDONLY | O_CLOEXEC);
        if (c.file < 0) {
            // The head is out of date now; a cut answer is the honest one.
            engine::Debug::LogError(fmt::format("[ServicesServer] Cannot open {}", answer.filePath));
            c.cutShort = true;
        } else {
            c.fileLeft = answer.fileLength;
        }
    }
    answer.bytes.clear();
    c.plan = std::move(answer);
    c.paceStart = Clock::now();
    Write(c);
}

bool HttpFront::Refill(Connection& c) {
    c.out.clear();
    c.written = 0;
    if (c.fileLeft > 0 && c.file >= 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(c.fileLeft, kReadChunk));
        c.out.resize(want);
        const std::uint64_t at = c.plan.fileOffset + (c.plan.fileLength - c.fileLeft);
        ssize_t n = ::pread(c.file, c.out.data(), want, static_cast<off_t>(at));
        if (n <= 0) {
            c.out.clear();
            c.fileLeft = 0;  // the file shrank under us: what is left of the body never comes
            c.cutShort = true;
            return false;
        }
        c.out.resize(static_cast<std::size_t>(n));
        c.fileLeft -= static_cast<std::uint64_t>(n);
        return true;
    }
    if (c.paddingLeft > 0) {
        c.out.assign(static_cast<std::size_t>(std::min<std::uint64_t>(c.paddingLeft, kReadChunk)), '\0');
        c.paddingLeft -= c.out.size();
        return true;
    }
    return false;
}

void HttpFront::Write(Connection& c) {
    for (;;) {
        if (c.written >= c.out.size() && !Refill(c)) break;
        std::size_t length = c.out.size() - c.written;
        const std::uint64_t bodySent = c.sent > c.plan.headBytes ? c.sent - c.plan.headBytes : 0;
        const std::uint64_t headLeft = c.sent < c.plan.headBytes ? c.plan.headBytes - c.sent : 0;
        std::optional<std::uint64_t> bodyAllowed;
        if (c.plan.cutAfter) bodyAllowed = *c.plan.cutAfter > bodySent ? *c.plan.cutAfter - bodySent : 0;
        if (c.plan.bytesPerSecond != 0) {
            const double seconds = std::chrono::duration<double>(Clock::now() - c.paceStart).count();
            const double due = c.plan.bytesPerSecond < 0 ? 0.0 : c.plan.bytesPerSecond * seconds;
            const auto paced = static_cast<std::uint64_t>(due) > bodySent
                                   ? static_cast<std::uint64_t>(due) - bodySent
                                   : std::uint64_t{0};
            bodyAllowed = bodyAllowed ? std::min(*bodyAllowed, paced) : paced;
        }
        if (bodyAllowed) {
            if (headLeft == 0 && *bodyAllowed == 0) {
                if (c.plan.cutAfter && bodySent >= *c.plan.cutAfter) {
                    c.cutShort = c.written < c.out.size() || c.fileLeft > 0 || c.paddingLeft > 0;
                    break;
                }
                // Paced: go on at the next sweep, and the client is not to blame for the wait.
                c.paused = true;
                c.resumeAt = Clock::now() + kSweepEvery;
                c.deadline = Clock::now() + limits_.requestDeadline;
                Watch(c, 0);
                return;
            }
            length = static_cast<std::size_t>(std::min<std::uint64_t>(length, headLeft + *bodyAllowed));
        }
        ssize_t n = ::send(c.fd, c.out.data() + c.written, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            Watch(c, EPOLLOUT);
            return;
        }
        if (n < 0) {
            Close(c);
            return;
        }
        c.written += static_cast<std::size_t>(n);
        c.sent += static_cast<std::uint64_t>(n);
        // A streamed answer has as long as it keeps going; a whole one must be taken within the deadline.
        if (c.plan.Streams()) c.deadline = Clock::now() + limits_.requestDeadline;
    }
    Finished(c);
}

void HttpFront::Finished(Connection& c) {
    std::string().swap(c.out);
    c.written = 0;
    if (c.file >= 0) ::close(c.file);
    c.file = -1;
    const bool cut = c.cutShort;
    c.cutShort = false;
    c.plan = FrontAnswer();
    if (c.closeAfter || cut) {
        ::shutdown(c.fd, SHUT_WR);
        c.phase = Connection::Phase::Lingering;
        c.deadline = Clock::now() + std::min<std::chrono::milliseconds>(kLinger, limits_.requestDeadline);
        Watch(c, EPOLLIN);
        return;
    }
    NextRequest(c);
}

void HttpFront::NextRequest(Connection& c) {
    ++c.served;
    c.phase = Connection::Phase::Reading;
    c.deadline = Clock::now() + limits_.keepAliveTimeout;
    Watch(c, EPOLLIN);
    if (!c.pending.empty()) {
        std::string next = std::move(c.pending);
        c.pending.clear();
        Consume(c, next);
    }
}

void HttpFront::Expire(Connection& c) {
    switch (c.phase) {
        case Connection::Phase::Reading:
            if (c.reader.started()) {
                // The whole request did not arrive in time, however steadily its bytes dripped in.
                LogRefusal(c.reader.method(), c.reader.target(), 408);
                Refuse(c, 408);
            } else {
                Close(c);  // idle
            }
            return;
        case Connection::Phase::Writing:  // the client does not take its answer
        case Connection::Phase::Lingering:
            Close(c);
            return;
        case Connection::Phase::Dispatching:
            return;
    }
}

void HttpFront::Close(Connection& c) {
    const int fd = c.fd;
    if (c.file >= 0) ::close(c.file);
    c.file = -1;
    Account(c, 0);
    ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    connections_.erase(fd);
    if (acceptPaused_) {
        acceptPaused_ = false;
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = listenFd_;
        ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, listenFd_, &ev);
    }
}

}  // namespace services
