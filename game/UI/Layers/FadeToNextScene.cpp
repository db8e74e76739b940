/*
 * Wires the next and return buttons once, in Awake. A next click goes through Load, which records
 * the scene name, requests the scene and plays the click sound. A return click loads no scene and
 * opens the PICKSHE layer through Pages.
 */
#include "game/UI/Layers/FadeToNextScene.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/Audio/Audio.h"
#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Layers/Pages.h"

namespace game {

void FadeToNextScene::Awake() {
    // Slots left unassigned give null and are skipped, so a scene may fill just some of them.
    for (engine::Button* b : {Nextbutton1.get(), Nextbutton2.get(), Nextbutton3.get(), Nextbutton4.get()})
        if (b) b->onClick().AddListener(engine::Bind<&FadeToNextScene::Next>(this));
    for (engine::Button* b : {Returnbutton1.get(), Returnbutton2.get(), Returnbutton3.get(),
                              Returnbutton4.get(), Returnbutton5.get()})
        if (b) b->onClick().AddListener(engine::Bind<&FadeToNextScene::Return>(this));
}

void FadeToNextScene::Load(const std::string& scene) {
    gotoscence = scene;
    engine::SceneManager::LoadScene(gotoscence);
    if (Audio* audio = Audio::Existing()) audio->Play(audio->normalClickAudio, -1, 1, -1);
}

void FadeToNextScene::Next() {
    Load(nextScene);
}

void FadeToNextScene::NextLevelAfterSelectPet() {
    Load(returnScene);
}

void FadeToNextScene::Return() {
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::PICKSHE);
}

}  // namespace game
