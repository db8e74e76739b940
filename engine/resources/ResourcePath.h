// Resource paths as the game spells them ("Json/GameLevel/0", "Image/Role/RoleBorder00"): relative,
// '/'-separated, never leaving the content folder. Everything that turns a path into a file goes
// through Sanitize first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ResourcePath {
  public:
    // The path in its one canonical form ("a/b/c": '\' read as '/', empty and "." segments dropped),
    // or none when it is empty, absolute, has a ".." segment, a drive letter or a NUL character.
    [[nodiscard]] static std::optional<std::string> Sanitize(std::string_view path);
    // "Json/GameLevel/0.json" -> "json"; "" when the last segment has no extension.
    static std::string Extension(std::string_view path);
    // Last segment without its extension: "Locales/en.json" -> "en".
    static std::string Name(std::string_view path);
};

}  // namespace engine
