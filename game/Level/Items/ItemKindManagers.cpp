/*
 * Generates the same two forwarding methods for four item kinds: they log a line of their own and
 * pass the arguments on to ItemManager unchanged.
 */
#include "game/Level/Items/ItemKindManagers.h"

#include "engine/log/Debug.h"

namespace game {

// The ItemManager:: qualifier on the inner calls is needed: an unqualified name would find the
// method being defined and recurse. The return type needs it too, as it stands before the class
// scope opens.
#define ZEPHRIN_ITEM_KIND_MANAGER_BODY(Name, getLine, destroyLine)                   \
    ItemManager::Batch Name::GetObjectsFromBox(int count, engine::Transform* parent, \
                                               const engine::GameObject* exclude) {  \
        engine::Debug::Log(getLine);                                                 \
        return ItemManager::GetObjectsFromBox(count, parent, exclude);               \
    }                                                                                \
    void Name::DestroyObjects(const Batch& list) {                                   \
        engine::Debug::Log(destroyLine);                                             \
        ItemManager::DestroyObjects(list);                                           \
    }

// The two strings are the log lines for fetching and destroying.
ZEPHRIN_ITEM_KIND_MANAGER_BODY(BombManager, "炸弹调用GetObjectsFromBox", "炸弹调用DestroyObjects")
ZEPHRIN_ITEM_KIND_MANAGER_BODY(CandyManager, "糖果调用GetObjectsFromBox", "糖果调用DestroyObjects")
ZEPHRIN_ITEM_KIND_MANAGER_BODY(RocketManager, "火箭调用GetObjectsFromBox", "火箭调用DestroyObjects")
ZEPHRIN_ITEM_KIND_MANAGER_BODY(MirrorManager, "镜子调用GetObjectsFromBox", "镜子调用DestroyObjects")

#undef ZEPHRIN_ITEM_KIND_MANAGER_BODY

}  // namespace game
