// The scheme and host the content and media checks decide on, from the URLs they are handed.
#include "engine/net/Url.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(UrlTest, SchemeAndHostOfTheFormsCallersMeet) {
    struct Case {
        const char* url;
        const char* scheme;
        const char* host;
    };
    const Case cases[] = {
        {"https://cdn.example.com/a/b.json", "https", "cdn.example.com"},
        {"HTTPS://CDN.Example.COM/x", "https", "cdn.example.com"},  // both lower case
        {"http://127.0.0.1:8080/x", "http", "127.0.0.1"},           // the port is not the host
        {"http://user:secret@media.example.com:81/x", "http", "media.example.com"},
        {"http://a@b@evil.example.com/x", "http", "evil.example.com"},  // the last '@' ends user info
        {"http://host?q=a@b.com", "http", "host"},                      // a query's '@' is no user info
        {"http://host#frag", "http", "host"},
        {"https://host", "https", "host"},
        {"http://[::1]:80/x", "http", "::1"},  // IPv6 without its brackets, port or not
        {"http://[FE80::1]/x", "http", "fe80::1"},
        {"http://[::1/x", "http", ""},  // an unclosed bracket is no host
        {"file:///etc/passwd", "file", ""},
        {"/media/a.png", "", ""},  // no scheme: nothing
        {"host.example.com/x", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto [scheme, host] = Url::SchemeAndHost(c.url);
        EXPECT_EQ(scheme, c.scheme);
        EXPECT_EQ(host, c.host);
    }
}

TEST(UrlTest, LoopbackHostsAreThisMachineOnly) {
    for (const char* host : {"localhost", "::1", "127.0.0.1", "127.1.2.3"})
        EXPECT_TRUE(Url::IsLoopbackHost(host)) << host;
    for (const char* host : {"", "127.0.0.1.example.com", "127.0.0", "128.0.0.1", "localhost.example.com",
                             "0:0:0:0:0:0:0:1", "example.com"})
        EXPECT_FALSE(Url::IsLoopbackHost(host)) << host;
    EXPECT_EQ(Url::Lower("AbC-9_Z"), "abc-9_z");
}

}  // namespace
}  // namespace engine
