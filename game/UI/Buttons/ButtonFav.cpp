#include "game/UI/Buttons/ButtonFav.h"

#include "game/Audio/Audio.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace game {

namespace {

// A punch that starts while the last one still runs would start from a swollen scale: the last one
// is completed first, so the button always returns to its own size.
void Punch(engine::Transform* t, glm::vec3 amount, float seconds) {
    engine::Tweens::Kill(t, true);
    engine::DOPunchScale(t, amount, seconds, 10, 1.0f);
}

}  // namespace

void ButtonFav::Awake() {
    if (engine::Button* fav = btnFav.get())
        fav->onClick().AddListener(engine::Bind<&ButtonFav::OnClickFav>(this));
    if (engine::Button* unFav = btnUnFav.get())
        unFav->onClick().AddListener(engine::Bind<&ButtonFav::OnClickUnFav>(this));
}

void ButtonFav::Start() {
    Redraw();
}

void ButtonFav::SetFavState(bool isFav) {
    IsFav = isFav;
    Redraw();
}

void ButtonFav::Redraw() {
    if (engine::Button* unFav = btnUnFav.get()) unFav->gameObject()->SetActive(IsFav);
}

void ButtonFav::OnClickFav() {
    Audio* audio = Audio::Instance();
    audio->Play(audio->normalClickAudio);
    if (engine::Button* unFav = btnUnFav.get()) {
        unFav->gameObject()->SetActive(true);
        Punch(unFav->transform(), {0.1f, 0.1f, 0}, 0.1f);
    }
    if (engine::Button* fav = btnFav.get()) Punch(fav->transform(), {0.2f, 0.2f, 0}, 0.3f);
    IsFav = true;
    if (OnClickFavAction) OnClickFavAction();
}

void ButtonFav::OnClickUnFav() {
    Audio* audio = Audio::Instance();
    audio->Play(audio->normalClickAudio);
    if (engine::Button* unFav = btnUnFav.get()) unFav->gameObject()->SetActive(false);
    if (engine::Button* fav = btnFav.get()) Punch(fav->transform(), {0.2f, 0.2f, 0}, 0.3f);
    IsFav = false;
    if (OnClickUnFavAction) OnClickUnFavAction();
}

}  // namespace game
