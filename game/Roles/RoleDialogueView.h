// The dialogue screen (DialoguePanel): plays one scene of a dialogue record — the role's illustration
// over a background, the speaker's avatar and name, the scene's music, and the sentence groups typed
// out one per press of the next button — then closes itself and counts the scene as played.
#pragma once

#include "game/Roles/DialogueSO.h"
#include "game/UI/Layers/LAYERS.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class TypeCharByChar;

class RoleDialogueView : public engine::ComponentBase<RoleDialogueView> {
  public:
    std::shared_ptr<DialogueSO> currentDialogueSO;
    engine::Ref<engine::Image> CharacterIllustrationImage;
    engine::Ref<engine::Image> BackGroundImage;
    engine::Ref<engine::Image> CharacterAvatar;
    engine::Ref<engine::Text> CharacterNameText;
    engine::Ref<TypeCharByChar> textShowLineByLine;
    engine::Ref<engine::Button> nextBtn;
    std::shared_ptr<SceneDialogueItem> currentSceneDialogue;
    int index = 0;  // sentence groups shown so far
    bool isTalking = false;
    std::function<void(LAYERS)> onDialogueComplete;
    LAYERS _lay = LAYERS::None;

    // Prepares a scene before the screen shows.
    void OpenRoleDialogue(std::shared_ptr<DialogueSO> dialogueSO, std::shared_ptr<SceneDialogueItem> dialogue,
                          LAYERS lay);
    void ShowInfo();
    void PlayBGM();
    void ShowDialogue();
    // The next sentence group, or the scene's end after the last.
    void ShowNextDialogue();

    // The picture keys the images show now (empty: cleared).
    [[nodiscard]] const std::string& ShownIllustration() const { return illustrationKey_; }
    [[nodiscard]] const std::string& ShownBackground() const { return backgroundKey_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowPicture(engine::Image* image, std::string& shownKey, const std::string& key, const char* slot);

    std::string illustrationKey_;
    std::string backgroundKey_;
    std::string avatarKey_;
    std::shared_ptr<engine::AudioClip> bgm_;  // the scene's music, handed over again at the end
    int bgmRequest_ = 0;
    bool nextBound_ = false;
};

// A screen component of the dialogue screens that holds nothing of its own.
class RoleDialoguesView : public engine::ComponentBase<RoleDialoguesView> {};

// Builds the dialogue screen's layout and its view on the layer's object.
void BuildDialoguePanel(engine::Transform* screen);

}  // namespace game
