// Where media files may be fetched from: https anywhere (the transport checks the peer and its name),
// plain http only from a loopback host or the services' own hosts (the base address and the media
// service's domain). The media downloads ask it before any request and again for every redirect; the
// media service's own requests ask it too. Also how a media address is kept in a record: a path on
// the services is stored as a path, since the services' address changes between runs.
#pragma once

#include <string>
#include <string_view>

namespace game {

class MediaUrlPolicy {
  public:
    MediaUrlPolicy() = delete;

    // `fullUrl` is already resolved (NetworkService::BuildFullUrl); `why` says what refused it.
    [[nodiscard]] static bool IsAllowedMediaUrl(std::string_view fullUrl, std::string* why = nullptr);

    // An address on the services' own base (scheme, host and port of NetworkService's base URL)
    // becomes its path ("/media/a.png?x"), resolved against the base of the run that uses it; any
    // other address stays as it is.
    [[nodiscard]] static std::string ToStoredUrl(std::string_view url);
    // A stored address from an older run: an http(s) address on a loopback host (whatever its port)
    // named the local services of that run, and becomes its path; any other stays.
    [[nodiscard]] static std::string RebaseStoredUrl(std::string_view url);
};

}  // namespace game
