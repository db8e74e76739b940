// Where media files may be fetched from: https anywhere (the transport checks the peer and its name),
// plain http only from a loopback host or the services' own hosts (the base address and the media
// service's domain). The media downloads ask it before any request.
#pragma once

#include <string>
#include <string_view>

namespace game {

class MediaUrlPolicy {
  public:
    MediaUrlPolicy() = delete;

    // `fullUrl` is already resolved (NetworkService::BuildFullUrl); `why` says what refused it.
    [[nodiscard]] static bool IsAllowedMediaUrl(std::string_view fullUrl, std::string* why = nullptr);
};

}  // namespace game
