/*
 * Loads the texts and colours of packs and roles from a content folder into one object that is
 * then looked up by id. Load reads the pack, role-link and English text files first, builds the
 * packs, then goes through the role records and takes each role's two colours from its background
 * picture. The helpers report trouble by throwing, and Load turns that into an empty result with a
 * message, so a caller gets complete content or none.
 */
#include "tools/media/SampleContent.h"

#include "engine/resources/CpuImage.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace samples {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    try {
        // Parse errors are thrown again with the file's name in front, which the parser does not
        // know.
        return json::parse(in);
    } catch (const json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// A missing key and a value that is not a string both give an empty string, which the callers use
// as the sign to fall back or skip.
std::string Text(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The mean colour of one row of a picture.
Colour RowMean(const engine::CpuImage& image, int y) {
    double r = 0, g = 0, b = 0;
    for (int x = 0; x < image.width; ++x) {
        const std::uint8_t* p = image.PixelAt(x, y);
        r += p[0];
        g += p[1];
        b += p[2];
    }
    // Dividing by width times 255 averages the row and brings it to the 0 to 1 range in one go.
    double n = image.width * 255.0;
    return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n)};
}

// A role background runs from the role's light colour at the top towards its deep colour (four fifths
// of the way at the bottom), under faint white rings.
void ColoursFrom(const fs::path& picture, RoleLook& role) {
    std::string error;
    auto image = engine::CpuImage::FromFile(picture, &error);
    if (!image || image->width < 1 || image->height < 2)
        throw std::runtime_error(picture.string() + ": " + (error.empty() ? "no picture" : error));
    Colour top = RowMean(*image, 0), bottom = RowMean(*image, image->height - 1);
    role.light = top;
    // The bottom row is only four fifths of the way, so the difference is divided by 0.8 to reach
    // the full deep colour: 0.9 at the top and 0.5 at the bottom give 0.9 - 0.4 / 0.8 = 0.4. The
    // clamp catches results that overshoot the range.
    role.deep = {Clamp01(top.r + (bottom.r - top.r) / 0.8f), Clamp01(top.g + (bottom.g - top.g) / 0.8f),
                 Clamp01(top.b + (bottom.b - top.b) / 0.8f)};
}

}  // namespace

std::optional<SampleContent> SampleContent::Load(const fs::path& contentDir, std::string* error) {
    try {
        SampleContent content;
        const json chapters = ReadJson(contentDir / "Json/ChapterPackages/0.json");
        const json packs = ReadJson(contentDir / "Json/ImagePackGame/0.json");
        const json locale = ReadJson(contentDir / "Locales/en.json");
        std::map<std::string, std::string> roleOfPack;
        // This map must be filled before the packs are built, as they look up their role in it.
        for (const json& p : packs.at("imagePackGame")) roleOfPack[Text(p, "Id")] = Text(p, "RoleOrThemeId");
        for (const json& p : chapters.at("Packages")) {
            PackLook pack;
            pack.id = Text(p, "Id");
            pack.title = p.contains("TitleLocales") ? Text(p["TitleLocales"], "en") : std::string();
            pack.description = p.contains("DescLocales") ? Text(p["DescLocales"], "en") : std::string();
            pack.chapters = p.contains("Chapters") ? static_cast<int>(p["Chapters"].size()) : 0;
            auto role = roleOfPack.find(pack.id);
            // A pack with no linked role uses its own id as the role id.
            pack.roleId = role != roleOfPack.end() && !role->second.empty() ? role->second : pack.id;
            if (pack.title.empty()) pack.title = pack.id;
            content.packs_.push_back(pack);
        }
        for (const auto& entry : fs::directory_iterator(contentDir / "Roles/SO")) {
            if (entry.path().extension() != ".json") continue;
            const json record = ReadJson(entry.path());
            RoleLook role;
            role.id = Text(record, "RoleId");
            if (role.id.empty()) continue;
            role.name = Text(locale, ("Role." + role.id + ".Name").c_str());
            role.home = Text(locale, ("Role." + role.id + ".Home").c_str());
            role.tagline = Text(locale, ("Role." + role.id + ".Short").c_str());
            if (role.name.empty()) role.name = role.id;
            std::string background;
            for (const json& ill : record.value("CharacterIllustrations", json::array())) {
                role.categories[Text(ill, "RoleIllustrationId")] = Text(ill, "IllustrationCategory");
                // The first illustration that names a background decides; the loop still runs on
                // to collect all categories.
                if (background.empty()) background = Text(ill, "Background");
            }
            if (background.empty())
                throw std::runtime_error(entry.path().string() + ": no background picture");
            ColoursFrom(contentDir / (background + ".png"), role);
            content.roles_[role.id] = role;
        }
        return content;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// The pointer leads into this object's own storage, so it must not outlive it; null means an
// unknown id.
const PackLook* SampleContent::Pack(const std::string& id) const {
    for (const PackLook& p : packs_)
        if (p.id == id) return &p;
    return nullptr;
}

const RoleLook* SampleContent::Role(const std::string& id) const {
    auto it = roles_.find(id);
    return it == roles_.end() ? nullptr : &it->second;
}

}  // namespace samples
