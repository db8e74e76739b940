#include "game/Config/Loaders/ConfigDataLoader.h"

#include <cctype>
#include <vector>

namespace game::ConfigurationSystem::Loaders {

namespace {

// The path of an absolute URL ("scheme://authority/path"), without query and fragment; none when the
// text is not an absolute URL.
std::optional<std::string> AbsolutePath(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return std::nullopt;
    for (char c : url.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    }
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return std::nullopt;
    rest.remove_prefix(2);
    std::size_t pathStart = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, pathStart);
    if (authority.empty() || authority.find(' ') != std::string_view::npos) return std::nullopt;
    if (pathStart == std::string_view::npos || rest[pathStart] != '/') return std::string("/");
    std::string_view path = rest.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    return std::string(path);
}

std::string TrimSlashes(std::string_view s) {
    while (!s.empty() && s.back() == '/') s.remove_suffix(1);
    return std::string(s);
}

std::string WithoutExtension(const std::string& name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string ConfigDataLoaderSupport::StorageKeyOf(std::string_view resourcePath) {
    std::string key = "cfg_V3_" + std::string(resourcePath);
    for (char& c : key) {
        if (c == '/') c = '_';
    }
    return key;
}

std::string ConfigDataLoaderSupport::VersionOfUrl(const std::optional<std::string>& url) {
    if (!url || url->empty()) return "unknown";
    std::optional<std::string> path = AbsolutePath(*url);
    if (!path) return "unknown";
    // Segments as URIs give them: "/", "Json/", "GameLevel/", "15.json".
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start < path->size()) {
        std::size_t slash = path->find('/', start);
        std::size_t end = slash == std::string::npos ? path->size() : slash + 1;
        segments.push_back(path->substr(start, end - start));
        start = end;
    }
    std::string version;
    if (!segments.empty()) {
        std::string last = TrimSlashes(segments.back());
        if (!last.empty())
            version = WithoutExtension(last);
        else if (segments.size() >= 2)
            version = WithoutExtension(TrimSlashes(segments[segments.size() - 2]));
    }
    // An empty segment ("…//", ".json") names no version either: an empty one would never be stored,
    // and the file fetched again at every start.
    return version.empty() ? "default" : version;
}

}  // namespace game::ConfigurationSystem::Loaders
