// The templates of the gifts' scene objects, built in code from the gift models: the root carries the
// ElementPrefab and the body; "[Unit]" a switched-off renderer and the two sparkle effects ("[AuraPS]"
// on landing in the dock, "[GlowPS]" on the pop), in the gift's colours; "[ROOT]" the four stage
// models "0" to "3", each with its mesh, convex collider, outline and the tappable Object.
#pragma once

#include <glm/vec3.hpp>

#include <string>

namespace engine {
class GameObject;
}

namespace game {

class GiftTemplates {
  public:
    GiftTemplates() = delete;

    static constexpr const char* kFolder = "Gifts/Templates";
    // The dock turns a gift's face (its -z side) up towards the level camera, which looks down on the
    // dock from the player's side.
    static constexpr glm::vec3 kRotationInDock{50, 0, 0};

    // "Gifts/Templates/G_1001": the template path, also its content key.
    [[nodiscard]] static std::string PathOf(int giftId);
    // Registers the template of every gift of the model table (again: replaces them).
    static void RegisterAll();
    static void Register(int giftId);
    // What the template of a gift builds: inactive stages but "0", on the layer "Dynamic".
    static engine::GameObject* Build(int giftId);
};

}  // namespace game
