// The numbers and resource paths of the special item kinds: how many gifts one effect removes, the
// share of gifts meant to carry the kind, the item model, its 3D effect and its 2D animation.
#pragma once

#include "game/Level/Director/ItemType.h"

#include <string>

namespace game {

struct CandyModel {
    static inline int destroyNum = 8;
    static inline int attachmentPercent = 5;
};
struct BombModel {
    static inline int destroyNum = 8;
    static inline int attachmentPercent = 5;
};
struct RocketModel {
    static inline int destroyNum = 8;
    static inline int attachmentPercent = 5;
};
struct MirrorModel {
    static inline int destroyNum = 8;
    static inline int attachmentPercent = 0;
};
struct ItemModel {};
struct HybirdModel {};

// Resource paths of a kind; empty for None and for what the kind has none of (the mirror has no assets).
[[nodiscard]] std::string GetItemPath(ItemType kind);
[[nodiscard]] std::string GetItemEffectPath(ItemType kind);
[[nodiscard]] std::string GetItemAnimatorPath(ItemType kind);

}  // namespace game
