// A boot step of any subsystem: it reports (progress 0..1, message) as it advances and answers true,
// or throws.
#pragma once

#include "engine/async/Task.h"

#include <functional>
#include <string>

namespace game::Common::Boot {

class IBootLoadable {
  public:
    using ProgressSink = std::function<void(float progress, const std::string& message)>;

    virtual ~IBootLoadable() = default;
    [[nodiscard]] virtual engine::Task<bool> LoadOnBootAsync(ProgressSink onProgress) = 0;
};

}  // namespace game::Common::Boot

namespace game {
using Common::Boot::IBootLoadable;
}
