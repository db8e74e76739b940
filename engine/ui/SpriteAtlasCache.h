// The packed pages of a sprite atlas and its table (each sprite's page, rectangle and border) kept in
// one file, so that the pictures drawn at start-up are drawn once and read back later. The file holds
// the key it was made for (a hash of everything the pictures depend on) and a checksum: a file made for
// another key is stale, one that does not read back whole is damaged; both are drawn anew by the caller.
#pragma once

#include "engine/render/SpriteAtlas.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SpriteAtlasCache {
  public:
    enum class Status { Read, Missing, Stale, Damaged };
    struct Result {
        Status status = Status::Missing;
        std::shared_ptr<SpriteAtlas> atlas;  // when Read
        std::string reason;                  // when Damaged
    };

    // A 64-bit FNV-1a hash, for building keys.
    [[nodiscard]] static std::uint64_t Hash(std::string_view bytes,
                                            std::uint64_t seed = 0xcbf29ce484222325ull);

    [[nodiscard]] static Result Read(const std::filesystem::path& file, std::uint64_t key,
                                     const std::string& atlasName);
    // Replaces the file as a whole (written aside, then renamed); false with a warning when it cannot.
    static bool Write(const std::filesystem::path& file, std::uint64_t key, const SpriteAtlas& atlas);

    // ---- the sprite library's atlases (SpriteLibrary keeps the game's table as "UISprites") ----
    // The folder they are kept in: by default "SpriteAtlas" in the application's cache folder (none
    // without one). A folder set here replaces it; an empty path keeps nothing.
    static void SetFolder(std::optional<std::filesystem::path> folder);
    // The file a table kept under that name is kept in; empty when nothing is kept.
    [[nodiscard]] static std::filesystem::path FileFor(const std::string& name);
    // SpriteLibrary::LoadTable, keeping the packed atlas under that name and reading it back while
    // the table is the same.
    static void LoadTable(const std::string& jsonText, const std::string& name);
};

}  // namespace engine
