// Matches an aspect-ratio fitter to the texture of a raw image; the media frame calls it for every new
// picture or video.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/ContentSizeFitter.h"  // the fitter held by reference must be complete where the component is added

namespace engine {
class RawImage;
}  // namespace engine

namespace game {

class RawImageFitter : public engine::ComponentBase<RawImageFitter> {
  public:
    enum class FitMode { Manual = -1, AutoFill = 0, WidthControlsHeight = 1, HeightControlsWidth = 2 };

    FitMode fitMode = FitMode::AutoFill;

    // Re-reads the texture and sets the fitter.
    void AutoCalcAspectRatio();

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::RawImage> _rawImage;
    engine::Ref<engine::AspectRatioFitter> _fitter;
};

}  // namespace game
