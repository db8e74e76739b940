// The media service in-process: what it lists for a tag and a hid, the envelope and key it insists
// on, every malformed request with its answer, and the files under /media/.
#include "services/src/MediaService.h"
#include "services/src/ServicesServer.h"

#include "engine/crypto/MediaEnvelope.h"
#include "engine/crypto/Md5.h"
#include "engine/log/Debug.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace services {
namespace {

using nlohmann::json;
// Ask seals and opens with this key, and Start gives it to the server by default. The two have to
// agree, or no request could be opened.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

// Runs the service with two separate folders, one for the catalogue and one for the files. Tests
// call Start first and then mostly Ask, which wraps a plain request in the sealed envelope and
// unwraps the reply. Start with another key is only of use to tests that post without Ask, as Ask
// keeps to kKey.
class MediaServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The tests count on these details: only medium 2 carries both "a" and "b", only it has a
        // video, and "puzzle" has no entry in TagValues. A signature is the MD5 of a tag's value,
        // so "a" is signed with the digest of "t_a".
        content_.WriteFile("Media/catalog.json", R"({
          "TagValues": {"a": "t_a", "b": "t_b"},
          "Media": [
            {"id": 1, "hid": "h1", "tags": ["a"], "files": {"l": "/media/1.png", "s": "/media/1-s.png"}},
            {"id": 2, "hid": "h2", "tags": ["b", "a"], "files": {"l": "/media/2.jpg", "s": "/media/2-s.png", "v": "/media/2.mp4"}},
            {"id": 3, "hid": "h3", "tags": ["b"], "files": {"l": "/media/3.png", "s": "/media/3-s.png"}},
            {"id": 4, "hid": "h4", "tags": ["puzzle"], "files": {"l": "/media/4.png"}}
          ]})");
        // Only two of the files named in the catalogue exist. Media 3 and 4 can still be listed,
        // since a listing does not depend on the file being there.
        media_.WriteFile("1.png", "\x89PNG picture");
        media_.WriteFile("2.mp4", "....ftypisom");
        engine::Debug::AddSink(log_);
    }
    // The client and server go before the sink is removed, so lines logged while the server stops
    // still reach log_.
    void TearDown() override {
        client_.reset();
        server_.reset();
        engine::Debug::RemoveSink(log_);
    }

    void Start(std::string key = kKey) {
        ServicesSettings settings;
        settings.Product.AccessKey = std::move(key);
        server_ = std::make_unique<ServicesServer>(ServicesOptions{settings, content_.path(), media_.path()});
        ASSERT_TRUE(server_->Start(0));
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    }

    // The opened reply to a plain request, or the raw status when it did not answer 200.
    json Ask(const std::string& path, const std::string& plain, bool withProduct = true) {
        httplib::Headers headers;
        // The header can be left out to test the refusal, which comes back as a sealed reply like
        // the others.
        if (withProduct) headers.emplace("Product", "Quorvel Brindles: Zephrin");
        auto res = client_->Post(path, headers, engine::MediaEnvelope::Seal(kKey, plain), "application/json");
        // Neither this nor the next result has a "code", so a test that reads the code fails
        // instead of taking a transport or HTTP error for an answer of the service.
        if (!res) return json{{"status", -1}};
        // A reply other than 200 is kept as raw text: only the 200 replies are opened as
        // envelopes.
        if (res->status != 200) return json{{"status", res->status}, {"text", res->body}};
        return json::parse(engine::MediaEnvelope::Open(kKey, res->body));
    }
    // A braced list of items stays a JSON array here, because nlohmann builds an object only when
    // every element is a pair that starts with a text.
    static json ListRequest(json items) {
        return {{"version", "1"}, {"uid", "u"}, {"items", std::move(items)}};
    }
    // By default s is null, which means unsigned and is accepted. The field still has to be
    // present; leaving it out is an error of its own.
    static json ListItem(const std::string& tg, int n, json s = nullptr) {
        return {{"tg", tg}, {"n", n}, {"s", std::move(s)}, {"in", false}};
    }

    testing_support::TempDir content_{"media-service-content"};
    testing_support::TempDir media_{"media-service-files"};
    // Shared because the log and the test both hold it; the same pointer is given to AddSink and
    // RemoveSink.
    std::shared_ptr<engine::CaptureSink> log_ = std::make_shared<engine::CaptureSink>();
    std::unique_ptr<ServicesServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

// Keeps the order of the list, so comparisons with its result also check the order of the media.
std::vector<int> Ids(const json& list) {
    std::vector<int> ids;
    for (const json& item : list) ids.push_back(item.at("id").get<int>());
    return ids;
}

TEST_F(MediaServiceTest, ListsTheFirstNMediaCarryingEveryNameOnThisServersAddress) {
    Start();
    // "b&a" asks for media that carry both names, and an n of 1 cuts "b" down to the first in
    // catalogue order, 2 and not 3. An unknown name, or an empty one as in "a&", gives an empty
    // list and not an error. "puzzle" is answered although it has no tag value, because its item
    // is unsigned.
    json reply = Ask("/m/v3/ul", ListRequest({ListItem("a", 5, engine::Md5::HexDigest("t_a")),
                                              ListItem("b&a", 1), ListItem("b", 1), ListItem("puzzle", 5),
                                              ListItem("nope", 3), ListItem("a&", 3), ListItem("a", 0)})
                                     .dump());
    // Stops here with the whole reply printed; without data the lookups below would throw.
    ASSERT_EQ(reply.at("code"), 1) << reply.dump();
    const json& urls = reply.at("data").at("urls");
    // A later item of the same tag answers for it: "a" was asked again with n 0.
    EXPECT_TRUE(urls.at("a").empty());
    EXPECT_EQ(Ids(urls.at("b&a")), std::vector<int>{2});
    EXPECT_EQ(Ids(urls.at("b")), std::vector<int>{2});
    EXPECT_EQ(Ids(urls.at("puzzle")), std::vector<int>{4});
    EXPECT_TRUE(urls.at("nope").empty());
    EXPECT_TRUE(urls.at("a&").empty());

    // Copied into a value of its own, because the reply it is taken from is gone at the end of the
    // statement. The references above are fine, since reply is a named variable.
    json first = Ask("/m/v3/ul", ListRequest({ListItem("a", 5)}).dump()).at("data").at("urls").at("a");
    EXPECT_EQ(Ids(first), (std::vector<int>{1, 2}));
    const std::string base = server_->BaseUrl();
    // Comparing the whole object checks that a missing video is sent as an empty text instead of
    // being left out, and that no further field slips in.
    EXPECT_EQ(first[0], (json{{"id", 1},
                              {"url", ""},
                              {"l", base + "/media/1.png"},
                              {"s", base + "/media/1-s.png"},
                              {"v", ""},
                              {"hid", "h1"}}));
    EXPECT_EQ(first[1].at("v"), base + "/media/2.mp4");

    // Asking by hid gives the medium directly under data, without the urls map of the tag request.
    json hid = Ask("/m/gf", R"({"version":"1","hid":"h2"})");
    ASSERT_EQ(hid.at("code"), 1);
    EXPECT_EQ(hid.at("data").at("id"), 2);
    EXPECT_EQ(Ask("/event/report", json{{"version", "1"},
                                        {"platform", "ios"},
                                        {"device_id", "d"},
                                        {"event_time", "2026-12-28 10:00:00"},
                                        {"event_name", "e"},
                                        {"event_data", json::object()}}
                                       .dump())
                  .at("code"),
              1);
    // The service logs what it answered, never the bodies.
    EXPECT_TRUE(log_->Contains("[MediaService] /m/v3/ul: code 1, media per tag: a=2"));
    // The file addresses in the replies all contain /media/, so finding that text in a log line
    // would show that a body had been logged.
    for (const std::string& line : log_->Lines()) EXPECT_EQ(line.find("/media/"), std::string::npos) << line;
}

TEST_F(MediaServiceTest, EachBadRequestHasItsAnswer) {
    Start();
    // 33 items are one more than the service takes.
    json many = json::array();
    for (int i = 0; i < 33; ++i) many.push_back(ListItem("a", 1));
    json noS = ListItem("a", 1);
    noS.erase("s");
    json noIn = ListItem("a", 1);
    noIn.erase("in");
    struct Case {
        const char* path;
        std::string plain;
        std::string message;
    };
    // The cases sit right at the edges: n may be 0 to 50, so 51 and -1 are tried, and positions in
    // the messages count from 0. A text "2" does not pass as a number, and s may be null or a text
    // but not a number. For "a&b" the digest of "t_a" alone is a bad signature, because the values
    // of both names have to go into it, joined with "&".
    const Case cases[] = {
        {"/m/v3/ul", "not json", "the request is not JSON"},
        {"/m/v3/ul", "[1,2]", "the request is not a JSON object"},
        {"/m/v3/ul", R"({"version":"1","uid":"u"})", "items is missing"},
        {"/m/v3/ul", R"({"version":"1","uid":"u","items":{}})", "items has the wrong type"},
        {"/m/v3/ul", R"({"uid":"u","items":[]})", "version is missing"},
        {"/m/v3/ul", ListRequest(many).dump(), "33 items; at most 32 are taken"},
        {"/m/v3/ul", ListRequest({ListItem("a", 51)}).dump(), "items[0].n is 51; 0 to 50 are taken"},
        {"/m/v3/ul", ListRequest({ListItem("a", -1)}).dump(), "items[0].n is -1; 0 to 50 are taken"},
        {"/m/v3/ul", ListRequest({ListItem("a", 1), ListItem("", 1)}).dump(), "items[1].tg is empty"},
        {"/m/v3/ul", ListRequest({json{{"tg", "a"}, {"n", "2"}, {"s", nullptr}, {"in", false}}}).dump(),
         "items[0].n has the wrong type"},
        {"/m/v3/ul", ListRequest({noS}).dump(), "items[0].s is missing"},
        {"/m/v3/ul", ListRequest({ListItem("a", 1, 5)}).dump(), "items[0].s has the wrong type"},
        {"/m/v3/ul", ListRequest({noIn}).dump(), "items[0].in is missing"},
        {"/m/v3/ul", ListRequest({ListItem("a", 1, engine::Md5::HexDigest("t_b"))}).dump(),
         "bad signature: a"},
        {"/m/v3/ul", ListRequest({ListItem("a&b", 1, engine::Md5::HexDigest("t_a"))}).dump(),
         "bad signature: a&b"},
        {"/m/gf", R"({"version":"1","hid":"h9"})", "unknown hid"},
        {"/m/gf", R"({"version":"1"})", "hid is missing"},
        {"/m/gf", R"({"version":"1","hid":""})", "hid is empty"},
        {"/event/report", R"({"version":"1"})", "platform is missing"},
    };
    for (const Case& c : cases) {
        json reply = Ask(c.path, c.plain);
        // These refusals arrive with HTTP 200 in a sealed reply, as code 0 and a message. The
        // default of -1 makes any other HTTP status fail here, with the status in the printed
        // reply.
        EXPECT_EQ(reply.value("code", -1), 0) << c.message << ": " << reply.dump();
        EXPECT_EQ(reply.value("message", ""), c.message) << reply.dump();
    }
    // A correct signature of a two-name tag passes.
    EXPECT_EQ(Ask("/m/v3/ul", ListRequest({ListItem("a&b", 1, engine::Md5::HexDigest("t_a&t_b"))}).dump())
                  .at("code"),
              1);
    // The same request with the header would be valid, so the missing header alone causes the
    // refusal.
    EXPECT_EQ(Ask("/m/gf", R"({"version":"1","hid":"h1"})", false).at("message"), "no Product header");

    auto notSealed = client_->Post("/m/v3/ul", "plain text", "application/json");
    ASSERT_TRUE(notSealed);
    // What cannot be opened gets a plain HTTP 400 instead of a sealed message. Product is missing
    // here too, so the envelope is judged before the header.
    EXPECT_EQ(notSealed->status, 400);
    auto otherKey =
        client_->Post("/m/gf", engine::MediaEnvelope::Seal("fedcba9876543210", "{}"), "application/json");
    ASSERT_TRUE(otherKey);
    EXPECT_EQ(otherKey->status, 400);
}

TEST_F(MediaServiceTest, WithoutAKeyEveryRouteAnswers503InOneLine) {
    Start("");
    // The body is not sealed, yet the answer is 503 and not 400: the missing key is noticed before
    // the envelope is looked at.
    for (const char* path : {"/m/v3/ul", "/m/gf", "/event/report"}) {
        auto res = client_->Post(path, "anything", "application/json");
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 503) << path;
        // Exactly one line break, so the body is a single line of text.
        EXPECT_EQ(std::count(res->body.begin(), res->body.end(), '\n'), 1) << res->body;
    }
}

TEST_F(MediaServiceTest, ServesTheMediaFilesWithTheirTypesAndNothingOutsideTheirFolder) {
    content_.WriteFile("media/secret.png", "outside");  // a file of the content folder, not of the media
    Start();
    struct Case {
        const char* path;
        int status;
        const char* type;
    };
    // 3.png is in the catalogue but not on disk, and being listed does not make it available.
    // secret.png exists only under the content folder, so neither its plain name nor the path with
    // encoded slashes may reach it.
    const Case cases[] = {{"/media/1.png", 200, "image/png"},
                          {"/media/2.mp4", 200, "video/mp4"},
                          {"/media/3.png", 404, ""},
                          {"/media/..%2Fmedia-service-content%2Fmedia%2Fsecret.png", 404, ""},
                          {"/media/secret.png", 404, ""}};
    for (const Case& c : cases) {
        auto res = client_->Get(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path;
        // The type is compared for files that are found; the empty types in the 404 rows are only
        // fillers.
        if (c.status == 200) {
            EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
        }
    }
}

// Needs no fixture, as FromJsonText works on the text alone and no server is started.
TEST(MediaServiceCatalogTest, RefusesACatalogueOfTheWrongShapeNamingTheFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Wherever a catalogue has two entries the first is correct, so the message has to point at
    // Media[1]. Ids and hids are checked separately: one case repeats the id under a new hid, the
    // other the hid under a new id. A path with ".." is refused although it starts with /media/.
    const Case cases[] = {
        {"[]", "the catalogue is not a JSON object"},
        {R"({"Media":[{"hid":"x","files":{"l":"/media/x.png"}}]})", "Media[0] has no integer id"},
        {R"({"Media":[{"id":1,"hid":"x","files":{"l":"/elsewhere/x.png"}}]})",
         "Media[0]: /elsewhere/x.png is not a file under /media/"},
        {R"({"Media":[{"id":1,"hid":"x","files":{"l":"/media/../x.png"}}]})",
         "Media[0]: /media/../x.png is not a file under /media/"},
        {R"({"Media":[{"id":1,"hid":"x","files":{"l":"/media/a.png"}},{"id":1,"hid":"y","files":{"l":"/media/b.png"}}]})",
         "Media[1] repeats id 1"},
        {R"({"Media":[{"id":1,"hid":"x","files":{"l":"/media/a.png"}},{"id":2,"hid":"x","files":{"l":"/media/b.png"}}]})",
         "Media[1] has an empty or repeated hid"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A refusal has to do both: return nothing and name the first fault in error.
        EXPECT_FALSE(MediaCatalog::FromJsonText(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace services
