// The game's sprites by path ("Image/...", "UI/..."): a PNG at that path in the resources wins;
// otherwise the sprite is drawn from its description in content/ui/sprites.json (rounded rectangles,
// circles, rings, stars, glyphs; fills, vertical gradients, outlines, drop shadows), all packed into atlases.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SpriteLibrary {
  public:
    // Loads the table (content "ui/sprites.json") once and renders every sprite; later calls do nothing.
    static void EnsureLoaded();
    // Renders the sprites of a table given as JSON text (replacing those of the same path).
    static void LoadTable(const std::string& jsonText);
    // The sprite of a path, or null with a warning. Lookup is case-sensitive, extension-free.
    static Sprite* Get(const std::string& path);
    static std::shared_ptr<Sprite> GetShared(const std::string& path);
    static bool Has(const std::string& path);
    static std::vector<std::string> Paths();
    // Draws one description (a JSON object) into an RGBA texture; returns it with its nine-slice border.
    static std::shared_ptr<Texture2D> Rasterize(const std::string& descriptionJson,
                                                glm::vec4* border = nullptr);
    static void Clear();
};

}  // namespace engine
