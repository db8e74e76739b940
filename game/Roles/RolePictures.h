// How the role views put a content picture into one of their images: loaded through the view's asset
// leases (a newer load of the slot wins, the picture goes with the view), and shown only while the
// view still wants it (enabled, same binding).
#pragma once

#include "engine/async/Task.h"
#include "engine/object/Ref.h"

#include <functional>
#include <string>

namespace engine {
class Component;
class Image;
}  // namespace engine

namespace game {

// A missing picture is logged under `logContext`; an empty key clears nothing and loads nothing.
engine::Task<void> LoadRolePicture(engine::Component* owner, std::string slot, std::string key,
                                   engine::Ref<engine::Image> image, std::function<bool()> stillWanted,
                                   std::string logContext);

}  // namespace game
