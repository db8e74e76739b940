/*
 * Answers three POST routes whose bodies travel as sealed JSON. Each route handler goes through
 * Exchange, which opens the body with the access key, hands the parsed request to one of the
 * Answer functions and seals the reply, so those functions deal in plain JSON and need no HTTP
 * objects. Inside them the shape checks throw BadRequest, which becomes a reply with code 0.
 * Register loads the catalogue once, and the two handlers that need it share that read-only copy.
 */
#include "services/src/MediaService.h"

#include "engine/crypto/MediaEnvelope.h"
#include "engine/crypto/Md5.h"
#include "engine/log/Debug.h"
#include "services/src/ServicesServer.h"

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace services {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kLog = "[MediaService] ";

// A request of the wrong shape: its text is the reply's message.
struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The data member is present as null, so a failed reply has the same three members as a successful
// one.
json Failure(const std::string& message) {
    return {{"code", 0}, {"message", message}, {"data", nullptr}};
}

json Success(json data) {
    return {{"code", 1}, {"message", "ok"}, {"data", std::move(data)}};
}

// Returns a reference into the given object, which must outlive its use. The where text is put
// before the key in the message: "items[2]." and "tg" give "items[2].tg is missing".
const json& Member(const json& object, const std::string& key, json::value_t type, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) throw BadRequest(fmt::format("{}{} is missing", where, key));
    // The JSON parser stores a non-negative whole number as unsigned, so a plain 5 would fail an
    // exact comparison with number_integer. A fraction such as 5.0 is still refused.
    bool fits = it->type() == type || (type == json::value_t::number_integer && it->is_number_unsigned());
    if (!fits) throw BadRequest(fmt::format("{}{} has the wrong type", where, key));
    return *it;
}

std::string TextMember(const json& object, const std::string& key, const std::string& where = "") {
    return Member(object, key, json::value_t::string, where).get<std::string>();
}

void RequireObject(const json& request) {
    if (!request.is_object()) throw BadRequest("the request is not a JSON object");
}

std::string Url(const std::string& baseUrl, const std::string& path) {
    // An absent path stays empty; joining it would hand the client the bare base URL as if it were
    // a file.
    return path.empty() ? std::string() : baseUrl + path;
}

json ItemJson(const CatalogMedium& m, const std::string& baseUrl) {
    return {{"id", m.id},
            {"url", ""},
            {"l", Url(baseUrl, m.l)},
            {"s", Url(baseUrl, m.s)},
            {"v", Url(baseUrl, m.v)},
            {"hid", m.hid}};
}

// Opens the envelope, answers, seals the answer; the plain texts stay in this function.
void Exchange(const httplib::Request& req, httplib::Response& res, const std::string& key,
              const std::function<json(const json&)>& answer,
              const std::function<std::string(const json&)>& summary) {
    // Without a key the body cannot be opened and no reply can be sealed, so this answer is plain
    // text with an HTTP error status.
    if (key.empty()) {
        res.status = 503;
        res.set_content("the media service has no access key (Product.AccessKey in settings.json)\n",
                        "text/plain; charset=utf-8");
        engine::Debug::LogWarning(
            fmt::format("{}{}: no access key in the settings; answered 503", kLog, req.path));
        return;
    }
    std::string plain;
    try {
        plain = engine::MediaEnvelope::Open(key, req.body);
    } catch (const std::exception& e) {
        res.status = 400;
        res.set_content("the body is not an envelope under this service's key\n",
                        "text/plain; charset=utf-8");
        // The log gets the size and the error text, not the body itself.
        engine::Debug::LogWarning(fmt::format("{}{}: a body of {} bytes did not open: {}", kLog, req.path,
                                              req.body.size(), e.what()));
        return;
    }
    json reply;
    // Checked after the body has opened, so this refusal travels sealed like any other reply. The
    // header's presence is enough; its value is not read.
    if (!req.has_header("Product")) {
        reply = Failure("no Product header");
    } else {
        // The last argument turns parse exceptions off: text that is not JSON comes back as a
        // discarded value, tested on the next line.
        json request = json::parse(plain, nullptr, false);
        reply = request.is_discarded() ? Failure("the request is not JSON") : answer(request);
    }
    // The summary runs for code 1 alone, so a summary function may read the reply's data without
    // checking for null.
    engine::Debug::Log(
        fmt::format("{}{}: code {}, {}", kLog, req.path, reply.value("code", 0),
                    reply.value("code", 0) == 1 ? summary(reply) : reply.value("message", "")));
    // No status is set on this path, so a reply with code 0 also goes out under the default HTTP
    // status; the client has to read the code.
    res.set_content(engine::MediaEnvelope::Seal(key, reply.dump()), "text/plain; charset=utf-8");
}

}  // namespace

// Works through the items in order and collects one list per tag under data.urls. The first item
// that fails a check fails the whole request, and the lists built before it are dropped.
json MediaService::AnswerMediaList(const MediaCatalog& catalog, const std::string& baseUrl,
                                   const json& request) {
    try {
        RequireObject(request);
        // These two members must be present and be strings, but their values are not used, so
        // empty ones pass.
        TextMember(request, "version");
        TextMember(request, "uid");
        const json& items = Member(request, "items", json::value_t::array, "");
        // Bounds the work of the loop before it starts: 32 items pass, 33 are refused.
        if (items.size() > kMaxItems)
            throw BadRequest(fmt::format("{} items; at most {} are taken", items.size(), kMaxItems));
        json urls = json::object();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const json& item = items[i];
            std::string where = fmt::format("items[{}].", i);
            if (!item.is_object()) throw BadRequest(fmt::format("items[{}] is not an object", i));
            std::string tg = TextMember(item, "tg", where);
            if (tg.empty()) throw BadRequest(where + "tg is empty");
            int n = Member(item, "n", json::value_t::number_integer, where).get<int>();
            // Both ends are allowed: 0 and 50 pass, -1 and 51 are refused.
            if (n < 0 || n > kMaxCount)
                throw BadRequest(fmt::format("{}n is {}; 0 to {} are taken", where, n, kMaxCount));
            Member(item, "in", json::value_t::boolean, where);
            // Looked up by hand because s may be null or a string, and Member accepts a single
            // type. Leaving it out is refused.
            auto s = item.find("s");
            if (s == item.end()) throw BadRequest(where + "s is missing");
            if (!s->is_null() && !s->is_string()) throw BadRequest(where + "s has the wrong type");
            if (s->is_string()) {
                // An unknown tag has no key to sign; it answers an empty list below.
                std::optional<std::string> tagKey = catalog.TagKey(tg);
                // The expected text is the MD5 hex digest of the tag's key, compared exactly, so
                // the case of the letters counts.
                if (tagKey && s->get<std::string>() != engine::Md5::HexDigest(*tagKey))
                    return Failure("bad signature: " + tg);
            }
            json list = json::array();
            // Each medium is copied into JSON here, so the reply holds no pointers into the
            // catalogue.
            for (const CatalogMedium* m : catalog.Select(tg, n)) list.push_back(ItemJson(*m, baseUrl));
            // When a tag comes twice in one request, the later item's list replaces the earlier
            // one.
            urls[tg] = std::move(list);
        }
        return Success({{"urls", std::move(urls)}});
    } catch (const BadRequest& e) {
        return Failure(e.what());
    } catch (const json::exception& e) {
        // Errors raised by the JSON library itself also become a reply with code 0 instead of
        // leaving the route handler.
        return Failure(std::string("bad request: ") + e.what());
    }
}

// Unlike the media list, data is the one item itself, not an array or a map by tag.
json MediaService::AnswerHid(const MediaCatalog& catalog, const std::string& baseUrl, const json& request) {
    try {
        RequireObject(request);
        TextMember(request, "version");
        std::string hid = TextMember(request, "hid");
        if (hid.empty()) throw BadRequest("hid is empty");
        const CatalogMedium* m = catalog.FindHid(hid);
        if (!m) return Failure("unknown hid");
        return Success(ItemJson(*m, baseUrl));
    } catch (const BadRequest& e) {
        return Failure(e.what());
    }
}

// Checks the event's shape and acknowledges it; nothing of the event is stored here. All five
// texts must be present, but only event_name must also be non-empty.
json MediaService::AnswerEventReport(const json& request) {
    try {
        RequireObject(request);
        for (const char* key : {"version", "platform", "device_id", "event_time", "event_name"})
            TextMember(request, key);
        if (TextMember(request, "event_name").empty()) throw BadRequest("event_name is empty");
        Member(request, "event_data", json::value_t::object, "");
        return Success(nullptr);
    } catch (const BadRequest& e) {
        return Failure(e.what());
    }
}

// The handlers keep a reference to host, so it must outlive the server's use of them.
void MediaService::Register(httplib::Server& server, const ServicesServer& host) {
    fs::path catalogFile = host.contentDir() / "Media" / "catalog.json";
    std::string error;
    if (auto loaded = MediaCatalog::Load(catalogFile, &error)) {
        catalog_ = std::make_shared<const MediaCatalog>(std::move(*loaded));
    } else {
        // An empty catalogue stands in when loading fails, so catalog_ is not null and the
        // handlers can dereference it unchecked.
        catalog_ = std::make_shared<const MediaCatalog>();
        engine::Debug::LogError(
            fmt::format("{}No sample catalogue ({}); every tag answers an empty list", kLog, error));
    }
    // The error_code overload keeps a file system error from throwing; a missing folder costs a
    // warning and the routes are still registered.
    std::error_code ec;
    if (!fs::is_directory(host.mediaDir(), ec))
        engine::Debug::LogWarning(
            fmt::format("{}Media folder {} does not exist", kLog, host.mediaDir().string()));

    // The handlers capture this local shared pointer instead of the module, so the catalogue lives
    // as long as they do.
    auto catalog = catalog_;
    server.Post("/m/v3/ul", [catalog, &host](const httplib::Request& req, httplib::Response& res) {
        // The key and the base URL are asked of host on each request, not fixed at registration.
        Exchange(
            req, res, host.settings().Product.AccessKey,
            [&](const json& r) { return AnswerMediaList(*catalog, host.BaseUrl(), r); },
            [](const json& reply) {
                // Builds a text such as "cats=3, dogs=0": tags and list sizes, without any URL.
                std::string counts;
                for (const auto& [tag, list] : reply["data"]["urls"].items())
                    counts += fmt::format("{}{}={}", counts.empty() ? "" : ", ", tag, list.size());
                return "media per tag: " + (counts.empty() ? std::string("none") : counts);
            });
    });
    server.Post("/m/gf", [catalog, &host](const httplib::Request& req, httplib::Response& res) {
        Exchange(
            req, res, host.settings().Product.AccessKey,
            [&](const json& r) { return AnswerHid(*catalog, host.BaseUrl(), r); },
            [](const json&) { return std::string("one medium"); });
    });
    server.Post("/event/report", [&host](const httplib::Request& req, httplib::Response& res) {
        Exchange(
            req, res, host.settings().Product.AccessKey, [](const json& r) { return AnswerEventReport(r); },
            [](const json&) { return std::string("event taken"); });
    });
}

}  // namespace services
