// The chapter-package file "Json/ChapterPackages/0": the catalogue of image packages with their
// chapters, the media tag values, and what all packages share.
#pragma once

#include "game/ChapterPackages/EnumText.h"
#include "game/ChapterPackages/PkgType.h"

#include "engine/json/JsonRecord.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

enum class ResourceFrom : int { None = 0, Hid = 1, Tag = 2, Url = 3 };
ENGINE_JSON_ENUM(ResourceFrom, None, Hid, Tag, Url)

enum class SlideTransitionType : int { Effects = 0, Video = 1 };
ENGINE_JSON_ENUM(SlideTransitionType, Effects, Video)

struct SlideTransition {
    std::optional<EnumText<SlideTransitionType>> Type;  // required where it is read
    std::optional<std::string> Value;

    // "effects" or any other text: Effects; "video": Video; no text throws.
    [[nodiscard]] static SlideTransitionType ParseTypeFrom(const std::optional<std::string>& text);
};
ENGINE_JSON_RECORD(SlideTransition, Type, Value)

struct ChapterPackagesManagement {
    std::vector<std::string> PreloadPackageIds;
    std::optional<game::SlideTransition> SlideTransition;
    std::vector<std::map<int, std::vector<std::string>>> ChapterTagResources;
};
ENGINE_JSON_RECORD(ChapterPackagesManagement, PreloadPackageIds, SlideTransition, ChapterTagResources)

struct CoverImage {
    std::optional<std::string> Avatar;
    std::optional<std::string> Thumbnail;
    std::optional<std::string> Detail;
};
ENGINE_JSON_RECORD(CoverImage, Avatar, Thumbnail, Detail)

struct MediaPackageCount {
    int ChapterCount = 0;
    int VideoCount = 0;
    int ImageCount = 0;
};
ENGINE_JSON_RECORD(MediaPackageCount, ChapterCount, VideoCount, ImageCount)

struct MediaChapterCoverConfig {
    std::optional<std::string> Value;
    EnumText<game::ResourceFrom> ResourceFrom{game::ResourceFrom::None};

    // Only "hid" and "url" are recognised for a cover; everything else is None.
    [[nodiscard]] static game::ResourceFrom ParseResourceFrom(const std::optional<std::string>& text);
};
ENGINE_JSON_RECORD(MediaChapterCoverConfig, Value, ResourceFrom)

struct ResourceTagConfig {
    std::vector<std::string> Tags;
    std::optional<std::vector<int>> SortIds;
};
ENGINE_JSON_RECORD(ResourceTagConfig, Tags, SortIds)

struct ResourceHidConfig {
    std::vector<std::string> ResourceIds;
};
ENGINE_JSON_RECORD(ResourceHidConfig, ResourceIds)

struct ResourceUrlConfig {
    std::vector<std::string> Urls;
    std::vector<std::string> ThumbnaiUrls;
};
ENGINE_JSON_RECORD(ResourceUrlConfig, Urls, ThumbnaiUrls)

struct MediaResourceConfig {
    ResourceTagConfig Tag;
    ResourceHidConfig Hid;
    ResourceUrlConfig Url;
};
ENGINE_JSON_RECORD(MediaResourceConfig, Tag, Hid, Url)

struct MediaChapterConfig {
    int Id = 0;
    int Count = 0;
    std::optional<MediaChapterCoverConfig> CoverMedia;
    std::optional<std::map<int, SlideTransition>> SlideTransitions;
    EnumText<game::ResourceFrom> ResourceFrom{game::ResourceFrom::None};
    MediaResourceConfig ResourceConfig;

    // Empty or no text, and unknown texts: None; "hid", "tag", "url" (or their numbers) otherwise.
    [[nodiscard]] static game::ResourceFrom ParseResourceFrom(const std::optional<std::string>& text);
};
ENGINE_JSON_RECORD(MediaChapterConfig, Id, Count, CoverMedia, SlideTransitions, ResourceFrom, ResourceConfig)

struct MediaPackageConfig {
    std::optional<std::string> Id;
    std::optional<std::map<std::string, std::string>> TitleLocales;
    std::optional<std::map<std::string, std::string>> DescLocales;
    game::CoverImage CoverImage;
    std::optional<EnumText<game::PkgType>> PkgType;  // required where it is read
    std::optional<MediaPackageCount> Count;          // required where it is read
    int ChapterTagResourceIndex = -1;
    std::vector<MediaChapterConfig> Chapters;

    // "0"/"subject": Subject; "1"/"role": Role; any other text: Subject; no text throws.
    [[nodiscard]] static game::PkgType ParsePkgType(const std::optional<std::string>& text);
};
ENGINE_JSON_RECORD(MediaPackageConfig, Id, TitleLocales, DescLocales, CoverImage, PkgType, Count,
                   ChapterTagResourceIndex, Chapters)

struct ChapterPackagesConfig {
    std::map<std::string, std::string> TagValues;
    ChapterPackagesManagement Management;
    std::vector<MediaPackageConfig> Packages;
};
ENGINE_JSON_RECORD(ChapterPackagesConfig, TagValues, Management, Packages)

}  // namespace game
