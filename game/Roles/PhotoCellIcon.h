// The picture of a photo cell (the store's and the role page's): the photo's icon loaded into the cell's
// slot and shown on its image. Only the newest load of a cell still showing that photo and still
// enabled changes the picture, and the same sprite for the same owned state is not set again.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Ref.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Component;
class Image;
class Sprite;
}  // namespace engine

namespace game {

class PhotoCellIcon {
  public:
    explicit PhotoCellIcon(const char* slot) : slot_(slot) {}

    // On enable: loads may run.
    void Begin() { cts_ = std::make_shared<engine::CancellationTokenSource>(); }
    // Shows `icon` (a content key; empty releases the slot and clears the picture once) on the image of
    // the owner, which holds this.
    void Show(engine::Component* owner, engine::Image* image, const std::string& icon, bool owned);
    // On disable: the running load stops and the picture is forgotten (the owner clears its image).
    void Stop() {
        Cancel();
        lastSprite_.reset();
    }
    // On destroy.
    void Cancel() {
        if (cts_) cts_->Cancel();
    }

  private:
    engine::Task<void> Load(engine::Component* owner, engine::Ref<engine::Image> image, std::string icon,
                            bool owned, engine::CancellationToken token);

    const char* slot_;
    std::string shown_;  // the icon last asked for
    std::shared_ptr<engine::Sprite> lastSprite_;
    std::optional<bool> lastOwned_;
    std::shared_ptr<engine::CancellationTokenSource> cts_;
};

}  // namespace game
