// Paints a sample scene into a canvas of any size of the portrait shape: the sky or the room, the
// setting's layers, the role's figure, lights and what drifts, the soft grading and the caption. A
// video paints one frame per moment of its clip: the camera pans and zooms slowly while the lights
// drift; the still of a medium is its first moment.
#pragma once

#include "tools/media/CaptionFont.h"
#include "tools/media/SampleCanvas.h"
#include "tools/media/SampleScene.h"

namespace samples {

class ScenePainter {
  public:
    ScenePainter(CaptionFont& bold, CaptionFont& regular) : bold_(bold), regular_(regular) {}

    // `moment` runs from 0 (the first frame) to 1 (the last); `moving` is for a video's frames.
    void Paint(const SampleScene& scene, float moment, bool moving, SampleCanvas& canvas);

  private:
    CaptionFont& bold_;
    CaptionFont& regular_;
};

}  // namespace samples
