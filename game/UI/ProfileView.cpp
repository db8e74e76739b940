/*
 * Shows the player's name, id and pictures and lets the name be edited. Each enable refills the
 * view from the user record and leaves edit mode, so an unsaved edit is dropped. Edit swaps the
 * name label for the input box; save sends the capped text to UserGameDataController, then reads
 * the record again for the label.
 */
#include "game/UI/ProfileView.h"

#include "game/Core/UserGameDataController.h"

#include "engine/core/GameObject.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
// The name's first kMaxNameLength characters (code points, not bytes).
std::string Capped(const std::string& name) {
    auto cps = engine::DecodeUtf8(name);
    // Counting code points keeps the cut from splitting a character: a Chinese character usually
    // takes three bytes in UTF-8 but counts as one here.
    if (static_cast<int>(cps.size()) <= ProfileView::kMaxNameLength) return name;
    return engine::EncodeUtf8(cps.substr(0, ProfileView::kMaxNameLength));
}
void PlainText(engine::Text* label, const std::string& text) {
    if (!label) return;
    label->SetRichText(false);  // a name with tags reads as typed
    label->SetText(text);
}
void ShowSprite(engine::Image* image, const std::string& key, const char* fallback) {
    if (!image) return;
    // The conditional yields a temporary string, which the const reference keeps alive to the end
    // of the function.
    const std::string& path = key.empty() ? std::string(fallback) : key;
    // A key the library does not know gets the fallback too, not just an empty one.
    auto sprite = engine::SpriteLibrary::Has(path) ? engine::SpriteLibrary::GetShared(path)
                                                   : engine::SpriteLibrary::GetShared(fallback);
    image->SetSprite(sprite);
}
}  // namespace

void ProfileView::Awake() {
    if (engine::Button* b = copyUUIDButton.get())
        b->onClick().AddListener(engine::Bind<&ProfileView::OnClickCopy>(this));
    if (engine::Button* b = btnEdit.get())
        b->onClick().AddListener(engine::Bind<&ProfileView::OnClickEdit>(this));
    if (engine::Button* b = btnSave.get())
        b->onClick().AddListener(engine::Bind<&ProfileView::OnClickSave>(this));
    if (engine::InputField* input = inputField.get()) input->SetCharacterLimit(kMaxNameLength);
}

void ProfileView::OnEnable() {
    Fill();
    SetEditMode(false);
}

void ProfileView::Fill() {
    const auto player = UserGameDataController::GetUserData();
    const std::string name = player && player->Name ? *player->Name : DefaultName;
    PlainText(userNameText.get(), name);
    // Only the box gets the capped name; the label shows a longer stored name in full. Setting it
    // without notify keeps the refill from counting as typing.
    if (engine::InputField* input = inputField.get()) input->SetTextWithoutNotify(Capped(name));
    PlainText(userUUIDText.get(), player && player->Id ? *player->Id : DefaultId);
    // Without a player the key is empty, which selects the default picture.
    ShowSprite(userAvatarImage.get(), player ? player->AvatarImageKey : std::string(), DefaultAvatar);
    ShowSprite(userAvatarBorderImage.get(), player ? player->AvatarFrameImageKey : std::string(),
               DefaultAvatarFrame);
}

void ProfileView::SetEditMode(bool on) {
    // The edit and save buttons take turns, as do the label and the box, so one of each pair is
    // active at a time.
    editing_ = on;
    if (engine::Button* b = btnEdit.get()) b->gameObject()->SetActive(!on);
    if (engine::Button* b = btnSave.get()) b->gameObject()->SetActive(on);
    if (engine::InputField* input = inputField.get()) {
        input->SetInteractable(on);
        if (on)
            input->ActivateInputField();
        else
            input->DeactivateInputField();
        // The name label shows while not editing, the box while editing.
        input->gameObject()->SetActive(on);
    }
    if (engine::Text* label = userNameText.get()) label->gameObject()->SetActive(!on);
}

void ProfileView::OnClickCopy() {
    // Copies what the label shows, so without a stored id the clipboard receives DefaultId.
    const engine::Text* id = userUUIDText.get();
    engine::Clipboard::SetText(id ? id->text() : std::string());
    engine::Debug::Log("UUID已复制");
}

void ProfileView::OnClickEdit() {
    SetEditMode(true);
}

void ProfileView::OnClickSave() {
    engine::InputField* input = inputField.get();
    engine::Text* label = userNameText.get();
    // Saving an emptied box keeps the displayed name instead of sending an empty one.
    if (input && input->text().empty() && label) input->SetTextWithoutNotify(label->text());
    const std::string name = Capped(input ? input->text() : std::string());
    // A failed save is only logged; edit mode still ends below.
    if (!UserGameDataController::SetUserData(name))
        engine::Debug::LogWarning("[ProfileView] The new name waits to be saved");
    // The label shows what the record holds.
    const auto player = UserGameDataController::GetUserData();
    // The typed name is shown only if there is no record or it has no name.
    PlainText(label, player && player->Name ? *player->Name : name);
    SetEditMode(false);
}

}  // namespace game
