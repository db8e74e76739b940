// The built-in resources of the game, by path as the game names them ("Json/GameLevel/0",
// "Locales/en", "Image/..."): text, bytes, decoded images and folder listings. A path is looked up
// in the override folder first (a setting, for trying content without a rebuild), then in the
// content folder; the extension may be left out. Thread-safe.
#pragma once

#include "engine/resources/CpuImage.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ResourceKind {
    Any,    // any file of that name
    Text,   // .json, .txt, .bytes or a file without extension
    Image,  // .png, .jpg, .jpeg
};

// One item of a folder listing.
struct ResourceEntry {
    std::string name;            // without extension: "en"
    std::string path;            // resource path, without extension: "Locales/en"
    std::filesystem::path file;  // the file or folder that answers it
    bool isFolder = false;
};

struct TextResource {
    std::string name;
    std::string path;
    std::string text;
};

class Resources {
  public:
    // The content folder: ZEPHRIN_CONTENT_DIR, else "content" beside the executable, else the source
    // tree's content/. Found on first use.
    static std::filesystem::path ContentDir();
    // Replaces the content folder (tools and tests); an empty path finds it again.
    static void SetContentDir(const std::filesystem::path& dir);
    static std::optional<std::filesystem::path> OverrideDir();
    // A folder whose files replace those of the content folder; none switches it off.
    static void SetOverrideDir(std::optional<std::filesystem::path> dir);

    // The file that answers a path: the path as given, else a file of that name with an extension
    // the kind accepts (preferred in the kind's order), first in the override folder.
    [[nodiscard]] static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                                      ResourceKind kind = ResourceKind::Any);
    static bool Exists(std::string_view path, ResourceKind kind = ResourceKind::Any) {
        return Resolve(path, kind).has_value();
    }

    // None when there is no such resource (or the path is unsafe, which is logged).
    [[nodiscard]] static std::optional<std::string> LoadText(std::string_view path);
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
    // None also when the file does not decode (logged).
    [[nodiscard]] static std::optional<CpuImage> LoadImage(std::string_view path);

    // Files and folders directly inside a folder of both roots, one entry per name (the override
    // folder's wins), sorted by name. Hidden files are left out.
    [[nodiscard]] static std::vector<ResourceEntry> List(std::string_view folder);
    // Every text resource directly inside a folder ("Locales": one table per language).
    [[nodiscard]] static std::vector<TextResource> LoadAllText(std::string_view folder);

  private:
    static std::filesystem::path FindContentDir();
};

}  // namespace engine
