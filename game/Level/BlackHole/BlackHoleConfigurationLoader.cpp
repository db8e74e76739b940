/*
 * Reads the black-hole tuning record from a local copy and returns it with unusable numbers
 * replaced. LoadChecked runs the loader without waiting, falls back to a default record when there
 * is no data, and passes either one through Checked.
 */
#include "game/Level/BlackHole/BlackHoleConfigurationLoader.h"

#include "game/Config/Loaders/ConfigDataLoaderMembers.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

// Matches the extern template declaration in the header; without this instantiation its users
// would not link.
template class ConfigurationSystem::Loaders::ConfigDataLoader<BlackHoleConfiguration>;

namespace {

template <class V>
void Reset(V& field, V fallback, const std::string& source, const char* name, const char* why) {
    // Logged before the assignment, because the message prints the rejected value.
    engine::Debug::LogError(fmt::format("[BlackHoleConfiguration] {0}: {1} {2} ({3}); using {4}", source,
                                        name, field, why, fallback));
    field = fallback;
}

}  // namespace

BlackHoleConfiguration BlackHoleConfiguration::Checked(const std::string& source) const {
    const BlackHoleConfiguration d;
    BlackHoleConfiguration c = *this;
    // The negated comparison also catches NaN, for which every comparison is false; isfinite then
    // rules out infinity.
    if (!(c.spawnInterval > 0) || !std::isfinite(c.spawnInterval))
        Reset(c.spawnInterval, d.spawnInterval, source, "spawnInterval", "must be above 0");
    if (c.maxObjectsOnScreen < 0)
        Reset(c.maxObjectsOnScreen, d.maxObjectsOnScreen, source, "maxObjectsOnScreen", "is negative");
    if (c.baseScorePerObject < 0)
        Reset(c.baseScorePerObject, d.baseScorePerObject, source, "baseScorePerObject", "is negative");
    if (c.comboBonus < 0) Reset(c.comboBonus, d.comboBonus, source, "comboBonus", "is negative");
    if (!(c.rewardMultiplier >= 0) || !std::isfinite(c.rewardMultiplier))
        Reset(c.rewardMultiplier, d.rewardMultiplier, source, "rewardMultiplier", "must be 0 or more");
    if (!(c.minspawnRadius >= 0) || !std::isfinite(c.minspawnRadius))
        Reset(c.minspawnRadius, d.minspawnRadius, source, "minspawnRadius", "must be 0 or more");
    if (!(c.maxspawnRadius >= 0) || !std::isfinite(c.maxspawnRadius))
        Reset(c.maxspawnRadius, d.maxspawnRadius, source, "maxspawnRadius", "must be 0 or more");
    // Runs after each radius has been checked alone. Both are reset because one default could
    // still clash with the other value: for 6 and 3, a minimum of 3.6 would remain above 3, so the
    // pair becomes 3.6 and 4.8.
    if (c.minspawnRadius > c.maxspawnRadius) {
        Reset(c.minspawnRadius, d.minspawnRadius, source, "minspawnRadius", "is above maxspawnRadius");
        c.maxspawnRadius = d.maxspawnRadius;
    }
    return c;
}

BlackHoleConfiguration BlackHoleConfigurationLoader::LoadChecked() {
    BlackHoleConfigurationLoader loader;
    try {
        // Without a remote address the loader reads its local copies at once.
        engine::Task<void> init = loader.InitializeAsync(std::nullopt);
        // An unfinished task is not waited for; the code goes on with whatever Data() holds.
        if (init.IsCompleted()) init.Result();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[BlackHoleConfigurationLoader] ") + e.what());
    }
    const std::shared_ptr<BlackHoleConfiguration>& data = loader.Data();
    return (data ? *data : BlackHoleConfiguration{}).Checked(loader.ConfigResourcePath());
}

}  // namespace game
