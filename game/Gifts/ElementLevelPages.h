// The layout of the two gift-level pages under their screen objects: the warning (a broken heart and
// its title) and the options block with its title, the two options, the start control and the guide
// hand. The home's warning (52) closes by its mask or close button; the level's fail page (51) offers
// giving up instead.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class ElementLevelWarning;

ElementLevelWarning* BuildElementLevelLowWarning(engine::Transform* screen);
ElementLevelWarning* BuildElementLevelNotEnoughFail(engine::Transform* screen);

}  // namespace game
