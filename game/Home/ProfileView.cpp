/*
 * Fills the profile screen from the player's record and switches the name between a label and an
 * edit box. The button answers are attached once, in Awake; each enabling reloads the record and
 * leaves edit mode, so a half-typed name is dropped. A save cleans the typed text, hands it to
 * UserGameDataController and reads the record back, so that the label shows the stored name. Parts
 * that are not set are skipped.
 */
#include "game/Home/ProfileView.h"

#include "game/Core/UserGameDataController.h"
#include "game/Locale/LocaleManager.h"
#include "game/UI/Toasts/ToastsManager.h"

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
    // Decoding first keeps the cut from splitting a character: twelve kana take 36 bytes but count
    // as 12, so such a name stays whole.
    auto cps = engine::DecodeUtf8(name);
    if (static_cast<int>(cps.size()) <= ProfileView::kMaxNameLength) return name;
    return engine::EncodeUtf8(cps.substr(0, ProfileView::kMaxNameLength));
}
bool IsSpace(char32_t c) {
    switch (c) {
        case U'\t':
        case U'\n':
        case U'\v':
        case U'\f':
        case U'\r':
        case U' ':
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}
// The name without the white space around it (any script's spaces, the ideographic one too).
std::string Trimmed(const std::string& name) {
    const std::u32string cps = engine::DecodeUtf8(name);
    // The name is the half-open range [from, to): "  Al " gives from 2 and to 4. With nothing but
    // spaces, from meets to and the result is empty, which OnClickSave tests for.
    std::size_t from = 0, to = cps.size();
    while (from < to && IsSpace(cps[from])) ++from;
    while (to > from && IsSpace(cps[to - 1])) --to;
    return engine::EncodeUtf8(std::u32string_view(cps).substr(from, to - from));
}
void PlainText(engine::Text* label, const std::string& text) {
    if (!label) return;
    label->SetRichText(false);  // a name with tags reads as typed
    label->SetText(text);
}
// An empty key and a key the sprite library does not have both end at the fallback picture.
void ShowSprite(engine::Image* image, const std::string& key, const char* fallback) {
    if (!image) return;
    // The conditional makes a temporary string, and the const reference keeps it alive to the end
    // of the function.
    const std::string& path = key.empty() ? std::string(fallback) : key;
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
    // The label shows the stored name in full, while the box gets at most kMaxNameLength
    // characters of it.
    if (engine::InputField* input = inputField.get()) input->SetTextWithoutNotify(Capped(name));
    PlainText(userUUIDText.get(), player && player->Id ? *player->Id : DefaultId);
    ShowSprite(userAvatarImage.get(), player ? player->AvatarImageKey : std::string(), DefaultAvatar);
    ShowSprite(userAvatarBorderImage.get(), player ? player->AvatarFrameImageKey : std::string(),
               DefaultAvatarFrame);
}

// The one place that changes editing_, together with the two pairs it stands for: Edit or Save,
// label or box.
void ProfileView::SetEditMode(bool on) {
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
    const engine::Text* id = userUUIDText.get();
    // Copies the id as shown, so DefaultId when the record has none; without a label the clipboard
    // gets an empty text.
    engine::Clipboard::SetText(id ? id->text() : std::string());
    engine::Debug::Log("UUID已复制");
}

void ProfileView::OnClickEdit() {
    SetEditMode(true);
}

void ProfileView::OnClickSave() {
    engine::InputField* input = inputField.get();
    engine::Text* label = userNameText.get();
    // Names are kept without the spaces around them; a name of nothing but spaces is refused and the
    // name shown stays, as an empty save keeps it.
    const std::string typed = input ? input->text() : std::string();
    // The inner trim keeps leading spaces from using up the 20 characters. The outer one is needed
    // because the cut can end on a space: 19 letters, a space and more letters are cut to 20
    // characters, then trimmed to 19.
    std::string name = Trimmed(Capped(Trimmed(typed)));
    if (name.empty()) {
        // Only a box with spaces in it brings the toast; an entirely empty one gets the shown name
        // back silently.
        if (!typed.empty()) ToastsManager::ShowInfo(LocaleManager::Text("Profile.NameEmpty"));
        if (input && label) input->SetTextWithoutNotify(label->text());
        name = Capped(input ? input->text() : std::string());
    }
    // A false result only logs: the view still leaves edit mode below.
    if (!UserGameDataController::SetUserData(name))
        engine::Debug::LogWarning("[ProfileView] The new name waits to be saved");
    // The label shows what the record holds.
    const auto player = UserGameDataController::GetUserData();
    PlainText(label, player && player->Name ? *player->Name : name);
    SetEditMode(false);
}

}  // namespace game
