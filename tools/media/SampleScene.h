// What one sample medium shows, decided from its catalogue label and the game's content: the pack's
// setting and palette, the time of day of its chapter, where the role's figure stands, how the camera
// frames it and the caption under it. The painter draws it; the same medium gives the same scene.
#pragma once

#include "tools/media/SampleCanvas.h"
#include "tools/media/SampleContent.h"

#include <cstdint>
#include <string>

namespace samples {

enum class Setting { Sky, Garden, Sea, Room, City, Snow };
// What falls or drifts through the picture.
enum class Drift { None, Petals, Leaves, Snow, Sparkles };
enum class Framing { Full, Cover, Avatar };

struct SampleScene {
    Setting setting = Setting::Sky;
    Drift drift = Drift::Sparkles;
    Framing framing = Framing::Full;
    // 0: full day, 0.35: golden hour, 0.65: dusk, 1: night.
    float dayTime = 0;
    // Strings of lanterns over the scene; boats in the sea; an easel in a room.
    bool lanterns = false, boats = false, easel = false;
    Colour roleLight, roleDeep;
    bool figure = true;
    bool angel = false;  // wings and a halo
    float figureX = 0.28f, figureFeet = 0.95f, figureHeight = 0.55f;
    std::uint32_t seed = 1;
    // The caption; none when the title is empty.
    std::string title, subtitle;

    // The scene of a catalogue label ("P001 C2 3", "P001 C2 COVER", "Guide Avatar", "PUZZLE 2",
    // "P002 I3" for a role's illustration clip).
    static SampleScene ForLabel(const std::string& label, const SampleContent& content);
};

}  // namespace samples
