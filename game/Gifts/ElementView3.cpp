#include "game/Gifts/ElementView3.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

namespace {
void ShowSprite(engine::Image* image, const std::optional<std::string>& path) {
    if (!image) return;
    const bool found = path && !path->empty() && engine::SpriteLibrary::Has(*path);
    if (found) image->SetSprite(engine::SpriteLibrary::GetShared(*path));
    image->gameObject()->SetActive(found);
}
}  // namespace

engine::Task<void> ElementView3::SetElementData(
    std::optional<ElementModelInPanel> elementData, bool isShowUnlock,
    std::optional<ElementLevelOptionsData> elementLevelOptionsData) {
    elementData_ = std::move(elementData);
    elementLevelOptionsData_ = std::move(elementLevelOptionsData);
    if (!elementData_) {
        if (auto* text = levelText.get()) text->SetText("");
        if (auto* lock = lockObj.get()) lock->SetActive(false);
        co_return;
    }
    const ElementModelInPanel& data = *elementData_;
    if (engine::Image* icon = elementIcon.get()) {
        if (engine::SpriteLibrary::Has(data.SpritePath))
            icon->SetSprite(engine::SpriteLibrary::GetShared(data.SpritePath));
        else
            engine::Debug::LogWarning("[ElementView3] No picture " + data.SpritePath + " for gift " +
                                      std::to_string(data.Id));
    }
    ShowSprite(rarityIcon.get(), data.RarityPath);
    ShowSprite(levelStageIcon.get(), data.LevelStagePath);
    if (auto* text = levelText.get()) text->SetText("Lv." + std::to_string(data.Level));
    if (auto* lock = lockObj.get()) lock->SetActive(isShowUnlock && !data.IsUnlock);
    co_return;
}

}  // namespace game
