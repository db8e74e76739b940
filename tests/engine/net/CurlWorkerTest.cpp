// The curl worker on its own: what one exchange reports, with callbacks on the worker thread
// collected through a locked queue.
#include "engine/net/CurlWorker.h"

#include "tests/engine/net/LoopbackPeer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>
#include <mutex>

namespace engine {
namespace {

// Collects completions from the worker thread; the test thread waits on it.
class Completions {
  public:
    // The returned callback holds a pointer to this object, so the collector has to outlive the
    // worker that calls it. Use a fresh key for each request in a test: emplace keeps the first
    // response stored under a key.
    CurlWorker::CompleteFn For(int key) {
        return [this, key](HttpResponse response) {
            std::lock_guard lock(mutex_);
            done_.emplace(key, std::move(response));
            cv_.notify_all();
        };
    }
    // The predicate is checked before sleeping, so a completion that arrived earlier is found at
    // once. After 20 seconds without one, the test is marked failed and a default response is
    // returned so that the caller can go on. The entry stays in the map, which lets a test wait on
    // the same key again.
    HttpResponse Wait(int key) {
        std::unique_lock lock(mutex_);
        bool arrived = cv_.wait_for(lock, std::chrono::seconds(20), [&] { return done_.count(key) > 0; });
        EXPECT_TRUE(arrived) << "no completion for " << key;
        return arrived ? done_.at(key) : HttpResponse{};
    }
    int CountOf(int key) {
        std::lock_guard lock(mutex_);
        return static_cast<int>(done_.count(key));
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::map<int, HttpResponse> done_;
};

// Defaults to a cap of 1 MiB and a time-out of 10 seconds. That is shorter than the 20 seconds
// Wait allows, so a stuck exchange shows up as a reported time-out and not as a missing
// completion.
CurlWorker::Job MakeJob(std::string url, CurlWorker::CompleteFn done, double timeout = 10.0) {
    CurlWorker::Job job;
    job.request = HttpRequest::Get(std::move(url));
    job.maxBodyBytes = 1 << 20;
    job.timeoutSeconds = timeout;
    job.onComplete = std::move(done);
    return job;
}

// Each test gets its own peer and collector. The workers are locals of the test bodies, so they
// are destroyed before the fixture's members, which their callbacks and the peer's handlers use.
class CurlWorkerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& s = peer_.server();
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Custom", "abc");
            res.set_header("Date", "Sun, 27 Dec 2026 15:04:05 GMT");
            res.set_content("hello world", "text/plain");
        });
        // Copies what the server received into response headers, so a test can check the outgoing
        // request from the response alone, without sharing state with the server's thread.
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Seen-Type", req.get_header_value("Content-Type"));
            res.set_header("X-Seen-Token", req.get_header_value("X-Token"));
            res.set_header("X-Seen-Method", req.method);
            res.set_content(req.body, "application/octet-stream");
        });
        s.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Seen-Method", req.method);
            res.set_content(req.body, "text/plain");
        });
        s.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("error body", "text/plain");
        });
        // Keeps the exchange open inside the handler, so a request to this path is still
        // unfinished when a test cancels it, lets it time out or destroys the worker.
        s.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            peer_.Hold();
            res.set_content("late", "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "application/octet-stream");
        });
        // Sends eight chunks of 1024 bytes, 8192 in all, with no Content-Length. The client can't
        // know the size beforehand and has to count as the data arrives.
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [](size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= 8192) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string chunk(1024, 'y');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        s.Get("/redirect", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(peer_.Url("/hello"));
        });
        // Resolved against /a/relative-redirect, the target ../hello becomes /hello.
        s.Get("/a/relative-redirect",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("../hello"); });
        // httplib answers a Range itself (206 and Content-Range) for content set whole.
        s.Get("/ranged", [this](const httplib::Request& req, httplib::Response& res) {
            Seen(req);
            res.set_header("ETag", "\"v1\"");
            res.set_content(kFileBody, "application/octet-stream");
        });
        peer_.Start();
    }

    // Runs on the server's side while the test thread may read the list, hence the lock. An absent
    // header reads as an empty string, so a request with neither field is recorded as a lone "|".
    void Seen(const httplib::Request& req) {
        std::lock_guard lock(seenMutex_);
        ranges_.push_back(req.get_header_value("Range") + "|" + req.get_header_value("If-Range"));
    }
    std::vector<std::string> Ranges() {
        std::lock_guard lock(seenMutex_);
        return ranges_;
    }

    // Twenty bytes, each different from the others, so a range appended at the wrong offset
    // changes the text and can't go unnoticed.
    static inline const std::string kFileBody = "0123456789abcdefghij";
    test::LoopbackPeer peer_;
    Completions done_;
    std::mutex seenMutex_;
    std::vector<std::string> ranges_;
};

TEST_F(CurlWorkerTest, ReportsStatusHeadersAndBody) {
    CurlWorker worker;
    worker.Submit(MakeJob(peer_.Url("/hello"), done_.For(1)));
    HttpResponse r = done_.Wait(1);
    EXPECT_TRUE(r.Succeeded()) << r.errorMessage;
    EXPECT_EQ(r.statusCode, 200);
    EXPECT_EQ(r.Text(), "hello world");
    // Names compare without regard to case.
    EXPECT_EQ(r.Header("x-custom").value_or(""), "abc");
    EXPECT_EQ(r.Header("CONTENT-TYPE").value_or(""), "text/plain");
    EXPECT_EQ(r.Header("date").value_or(""), "Sun, 27 Dec 2026 15:04:05 GMT");
    EXPECT_FALSE(r.Header("X-Missing").has_value());
}

TEST_F(CurlWorkerTest, SendsMethodHeadersAndBodyAsGiven) {
    CurlWorker worker;
    CurlWorker::Job post = MakeJob(peer_.Url("/echo"), done_.For(1));
    post.request.method = "POST";
    post.request.SetJsonBody(nlohmann::json{{"language", "english"}, {"att", 2}});
    post.request.headers.Set("X-Token", "t-1");
    worker.Submit(std::move(post));

    CurlWorker::Job put = MakeJob(peer_.Url("/echo"), done_.For(2));
    put.request.method = "PUT";  // an empty PUT still goes out as a PUT
    worker.Submit(std::move(put));

    HttpResponse r = done_.Wait(1);
    EXPECT_TRUE(r.Succeeded()) << r.errorMessage;
    // The json object sorts its keys, so "att" comes before "language" although it was given
    // second.
    EXPECT_EQ(r.Text(), R"({"att":2,"language":"english"})");
    EXPECT_EQ(r.Header("X-Seen-Type").value_or(""), "application/json");
    EXPECT_EQ(r.Header("X-Seen-Token").value_or(""), "t-1");
    EXPECT_EQ(r.Header("X-Seen-Method").value_or(""), "POST");

    HttpResponse p = done_.Wait(2);
    EXPECT_TRUE(p.Succeeded()) << p.errorMessage;
    EXPECT_EQ(p.Header("X-Seen-Method").value_or(""), "PUT");
    EXPECT_EQ(p.Text(), "");
}

TEST_F(CurlWorkerTest, ErrorStatusIsAProtocolFailureThatKeepsItsStatus) {
    CurlWorker worker;
    worker.Submit(MakeJob(peer_.Url("/status/404"), done_.For(404)));
    worker.Submit(MakeJob(peer_.Url("/status/503"), done_.For(503)));
    // The status code doubles as the completion key, so the two answers can arrive in either
    // order.
    for (int code : {404, 503}) {
        HttpResponse r = done_.Wait(code);
        EXPECT_FALSE(r.Succeeded());
        EXPECT_EQ(r.error, HttpError::Protocol);
        EXPECT_EQ(r.statusCode, code);
        EXPECT_EQ(r.Text(), "error body");
    }
    EXPECT_EQ(done_.Wait(404).errorMessage, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(done_.Wait(503).errorMessage, "HTTP/1.1 503 Service Unavailable");
}

TEST_F(CurlWorkerTest, FollowsRedirectsAndReportsTheFinalResponse) {
    CurlWorker worker;
    worker.Submit(MakeJob(peer_.Url("/redirect"), done_.For(1)));
    HttpResponse r = done_.Wait(1);
    EXPECT_EQ(r.statusCode, 200);
    EXPECT_EQ(r.Text(), "hello world");
    EXPECT_EQ(r.Header("X-Custom").value_or(""), "abc");
    EXPECT_FALSE(r.Header("Location").has_value());  // the redirect's own fields are gone
    EXPECT_EQ(r.effectiveUrl, peer_.Url("/hello"));
}

// Three ways to fail before any response arrives: a refused connection, a peer that holds its
// answer past the 0.2 second limit, and a host under .invalid, a top-level domain reserved so that
// it never resolves. They run side by side on one worker, and each keeps its own key.
TEST_F(CurlWorkerTest, TransportFailuresReportStatusZeroAndTheirKind) {
    CurlWorker worker;
    worker.Submit(MakeJob("http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/x", done_.For(1)));
    worker.Submit(MakeJob(peer_.Url("/hold"), done_.For(2), 0.2));
    worker.Submit(MakeJob("http://no-such-host.invalid/x", done_.For(3)));

    HttpResponse refused = done_.Wait(1);
    EXPECT_EQ(refused.error, HttpError::Network);
    EXPECT_EQ(refused.statusCode, 0);
    EXPECT_FALSE(refused.errorMessage.empty());

    HttpResponse timedOut = done_.Wait(2);
    EXPECT_EQ(timedOut.error, HttpError::Timeout) << timedOut.errorMessage;
    EXPECT_EQ(timedOut.statusCode, 0);

    HttpResponse unresolved = done_.Wait(3);
    EXPECT_EQ(unresolved.error, HttpError::Network);
    EXPECT_EQ(unresolved.statusCode, 0);
}

// The header cases aim at /hello, which would answer 200, so their failure can come only from the
// header check. The line break matters because, sent as it stands, it would end the field and
// start a second one, X-Injected.
TEST_F(CurlWorkerTest, RejectsWhatMustNotBeSent) {
    struct Case {
        const char* name;
        std::string url;
        std::pair<std::string, std::string> header;
    };
    const Case cases[] = {
        {"file scheme", "file:///etc/passwd", {}},
        {"ftp scheme", "ftp://127.0.0.1/x", {}},
        {"empty url", "", {}},
        {"line break in a header value", peer_.Url("/hello"), {"X-Bad", "a\r\nX-Injected: 1"}},
        {"colon in a header name", peer_.Url("/hello"), {"X-Bad:", "a"}},
    };
    CurlWorker worker;
    int key = 0;
    for (const Case& c : cases) {
        CurlWorker::Job job = MakeJob(c.url, done_.For(++key));
        // An empty name marks the cases that test the URL alone.
        if (!c.header.first.empty()) job.request.headers.Set(c.header.first, c.header.second);
        worker.Submit(std::move(job));
        HttpResponse r = done_.Wait(key);
        EXPECT_EQ(r.error, HttpError::InvalidRequest)
            << c.name << ": " << HttpErrorName(r.error) << " " << r.errorMessage;
        EXPECT_EQ(r.statusCode, 0) << c.name;
    }
}

// The first path announces 4096 bytes up front, so its length alone shows that it is over the cap
// of 1000. The second announces nothing and has to be stopped while its 8192 bytes come in. Both
// must drop the partial body, report status 0 and name the cap in the message.
TEST_F(CurlWorkerTest, BodyOverTheCapFailsWithAndWithoutALength) {
    CurlWorker worker;
    for (int key : {1, 2}) {
        CurlWorker::Job job = MakeJob(peer_.Url(key == 1 ? "/big" : "/big-chunked"), done_.For(key));
        job.maxBodyBytes = 1000;
        worker.Submit(std::move(job));
    }
    for (int key : {1, 2}) {
        HttpResponse r = done_.Wait(key);
        EXPECT_EQ(r.error, HttpError::TooLarge) << key << ": " << r.errorMessage;
        EXPECT_EQ(r.statusCode, 0);
        EXPECT_TRUE(r.body.empty());
        EXPECT_NE(r.errorMessage.find("1000"), std::string::npos) << r.errorMessage;
    }
    // At the cap exactly is still fine.
    CurlWorker::Job exact = MakeJob(peer_.Url("/big"), done_.For(3));
    exact.maxBodyBytes = 4096;
    worker.Submit(std::move(exact));
    EXPECT_TRUE(done_.Wait(3).Succeeded());
}

TEST_F(CurlWorkerTest, CancelEndsAHeldRequestOnceAndLeavesOthersRunning) {
    CurlWorker worker;
    std::uint64_t held = worker.Submit(MakeJob(peer_.Url("/hold"), done_.For(1)));
    // Cancel follows Submit at once, so it may reach the worker before the transfer has begun. The
    // outcome has to be the same either way.
    worker.Cancel(held);
    HttpResponse r = done_.Wait(1);
    EXPECT_EQ(r.error, HttpError::Cancelled);
    EXPECT_EQ(r.statusCode, 0);

    worker.Submit(MakeJob(peer_.Url("/hello"), done_.For(2)));
    EXPECT_TRUE(done_.Wait(2).Succeeded());
    worker.Cancel(held);  // long finished: nothing happens
    EXPECT_EQ(done_.CountOf(1), 1);
    EXPECT_EQ(worker.ActiveCount(), 0u);
}

// The inner scope destroys the worker while both requests are still held by the peer. Its
// destructor has to complete them, because nothing else will: without that, the waits below would
// run into their limit.
TEST_F(CurlWorkerTest, ShutdownCompletesUnfinishedRequestsAsCancelled) {
    {
        CurlWorker worker;
        worker.Submit(MakeJob(peer_.Url("/hold"), done_.For(1)));
        worker.Submit(MakeJob(peer_.Url("/hold"), done_.For(2)));
    }
    EXPECT_EQ(done_.Wait(1).error, HttpError::Cancelled);
    EXPECT_EQ(done_.Wait(2).error, HttpError::Cancelled);
}

// Reports come from the worker's thread, so the list is locked on both sides. Each report must
// show more bytes than the one before, and the last must show the whole body: 4096 of 4096, a
// fraction of 1.
TEST_F(CurlWorkerTest, ProgressGrowsToTheBodySize) {
    CurlWorker worker;
    std::mutex m;
    std::vector<HttpProgress> seen;
    CurlWorker::Job job = MakeJob(peer_.Url("/big"), done_.For(1));
    job.onProgress = [&](const HttpProgress& p) {
        std::lock_guard lock(m);
        seen.push_back(p);
    };
    worker.Submit(std::move(job));
    ASSERT_TRUE(done_.Wait(1).Succeeded());
    std::lock_guard lock(m);
    ASSERT_FALSE(seen.empty());
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i].bytesReceived, seen[i - 1].bytesReceived);
    EXPECT_EQ(seen.back().bytesReceived, 4096u);
    EXPECT_EQ(seen.back().totalBytes.value_or(0), 4096u);
    EXPECT_FLOAT_EQ(seen.back().Fraction(), 1.0f);
}

// A download into a file: the body never sits in memory, a file with bytes in it asks for the rest
// and appends only a range that starts where it ends; anything else rewrites it or leaves it alone.
TEST_F(CurlWorkerTest, ABodyFileIsResumedByItsRangeOrRewrittenWhole) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const std::string dir = ::testing::TempDir() + "curl-body-file-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/part";
    auto read = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Answers httplib would not give as they stand.
    test::CannedPeer wrongRange(
        "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-3/20\r\nContent-Length: 4\r\n\r\nabcd");
    test::CannedPeer whole("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nwhole!");
    struct Case {
        const char* name;
        std::string url;
        std::string before;  // the file's bytes, none: no file
        bool ok;
        int status;
        std::string after;
        bool resumed;
    };
    // In the second case 7 of the 20 bytes are on disk, so the request asks from byte 7 and the
    // 206 answer supplies the other 13. In the third the file holds 3 bytes but the answer starts
    // at byte 0. Appending it would corrupt the file, so the exchange fails with status 0 although
    // the peer said 206.
    const Case cases[] = {
        {"no file: the whole body", peer_.Url("/ranged"), "", true, 200, kFileBody, false},
        {"the rest appended", peer_.Url("/ranged"), kFileBody.substr(0, 7), true, 206, kFileBody, true},
        {"a range elsewhere leaves the file", wrongRange.Url("/x"), "xyz", false, 0, "xyz", false},
        {"an error page leaves the file", peer_.Url("/status/404"), "xyz", false, 404, "xyz", false},
        {"a whole answer to a range rewrites", whole.Url("/x"), "xyz", true, 200, "whole!", false},
    };
    CurlWorker worker;
    int key = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so what the last one left has to go first. Otherwise the "no
        // file" case and the resume offsets would depend on the order of the table.
        std::filesystem::remove(file);
        if (!c.before.empty()) std::ofstream(file, std::ios::binary) << c.before;
        CurlWorker::Job job = MakeJob(c.url, done_.For(++key));
        job.request.bodyFile = file;
        // Set for every case, yet it goes out only together with a Range, as the recorded requests
        // confirm at the end.
        job.request.ifRange = "\"v1\"";
        worker.Submit(std::move(job));
        HttpResponse r = done_.Wait(key);
        EXPECT_EQ(r.Succeeded(), c.ok) << r.errorMessage;
        EXPECT_EQ(r.statusCode, c.status);
        EXPECT_EQ(read(), c.after);
        EXPECT_EQ(r.resumed, c.resumed);
        if (c.ok) {
            EXPECT_TRUE(r.body.empty());
            // Counts the whole file and not just what this exchange received: 20 for the resumed
            // case, of which 13 came over the wire.
            EXPECT_EQ(r.fileBytes, c.after.size());
        }
    }
    // What was asked: the rest, with the validator; nothing of a range without bytes to resume.
    EXPECT_EQ(Ranges(), (std::vector<std::string>{"|", "bytes=7-|\"v1\""}));
    EXPECT_NE(whole.LastRequest().find("Range: bytes=3-\r\nIf-Range: \"v1\"\r\n"), std::string::npos)
        << whole.LastRequest();
    std::filesystem::remove_all(dir);
}

// With following switched off, the 302 itself is the result. Its target must still come back as a
// full URL, even when the Location field was relative, so that a caller can request it directly.
TEST_F(CurlWorkerTest, ARedirectNotFollowedNamesItsResolvedLocation) {
    CurlWorker worker;
    for (int key : {1, 2}) {
        CurlWorker::Job job =
            MakeJob(peer_.Url(key == 1 ? "/redirect" : "/a/relative-redirect"), done_.For(key));
        job.request.followRedirects = false;
        worker.Submit(std::move(job));
    }
    HttpResponse absolute = done_.Wait(1);
    EXPECT_EQ(absolute.statusCode, 302);
    EXPECT_EQ(absolute.redirectUrl, peer_.Url("/hello"));
    EXPECT_EQ(done_.Wait(2).redirectUrl, peer_.Url("/hello"));
}

}  // namespace
}  // namespace engine
