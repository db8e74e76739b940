/*
 * Draws one prize record in a reusable cell. SetData hides the pictures, stores the record and
 * hands over to UpdateUi, which sets the level frame, picks a picture by prize type, fills either
 * the amount or the description and switches the glow. The later steps read the stored record
 * without checking it, so they must be reached through UpdateUi, which returns early when there is
 * none. Each part is looked up through its reference and skipped when the cell design lacks it.
 */
#include "game/Economy/RewardUnit.h"

#include "game/Gifts/ElementController.h"
#include "game/Gifts/ElementView3.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Locale/LocalizedText.h"
#include "game/Roles/CharacterPhotoStoreView.h"
#include "game/Roles/RoleAddressableManager.h"
#include "game/Roles/RoleView.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include <charconv>
#include <vector>

namespace game {

namespace {

// Records carry amounts and gift ids as text; a text that is no integer must not break the cell.
int ReadInt(const std::string& text, const char* what) {
    // The whole text has to be consumed: "12" gives 12 and "-5" gives -5, while "", "12a", "+3"
    // and a number too large for int all end in the warning and 0.
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        engine::Debug::LogWarning(std::string("[RewardUnit] ") + what + " \"" + text +
                                  "\" is not an integer; 0 is used");
        return 0;
    }
    return value;
}

// Empty pieces are kept and at least one piece comes back: "12-3" gives "12" and "3", "12" gives
// just "12", and "" gives one empty string. Callers may therefore read the first element
// unchecked.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

void SetActive(engine::Component* part, bool active) {
    if (part) part->gameObject()->SetActive(active);
}

}  // namespace

// Hiding comes first because InitIcon only switches pictures on; without it a reused cell could
// show the card of its previous prize beside the new one.
void RewardUnit::SetData(const Reward& reward, bool /*isHas*/, bool showNumber) {
    SetIconVisible(false);
    reward_ = reward;
    prizeType_ = reward.Type;
    key_ = reward.Key;
    isShowNumber_ = showNumber;
    localResType_ = LocalResType::PrizeSprite;
    UpdateUi();
}

void RewardUnit::UpdateUi() {
    // Disabling the cell drops the record, so a refresh after that does nothing until the next
    // SetData.
    if (!reward_) return;
    SetRewardLevelIcon();
    InitIcon();
    if (isShowNumber_)
        SetNumberText();
    else
        SetNumberDescText();
    // The glow starts at level 2; switching it on every update also turns it off when a reused
    // cell gets a lower level.
    if (engine::GameObject* light = lightEffectObj.get()) light->SetActive(reward_->RewardLevel > 1);
}

void RewardUnit::SetIconVisible(bool visible) {
    // The frame is enabled whatever `visible` says; only the four pictures below follow the
    // argument.
    if (engine::Image* frame = rewardLevelBgIcon.get()) frame->SetEnabled(true);
    SetActive(icon.get(), visible);
    SetActive(roleIcon.get(), visible);
    SetActive(elementIcon.get(), visible);
    SetActive(characterPhotoStoreView.get(), visible);
}

void RewardUnit::SetRewardLevelIcon() {
    engine::Image* frame = rewardLevelBgIcon.get();
    // A level of 0 or less leaves the frame as an earlier record left it.
    if (!frame || reward_->RewardLevel <= 0) return;
    frame->gameObject()->SetActive(true);
    // Level 2 looks up "Image/Box/2"; if the library has no such sprite, the frame keeps its
    // current one.
    const std::string path = "Image/Box/" + std::to_string(reward_->RewardLevel);
    if (engine::SpriteLibrary::Has(path)) frame->SetSprite(engine::SpriteLibrary::GetShared(path));
}

void RewardUnit::InitIcon() {
    const Reward& r = *reward_;
    // A role or gift prize on a cell without the matching card falls through to the plain icon
    // further down.
    if (r.Type == PrizeType::ROLE && roleIcon.get()) {
        RoleView* card = roleIcon.get();
        card->gameObject()->SetActive(true);
        const RoleOrThemeModel* role = ImagePackGameController::GetRoleOrTheme(r.Key);
        if (r.ImageKey && !r.ImageKey->empty())
            card->SetDataWithImageKey(role, *r.ImageKey, "", false, false);
        else
            card->SetData(role, "", false, false);
        return;
    }
    if (r.Type == PrizeType::ELEMENT && elementIcon.get()) {
        ElementView3* card = elementIcon.get();
        card->gameObject()->SetActive(true);
        std::optional<ElementModelInPanel> detail =
            ElementController::GetElementDetail(ReadInt(r.Key, "Gift id"), false);
        card->SetElementData(std::move(detail), false).Forget();
        return;
    }
    engine::Image* plain = icon.get();
    if (!plain) return;
    if (r.Type == PrizeType::PHOTO) {
        // A key such as "12-3" asks for photo "3" of role "12"; a key without the separator leaves
        // the photo id empty.
        const std::vector<std::string> parts = Split(r.Key, '-');
        UpdatePhotoImage(parts[0], parts.size() > 1 ? parts[1] : std::string());
        return;
    }
    plain->gameObject()->SetActive(true);
    // The record's own sprite wins if the library has it. Otherwise a record without an image key
    // gets a sprite by type, key and amount, and one with an image key goes through the local
    // resource table.
    std::shared_ptr<engine::Sprite> sprite;
    if (r.Sprite && !r.Sprite->empty() && engine::SpriteLibrary::Has(*r.Sprite))
        sprite = engine::SpriteLibrary::GetShared(*r.Sprite);
    else if (!r.ImageKey || r.ImageKey->empty())
        sprite = LocalResController::GetRewardSprite(r.Type, r.Key, ReadInt(r.Value, "Amount"));
    else if (std::optional<LocalResModel> entry =
                 LocalResController::GetLocalResConfig(LocalResType::PrizeSprite, *r.ImageKey))
        sprite = engine::SpriteLibrary::Has(entry->Value) ? engine::SpriteLibrary::GetShared(entry->Value)
                                                          : nullptr;
    // The sprite is assigned even when nothing was found, so a reused icon does not keep the
    // picture of an earlier prize.
    plain->SetSprite(std::move(sprite));
}

void RewardUnit::UpdatePhotoImage(const std::string& roleId, const std::string& photoId) {
    CharacterPhotoStoreView* cell = characterPhotoStoreView.get();
    if (!cell) return;
    cell->gameObject()->SetActive(true);
    engine::Transform* t = cell->transform();
    // A tween still running on the card would overwrite the scale and tilt set next.
    engine::Tweens::Kill(t);
    t->SetLocalScale(glm::vec3(kPhotoScale));
    t->SetLocalEulerAngles({0, 0, kPhotoTilt});
    CharacterPhoto photo;
    photo.RoleId = roleId;
    photo.index = 0;
    photo.IsOwned = true;
    photo.photoData = RoleAddressableManager::Instance()->FindPhoto(roleId, photoId);
    cell->SetData(photo, false, true);
}

// Shows the amount and hides the description, the reverse of SetNumberDescText, so a reused cell
// never displays both. An ordinary prize with value "5" reads "×5"; a service shows its
// description instead.
void RewardUnit::SetNumberText() {
    engine::Text* amount = number.get();
    if (!amount) return;
    amount->gameObject()->SetActive(true);
    if (engine::Text* desc = numberDesc.get()) desc->gameObject()->SetActive(false);
    switch (reward_->Type) {
        case PrizeType::ROLE:
        case PrizeType::ELEMENT:
            // Their cards carry their own labels; a reused cell must not keep an earlier amount.
            amount->SetText("");
            break;
        case PrizeType::SERVICE:
            amount->SetText(reward_->RewardNumberDesc);
            break;
        default:
            amount->SetText("×" + reward_->Value);
            break;
    }
}

void RewardUnit::SetNumberDescText() {
    engine::Text* amount = number.get();
    if (!amount) return;
    // The amount text is hidden even on a cell that has no description text, which then shows
    // neither.
    amount->gameObject()->SetActive(false);
    if (engine::Text* desc = numberDesc.get()) {
        desc->gameObject()->SetActive(true);
        // The configuration writes the amount as a pattern ("x{0}"): a cell shows it filled.
        desc->SetText(LocalizedText::FormatPattern(reward_->RewardNumberDesc, {reward_->Value}));
    }
}

}  // namespace game
