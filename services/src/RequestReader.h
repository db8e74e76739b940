// Reads one HTTP/1.1 request from the bytes of a connection as they arrive, whatever their pace, and
// hands it on whole: the head as sent and the body framed by Content-Length, with chunked framing and
// a gzip, deflate or br content coding taken off. The body limit counts the body the routes would see,
// in every form, and a request over it is refused as soon as that shows, before the rest arrives.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace services {

struct RequestLimits {
    std::size_t maxBodyBytes = 1024 * 1024;
    // The request line and headers together; chunk trailers count toward it too.
    std::size_t maxHeadBytes = 64 * 1024;
};

class RequestReader {
  public:
    enum class State { Incomplete, Complete, Refused };

    explicit RequestReader(RequestLimits limits = {});

    // Takes bytes of the connection; returns how many belong to this request (the rest start the next
    // one). Once Complete or Refused, takes nothing more until Reset.
    std::size_t Feed(std::string_view bytes);
    State state() const { return state_; }
    void Reset();

    // Whether any byte of this request has arrived.
    bool started() const { return started_; }
    // The head is in and a body follows that the client holds back until told to go on.
    bool WantsContinue() const { return wantsContinue_; }
    void ContinueSent() { wantsContinue_ = false; }
    // The client asked to close after this request (Connection: close, or HTTP/1.0 without keep-alive).
    bool closeRequested() const { return closeRequested_; }
    // Bytes held for this request, for the server's memory budget.
    std::size_t bufferedBytes() const { return head_.size() + body_.size() + line_.size(); }

    // Refused: the status to answer with (400, 413, 431, 501).
    int refusedStatus() const { return status_; }
    // Method and target, once the request line is in (for the log); "-" before.
    const std::string& method() const { return method_; }
    const std::string& target() const { return target_; }

    // Complete: the request as the router reads it; leaves the reader empty.
    std::string TakeRequest();

  private:
    enum class Phase { Head, ChunkSize, ChunkData, ChunkDataEnd, Trailers, Body, Done };

    std::size_t FeedHead(std::string_view bytes);
    std::size_t FeedChunked(std::string_view bytes);
    // Checks the head's bytes up to `upTo` as they arrive; false when it refused them.
    bool CheckHead(std::size_t upTo);
    bool CheckLine(std::string_view line);
    bool ParseHead(std::size_t headEnd);
    void Refuse(int status);
    void Finish();

    RequestLimits limits_;
    State state_ = State::Incomplete;
    Phase phase_ = Phase::Head;
    int status_ = 0;
    bool started_ = false;
    bool wantsContinue_ = false;
    bool closeRequested_ = false;
    std::string head_;      // request line and headers, up to the blank line
    std::string keptHead_;  // the same, without the framing headers this reader takes off
    std::string contentCoding_;
    std::string method_ = "-";
    std::string target_ = "-";
    std::string body_;
    std::string line_;  // a chunk-size or trailer line still arriving
    std::size_t bodyLength_ = 0;
    std::size_t chunkLeft_ = 0;
    std::size_t trailerBytes_ = 0;
    std::size_t checked_ = 0;    // bytes of head_ checked
    std::size_t lineStart_ = 0;  // where the head's line being checked starts
    bool methodChecked_ = false;
    bool framed_ = false;  // the client sent Content-Length or chunked framing
};

}  // namespace services
