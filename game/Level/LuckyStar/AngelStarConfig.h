// The lucky star's tuning: when it visits a level, what its boost costs and does, and how long each
// step of its visit lasts. The common configuration's "specialitems" section carries one.
#pragma once

#include "engine/json/JsonRecord.h"

#include <optional>

namespace game {

struct AngelStarConfig {
    float EliminationRatio = 0.05f;
    float ProgressThreshold = 0.1f;
    float LaterProgressThreshold = 0.4f;
    float BoostCompletionRatio = 0.9f;
    int DailyFreeUses = 1;
    int GemPrice = 100;
    float BoostSeconds = 60.0f;
    int ExperienceMultiplier = 2;
    float OfferSeconds = 60.0f;
    float VisitorWarningSeconds = 10.0f;
    float VisitorBubbleSeconds = 2.5f;
    float EntrySeconds = 1.1f;
    float ExitSeconds = 0.8f;
    float ActivationSeconds = 1.0f;
    int FinalCountdownSeconds = 4;
    int DemoComboExperience = 84;

    // The copy in force for a level: each value out of its range takes the default, then the linked
    // values are brought in line (later threshold not below the first, warning within the visit, final
    // countdown within the boost). The source is left as it is.
    [[nodiscard]] AngelStarConfig Snapshot() const;
};
ENGINE_JSON_RECORD(AngelStarConfig, EliminationRatio, ProgressThreshold, LaterProgressThreshold,
                   BoostCompletionRatio, DailyFreeUses, GemPrice, BoostSeconds, ExperienceMultiplier,
                   OfferSeconds, VisitorWarningSeconds, VisitorBubbleSeconds, EntrySeconds, ExitSeconds,
                   ActivationSeconds, FinalCountdownSeconds, DemoComboExperience)

// The "specialitems" section: the in-level special items' tuning, today the lucky star's.
struct SpecialItemsConfig {
    AngelStarConfig AngelStar;
};
ENGINE_JSON_RECORD(SpecialItemsConfig, AngelStar)

// The tuning set in the scene, the fallback when the configuration has none.
struct AngelStarSettings {
    std::optional<AngelStarConfig> Parameters = AngelStarConfig{};
};

}  // namespace game
