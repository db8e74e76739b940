// What the sample media show, read from the game's own content: the image packs of the chapter
// configuration (title, description, chapters), the role or theme of each pack (its name and home in
// the English locale table) and the role's colours, taken from the role's own background picture.
#pragma once

#include "tools/media/SampleCanvas.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace samples {

struct RoleLook {
    std::string id;
    std::string name;  // "Mira"
    std::string home;  // "Willow Lane Garden"
    std::string tagline;
    Colour light, deep;
    // Illustration id ("I2") to its category ("Seaside").
    std::map<std::string, std::string> categories;
};

struct PackLook {
    std::string id;
    std::string title;  // "Mira's Garden"
    std::string description;
    std::string roleId;
    int chapters = 0;
};

class SampleContent {
  public:
    // None, with the reason in `error`, when a file is missing or not of its shape.
    static std::optional<SampleContent> Load(const std::filesystem::path& contentDir, std::string* error);

    const PackLook* Pack(const std::string& id) const;
    const RoleLook* Role(const std::string& id) const;
    // The packs in the configuration's order.
    const std::vector<PackLook>& Packs() const { return packs_; }

  private:
    std::vector<PackLook> packs_;
    std::map<std::string, RoleLook> roles_;
};

}  // namespace samples
