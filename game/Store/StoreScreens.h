// The store's screens built in code: the store with its tabs (the home's shop tab and the level's
// StorePanel), the energy store, the VIP screen, the no-ads package screen, the buy window and the
// temporary gem store's template.
#pragma once

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The tab buttons and the five tab panels inside `parent` (stretched over it).
void BuildStoreTabs(engine::Transform* parent);
// The VIP screen's content on a card inside `parent` (the home's VIP tab).
void BuildVipPanel(engine::Transform* parent);
// Builds the screen when it is one of the store's; false otherwise. `inLevel` adds what the level's
// copy needs (the store's own close button and clock hold are the caller's).
bool BuildStoreScreen(engine::Transform* screen, const std::string& name);
// The temporary gem store's screen under `parent` (what its template builds).
engine::GameObject* BuildTemporaryGemStore(engine::Transform* parent);
// The temporary gem store's template ("TemporaryGemStorePanel"), registered once.
void RegisterTemporaryGemStoreTemplate();

}  // namespace game
