// The sample media the media service answers with (content/Media/catalog.json): the tag values of the
// chapter configuration, and each medium with its ids, tags, label and files, named by their paths
// under /media/. The generator makes the files from the same catalogue.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace services {

struct CatalogMedium {
    int id = 0;
    std::string hid;
    std::vector<std::string> tags;
    // What the picture says ("P001 C1 2"), for the generator.
    std::string label;
    // Paths on the server ("/media/p001-c1-2.jpg"): picture, thumbnail, video ("" for a picture).
    std::string l, s, v;

    bool HasTags(const std::vector<std::string>& names) const;
};

struct MediaCatalog {
    static constexpr const char* kMediaPrefix = "/media/";

    std::map<std::string, std::string> TagValues;
    std::vector<CatalogMedium> Media;

    // None (with the reason in `error`) for a file that is missing or not of the catalogue's shape.
    static std::optional<MediaCatalog> Load(const std::filesystem::path& file, std::string* error = nullptr);
    static std::optional<MediaCatalog> FromJsonText(const std::string& text, std::string* error = nullptr);

    const CatalogMedium* FindHid(const std::string& hid) const;
    // The tag key of a tag name as the chapter configuration makes it: each "&" part replaced by its
    // value; none when a part is not a tag name.
    std::optional<std::string> TagKey(const std::string& tagName) const;
    // The first `count` media that carry every name of the tag name (split at "&"); a name no medium
    // carries (an empty part among them) matches nothing.
    std::vector<const CatalogMedium*> Select(const std::string& tagName, int count) const;
    // Every file path of the catalogue, each once ("/media/..." without the prefix).
    std::vector<std::string> FileNames() const;
};

}  // namespace services
