/*
 * Reads a content catalogue from JSON text into bundles, assets and references to remote
 * catalogues, and finds entries by name. Parse refuses the whole catalogue at the first record
 * that breaks a rule and logs the origin and the reason, so a caller gets a complete catalogue or
 * nothing. Bundles are read before assets because an asset's bundle name is checked against them.
 * The small readers turn missing or wrongly typed fields into empty values, and the checks that
 * follow decide whether empty is allowed.
 */
#include "engine/content/ContentCatalog.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <set>

namespace engine {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a has. The
    // casts matter since std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A number or null reads like a missing field, so an "id" of 7 is refused just as no id is.
std::string Text(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<std::string> Texts(const nlohmann::json& object, const char* name) {
    std::vector<std::string> out;
    auto it = object.find(name);
    if (it == object.end() || !it->is_array()) return out;
    // Items that are not text, or are empty, are skipped without refusing the catalogue.
    for (const auto& item : *it)
        if (item.is_string() && !item.get_ref<const std::string&>().empty())
            out.push_back(item.get<std::string>());
    return out;
}

// Bundles and catalogues are cached under their names: nothing that could leave the cache folder.
bool SafeName(std::string_view s) {
    // The explicit length of 3 keeps the NUL character in the search set; without it the string
    // would end there.
    return !s.empty() && s != "." && s != ".." &&
           s.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool IsHex(std::string_view s) {
    // True for an empty text as well, so a bundle may come without a hash.
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

ContentKind ParseContentKind(std::string_view name) {
    // A name that matches no kind is no error here; Parse only warns about it.
    return EnumFromName<ContentKind>(name).value_or(ContentKind::Unknown);
}

const char* ContentKindName(ContentKind kind) {
    std::string_view name = EnumName(kind);
    return name.empty() ? "unknown" : name.data();
}

bool ContentEntry::HasLabel(std::string_view label) const {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

std::string RemoteCatalogRef::HashInternalId() const {
    std::string_view id = internalId;
    // The size test comes first because size() - 5 would wrap round on a shorter id. "a/main.JSON"
    // becomes "a/main.hash", while "a/main.bin" becomes "a/main.bin.hash".
    if (id.size() >= 5 && EqualsIgnoreCase(id.substr(id.size() - 5), ".json")) id.remove_suffix(5);
    return std::string(id) + ".hash";
}

std::optional<ContentCatalog> ContentCatalog::Parse(std::string_view text, std::string_view origin) {
    auto fail = [&](const std::string& why) -> std::optional<ContentCatalog> {
        Debug::LogError(fmt::format("[ContentCatalog] Refused catalogue {}: {}", origin, why));
        return std::nullopt;
    };
    // The false turns exceptions off: broken text gives a discarded value, which the next line
    // refuses.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");

    ContentCatalog catalog;
    catalog.id_ = Text(root, "id");
    if (catalog.id_.empty()) return fail("no \"id\"");

    // A section that is missing or is not an array counts as empty.
    if (auto it = root.find("bundles"); it != root.end() && it->is_array()) {
        for (const auto& b : *it) {
            if (!b.is_object()) return fail("a bundle that is not an object");
            ContentBundle bundle;
            bundle.name = Text(b, "name");
            bundle.internalId = Text(b, "location");
            bundle.hash = Text(b, "hash");
            // Kept in lower case, so "AB12" and "ab12" give the same hash text.
            std::transform(bundle.hash.begin(), bundle.hash.end(), bundle.hash.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            auto size = b.find("size");
            // A missing or non-integer size leaves the default in place; a negative one is refused
            // below.
            if (size != b.end() && size->is_number_integer()) bundle.size = size->get<std::int64_t>();
            if (bundle.name.empty() || bundle.internalId.empty() || bundle.size < 0)
                return fail(
                    fmt::format("bundle \"{}\" lacks a name, a location or a valid size", bundle.name));
            if (!SafeName(bundle.name) || !IsHex(bundle.hash))
                return fail(fmt::format(
                    "bundle \"{}\" has a name that is no file name or a hash that is not hex", bundle.name));
            if (catalog.FindBundle(bundle.name))
                return fail(fmt::format("bundle \"{}\" listed twice", bundle.name));
            catalog.bundles_.push_back(std::move(bundle));
        }
    }

    std::set<std::string, std::less<>> keys;
    if (auto it = root.find("assets"); it != root.end() && it->is_array()) {
        for (const auto& a : *it) {
            if (!a.is_object()) return fail("an asset that is not an object");
            ContentEntry entry;
            entry.key = Text(a, "key");
            entry.kind = ParseContentKind(Text(a, "kind"));
            entry.labels = Texts(a, "labels");
            entry.location = Text(a, "location");
            entry.bundle = Text(a, "bundle");
            entry.dependencies = Texts(a, "dependencies");
            if (entry.key.empty()) return fail("an asset without a key");
            // The two tests are equal when both fields are empty or both are set, and either case
            // is refused.
            if (entry.location.empty() == entry.bundle.empty())
                return fail(fmt::format("asset \"{}\" needs exactly one of location and bundle", entry.key));
            if (!entry.bundle.empty() && !catalog.FindBundle(entry.bundle))
                return fail(
                    fmt::format("asset \"{}\" names the unknown bundle \"{}\"", entry.key, entry.bundle));
            // insert reports false for a key already seen. Find returns the first match, so a
            // second entry under the same key could never be reached.
            if (!keys.insert(entry.key).second)
                return fail(fmt::format("asset \"{}\" listed twice", entry.key));
            // Only a warning, so one unfamiliar kind does not cost the rest of the catalogue. The
            // text is read again because the entry keeps just the parsed value.
            if (entry.kind == ContentKind::Unknown)
                Debug::LogWarning(fmt::format("[ContentCatalog] {}: asset \"{}\" has an unknown kind \"{}\"",
                                              origin, entry.key, Text(a, "kind")));
            catalog.entries_.push_back(std::move(entry));
        }
    }

    if (auto it = root.find("remoteCatalogs"); it != root.end() && it->is_array()) {
        for (const auto& r : *it) {
            // A record that is not an object gets an empty id and location and so fails the check
            // below. The id must pass as a file name; the location need only be present.
            RemoteCatalogRef ref{r.is_object() ? Text(r, "id") : "",
                                 r.is_object() ? Text(r, "location") : ""};
            if (!SafeName(ref.id) || ref.internalId.empty())
                return fail("a remote catalogue without a usable id or a location");
            catalog.remoteCatalogs_.push_back(std::move(ref));
        }
    }
    return catalog;
}

// Scans in order and compares exactly, case included. The pointer leads into the catalogue's own
// list, so it must not be used after the catalogue is gone.
const ContentEntry* ContentCatalog::Find(std::string_view key) const {
    for (const auto& e : entries_)
        if (e.key == key) return &e;
    return nullptr;
}

const ContentBundle* ContentCatalog::FindBundle(std::string_view name) const {
    for (const auto& b : bundles_)
        if (b.name == name) return &b;
    return nullptr;
}

}  // namespace engine
