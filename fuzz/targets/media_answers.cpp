// The media service client's answers as it reads them: the envelope opened under the access key, then
// the reply record of the request (a media list, one medium, an event report). Any bytes are refused
// (an empty text) or open to a text, any text reads into the reply or fails with a JSON error, and a
// reply read writes out as text that reads back the same.
//
// Input: one byte choosing the request kind and whether the bytes come sealed under the key (odd: the
// plain reply, sealed here as the service would), then the bytes.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzRuntime.h"

#include "game/Network/AesTool.h"
#include "game/Network/QvbMediaFetchService.h"

#include "engine/json/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

using game::AesTool;
using Service = game::QvbMediaFetchService;

// The local services' access key.
constexpr std::string_view kKey = "local-dev-key-16";

template <class Reply>
void CheckReply(const std::string& plain) {
    std::optional<Reply> reply;
    try {
        reply = engine::json::Parse<Reply>(plain);
    } catch (const engine::json::JsonException&) {
        return;
    }
    if (!reply) return;
    const std::string written = engine::json::ToJson(*reply);
    const auto back = engine::json::Parse<Reply>(written);
    FUZZ_CHECK(back && engine::json::ToJson(*back) == written, "the reply '{}' does not read back",
               written.substr(0, 200));
}

using Check = void (*)(const std::string&);
const Check kReplies[] = {
    &CheckReply<Service::MediaFetchBaseResponse>,
    &CheckReply<Service::MediaFetchResponse>,
    &CheckReply<Service::MediaHidFetchResponse>,
    &CheckReply<Service::QvbMediaEventReportResponse>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzRuntime::QuietLog();
    fuzzing::FuzzInput input(data, size);
    const std::uint8_t mode = input.Byte();
    const Check check = kReplies[(mode >> 1) % std::size(kReplies)];
    const std::string bytes(input.Rest());

    std::string plain;
    if (mode & 1) {
        const std::string sealed = AesTool::AESEncodeStr(kKey, bytes);
        FUZZ_CHECK(!sealed.empty() || bytes.empty(), "{} bytes could not be sealed", bytes.size());
        plain = AesTool::AESDecodeStr(kKey, sealed);
        FUZZ_CHECK(plain == bytes, "{} sealed bytes open as {} other bytes", bytes.size(), plain.size());
    } else {
        plain = AesTool::AESDecodeStr(kKey, bytes);
    }
    if (!plain.empty()) check(plain);
    return 0;
}
