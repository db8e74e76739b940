// The HUD's score feedback of eliminations: the popups that show how each score was made. What stands
// here today is the component the level's gifts look for; its popups come with the HUD.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GiftScorePresenter : public engine::ComponentBase<GiftScorePresenter> {};

}  // namespace game
