// The standard ease curves of tweens (in, out and in-out of sine, quad, cubic, quart, quint, expo,
// circ, back, elastic and bounce), evaluated on a normalised time.
#pragma once

namespace engine {

enum class Ease {
    Unset = 0,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease every tween gets unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Back eases: how far the curve overshoots. Elastic eases take the parameter as their amplitude
// (at least 1; 1 when left at this default).
inline constexpr float kDefaultOvershoot = 1.70158f;

class EaseCurve {
  public:
    // The eased value at t in 0..1. `overshootOrAmplitude` feeds back and elastic eases; `period` feeds
    // elastic eases (0: the usual 0.3, or 0.45 for in-out).
    static float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot,
                          float period = 0.0f);
};

}  // namespace engine
