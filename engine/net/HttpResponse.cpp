/*
 * Gives the text name of an HttpError, or "Unknown" when EnumName returns an empty name.
 */
#include "engine/net/HttpResponse.h"

namespace engine {

const char* HttpErrorName(HttpError error) {
    std::string_view name = EnumName(error);
    return name.empty() ? "Unknown" : name.data();
}

}  // namespace engine
