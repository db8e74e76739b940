// The layouts of the mystery gift box's screens, built into the layer manager's screen objects: the
// box list (58), the box details (59), the box-opening screen (55) and the "not enough" alert (60),
// and the entrance button of the home screen. Scene builders call them inside their construction scope.
#pragma once

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace game {

// `screen` is the layer object; its "[PageObject]" child receives the content.
void BuildOpenBoxView(engine::Transform* screen);
void BuildBoxesShowPage(engine::Transform* screen);
void BuildBoxShowPage(engine::Transform* screen);
void BuildToStoreAlertPanel(engine::Transform* screen);
// The mystery gift box's entrance: an icon button with its caption and badge.
engine::Button* BuildBoxBlindEntrance(engine::Transform* parent, float x, float y);

// The boxes of the list's cards: (lottery type, box id), top to bottom.
struct BoxCardSpec {
    int lotteryType;
    int boxId;
};
inline constexpr BoxCardSpec kBoxCards[] = {{1, 10002}, {2, 10003}, {3, 10001}};

}  // namespace game
