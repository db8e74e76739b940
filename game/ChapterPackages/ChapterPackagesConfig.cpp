#include "game/ChapterPackages/ChapterPackagesConfig.h"

#include <charconv>
#include <stdexcept>

namespace game {

namespace {

std::string Lower(const std::string& s) {
    return EnumText<PkgType>::Lower(s);
}

}  // namespace

TagEntry TagEntry::Parse(std::string_view entry) {
    constexpr std::string_view kSeparator = "@@@";
    const std::size_t at = entry.find(kSeparator);
    if (at == std::string_view::npos)
        throw std::invalid_argument("[TagEntry] no \"@@@\" in the tag entry \"" + std::string(entry) + "\"");
    std::string count;
    std::string_view head = entry.substr(0, at);
    for (std::size_t i = 0; i < head.size();) {
        if (head.substr(i, 2) == "LP") {
            i += 2;
        } else {
            count += head[i++];
        }
    }
    TagEntry parsed;
    auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), parsed.Count);
    if (count.empty() || ec != std::errc() || end != count.data() + count.size())
        throw std::invalid_argument("[TagEntry] the count of the tag entry \"" + std::string(entry) +
                                    "\" is not a number");
    std::string_view rest = entry.substr(at + kSeparator.size());
    parsed.Name = std::string(rest.substr(0, rest.find(kSeparator)));
    return parsed;
}

SlideTransitionType SlideTransition::ParseTypeFrom(const std::optional<std::string>& text) {
    if (!text) throw std::invalid_argument("[SlideTransition] Type is missing");
    return Lower(*text) == "video" || *text == "1" ? SlideTransitionType::Video
                                                   : SlideTransitionType::Effects;
}

ResourceFrom MediaChapterCoverConfig::ParseResourceFrom(const std::optional<std::string>& text) {
    if (!text) return ResourceFrom::None;
    std::string t = Lower(*text);
    if (t == "hid" || t == "1") return ResourceFrom::Hid;
    if (t == "url" || t == "3") return ResourceFrom::Url;
    return ResourceFrom::None;
}

ResourceFrom MediaChapterConfig::ParseResourceFrom(const std::optional<std::string>& text) {
    if (!text) return ResourceFrom::None;
    std::string t = Lower(*text);
    if (t == "hid" || t == "1") return ResourceFrom::Hid;
    if (t == "tag" || t == "2") return ResourceFrom::Tag;
    if (t == "url" || t == "3") return ResourceFrom::Url;
    return ResourceFrom::None;
}

PkgType MediaPackageConfig::ParsePkgType(const std::optional<std::string>& text) {
    if (!text) throw std::invalid_argument("[MediaPackageConfig] PkgType is missing");
    std::string t = Lower(*text);
    return t == "1" || t == "role" ? PkgType::Role : PkgType::Subject;
}

}  // namespace game
