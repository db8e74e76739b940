/*
 * Turns the text forms of the package configuration's enums into values. The parsers lower-case
 * the text through one shared helper and accept a name or its number. They part ways when the text
 * is missing: the two resource parsers answer None, while the transition and package-type parsers
 * throw std::invalid_argument, so their callers must check the field first or catch.
 */
#include "game/ChapterPackages/ChapterPackagesConfig.h"

#include <stdexcept>

namespace game {

namespace {

std::string Lower(const std::string& s) {
    return EnumText<PkgType>::Lower(s);
}

}  // namespace

SlideTransitionType SlideTransition::ParseTypeFrom(const std::optional<std::string>& text) {
    if (!text) throw std::invalid_argument("[SlideTransition] Type is missing");
    // Any text but "video" (in any case) and "1" falls back to Effects, so "2" is not an error.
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
