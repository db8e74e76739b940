/*
 * Reads the catalogue of sample media from JSON, checks it as a whole, and then answers look-ups
 * by hid, by tag name and by file. Load fetches the text and hands it to FromJsonText, which
 * throws inside at the first wrong entry and turns that into an empty result with a reason, so a
 * caller gets a complete catalogue or none. The look-ups rely on what parsing has checked: unique
 * hids, and paths that begin with the media prefix. FindHid and Select hand out pointers into
 * Media, which hold only while that vector is neither changed nor destroyed.
 */
#include "services/src/MediaCatalog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

namespace services {

namespace {

// Empty parts are kept: "a&&b" gives "a", "" and "b", and an empty text gives one empty part, so
// the result always has at least one element.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// A missing key reads as an empty text while a value of another type throws, so the caller decides
// which empty fields it refuses.
std::string Text(const nlohmann::json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return {};
    if (!it->is_string()) throw std::runtime_error(where + "." + key + " is not a text");
    return it->get<std::string>();
}

// Takes a single name right under the prefix: "/media/a.jpg" passes, but "/media/",
// "/media/x/a.jpg" and "/media/a..jpg" do not. FileNames counts on the prefix being there when it
// cuts it off.
bool IsMediaPath(const std::string& path) {
    if (!path.starts_with(MediaCatalog::kMediaPrefix)) return false;
    std::string name = path.substr(std::char_traits<char>::length(MediaCatalog::kMediaPrefix));
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

// An empty list of names would match every medium; Select cannot pass one, since SplitAt yields at
// least one part.
bool CatalogMedium::HasTags(const std::vector<std::string>& names) const {
    return std::all_of(names.begin(), names.end(), [this](const std::string& name) {
        return std::find(tags.begin(), tags.end(), name) != tags.end();
    });
}

std::optional<MediaCatalog> MediaCatalog::Load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromJsonText(text, error);
}

std::optional<MediaCatalog> MediaCatalog::FromJsonText(const std::string& text, std::string* error) {
    // One handler serves the parser's errors, a missing "Media" from at() and the checks' own
    // throws; the half-filled catalogue is dropped on the way out.
    try {
        nlohmann::json root = nlohmann::json::parse(text);
        if (!root.is_object()) throw std::runtime_error("the catalogue is not a JSON object");
        MediaCatalog catalog;
        const nlohmann::json tagValues = root.value("TagValues", nlohmann::json::object());
        if (!tagValues.is_object()) throw std::runtime_error("TagValues is not an object");
        for (const auto& [name, value] : tagValues.items()) {
            if (!value.is_string()) throw std::runtime_error("TagValues." + name + " is not a text");
            catalog.TagValues[name] = value.get<std::string>();
        }
        const nlohmann::json& media = root.at("Media");
        if (!media.is_array()) throw std::runtime_error("Media is not a list");
        std::set<int> ids;
        std::set<std::string> hids;
        for (std::size_t i = 0; i < media.size(); ++i) {
            const nlohmann::json& m = media[i];
            std::string where = "Media[" + std::to_string(i) + "]";
            if (!m.is_object() || !m.contains("id") || !m["id"].is_number_integer())
                throw std::runtime_error(where + " has no integer id");
            CatalogMedium medium;
            medium.id = m["id"].get<int>();
            medium.hid = Text(m, "hid", where);
            medium.label = Text(m, "label", where);
            const nlohmann::json tags = m.value("tags", nlohmann::json::array());
            if (!tags.is_array()) throw std::runtime_error(where + ".tags is not a list");
            for (const auto& tag : tags) {
                if (!tag.is_string())
                    throw std::runtime_error(where + ".tags holds a value that is not a text");
                medium.tags.push_back(tag.get<std::string>());
            }
            nlohmann::json files = m.value("files", nlohmann::json::object());
            medium.l = Text(files, "l", where + ".files");
            medium.s = Text(files, "s", where + ".files");
            medium.v = Text(files, "v", where + ".files");
            // An empty path passes here because thumbnail and video are optional; the check after
            // the loop is the one that insists on a picture.
            for (const std::string* path : {&medium.l, &medium.s, &medium.v})
                if (!path->empty() && !IsMediaPath(*path))
                    throw std::runtime_error(where + ": " + *path + " is not a file under /media/");
            if (medium.l.empty()) throw std::runtime_error(where + " has no picture (files.l)");
            // insert reports false when the id is already there, so one call both tests for a
            // repeat and records the id for the media that follow.
            if (!ids.insert(medium.id).second)
                throw std::runtime_error(where + " repeats id " + std::to_string(medium.id));
            if (medium.hid.empty() || !hids.insert(medium.hid).second)
                throw std::runtime_error(where + " has an empty or repeated hid");
            catalog.Media.push_back(std::move(medium));
        }
        return catalog;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

const CatalogMedium* MediaCatalog::FindHid(const std::string& hid) const {
    for (const CatalogMedium& m : Media)
        if (m.hid == hid) return &m;
    return nullptr;
}

// With P1 mapped to "10" and C2 to "7", "P1&C2" gives "10&7". Separators survive around empty
// parts, so "P1&" gives "10&". An empty name gives an empty key, which differs from no result:
// that means a part is unknown.
std::optional<std::string> MediaCatalog::TagKey(const std::string& tagName) const {
    if (tagName.empty()) return std::string();
    std::string key;
    bool first = true;
    for (const std::string& part : SplitAt(tagName, '&')) {
        if (!first) key += '&';
        first = false;
        if (part.empty()) continue;
        auto it = TagValues.find(part);
        if (it == TagValues.end()) return std::nullopt;
        key += it->second;
    }
    return key;
}

// The media come in catalogue order, and fewer than `count` come back when too few match. A count
// of zero or less gives an empty list, because the size test runs before the first medium is
// looked at.
std::vector<const CatalogMedium*> MediaCatalog::Select(const std::string& tagName, int count) const {
    std::vector<const CatalogMedium*> chosen;
    std::vector<std::string> names = SplitAt(tagName, '&');
    for (const CatalogMedium& m : Media) {
        if (static_cast<int>(chosen.size()) >= count) break;
        if (m.HasTags(names)) chosen.push_back(&m);
    }
    return chosen;
}

// Media may share a file, so the set lets through only the first use of a path, while the vector
// keeps the order of first use: picture, thumbnail, video of each medium in turn.
std::vector<std::string> MediaCatalog::FileNames() const {
    std::vector<std::string> names;
    std::set<std::string> seen;
    const std::size_t prefix = std::char_traits<char>::length(kMediaPrefix);
    for (const CatalogMedium& m : Media)
        for (const std::string* path : {&m.l, &m.s, &m.v})
            if (!path->empty() && seen.insert(*path).second) names.push_back(path->substr(prefix));
    return names;
}

}  // namespace services
