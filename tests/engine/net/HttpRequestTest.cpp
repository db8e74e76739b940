// Header fields and request bodies as the callers build them.
#include "engine/net/HttpDate.h"
#include "engine/net/HttpRequest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

TEST(HttpHeadersTest, NamesCompareWithoutCaseAndSetReplacesEveryVariant) {
    HttpHeaders h;
    h.Add("Set-Cookie", "a=1");
    h.Add("set-cookie", "b=2");
    h.Set("Content-Type", "text/plain");
    EXPECT_EQ(h.size(), 3u);
    EXPECT_EQ(h.Get("SET-COOKIE").value_or(""), "a=1");  // the first of several
    h.Set("CONTENT-TYPE", "application/json");
    EXPECT_EQ(h.size(), 3u);
    EXPECT_EQ(h.Get("content-type").value_or(""), "application/json");
    h.Set("set-cookie", "c=3");
    EXPECT_EQ(h.size(), 2u);
    h.Remove("Set-Cookie");
    EXPECT_FALSE(h.Contains("set-cookie"));
    EXPECT_FALSE(HttpHeaders::NameEquals("Date", "Dates"));
}

TEST(HttpRequestTest, BodyHelpersSetAContentTypeOnlyWhereNoneWasGiven) {
    HttpRequest json = HttpRequest::Post("http://127.0.0.1/");
    json.SetJsonBody(nlohmann::json{{"uid", "u"}, {"att", 1}});
    EXPECT_EQ(json.body, R"({"att":1,"uid":"u"})");
    EXPECT_EQ(json.headers.Get("Content-Type").value_or(""), "application/json");

    HttpRequest custom = HttpRequest::Post("http://127.0.0.1/");
    custom.headers.Set("content-type", "text/x-custom");
    custom.SetJsonBody(nlohmann::json::object());
    EXPECT_EQ(custom.body, "{}");
    EXPECT_EQ(custom.headers.Get("Content-Type").value_or(""), "text/x-custom");
    EXPECT_EQ(custom.headers.size(), 1u);

    // Text that is not valid UTF-8 is sent with replacement characters instead of throwing.
    HttpRequest broken = HttpRequest::Post("http://127.0.0.1/");
    EXPECT_NO_THROW(broken.SetJsonBody(nlohmann::json{{"name", std::string("a\xff")}}));
    EXPECT_FALSE(broken.body.empty());

    const std::uint8_t bytes[] = {0, 1, 2, 255};
    HttpRequest raw = HttpRequest::Post("http://127.0.0.1/");
    raw.SetBytesBody(bytes);
    EXPECT_EQ(raw.body.size(), 4u);
    EXPECT_EQ(static_cast<unsigned char>(raw.body[3]), 255u);
    EXPECT_EQ(raw.headers.Get("Content-Type").value_or(""), "application/octet-stream");
}

TEST(HttpDateTest, ReadsTheThreeHttpFormsAndWritesIMFFixdate) {
    using namespace std::chrono;
    const sys_seconds expected = sys_days(year(1994) / 11 / 6) + hours(8) + minutes(49) + seconds(37);
    for (const char* text :
         {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994"}) {
        auto parsed = HttpDate::Parse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, expected) << text;
    }
    EXPECT_EQ(HttpDate::Format(expected), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(HttpDate::Parse(HttpDate::Format(expected)), expected);
    for (const char* bad : {"", "yesterday-ish", "not a date at all"}) {
        EXPECT_FALSE(HttpDate::Parse(bad).has_value()) << bad;
    }
    EXPECT_TRUE(HttpDate::Parse(HttpDate::Now()).has_value());
}

}  // namespace
}  // namespace engine
