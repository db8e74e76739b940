// The summary of one image package that the image-pack views show: titles, pictures and counts.
#pragma once

#include "game/ChapterPackages/PkgType.h"

#include "engine/json/JsonRecord.h"

#include <map>
#include <optional>
#include <string>

namespace game {

struct ImgPackageConfig {
    std::optional<std::string> Id;
    game::PkgType PkgType = game::PkgType::Subject;
    std::optional<std::string> Title;
    std::optional<std::map<std::string, std::string>> TitleLocales;
    std::optional<std::map<std::string, std::string>> DescLocales;
    int Value = 0;
    std::optional<std::string> AvatarUrl;
    std::optional<std::string> BgCoverUrl;
    std::optional<std::string> BgDetailsUrl;
    int VideoCount = 0;
    int ImageCount = 0;

    // The English entries whatever the current language is.
    [[nodiscard]] std::string GetLocalizedTitle() const;
    [[nodiscard]] std::string GetLocalizedDesc() const;
};
ENGINE_JSON_RECORD(ImgPackageConfig, Id, PkgType, Title, TitleLocales, DescLocales, Value, AvatarUrl,
                   BgCoverUrl, BgDetailsUrl, VideoCount, ImageCount)

}  // namespace game
