#include "engine/events/Delegate.h"

namespace engine::detail {

std::string DottedSubscriberName(std::string_view qualified) {
    // Our own layers' namespaces are not part of the names the game's logs use.
    for (std::string_view prefix : {"game::", "engine::", "platform::"}) {
        if (qualified.substr(0, prefix.size()) == prefix) {
            qualified.remove_prefix(prefix.size());
            break;
        }
    }
    // Names declared in an unnamed namespace read as their own.
    std::string text(qualified);
    for (std::string_view anon : {"(anonymous namespace)::", "{anonymous}::"}) {
        for (auto at = text.find(anon); at != std::string::npos; at = text.find(anon))
            text.erase(at, anon.size());
    }
    qualified = text;
    std::string out;
    out.reserve(qualified.size());
    for (std::size_t i = 0; i < qualified.size(); ++i) {
        if (qualified[i] == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += qualified[i];
        }
    }
    return out.empty() ? std::string("UnknownSubscriber") : out;
}

}  // namespace engine::detail
