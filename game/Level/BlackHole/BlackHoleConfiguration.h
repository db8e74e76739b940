// The black-hole challenge's tuning, the file "Json/BlackHole/0": how often and how many objects spawn
// in the ring around the black hole, what a pick and a triple score, and how many coins a point is worth.
#pragma once

#include "engine/json/JsonRecord.h"

#include <string>

namespace game {

struct BlackHoleConfiguration {
    bool clockwise = false;
    float gameDuration = 60;
    float spawnInterval = 0.6f;
    int maxObjectsOnScreen = 8;
    float minSpeed = 20, maxSpeed = 40;
    float minInwardSpeed = 0.2f, maxInwardSpeed = 0.5f;
    float minspawnRadius = 3.6f, maxspawnRadius = 4.8f;
    float sizeChangeFactor = 1;
    int baseScorePerObject = 10;
    int comboBonus = 30;
    float rewardMultiplier = 0.25f;

    // The record with every number the mode cannot use put back to its default, one error line each
    // naming `source` and the field: a non-positive interval (it would spawn within one frame for ever),
    // a negative object count, score or multiplier, a negative radius, a minimum radius above the maximum.
    [[nodiscard]] BlackHoleConfiguration Checked(const std::string& source) const;
};
ENGINE_JSON_RECORD(BlackHoleConfiguration, clockwise, gameDuration, spawnInterval, maxObjectsOnScreen,
                   minSpeed, maxSpeed, minInwardSpeed, maxInwardSpeed, minspawnRadius, maxspawnRadius,
                   sizeChangeFactor, baseScorePerObject, comboBonus, rewardMultiplier)

}  // namespace game
