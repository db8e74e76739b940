// HttpClient against a loopback peer: results as tasks on the main thread, failures as values,
// cancellation by token, the body cap and download progress. Frames are stepped, never slept.
#include "engine/net/HttpClient.h"

#include "engine/async/Async.h"
#include "engine/core/Runtime.h"
#include "tests/engine/net/LoopbackPeer.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include <thread>

namespace engine {
namespace {

// Drives the client on the runtime's stepped frames. The test thread is the main thread here, so
// tasks and callbacks move forward only while a test pumps or steps.
class HttpClientTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        mainThread_ = std::this_thread::get_id();
        auto& s = peer_.server();
        s.Get("/time", [this](const httplib::Request&, httplib::Response& res) {
            ++timeRequests_;
            res.set_header("Date", "Sun, 27 Dec 2026 15:04:05 GMT");
            res.set_content(R"({"ok":true})", "application/json");
        });
        s.Post("/config", [](const httplib::Request& req, httplib::Response& res) {
            auto body = nlohmann::json::parse(req.body, nullptr, false);
            res.set_content(nlohmann::json{{"product", req.get_header_value("Product")},
                                           {"language", body.value("language", "")}}
                                .dump(),
                            "application/json");
        });
        s.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
        });
        s.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            peer_.Hold();
            res.set_content("late", "text/plain");
        });
        // The length is given up front, so the client learns the total, but the body is handed
        // over in pieces of at most 16 KiB. For 512 KiB that makes at least 32 writes.
        s.Get("/media", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kMediaSize, "video/mp4",
                                     [](size_t offset, size_t length, httplib::DataSink& sink) {
                                         std::string chunk(std::min<size_t>(length, 16 * 1024), 'm');
                                         (void)offset;
                                         return sink.write(chunk.data(), chunk.size());
                                     });
        });
        peer_.Start();
    }
    // The order matters. Release lets handlers waiting in /hold return, so that the peer can stop.
    // The base fixture is torn down last, after the client that runs on its runtime.
    void TearDown() override {
        peer_.Release();
        client_.reset();  // before the peer stops: closes kept-alive connections
        peer_.Stop();
        RuntimeTest::TearDown();
    }

    // Atomic because the peer's handler increments it while the test thread reads it.
    std::atomic<int> timeRequests_{0};

    // Creates the client on first use, so settings count only in the first call of a test. Later
    // calls return the existing client and ignore their argument.
    HttpClient& client(HttpClientSettings settings = {}) {
        if (!client_) client_ = std::make_unique<HttpClient>(std::move(settings));
        return *client_;
    }
    // Pumps frames until the task completes or the limit of 20 is reached. On time-out the test is
    // marked failed and a default response returned, since the result of an unfinished task must
    // not be read.
    HttpResponse Await(const Task<HttpResponse>& task) {
        EXPECT_TRUE(Runtime::PumpUntil([&] { return task.IsCompleted(); }, 20.0));
        return task.IsCompleted() ? task.Result() : HttpResponse{};
    }

    static constexpr size_t kMediaSize = 512 * 1024;
    test::LoopbackPeer peer_;
    std::unique_ptr<HttpClient> client_;
    std::thread::id mainThread_;
};

TEST_F(HttpClientTest, SendCompletesOnTheMainThreadWithStatusHeadersAndBody) {
    auto task = client().Send(HttpRequest::Get(peer_.Url("/time")));
    EXPECT_FALSE(task.IsCompleted());  // never completes inside the call
    HttpResponse r = Await(task);
    EXPECT_TRUE(r.Succeeded()) << r.errorMessage;
    EXPECT_EQ(r.statusCode, 200);
    EXPECT_EQ(r.Header("date").value_or(""), "Sun, 27 Dec 2026 15:04:05 GMT");
    EXPECT_EQ(r.Text(), R"({"ok":true})");

    // The callback form has to keep the same promise as the task form: the handler runs on the
    // thread that pumps the frames, not on the one that did the transfer.
    std::thread::id ranOn;
    bool done = false;
    client().Start(HttpRequest::Get(peer_.Url("/time")), [&](HttpResponse) {
        ranOn = std::this_thread::get_id();
        done = true;
    });
    ASSERT_TRUE(Runtime::PumpUntil([&] { return done; }));
    EXPECT_EQ(ranOn, mainThread_);
}

TEST_F(HttpClientTest, CoroutinesAwaitRequestsOneAfterAnother) {
    HttpClient& http = client();
    std::string url = peer_.Url("/config");
    // The captures live in the lambda object and not in the coroutine's frame, so flow has to stay
    // alive until the task has completed. Calling a temporary lambda here would leave url dangling
    // after the first co_await.
    auto flow = [&http, url]() -> Task<std::string> {
        HttpRequest request = HttpRequest::Post(url);
        request.headers.Set("Product", "Quorvel Brindles: Zephrin");
        request.SetJsonBody(nlohmann::json{{"language", "english"}});
        HttpResponse first = co_await http.Send(request);
        // No route matches /config-missing, so the second request ends in a 404. It reaches the
        // coroutine as an ordinary response and nothing is thrown, which lets the flow run on to
        // its co_return.
        HttpResponse second = co_await http.Send(HttpRequest::Get(url + "-missing"));
        co_return first.Text() + "|" + std::to_string(second.statusCode);
    };
    auto task = flow();
    ASSERT_TRUE(Runtime::PumpUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.Result(), R"({"language":"english","product":"Quorvel Brindles: Zephrin"}|404)");
}

TEST_F(HttpClientTest, FailuresComeBackAsValuesWithTheirKindAndStatus) {
    HttpRequest held = HttpRequest::Get(peer_.Url("/hold"));
    held.timeoutSeconds = 0.2;
    struct Case {
        const char* name;
        HttpRequest request;
        HttpError error;
        int status;
    };
    std::vector<Case> cases = {
        {"404", HttpRequest::Get(peer_.Url("/status/404")), HttpError::Protocol, 404},
        {"503", HttpRequest::Get(peer_.Url("/status/503")), HttpError::Protocol, 503},
        {"refused", HttpRequest::Get("http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/"),
         HttpError::Network, 0},
        {"time-out", held, HttpError::Timeout, 0},
        {"not http", HttpRequest::Get("file:///etc/hostname"), HttpError::InvalidRequest, 0},
    };
    std::vector<Task<HttpResponse>> tasks;
    for (auto& c : cases) tasks.push_back(client().Send(c.request));  // all at once
    // Awaiting in table order is fine although the requests finish in another one: pumping for one
    // task moves the others along too, and a finished task keeps its result.
    for (size_t i = 0; i < cases.size(); ++i) {
        HttpResponse r = Await(tasks[i]);
        EXPECT_FALSE(r.Succeeded()) << cases[i].name;
        EXPECT_EQ(r.error, cases[i].error)
            << cases[i].name << ": " << HttpErrorName(r.error) << " " << r.errorMessage;
        EXPECT_EQ(r.statusCode, cases[i].status) << cases[i].name;
        EXPECT_FALSE(r.errorMessage.empty()) << cases[i].name;
    }
    EXPECT_EQ(tasks[0].Result().errorMessage, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(tasks[1].Result().errorMessage, "HTTP/1.1 503 Service Unavailable");
}

TEST_F(HttpClientTest, ATokenCancelsARunningOrNotYetStartedRequest) {
    CancellationTokenSource running;
    auto task = client().Send(HttpRequest::Get(peer_.Url("/hold")), running.Token());
    // One frame passes first, so this covers cancelling after the send has had a step to run, in
    // contrast to the token below that is cancelled beforehand.
    Runtime::Step(1.0f / 60.0f);
    EXPECT_FALSE(task.IsCompleted());
    running.Cancel();
    HttpResponse r = Await(task);
    EXPECT_EQ(r.error, HttpError::Cancelled);
    EXPECT_EQ(r.statusCode, 0);

    // A token cancelled before the send: the request never leaves, however quick the peer would answer.
    CancellationTokenSource already;
    already.Cancel();
    // Repeated because a single try could pass by luck if the cancellation were racing a quick
    // answer. The counter then shows that none of the 20 requests reached the handler.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Await(client().Send(HttpRequest::Get(peer_.Url("/time")), already.Token())).error,
                  HttpError::Cancelled);
    EXPECT_EQ(timeRequests_.load(), 0);

    // Cancelled on the runtime's real clock, which the steps advance.
    CancellationTokenSource later;
    later.CancelAfter(0.5, Clock::Realtime);
    EXPECT_EQ(Await(client().Send(HttpRequest::Get(peer_.Url("/hold")), later.Token())).error,
              HttpError::Cancelled);

    // A token that fires after the completion changes nothing.
    CancellationTokenSource late;
    HttpResponse ok = Await(client().Send(HttpRequest::Get(peer_.Url("/time")), late.Token()));
    late.Cancel();
    EXPECT_TRUE(ok.Succeeded());
    EXPECT_EQ(client().InFlight(), 0u);
}

// The client's cap of 64 KiB is far below the 512 KiB body. The second request carries a cap of
// its own equal to the body's size, which shows both that it overrides the client's and that a
// body exactly at the cap is accepted.
TEST_F(HttpClientTest, ABodyOverTheCapFailsUnlessTheRequestRaisesIt) {
    HttpClientSettings settings;
    settings.maxBodyBytes = 64 * 1024;
    HttpClient& http = client(settings);
    HttpResponse capped = Await(http.Send(HttpRequest::Get(peer_.Url("/media"))));
    EXPECT_EQ(capped.error, HttpError::TooLarge);
    EXPECT_EQ(capped.statusCode, 0);
    EXPECT_TRUE(capped.body.empty());

    HttpRequest large = HttpRequest::Get(peer_.Url("/media"));
    large.maxBodyBytes = kMediaSize;
    HttpResponse r = Await(http.Send(large));
    EXPECT_TRUE(r.Succeeded()) << r.errorMessage;
    EXPECT_EQ(r.body.size(), kMediaSize);
}

TEST_F(HttpClientTest, DownloadReportsProgressOnTheMainThreadAndNeverAfterCompletion) {
    std::vector<HttpProgress> reports;
    bool offThread = false;
    bool afterCompletion = false;
    auto task = client().Download(HttpRequest::Get(peer_.Url("/media")), [&](const HttpProgress& p) {
        if (std::this_thread::get_id() != mainThread_) offThread = true;
        reports.push_back(p);
    });
    HttpResponse r = Await(task);
    ASSERT_TRUE(r.Succeeded()) << r.errorMessage;
    EXPECT_EQ(r.body.size(), kMediaSize);
    size_t seen = reports.size();
    // Any report still queued when the task completed would be delivered in these two frames and
    // make the list grow.
    Runtime::Step(1.0f / 60.0f);
    Runtime::Step(1.0f / 60.0f);
    afterCompletion = reports.size() != seen;

    ASSERT_FALSE(reports.empty());
    EXPECT_FALSE(offThread);
    EXPECT_FALSE(afterCompletion);
    // Equal neighbours are allowed here, and the last report may fall short of the full size. The
    // final byte count is checked on the body instead.
    for (size_t i = 1; i < reports.size(); ++i)
        EXPECT_GE(reports[i].bytesReceived, reports[i - 1].bytesReceived);
    EXPECT_LE(reports.back().bytesReceived, kMediaSize);
    EXPECT_EQ(reports.back().totalBytes.value_or(0), kMediaSize);
    EXPECT_LE(reports.back().Fraction(), 1.0f);
}

// The task outlives the client that started it. Destroying the client must still settle the task
// as cancelled, or a coroutine awaiting it would never resume.
TEST_F(HttpClientTest, DestroyingTheClientCompletesWhatIsStillRunning) {
    auto task = client().Send(HttpRequest::Get(peer_.Url("/hold")));
    client_.reset();
    HttpResponse r = Await(task);
    EXPECT_EQ(r.error, HttpError::Cancelled);
}

}  // namespace
}  // namespace engine
