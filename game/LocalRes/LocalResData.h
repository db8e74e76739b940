// The kinds of built-in resources the game asks for by key, one catalogue entry, and the fixed tables
// and path rules that map keys to built-in resource paths.
#pragma once

#include "engine/meta/EnumNames.h"

#include <string>
#include <vector>

namespace game {

enum class LocalResType : int {
    None = 0,
    PrizeSprite = 1,
    ElementModel = 2,
    RarityIcon = 3,
    LevelIcon = 4,
    FunctionIcon = 5,
    RoleBorderStyle = 6,
    RoleMaskStyle = 7,
    NameStyle = 8,
    ThemeBorderStyle = 9,
    ThemeMaskStyle = 10,
    UnlockIcon = 11,
};
ENGINE_ENUM(LocalResType, None, PrizeSprite, ElementModel, RarityIcon, LevelIcon, FunctionIcon,
            RoleBorderStyle, RoleMaskStyle, NameStyle, ThemeBorderStyle, ThemeMaskStyle, UnlockIcon)

struct LocalResModel {
    LocalResType type = LocalResType::None;
    std::string Key;
    std::string Value;  // built-in resource path, without extension
    int index = 0;
};

class LocalResData {
  public:
    LocalResData() = delete;

    [[nodiscard]] static const char* TypeName(LocalResType type);
    // The prize-sprite table, in its order.
    [[nodiscard]] static const std::vector<LocalResModel>& DEFAULT_PRIZE_SPRITE_PATH();
    // The entries of a kind, in list order.
    [[nodiscard]] static std::vector<LocalResModel> Build(LocalResType type);
};

}  // namespace game
