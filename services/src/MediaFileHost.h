// The media folder's files under /media/<name>, streamed from disk instead of built in memory, so a
// 200 MB video costs the services a small buffer: an ETag and a Last-Modified date, one byte range
// ("bytes=A-", "bytes=A-B" or "bytes=-N", honoured unless an If-Range no longer matches, 416 past the
// end), HEAD. The fault mode shapes these answers (and any other) through Shape and Synthesize.
#pragma once

#include "services/src/HttpFront.h"
#include "services/src/MediaFaults.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace services {

class MediaFileHost {
  public:
    static constexpr const char* kPrefix = "/media/";

    // What the routing needs of a request's head.
    struct Head {
        std::string method;
        std::string path;  // percent-decoded, without the query
        std::string range;
        std::string ifRange;
    };
    [[nodiscard]] static Head ParseHead(const std::string& request);

    // The answer to a GET or HEAD of /media/<name>; none for other requests. `fault` may hand over
    // another file of the folder ("picture") or trailing zero bytes ("padding").
    [[nodiscard]] static std::optional<FrontAnswer> Answer(const std::filesystem::path& mediaDir,
                                                           const Head& head,
                                                           const std::optional<MediaFault>& fault,
                                                           bool close);

    // Answers of their own: "html", "redirect" and "status"; none for the other faults.
    [[nodiscard]] static std::optional<FrontAnswer> Synthesize(const MediaFault& fault, const Head& head,
                                                               bool close);
    // The answer's body cut, dripped, stalled or padded as the fault says.
    static void Shape(FrontAnswer& answer, const MediaFault& fault);

    // The status and announced body length of an answer, for the request log.
    [[nodiscard]] static std::pair<int, std::uint64_t> Summary(const FrontAnswer& answer);
};

}  // namespace services
