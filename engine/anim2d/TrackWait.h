// Awaiting the end of one played track of a skeleton graphic.
#pragma once

#include "engine/anim2d/SkeletonGraphic.h"
#include "engine/async/Async.h"

#include <functional>
#include <memory>

namespace engine {

// Ends when `started` completes on the graphic; `onComplete` sees every completion the graphic
// reports meanwhile. A cancelled token ends it with OperationCanceledException. The listener is
// removed either way (unless the graphic was destroyed meanwhile).
Task<void> WaitForTrackComplete(SkeletonGraphic* graphic, std::shared_ptr<TrackEntry> started,
                                CancellationToken token, std::function<void(TrackEntry&)> onComplete = {});

}  // namespace engine
