/*
 * Reads the content folder's table of configuration versions and keeps the highest version of each
 * configuration with its MD5. Load checks each version through VersionOf, where 0 stands for an
 * invalid one. A fault inside one entry costs that entry alone, while an unreadable table gives an
 * empty map.
 */
#include "services/src/ConfigRevisions.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <iterator>

namespace services {

namespace {

// A version is a whole number of 1 or more written as a member name: "1", "12".
int VersionOf(const std::string& name) {
    int version = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), version);
    // from_chars stops at the first character that does not fit, so end must reach the name's end:
    // "12" gives 12, while "2a", "0" and a number too large for int give 0.
    return error == std::errc() && end == name.data() + name.size() && version >= 1 ? version : 0;
}

}  // namespace

std::map<std::string, ConfigRevisions::Entry> ConfigRevisions::Load(const std::filesystem::path& contentDir) {
    std::map<std::string, Entry> revisions;
    const std::filesystem::path file = contentDir / kFile;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return revisions;
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Debug::LogError(fmt::format(
            "[ConfigRevisions] {} is not a JSON object; the settings' versions apply alone", file.string()));
        return revisions;
    }
    for (const auto& [name, versions] : root.items()) {
        Entry entry;
        if (versions.is_object()) {
            for (const auto& [version, md5] : versions.items()) {
                const int number = VersionOf(version);
                if (number == 0 || !md5.is_string()) {
                    // One bad member voids the entry, even after good ones: "1" followed by "x"
                    // ends at 0.
                    entry.Version = 0;
                    break;
                }
                // Compared as numbers, because the members come sorted as text, with "10" before
                // "2".
                if (number > entry.Version) entry = {number, md5.get<std::string>()};
            }
        }
        // An empty object or a value of another kind also ends here, its version still at the
        // starting 0.
        if (entry.Version == 0) {
            engine::Debug::LogError(
                fmt::format("[ConfigRevisions] {}: \"{}\" is no object of versions (\"1\", \"2\", ...) to "
                            "MD5 texts; left out",
                            file.string(), name));
            continue;
        }
        revisions[name] = std::move(entry);
    }
    return revisions;
}

}  // namespace services
