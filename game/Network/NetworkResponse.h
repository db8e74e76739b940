// The result record of every HTTP request and download of NetworkService: failures are values.
#pragma once

#include "game/Network/QvbResourceType.h"

#include <optional>
#include <string>

namespace game {

template <class T>
struct NetworkResponse {
    bool Success = false;
    // The body: text for JSON requests, bytes for downloads; the type's default on failure.
    T Data{};
    // None on success.
    std::optional<std::string> ErrorMessage;
    // 0 when no response arrived or sending threw.
    int StatusCode = 0;
    QvbResourceType MediaType = QvbResourceType::None;

    [[nodiscard]] static NetworkResponse CreateError(std::string error, int statusCode) {
        NetworkResponse response;
        response.Success = false;
        response.ErrorMessage = std::move(error);
        response.StatusCode = statusCode;
        return response;
    }
};

}  // namespace game
