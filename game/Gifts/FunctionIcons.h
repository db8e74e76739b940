// The look of a home feature icon: a rounded button with the feature's picture, its caption under it,
// a badge at the corner and the lock widget over the picture, carrying a FunctionIconView.
#pragma once

#include "game/Gifts/FunctionEnum.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {
class Transform;
}

namespace game {

class FunctionIconView;

FunctionIconView* BuildFunctionIcon(engine::Transform* parent, const std::string& name,
                                    const std::string& icon, glm::vec2 position, FunctionEnum function);

// The picture of a feature's icon; empty for the features without a home icon.
[[nodiscard]] std::string FunctionIconSprite(FunctionEnum function);
// The icon templates "FunctionPrefabs/<feature>" of every feature with a picture, each named after its
// feature; registered once.
void RegisterFunctionIconTemplates();

}  // namespace game
