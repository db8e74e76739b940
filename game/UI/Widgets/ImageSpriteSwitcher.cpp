/*
 * Puts the sprite at a given list index on the image and remembers that index as the current one.
 */
#include "game/UI/Widgets/ImageSpriteSwitcher.h"

#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

void ImageSpriteSwitcher::ShowSprite(int index) {
    if (index < 0 || index >= static_cast<int>(sprites.size())) {
        engine::Debug::LogError(fmt::format("[ImageSpriteSwitcher] Index {0} is out of range!", index), this);
        return;
    }
    // Set before the sprite lookup, so current() reports this index even when the library lacks
    // the path and the picture stays as it was.
    current_ = index;
    engine::Image* target = image.get();
    if (!target) target = gameObject()->GetComponent<engine::Image>();
    const std::string& path = sprites[static_cast<size_t>(index)];
    if (target && engine::SpriteLibrary::Has(path)) target->SetSprite(engine::SpriteLibrary::GetShared(path));
}

}  // namespace game
