// The level HUD's score feedback as the scene lays it out: the presenter over the HUD with its three
// popups (number, equation, the favourite, combo and lucky badges, glow, impact and particles), four
// voices with the score sounds and four receipts.
#pragma once

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class GiftScorePopup;
class GiftScorePresenter;

namespace GiftScoreViews {

inline constexpr int PopupCount = 3;
inline constexpr int VoiceCount = 4;
inline constexpr int ReceiptCount = 4;

// The presenter stretched over `parent`; `comboObstacle` is the combo widget (may be null).
GiftScorePresenter* BuildPresenter(engine::Transform* parent, engine::RectTransform* comboObstacle);
// One popup under `parent`, hidden.
GiftScorePopup* BuildPopup(engine::Transform* parent, const GiftScorePresenter& presenter, int index);

}  // namespace GiftScoreViews

}  // namespace game
