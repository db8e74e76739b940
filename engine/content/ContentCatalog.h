// A content catalogue: the assets it lists by key (kind, labels, where the bytes are), the remote
// bundles that hold downloadable assets, and the remote catalogues a built-in catalogue points to.
// Parsed from JSON; a broken catalogue is refused with a log line, never half-read.
#pragma once

#include "engine/meta/EnumNames.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ContentKind { Unknown, Sprite, Texture, Text, Record, Audio, Video, Template };
// As catalogues write them.
ENGINE_ENUM_NAMED(ContentKind, (Unknown, "unknown"), (Sprite, "sprite"), (Texture, "texture"), (Text, "text"),
                  (Record, "record"), (Audio, "audio"), (Video, "video"), (Template, "template"))

// "sprite" -> Sprite (case-insensitive); Unknown for anything else.
ContentKind ParseContentKind(std::string_view name);
const char* ContentKindName(ContentKind kind);

struct ContentEntry {
    std::string key;
    ContentKind kind = ContentKind::Unknown;
    std::vector<std::string> labels;
    // A built-in resource path ("Audio/Sfx/clickAudio"); empty for an asset held by a bundle.
    std::string location;
    // The bundle that holds the asset's bytes (remote catalogues).
    std::string bundle;
    // Keys of the assets this one refers to (a record's sprites, videos, templates): their bundles
    // are downloaded with it.
    std::vector<std::string> dependencies;

    bool HasLabel(std::string_view label) const;
};

// One downloadable file; cached under its name and hash, so a changed bundle is fetched again.
struct ContentBundle {
    std::string name;
    // Where it is fetched from, before the internal-id transform ("https://host/path/roles.bundle").
    std::string internalId;
    std::int64_t size = 0;
    // MD5 of the bytes, lower-case hex; the download is checked against it.
    std::string hash;
};

// A remote catalogue named by a built-in one; its hash sits beside it ("x.json" -> "x.hash").
struct RemoteCatalogRef {
    std::string id;
    std::string internalId;

    std::string HashInternalId() const;
};

class ContentCatalog {
  public:
    // Errors (not JSON, missing id, an entry without key or place, an unknown bundle) are logged
    // with `origin` and answer none.
    [[nodiscard]] static std::optional<ContentCatalog> Parse(std::string_view text, std::string_view origin);

    const std::string& id() const { return id_; }
    const std::vector<ContentEntry>& entries() const { return entries_; }
    const std::vector<ContentBundle>& bundles() const { return bundles_; }
    const std::vector<RemoteCatalogRef>& remoteCatalogs() const { return remoteCatalogs_; }

    const ContentEntry* Find(std::string_view key) const;
    const ContentBundle* FindBundle(std::string_view name) const;

  private:
    std::string id_;
    std::vector<ContentEntry> entries_;
    std::vector<ContentBundle> bundles_;
    std::vector<RemoteCatalogRef> remoteCatalogs_;
};

}  // namespace engine
