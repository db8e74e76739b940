// The game's look in numbers: one palette and one type scale, read from content/ui/sprites.json
// ("palette", "type") with the defaults below, used by every screen instead of literal colours and sizes.
#pragma once

#include "engine/render/Color.h"

#include <map>
#include <string>

namespace engine {

struct Palette {
    Color background = Color::FromBytes(0x2B, 0x1B, 0x4E);  // deep violet
    Color surface = Color::FromBytes(0xFF, 0xF7, 0xEC);     // warm cream panels
    Color surfaceAlt = Color::FromBytes(0xF3, 0xE3, 0xFF);  // lilac cards
    Color primary = Color::FromBytes(0xFF, 0x8A, 0x3D);     // orange call to action
    Color primaryDark = Color::FromBytes(0xD9, 0x5B, 0x16);
    Color secondary = Color::FromBytes(0x4C, 0xB7, 0xFF);  // sky blue
    Color secondaryDark = Color::FromBytes(0x22, 0x7F, 0xD1);
    Color accent = Color::FromBytes(0xFF, 0xD2, 0x3F);  // gold (coins, stars)
    Color success = Color::FromBytes(0x38, 0xB2, 0x8F);
    Color warning = Color::FromBytes(0xF2, 0x96, 0x33);
    Color danger = Color::FromBytes(0xD9, 0x4C, 0x75);
    Color text = Color::FromBytes(0x3A, 0x22, 0x5C);  // dark plum on light surfaces
    Color textMuted = Color::FromBytes(0x8A, 0x76, 0xA6);
    Color textOnDark = Color::FromBytes(0xFF, 0xFF, 0xFF);
    Color outline = Color::FromBytes(0x5A, 0x2E, 0x86);
    Color shadow = Color::FromBytes(0x1A, 0x0B, 0x30, 0x80);
};

struct TypeScale {
    float display = 56;
    float title = 40;
    float heading = 30;
    float body = 24;
    float caption = 20;
    float small = 16;
};

class Theme {
  public:
    static const Palette& palette();
    static const TypeScale& type();
    // A palette colour by name ("primary", "text", ...) or a literal ("#RRGGBB"); white when unknown.
    static Color ColorNamed(const std::string& nameOrHex);
    // Reads "palette" and "type" from the look's JSON text; keeps defaults for what it lacks.
    static void Load(const std::string& jsonText);
    static void ResetToDefaults();
};

}  // namespace engine
