/*
 * Brings resource paths into one relative form and takes the name and extension from their last
 * segment. Sanitize works on the text alone and does not look at the disk; Extension and Name
 * split at '/' only, so they expect a path it has already cleaned.
 */
#include "engine/resources/ResourcePath.h"

#include <cctype>
#include <vector>

namespace engine {

std::optional<std::string> ResourcePath::Sanitize(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    std::string text(path);
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    // Tested after the backslashes are turned, so "\a" is refused like "/a".
    if (text.front() == '/') return std::nullopt;
    if (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':')
        return std::nullopt;

    std::string clean;
    std::size_t start = 0;
    // With <=, a trailing '/' yields one last empty segment, which is skipped: "a//b/./" becomes
    // "a/b".
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        std::string_view segment(text.data() + start, end - start);
        if (segment == "..") return std::nullopt;
        if (!segment.empty() && segment != ".") {
            if (!clean.empty()) clean += '/';
            clean += segment;
        }
        start = end + 1;
    }
    if (clean.empty()) return std::nullopt;
    return clean;
}

std::string ResourcePath::Extension(std::string_view path) {
    std::size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = last.rfind('.');
    // A leading dot starts a name, not an extension: ".json" has none, while "a.tar.gz" gives
    // "gz".
    if (dot == std::string_view::npos || dot == 0) return {};
    std::string ext(last.substr(dot + 1));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::string ResourcePath::Name(std::string_view path) {
    std::size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = last.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(last);
    return std::string(last.substr(0, dot));
}

}  // namespace engine
