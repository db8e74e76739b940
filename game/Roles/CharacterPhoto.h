// A role's photo sets: the entry of the role record, its pictures, and the runtime entry through
// which lists, stores and reward screens pass one set.
#pragma once

#include "engine/json/JsonRecord.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

struct UnlockDetail;  // the evaluated unlock rule, owned by the unlock rules

enum class Rarity : int { N = -1, R = 0, SR = 1, SSR = 2, UR = 3 };
ENGINE_JSON_ENUM(Rarity, N, R, SR, SSR, UR)

// Picture fields hold content keys of sprite assets.
struct CharacterPhotoItemChild {
    std::string CharacterPhotoChildId;
    std::string CharacterPhotoSprite;
};
ENGINE_JSON_RECORD(CharacterPhotoItemChild, CharacterPhotoChildId, CharacterPhotoSprite)

struct CharacterPhotoItem {
    std::string CharacterPhotoId;
    Rarity CharacterPhotoRarity = Rarity::R;
    std::string CharacterPhoto;
    std::string CharacterPhotoIcon;
    std::string CharacterPhotoDesc;
    std::string CharacterPhotoCategory;
    int UnlockId = 0;
    // Tenths of the full price; 0 or less is no discount.
    float Discount = 0.0f;
    std::vector<CharacterPhotoItemChild> CharacterPhotoChildren;
};
ENGINE_JSON_RECORD(CharacterPhotoItem, CharacterPhotoId, CharacterPhotoRarity, CharacterPhoto,
                   CharacterPhotoIcon, CharacterPhotoDesc, CharacterPhotoCategory, UnlockId, Discount,
                   CharacterPhotoChildren)

struct CharacterPhoto {
    std::string RoleId;
    int index = 0;
    bool IsSelected = false;
    bool IsOwned = false;
    std::shared_ptr<game::UnlockDetail> UnlockDetail;
    // The set's entry in the role record; none when the record is not loaded.
    std::shared_ptr<CharacterPhotoItem> photoData;
};

}  // namespace game
