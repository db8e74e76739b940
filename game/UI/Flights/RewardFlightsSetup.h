// Puts a working reward-flight manager into a scene: the particle systems of each kind of reward,
// attractors on the counters they fly to, and the two "+N" popup templates. Scene builders call it.
#pragma once

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class PSEffectManager;
class ValueChangedPopup;

// The counters rewards fly to; a kind whose target is absent flies nothing (its flights answer false).
struct RewardFlightTargets {
    engine::RectTransform* coin = nullptr;
    engine::RectTransform* gem = nullptr;
    engine::RectTransform* energy = nullptr;
    engine::RectTransform* starBar = nullptr;  // the level's star bar (stars and lucky stars)
    engine::RectTransform* go1 = nullptr;
    engine::RectTransform* go3 = nullptr;
    engine::RectTransform* shuffle = nullptr;
    engine::RectTransform* roleShards = nullptr;
};

// Builds the manager as a full-screen layer under `canvasRoot` (a canvas, or a rectangle stretched
// over one), as its last child: build it after the panels it draws over. Opens its own construction
// scope, so it may be called inside the scene builder's or outside any. Also registers the lucky-star
// materials. Answers the manager (the scene's PSEffectManager::Instance()).
PSEffectManager* BuildRewardFlights(engine::Transform* canvasRoot, const RewardFlightTargets& targets);

// A switched-off template of the floating "+N" popup (glow, bold outlined label, burst) under `parent`.
ValueChangedPopup* BuildValuePopupTemplate(engine::Transform* parent, const char* name, float fontSize);

// Registers "LuckyStarFlightHead", "LuckyStarFlightRibbon" and "LuckyStarFlightSparkle" with the
// built-in materials, once.
void RegisterLuckyStarMaterials();

}  // namespace game
