/*
 * Shows one sprite of a list by index, on the assigned image or else on this object's own.
 */
#include "game/UI/ImageSpriteSwitcher.h"

#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"

namespace game {

void ImageSpriteSwitcher::ShowSprite(int index) {
    if (index < 0 || index >= static_cast<int>(sprites.size())) return;
    // Recorded before the image and sprite are looked up, so it changes even when nothing can be
    // drawn.
    current_ = index;
    engine::Image* target = image.get();
    if (!target) target = gameObject()->GetComponent<engine::Image>();
    const std::string& path = sprites[static_cast<size_t>(index)];
    if (target && engine::SpriteLibrary::Has(path)) target->SetSprite(engine::SpriteLibrary::GetShared(path));
}

}  // namespace game
