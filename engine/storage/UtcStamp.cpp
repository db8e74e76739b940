/*
 * Formats the system clock through the reentrant gmtime_r; the 16 characters fit the buffer
 * easily.
 */
#include "engine/storage/UtcStamp.h"

#include <ctime>

namespace engine {

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
    return buffer;
}

}  // namespace engine
