// The built-in item assets, made in code: the candy, bomb and rocket models ("BombItem/Prefabv2/...":
// a small model with a trigger collider and its ItemData) and their 3D effects ("Effect/3D/...": bursts
// of particles lasting 1 to 2 s). The mirror has no assets.
#pragma once

namespace game {

class ItemTemplates {
  public:
    ItemTemplates() = delete;
    // Safe to call again.
    static void Register();
};

}  // namespace game
