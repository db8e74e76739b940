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
    void Paint(const SampleScene& scene, float moment, bool moving, SampleCanvas& canvas) {
        PaintScene(scene, moment, moving, canvas);
        PaintCaption(scene, canvas);
    }
    // The picture without its caption (a thumbnail is cut from it: a caption that small cannot be read).
    void PaintScene(const SampleScene& scene, float moment, bool moving, SampleCanvas& canvas);
    // The caption over the lower part, above where the screens put their buttons; none without a title.
    void PaintCaption(const SampleScene& scene, SampleCanvas& canvas);

  private:
    CaptionFont& bold_;
    CaptionFont& regular_;
};

}  // namespace samples
