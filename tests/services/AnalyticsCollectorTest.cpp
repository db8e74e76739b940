// The analytics collector: a sound batch lands line by line in its stream's file, each fault of a
// body is one 400 naming it (and nothing is written), the log names stream and count only, and an
// event with an id is kept once, also across a restart, while older events without one are each kept.
#include "services/src/AnalyticsCollector.h"
#include "services/src/ServicesServer.h"

#include "engine/log/Debug.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <chrono>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

namespace services {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test gets its own temporary folder and its own captured log. The folder is handed to Accept
// with each call, and Lines() reads the stream files back from the same place.
class AnalyticsCollectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        capture_ = std::make_shared<engine::CaptureSink>();
        engine::Debug::AddSink(capture_);
    }
    void TearDown() override { engine::Debug::RemoveSink(capture_); }

    // Each line of a stream file is a JSON text of its own. A damaged line makes json::parse
    // throw, which fails the test.
    std::vector<json> Lines(const std::string& stream) {
        std::vector<json> lines;
        std::istringstream in(dir_.ReadFile("analytics/" + stream + ".jsonl"));
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }

    testing_support::TempDir dir_{"collector"};
    // Declared after dir_ because its initialiser uses dir_, and members are initialised in the
    // order of declaration. The folder is not created here; Accept has to do that.
    fs::path folder_ = dir_.path() / "analytics";
    std::shared_ptr<engine::CaptureSink> capture_;
};

TEST_F(AnalyticsCollectorTest, ASoundBatchIsAppendedWithItsDeviceAndCountedInTheAnswer) {
    AnalyticsCollector collector;
    // nlohmann turns a brace list of pairs that each start with a string into an object and other
    // lists into arrays, so "events" becomes an array of two objects.
    json batch = {{"stream", "events"},
                  {"device", "d1"},
                  {"events",
                   {{{"name", "LogInfo"}, {"properties", {{"user_id", "player-7"}}}, {"time", "t1"}},
                    {{"name", "PageAccess"}, {"properties", json::object()}, {"time", "t2"}}}}};
    AnalyticsCollector::Answer answer = collector.Accept(batch.dump(), folder_);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(json::parse(answer.body), (json{{"accepted", 2}}));
    // An empty list is a sound batch: it is answered with 0 and adds no line, so the two lines
    // read below both come from the first batch.
    answer = collector.Accept(json{{"stream", "events"}, {"device", "d1"}, {"events", json::array()}}.dump(),
                              folder_);
    EXPECT_EQ(json::parse(answer.body), (json{{"accepted", 0}}));

    std::vector<json> lines = Lines("events");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("device"), "d1");
    EXPECT_EQ(lines[0].at("name"), "LogInfo");
    EXPECT_EQ(lines[0].at("properties").at("user_id"), "player-7");  // kept, as the service would
    EXPECT_EQ(lines[1].at("name"), "PageAccess");
    struct stat st {};
    ASSERT_EQ(::stat((folder_ / "events.jsonl").c_str(), &st), 0);
    // The mask drops the file type bits. What remains must be read and write for the owner and
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600);

    EXPECT_EQ(capture_->Count("[AnalyticsCollector] Stream events: 2 events"), 1);
    // The user id and the device were both found in the file above, but neither may turn up in a
    // log line.
    EXPECT_EQ(capture_->Count("player-7"), 0);
    EXPECT_EQ(capture_->Count("d1"), 0);
}

TEST_F(AnalyticsCollectorTest, EachFaultOfABodyIsOne400NamingItAndWritesNothing) {
    json many = {{"stream", "events"}, {"device", "d"}, {"events", json::array()}};
    // One event more than the limit of 500. Each has a name, so the number of events is the sole
    // fault.
    for (int i = 0; i < 501; ++i) many["events"].push_back({{"name", "E"}});
    // The padding alone is 1024 * 1024 = 1048576 characters, so the JSON around it takes the body
    // past the limit with a single event.
    const std::string huge = json{{"stream", "events"},
                                  {"device", "d"},
                                  {"events", {{{"name", "E"}, {"pad", std::string(1024 * 1024, 'x')}}}}}
                                 .dump();
    struct Case {
        const char* what;
        std::string body;
        const char* fault;
    };
    // From the third row on, each body has just one fault, so the expected message cannot stem
    // from a different check.
    const Case cases[] = {
        {"not JSON", "{\"stream\":", "body is not JSON"},
        {"not an object", "[1,2]", "body is not a JSON object"},
        {"no stream", R"({"device":"d","events":[]})", "\"stream\" is missing or not text"},
        {"unknown stream", R"({"stream":"../etc","device":"d","events":[]})", "unknown stream"},
        {"no device", R"({"stream":"events","events":[]})", "\"device\" is missing or not text"},
        {"events not a list", R"({"stream":"events","device":"d","events":{}})",
         "\"events\" is missing or not a list"},
        {"an event not an object", R"({"stream":"events","device":"d","events":[{"name":"A"},3]})",
         "an event is not a JSON object"},
        {"an event without a name", R"({"stream":"events","device":"d","events":[{"properties":{}}]})",
         "an event has no name"},
        {"over 500 events", many.dump(), "over 500 events"},
        {"over 1 MB", huge, "body over 1048576 bytes"},
    };
    AnalyticsCollector collector;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnalyticsCollector::Answer answer = collector.Accept(c.body, folder_);
        EXPECT_EQ(answer.status, 400);
        EXPECT_EQ(answer.body, c.fault);
        // The fault has to fit on one line.
        EXPECT_EQ(answer.body.find('\n'), std::string::npos);
    }
    // One row has a sound event in front of the 3. Had the collector written events while still
    // checking the batch, this file would exist.
    EXPECT_FALSE(fs::exists(folder_ / "events.jsonl"));
    // The body "{}" has no stream either, so 503 instead of 400 shows that the folder is checked
    // before the body.
    EXPECT_EQ(collector.Accept("{}", {}).status, 503);  // a server started without a folder
}

TEST_F(AnalyticsCollectorTest, TheServerRoutesBatchesToTheCollectorOfItsFolder) {
    ServicesServer server(ServicesOptions{{}, dir_.path(), {}, folder_});
    // Port 0 lets the system choose a free port, which server.port() then reports to the client.
    ASSERT_TRUE(server.Start(0));
    httplib::Client client("127.0.0.1", server.port());
    json batch = {{"stream", "attribution"}, {"device", "d"}, {"events", {{{"name", "AFAdRevenue"}}}}};
    auto ok = client.Post("/analytics/events", batch.dump(), "application/json");
    // The result is empty when no response came, so the test must stop here before reading its
    // status.
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(json::parse(ok->body).at("accepted"), 1);
    auto bad = client.Post("/analytics/events", "nope", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    EXPECT_EQ(bad->body, "body is not JSON");
    // The line lies under the folder given in the options, and the refused body has added nothing
    // to it.
    EXPECT_EQ(Lines("attribution").size(), 1u);
}

class CollectorEventIdOnceTest : public AnalyticsCollectorTest {
  protected:
    // A vector of json becomes a JSON list whatever its length, so one event is still sent as a
    // list.
    static std::string Batch(const std::string& stream, std::vector<json> events) {
        return json{{"stream", stream}, {"device", "d"}, {"events", events}}.dump();
    }
    static json Event(const std::string& name, std::optional<std::string> id) {
        json e = {{"name", name}, {"properties", {{"k", 1}}}};
        // Without an id the key is left out altogether, not sent as null; that is how an older
        // client's event looks here.
        if (id) e["id"] = *id;
        return e;
    }
};

TEST_F(CollectorEventIdOnceTest, AnEventWithAnIdIsKeptOnceAcrossBatchesAndRestartsAndOlderOnesEachTime) {
    {
        // The block ends this collector's life before the next one is made, so the later one can
        // know the ids only from the files.
        AnalyticsCollector collector;
        // id-a comes twice within one batch: three events are accepted, but just A and B are
        // written.
        AnalyticsCollector::Answer answer = collector.Accept(
            Batch("events", {Event("A", "id-a"), Event("B", "id-b"), Event("A", "id-a")}), folder_);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(json::parse(answer.body), (json{{"accepted", 3}})) << "a repeat is taken, not refused";
        // The batch sent again after its answer was lost, and two events of an older client.
        answer = collector.Accept(
            Batch("events", {Event("A", "id-a"), Event("B", "id-b"), Event("C", "id-c")}), folder_);
        // The answer counts what was received, not what was written. Here id-a and id-b are
        // already known and C is the one new line.
        EXPECT_EQ(json::parse(answer.body), (json{{"accepted", 3}}));
        // The two events are alike in every field, but without an id there is nothing to match
        // them by, so both are kept.
        for (int i = 0; i < 2; ++i) collector.Accept(Batch("events", {Event("Old", std::nullopt)}), folder_);
        // Another stream keeps its own ids.
        collector.Accept(Batch("attribution", {Event("A", "id-a")}), folder_);
    }
    EXPECT_EQ(capture_->Count("[AnalyticsCollector] Stream events: 3 events, 1 already kept"), 1);
    EXPECT_EQ(capture_->Count("[AnalyticsCollector] Stream events: 3 events, 2 already kept"), 1);

    // A restarted collector knows what its file holds.
    AnalyticsCollector restarted;
    restarted.Accept(Batch("events", {Event("C", "id-c"), Event("D", "id-d")}), folder_);
    std::vector<std::string> names;
    for (const json& line : Lines("events")) names.push_back(line.at("name"));
    // A and B come from the first batch, C from the second, then the two without an id. The
    // restarted collector drops C, whose id is in the file, and adds D.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "Old", "Old", "D"}));
    EXPECT_EQ(Lines("attribution").size(), 1u);
    const json first = Lines("events").front();
    // nlohmann sorts the keys of a parsed object by name, so these checks show that no key sorts
    // before "device" or between it and "id"; they say nothing about the order in the file.
    EXPECT_EQ(first.begin().key(), "device");
    EXPECT_EQ(std::next(first.begin()).key(), "id");
    EXPECT_EQ(first.at("id"), "id-a");

    // A number, an empty text and a text of 65 characters, one over the limit.
    for (const json& bad : {json(5), json(""), json(std::string(65, 'x'))}) {
        SCOPED_TRACE(bad.dump());
        json event = Event("E", std::nullopt);
        event["id"] = bad;
        AnalyticsCollector::Answer answer = restarted.Accept(Batch("events", {event}), folder_);
        EXPECT_EQ(answer.status, 400);
        EXPECT_EQ(answer.body, "an event id is not text of 1 to 64 characters");
    }
    // The same six lines as before: the three refused batches wrote nothing.
    EXPECT_EQ(Lines("events").size(), 6u);
}

}  // namespace
}  // namespace services
