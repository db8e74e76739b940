/*
 * Tells whether a stored media file still belongs to a given medium, by means of a small JSON
 * record kept for each file. Record writes the medium's ids, URL and the file's byte size once the
 * file is in place; Check compares them later, and Forget removes file and record together.
 */
#include "game/ChapterPackages/StoredMediumIdentity.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace game {

namespace {

std::string UrlOf(const MediaResource& medium) {
    return medium.MediaData ? medium.MediaData->MediaUrl.value_or("") : std::string();
}

}  // namespace

// The strongest identifier known on either side decides alone. Ids "7" and "" differ even when the
// URLs match, and two media without any identifier are not the same.
bool StoredMediumIdentity::SameMedium(const std::string& idA, const std::string& hidA,
                                      const std::string& urlA, const std::string& idB,
                                      const std::string& hidB, const std::string& urlB) {
    if (!idA.empty() || !idB.empty()) return idA == idB;
    if (!hidA.empty() || !hidB.empty()) return hidA == hidB;
    return !urlA.empty() && urlA == urlB;
}

StoredMediumIdentity::Verdict StoredMediumIdentity::Check(const std::string& file,
                                                          const MediaResource& medium) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return Verdict::Missing;
    const std::uint64_t size = fs::file_size(file, ec);
    if (ec) return Verdict::Other;
    std::ifstream in(RecordPathFor(file), std::ios::binary);
    if (!in) return Verdict::Unrecorded;
    // Parsing is set not to throw; broken text gives a value that is no object and fails the test
    // below.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    // A record that cannot be read vouches for nothing.
    if (!record.is_object() || !record.contains("Size") || !record["Size"].is_number_unsigned())
        return Verdict::Other;
    // A missing or non-string field reads as empty, which SameMedium treats as unknown.
    auto field = [&record](const char* key) {
        auto it = record.find(key);
        return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // A different size means the file was changed or cut short after it was recorded, whatever the
    // ids say.
    if (record["Size"].get<std::uint64_t>() != size) return Verdict::Other;
    return SameMedium(field("Id"), field("Hid"), field("Url"), medium.Id.value_or(""),
                      medium.Hid.value_or(""), UrlOf(medium))
               ? Verdict::Same
               : Verdict::Other;
}

bool StoredMediumIdentity::Record(const std::string& file, const MediaResource& medium) {
    std::error_code ec;
    const std::uint64_t size = fs::file_size(file, ec);
    if (ec) return false;
    const std::string text = nlohmann::json{
        {"Id", medium.Id.value_or("")},
        {"Hid", medium.Hid.value_or("")},
        {"Url", UrlOf(medium)},
        {"Size", size}}.dump();
    const std::string path = RecordPathFor(file);
    // Written aside and renamed, so a failed write leaves an earlier record intact.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, path, ec);
    if (!ec) return true;
    fs::remove(temporary, ec);
    return false;
}

// Errors are ignored, so a file or record that is already gone does no harm.
void StoredMediumIdentity::Forget(const std::string& file) {
    std::error_code ec;
    fs::remove(file, ec);
    fs::remove(RecordPathFor(file), ec);
}

}  // namespace game
