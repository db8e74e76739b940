// Builds the gift screens' layouts: the gift card template, the home's gifts tab (the collection with its
// two sub-pages) and the gift upgrade screen.
#pragma once

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ElementView3;
class ImagePackGameStartGameBtnView;

// A gift card of the given size under `parent`, with every reference of the card set.
// Cards in a scroll list take a button that lets drags scroll the list instead of clicking.
ElementView3* BuildGiftCard(engine::Transform* parent, glm::vec2 size, bool inScrollList = false);
// A level start control (the Play button with its hint line) centred at `at` under `parent`.
ImagePackGameStartGameBtnView* BuildStartControl(engine::Transform* parent, glm::vec2 at);
// The pre-level panel's upgrade-type chooser window (closed), carrying its ElementUpgradeTypeItems.
engine::GameObject* BuildUpgradeTypeChooser(engine::Transform* parent);
// The gifts tab's content under the tab object: the tab buttons, the collection and the favourites page.
void BuildGiftTabContent(engine::Transform* tab);
// The gift collection as a screen of its own (the level's ElementPanel): the gifts tab's content over a
// dimmed backdrop that closes it.
void BuildElementPanel(engine::Transform* screen);
// The upgrade screen's layout under its screen object.
void BuildElementsUpgradeView(engine::Transform* screen);
// The pre-level gift panel's layout under its screen object: eight ready-made cards, the targets, the
// bulk upgrade, the ways to the collection and the box store, the start control and, after a lost
// level (withGiveUp), the give-up button.
void BuildGameElementOptionsView(engine::Transform* screen, bool withGiveUp);

}  // namespace game
