#include "engine/net/HttpResponse.h"

namespace engine {

const char* HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "None";
        case HttpError::Protocol:
            return "Protocol";
        case HttpError::Network:
            return "Network";
        case HttpError::Timeout:
            return "Timeout";
        case HttpError::Cancelled:
            return "Cancelled";
        case HttpError::TooLarge:
            return "TooLarge";
        case HttpError::InvalidRequest:
            return "InvalidRequest";
    }
    return "Unknown";
}

}  // namespace engine
