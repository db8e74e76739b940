/*
 * Paints a SampleScene onto a SampleCanvas, layer over layer from back to front. A Painting lives
 * for one frame: its constructor derives sky, light, sun and camera from the scene, then Run
 * paints the setting, the figure, the drifting lights and a final grade over the whole canvas.
 * Shapes are signed distances in scene units, View maps canvas pixels to those units, and Cover
 * turns a distance into coverage. Random places come from generators restarted from the scene's
 * seed, so the order of draws is part of the picture. The caption is a separate pass in canvas
 * pixels, laid over whatever the canvas holds.
 */
#include "tools/media/ScenePainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace samples {

namespace {

constexpr float kPi = 3.14159265f;
// The scene is 1 high and this wide, whatever the canvas' size (every sample is 9:16).
constexpr float kWidth = 9.0f / 16.0f;

// The sky at one hour: three stops from the top to the horizon, the sun (or moon) and how much light
// falls on the ground.
struct Sky {
    Colour top, mid, horizon, sun;
    // `ambient` multiplies the colours of things on the ground, `sunY` counts down from the top of
    // the scene, and `glow` is the strength of the halo at the sun's centre.
    float ambient, sunY, glow;
};

// The result is filled by position, so these lines must keep the order of Sky's members. Swapping
// two of the floats would still compile.
Sky Lerp(const Sky& a, const Sky& b, float t) {
    return {Mix(a.top, b.top, t),
            Mix(a.mid, b.mid, t),
            Mix(a.horizon, b.horizon, t),
            Mix(a.sun, b.sun, t),
            a.ambient + (b.ambient - a.ambient) * t,
            a.sunY + (b.sunY - a.sunY) * t,
            a.glow + (b.glow - a.glow) * t};
}

// Finds the pair of key hours around t and blends them. For t = 0.5 the pair is 0.35 and 0.65, the
// blend is half way, and the sun stands at 0.42 with an ambient of 0.85.
Sky SkyAt(float t) {
    // The last row is the moon, high up at 0.17. Between dusk and night the disc therefore climbs
    // from 0.5 again instead of setting.
    static const Sky keys[] = {
        {Rgb8(98, 160, 230), Rgb8(165, 205, 242), Rgb8(238, 234, 226), Rgb8(255, 249, 228), 1.0f, 0.16f,
         0.55f},
        {Rgb8(108, 138, 208), Rgb8(228, 182, 172), Rgb8(255, 206, 150), Rgb8(255, 226, 170), 0.94f, 0.34f,
         0.7f},
        {Rgb8(50, 48, 112), Rgb8(172, 92, 136), Rgb8(255, 142, 104), Rgb8(255, 168, 118), 0.76f, 0.5f, 0.75f},
        {Rgb8(9, 13, 38), Rgb8(26, 32, 76), Rgb8(66, 58, 112), Rgb8(222, 230, 255), 0.52f, 0.17f, 0.28f},
    };
    // One hour per row of `keys`, in rising order. Two equal neighbours would divide by zero
    // below.
    static const float at[] = {0.0f, 0.35f, 0.65f, 1.0f};
    t = Clamp01(t);
    for (int i = 0; i < 3; ++i)
        if (t <= at[i + 1]) return Lerp(keys[i], keys[i + 1], (t - at[i]) / (at[i + 1] - at[i]));
    return keys[3];
}

// The lengths here are small: the plain root is exact enough and far cheaper than std::hypot.
inline float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}
// Coverage of a pixel at signed distance d, negative inside the shape: 0.5 on the outline, 1 from
// half an edge inside, 0 from half an edge outside. `edge` must be positive; a wide one gives a
// soft shape. Joining shapes is a std::min of their distances, cutting one by another a std::max.
float Cover(float d, float edge) {
    return Clamp01(0.5f - d / edge);
}
float Circle(float x, float y, float cx, float cy, float r) {
    return Length(x - cx, y - cy) - r;
}
// An approximation, as the distance is measured in radii and scaled by the shorter one. It is
// exact along the short axis; along the long axis it comes out too small, so the outline is softer
// at the far ends. Neither radius may be zero.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    return (Length((x - cx) / rx, (y - cy) / ry) - 1.0f) * std::min(rx, ry);
}
// hx and hy are half sizes and already include the rounding: the corners are drawn as a smaller
// box grown by `round`. Outside, the first term gives the distance; inside, the second gives the
// negative depth to the nearest side.
float Box(float x, float y, float cx, float cy, float hx, float hy, float round = 0) {
    float dx = std::abs(x - cx) - hx + round, dy = std::abs(y - cy) - hy + round;
    return Length(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - round;
}
// A line with round ends of radius r. The pixel is projected on the line and the result clamped to
// its two ends, which must differ because their squared distance is the divisor.
float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    float t = Clamp01((px * vx + py * vy) / (vx * vx + vy * vy));
    return Length(px - vx * t, py - vy * t) - r;
}
// A trapezoid standing on the y axis: half width w0 at y0, w1 at y1 (y0 < y1).
float Trapezoid(float x, float y, float cx, float y0, float w0, float y1, float w1) {
    // The sideways gap is divided by the length of the slope to give the distance at right angles
    // to the slanted side, and the std::max cuts the shape off at y0 and y1. With w0 = 0 it
    // becomes a triangle, as used for sails, roofs and pines.
    float t = Clamp01((y - y0) / (y1 - y0));
    float side = (std::abs(x - cx) - (w0 + (w1 - w0) * t)) / Length(1.0f, (w1 - w0) / (y1 - y0));
    return std::max(side, std::max(y0 - y, y - y1));
}

// The canvas seen through the camera: canvas pixel to scene point and back.
struct View {
    int w = 0, h = 0;
    // x0 and y0 are the scene point at the canvas' top left corner.
    float x0 = 0, y0 = 0, k = 1;  // k: scene units per pixel

    // The half pixel samples the centre of the pixel, not its corner.
    float Sx(int px) const { return x0 + (static_cast<float>(px) + 0.5f) * k; }
    float Sy(int py) const { return y0 + (static_cast<float>(py) + 0.5f) * k; }
    // f(px, py, sx, sy) for every pixel whose centre lies in the scene rectangle.
    template <class F>
    void Each(float ax, float ay, float bx, float by, F f) const {
        // The bounds are cut to the canvas, so a caller may pass -1 to 2 to mean the whole
        // picture. They are also rounded outwards, so f can see a pixel just outside the
        // rectangle; its own coverage has to fall to zero there. A rectangle wholly off the canvas
        // gives an empty loop.
        int px0 = std::max(0, static_cast<int>(std::floor((ax - x0) / k - 0.5f)));
        int px1 = std::min(w - 1, static_cast<int>(std::ceil((bx - x0) / k)));
        int py0 = std::max(0, static_cast<int>(std::floor((ay - y0) / k - 0.5f)));
        int py1 = std::min(h - 1, static_cast<int>(std::ceil((by - y0) / k)));
        for (int py = py0; py <= py1; ++py) {
            float sy = Sy(py);
            for (int px = px0; px <= px1; ++px) f(px, py, Sx(px), sy);
        }
    }
};

// One frame of one scene. It keeps references to the scene and the canvas, so both must outlive
// it, and a new moment needs a new Painting.
class Painting {
  public:
    // SetCamera comes last because it reads the members set before it. The sun's place is the
    // first draw from rng_; a draw added ahead of it would move the sun and everything the
    // settings take from rng_ later.
    Painting(const SampleScene& scene, float moment, bool moving, SampleCanvas& canvas)
        : s_(scene), c_(canvas), moment_(moment), moving_(moving), rng_(scene.seed) {
        sky_ = SkyAt(scene.dayTime);
        // The role's colours tint the sky here, before any pass reads it, so haze, water and
        // window all carry the same tint.
        sky_.top = Mix(sky_.top, scene.roleDeep, 0.16f);
        sky_.mid = Mix(sky_.mid, scene.roleLight, 0.2f);
        sky_.horizon = Mix(sky_.horizon, scene.roleLight, 0.1f);
        if (scene.drift == Drift::Leaves) {
            sky_.horizon = Mix(sky_.horizon, Rgb8(255, 184, 112), 0.35f);
            sky_.mid = Mix(sky_.mid, Rgb8(240, 170, 130), 0.2f);
        }
        if (scene.setting == Setting::Snow) sky_.top = Mix(sky_.top, Rgb8(16, 28, 78), 0.3f);
        // Two separate measures of the late hour: night_ is for stars and for dimming and starts
        // only after 0.55, while lights_ drives lamps and starts at 0.3, so lamps glow faintly
        // even at noon.
        night_ = Smooth(0.55f, 0.95f, scene.dayTime);
        lights_ = 0.3f + 0.7f * Smooth(0.3f, 0.9f, scene.dayTime);
        // Between 0.11 and 0.45 of a scene 0.5625 wide, which keeps the disc away from the side
        // edges at the full framing.
        sunX_ = kWidth * rng_.Range(0.2f, 0.8f);
        sunY_ = sky_.sunY;
        SetCamera();
    }

    // The order is the depth of the picture. A room paints its own walls and shows the sky only
    // through its window, so it skips SkyPass and Stars. Bokeh and particles float in front of the
    // figure, and Grade must come last because it reworks the finished pixels.
    void Run() {
        if (s_.setting == Setting::Room) {
            Room();
        } else {
            SkyPass();
            if (night_ > 0) Stars();
            switch (s_.setting) {
                case Setting::Garden:
                    Garden();
                    break;
                case Setting::Sea:
                    Sea();
                    break;
                case Setting::City:
                    City();
                    break;
                case Setting::Snow:
                    Snow();
                    break;
                default:
                    Clouds();
            }
        }
        if (s_.lanterns) Lanterns();
        if (s_.figure) Figure();
        Bokeh();
        Particles();
        Grade();
    }

  private:
    // -- camera ------------------------------------------------------------------------------------
    void SetCamera() {
        // With no zoom the centre is the middle of the scene and the view is exactly the scene. A
        // cover centres on the upper body. An avatar centres close to the face, which Figure draws
        // at about 0.86 of its height above the feet.
        float zoom = 1.0f, cx = kWidth / 2, cy = 0.5f;
        const float head = s_.figureFeet - 0.86f * s_.figureHeight;
        if (s_.framing == Framing::Cover) {
            zoom = 1.45f;
            cx = s_.figureX;
            cy = s_.figureFeet - 0.62f * s_.figureHeight;
        } else if (s_.framing == Framing::Avatar) {
            zoom = 3.2f;
            cx = s_.figureX;
            cy = head + 0.06f * s_.figureHeight;
        }
        if (moving_) {
            // A slow push in with a sideways drift.
            float dir = (s_.seed >> 3) & 1 ? 1.0f : -1.0f;
            // The zoom goes from 1.03 to 1.14 over the clip. A full frame at moment 0 has only
            // about 0.008 to spare at each side, so the clamp below cuts the drift of 0.035 down
            // to that; the room to move grows with the zoom.
            zoom *= 1.03f + 0.11f * moment_;
            cx += dir * (moment_ - 0.5f) * 0.07f;
            cy -= (moment_ - 0.5f) * 0.03f;
        }
        // Half the visible width and height. Clamping the centre by them keeps the view inside the
        // scene, where the backdrop is painted. The zoom must stay at 1 or more, or the lower
        // bound of std::clamp would pass the upper one.
        float hx = kWidth / (2 * zoom), hy = 1.0f / (2 * zoom);
        cx = std::clamp(cx, hx, kWidth - hx);
        cy = std::clamp(cy, hy, 1.0f - hy);
        v_.w = c_.w;
        v_.h = c_.h;
        // The scale follows the canvas' height alone, so the width fits only on a 9:16 canvas. At
        // 960 pixels and the cover's 1.45 one pixel is about 0.00072 scene units.
        v_.k = 1.0f / (static_cast<float>(c_.h) * zoom);
        v_.x0 = cx - hx;
        v_.y0 = cy - hy;
    }
    float Px() const { return v_.k; }  // one pixel, in scene units
    // Width of an ordinary outline: one and a half pixels at any zoom or canvas size, so shapes
    // look equally sharp in a small and a large picture.
    float Edge() const { return 1.5f * v_.k; }
    // Seconds of the clip turned into a phase that repeats over it.
    float Wave(float phase, float cycles = 1) const { return std::sin(2 * kPi * (moment_ * cycles + phase)); }

    Colour Lit(Colour c) const { return Scale(c, sky_.ambient); }

    // -- the sky -----------------------------------------------------------------------------------
    Colour SkyColour(float sy, float horizon) const {
        // Below the horizon t stays at 1 and the colour no longer changes, so a hill that dips
        // under that line still meets an even sky.
        float t = Clamp01(sy / horizon);
        return t < 0.55f ? Mix(sky_.top, sky_.mid, t / 0.55f)
                         : Mix(sky_.mid, sky_.horizon, (t - 0.55f) / 0.45f);
    }

    void SkyPass() {
        const float horizon = 0.62f;
        // The moon is drawn smaller than the sun.
        const float sunR = night_ > 0.5f ? 0.028f : 0.04f;
        v_.Each(-1, -1, 2, 2, [&](int px, int py, float sx, float sy) {
            Colour c = SkyColour(sy, horizon);
            float d = Length(sx - sunX_, sy - sunY_);
            // The halo has half its strength at 0.09 from the centre and a tenth at 0.27.
            float glow = sky_.glow / (1 + (d / 0.09f) * (d / 0.09f));
            c = Mix(c, sky_.sun, Clamp01(glow));
            c = Mix(c, Mix(sky_.sun, Rgb8(255, 255, 255), 0.5f), Cover(d - sunR, Edge() * 2));
            // The pixel is set outright, as this is the first layer. It must reach the whole
            // canvas, because later passes blend with what they find.
            c_.At(px, py) = c;
        });
    }

    void Stars() {
        // A generator of its own, made from the seed and a constant. Stars run only when it gets
        // dark, and drawing from rng_ here would move the hills or boats with the hour.
        Rng r(s_.seed ^ 0x5151u);
        for (int i = 0; i < 110; ++i) {
            float x = r.Range(0, kWidth), y = r.Range(0, 0.5f), size = r.Range(0.0012f, 0.0028f);
            // A moving picture lets the star swing between half and full strength. The two cycles
            // are whole, so the twinkle ends where it began when the moment runs from 0 to 1.
            float a = night_ * r.Range(0.4f, 1.0f) * (moving_ ? 0.75f + 0.25f * Wave(r.Unit(), 2) : 1.0f);
            v_.Each(x - size * 3, y - size * 3, x + size * 3, y + size * 3,
                    [&](int px, int py, float sx, float sy) {
                        float d = Length(sx - x, sy - y);
                        // The soft edge is at least as wide as the star itself, which makes it a
                        // point of light and not a hard dot.
                        c_.Screen(px, py, Rgb8(255, 250, 235), a * Cover(d - size, std::max(Edge(), size)));
                    });
        }
    }

    // A band of ground below a curve, `top(sx)` its edge, shaded from `upper` to `lower` over `depth`.
    template <class Curve>
    void Ground(float from, Curve top, Colour upper, Colour lower, float depth) {
        // `from` must lie above the highest point of the curve, since no row above it is visited.
        // The garden's far hill reaches up to 0.533 and is started at 0.5.
        const float edge = Edge();
        v_.Each(-1, from, 2, 2, [&](int px, int py, float sx, float sy) {
            float y = top(sx);
            // The distance is taken straight down, not at right angles to the curve; the ground
            // lines are flat enough for that.
            float a = Cover(y - sy, edge);
            if (a <= 0) return;
            c_.Blend(px, py, Mix(upper, lower, Smooth(0, depth, sy - y)), a);
        });
    }

    // A soft light: a bright core and a wide glow.
    void Glow(float x, float y, float radius, Colour colour, float strength) {
        v_.Each(x - radius * 3, y - radius * 3, x + radius * 3, y + radius * 3,
                [&](int px, int py, float sx, float sy) {
                    float d = Length(sx - x, sy - y) / radius;
                    // At three radii the last factor reaches zero, exactly where the rectangle
                    // ends, so the glow has no visible border. At one radius a fifth of the
                    // strength is left.
                    c_.Screen(px, py, colour, strength / (1 + d * d * 4) * Clamp01(1.5f - d / 2));
                });
    }

    // -- settings ----------------------------------------------------------------------------------
    void Garden() {
        // Autumn is read from the drift, so the colours of the garden agree with the leaves that
        // Particles lets fall.
        const bool autumn = s_.drift == Drift::Leaves;
        Colour far = autumn ? Rgb8(206, 150, 100) : Rgb8(128, 176, 128);
        Colour mid = autumn ? Rgb8(196, 104, 52) : Rgb8(84, 146, 84);
        Colour near = autumn ? Rgb8(150, 84, 44) : Rgb8(62, 122, 66);
        Colour meadowTop = autumn ? Rgb8(196, 150, 72) : Rgb8(132, 186, 92);
        Colour meadowLow = autumn ? Rgb8(126, 86, 46) : Rgb8(60, 118, 60);
        // Blending towards the horizon's colour makes the far hill look hazy and distant.
        far = Mix(Lit(far), sky_.horizon, 0.45f);
        // Drawn once and captured by the curves below, so every call of `hill` or `meadow` gives
        // the same line to the ground, the trees and the pixels.
        const float p1 = rng_.Range(0, 6), p2 = rng_.Range(0, 6), p3 = rng_.Range(0, 6);
        auto hill = [&](float x) {
            return 0.57f + 0.025f * std::sin(7 * x + p1) + 0.012f * std::sin(19 * x + p2);
        };
        Ground(0.5f, hill, far, Mix(far, Lit(mid), 0.5f), 0.12f);
        // A row of trees along the far hill, lit from the sun's side.
        for (int i = 0; i < 8; ++i) {
            // One tree to each eighth of the width, shifted within its share so that the row is
            // neither even nor bunched. The base follows the hill and sinks 0.01 into it.
            float x = kWidth * (i + rng_.Range(0.1f, 0.9f)) / 8.0f, base = hill(x) + 0.01f;
            float r = rng_.Range(0.022f, 0.04f);
            Colour crown = Mix(Lit(mid), sky_.horizon, 0.22f);
            v_.Each(x - r * 1.8f, base - r * 3.2f, x + r * 1.8f, base + 0.01f,
                    [&](int px, int py, float sx, float sy) {
                        // The crown is three overlapping circles joined into one outline. Blending
                        // them one by one would show their seams.
                        float d = std::min({Circle(sx, sy, x, base - r * 1.6f, r),
                                            Circle(sx, sy, x - r * 0.7f, base - r * 1.1f, r * 0.8f),
                                            Circle(sx, sy, x + r * 0.7f, base - r * 1.15f, r * 0.75f)});
                        float trunk = Box(sx, sy, x, base - r * 0.4f, r * 0.12f, r * 0.45f);
                        // Runs from 0 on the side away from the sun to 1 on the side facing it.
                        float side = Clamp01(0.5f + (sx - x) / r * (sunX_ > x ? 0.5f : -0.5f));
                        // The trunk goes first so that the crown covers its top.
                        c_.Blend(px, py, Scale(Lit(Rgb8(90, 64, 48)), 0.8f), Cover(trunk, Edge()));
                        c_.Blend(px, py, Scale(crown, 0.8f + 0.35f * side), Cover(d, Edge()));
                    });
        }
        auto meadow = [&](float x) {
            return 0.69f + 0.028f * std::sin(4 * x + p3) + 0.01f * std::sin(13 * x + p1);
        };
        Ground(0.62f, meadow, Lit(meadowTop), Lit(meadowLow), 0.3f);
        // Flowering bushes in the corners.
        for (int i = 0; i < 4; ++i) {
            // Odd bushes stand at the right edge and even ones at the left, leaving the middle
            // free for the figure.
            float x = i % 2 ? kWidth * rng_.Range(0.82f, 1.0f) : kWidth * rng_.Range(0.0f, 0.18f);
            float y = rng_.Range(0.8f, 0.95f), rx = rng_.Range(0.08f, 0.13f), ry = rx * 0.6f;
            Colour leaf = Lit(near);
            v_.Each(x - rx, y - ry, x + rx, y + ry, [&](int px, int py, float sx, float sy) {
                float d = Ellipse(sx, sy, x, y, rx, ry);
                float shade = 0.75f + 0.35f * Clamp01((y - sy) / ry + 0.3f);
                c_.Blend(px, py, Scale(leaf, shade), Cover(d, Edge()));
            });
            // Each bush has its own generator for its flowers, so changing the number of flowers
            // leaves the next bush where it was.
            Rng fr(s_.seed + static_cast<std::uint32_t>(i) * 77u);
            const Colour petals[] = {s_.roleLight, Rgb8(255, 250, 240), Rgb8(255, 214, 96),
                                     Saturate(s_.roleDeep, 1.2f)};
            for (int k = 0; k < 26; ++k) {
                // The square root spreads the flowers evenly over the area; without it they would
                // crowd in the middle. The 0.85 keeps their centres inside the leaves.
                float a = fr.Range(0, 2 * kPi), rr = std::sqrt(fr.Unit()) * 0.85f;
                float fx = x + std::cos(a) * rx * rr, fy = y + std::sin(a) * ry * rr,
                      fs = fr.Range(0.005f, 0.009f);
                Colour fc = Lit(autumn ? Mix(petals[k % 4], Rgb8(255, 150, 60), 0.5f) : petals[k % 4]);
                v_.Each(fx - fs, fy - fs, fx + fs, fy + fs, [&](int px, int py, float sx, float sy) {
                    float d = Circle(sx, sy, fx, fy, fs);
                    c_.Blend(px, py, Mix(fc, Rgb8(255, 255, 255), 0.35f * Clamp01(-d / fs)),
                             Cover(d, Edge()));
                });
            }
        }
    }

    void Sea() {
        const float horizon = 0.58f;
        // Boats mean a harbour with darker water and, further down, greyer sand.
        Colour water = s_.boats ? Rgb8(34, 96, 152) : Rgb8(40, 158, 188);
        Colour farSea = Mix(sky_.horizon, Lit(water), 0.55f), deepSea = Lit(Scale(water, 0.7f));
        // A headland on the horizon, hazy.
        const float hx = rng_.Unit() < 0.5f ? kWidth * 0.15f : kWidth * 0.85f;
        auto land = [&](float x) {
            // A flat arch 0.22 wide to each side, 0.05 high at hx. Elsewhere the land lies 0.002
            // under the horizon, where the water painted next hides it.
            float t = (x - hx) / 0.22f;
            return horizon + 0.002f - 0.05f * std::max(0.0f, 1 - t * t);
        };
        Ground(0.45f, land, Mix(Lit(Rgb8(70, 100, 110)), sky_.horizon, 0.5f),
               Mix(Lit(Rgb8(60, 90, 96)), sky_.horizon, 0.3f), 0.05f);
        // One full turn over the clip, so the ripples come back to their starting place.
        const float shimmer = moving_ ? moment_ * 2 * kPi : 0;
        v_.Each(-1, horizon, 2, 2, [&](int px, int py, float sx, float sy) {
            float depth = sy - horizon;
            if (depth < 0) return;
            Colour c = Mix(farSea, deepSea, Smooth(0, 0.32f, depth));
            // The sun's road on the water, broken by ripples.
            float width = 0.025f + depth * 0.35f;
            // A soft column under the sun that widens towards the viewer: its width is 0.025 at
            // the horizon and 0.095 at a depth of 0.2.
            float road = std::exp(-((sx - sunX_) / width) * ((sx - sunX_) / width));
            // Dividing by the depth packs the ripples tightly near the horizon and stretches them
            // towards the front, as perspective would. The inner sine bends them so that they
            // don't run as straight bars.
            float ripple = 0.55f + 0.45f * std::sin(depth * 240 / (0.2f + depth) +
                                                    3 * std::sin(sx * 30 + depth * 40) + shimmer);
            c = Mix(c, sky_.sun, Clamp01(road * ripple * (0.75f - depth)));
            float a = Cover(horizon - sy, Edge());
            // Only the first pixel under the horizon is blended softly; anything deeper is opaque
            // and covers the sky and the foot of the headland.
            c_.Blend(px, py, c, std::max(a, depth > Px() ? 1.0f : a));
        });
        if (s_.boats) Boats(horizon);
        const float p = rng_.Range(0, 6);
        const float wash = moving_ ? 0.004f * Wave(0.1f) : 0;
        // Sand, foam and tide share this curve, so the foam moves with the water's edge when the
        // picture moves.
        auto shore = [&](float x) { return 0.84f + 0.025f * std::sin(6 * x + p) + wash; };
        Colour sand = Lit(s_.boats ? Rgb8(150, 132, 112) : Rgb8(238, 212, 170));
        Ground(0.74f, shore, sand, Scale(sand, 0.8f), 0.15f);
        // Foam along the water's edge.
        v_.Each(-1, 0.78f, 2, 0.92f, [&](int px, int py, float sx, float sy) {
            float d = std::abs(sy - (shore(sx) - 0.004f));
            c_.Screen(px, py, Lit(Rgb8(255, 255, 255)), 0.7f * Clamp01(1 - d / 0.005f));
        });
        if (s_.boats) Pier();
    }

    void Boats(float horizon) {
        for (int i = 0; i < 3; ++i) {
            float x = kWidth * (0.18f + 0.32f * i + rng_.Range(-0.05f, 0.05f));
            // The middle boat is lower and larger, 0.07 against 0.05, and so seems nearer than its
            // neighbours.
            float y = horizon + 0.04f + 0.035f * static_cast<float>(i % 2) + rng_.Range(0, 0.02f);
            float size = 0.05f + 0.02f * static_cast<float>(i % 2);
            // Each boat has its own phase, so they don't rise and fall together.
            if (moving_) y += 0.003f * Wave(0.3f * i);
            Colour hull = Lit(Mix(Rgb8(60, 44, 50), s_.roleDeep, 0.3f));
            Colour sail = Lit(Mix(Rgb8(250, 246, 236), s_.roleLight, 0.2f));
            v_.Each(x - size * 1.2f, y - size * 1.7f, x + size * 1.2f, y + size * 0.6f,
                    [&](int px, int py, float sx, float sy) {
                        float body =
                            Trapezoid(sx, sy, x, y - size * 0.18f, size, y + size * 0.12f, size * 0.7f);
                        // The mast's half width includes a share of a pixel, so it doesn't vanish
                        // in a small picture.
                        float mast = Box(sx, sy, x - size * 0.1f, y - size * 0.8f,
                                         Px() * 0.8f + size * 0.015f, size * 0.65f);
                        float canvas = Trapezoid(sx, sy, x + size * 0.1f, y - size * 1.4f, 0.0f,
                                                 y - size * 0.3f, size * 0.45f);
                        // Cuts the triangle just left of its middle, by the mast, which leaves a
                        // sail on one side only.
                        canvas = std::max(canvas, x - size * 0.08f - sx);
                        float reflect = Ellipse(sx, sy, x, y + size * 0.3f, size * 0.9f, size * 0.15f);
                        // The reflection comes first and is then covered by the hull where the two
                        // overlap.
                        c_.Blend(px, py, Scale(hull, 0.6f), 0.35f * Cover(reflect, size * 0.2f));
                        c_.Blend(px, py, Scale(sail, 0.85f + 0.15f * Clamp01((sx - x) / size)),
                                 Cover(canvas, Edge()));
                        c_.Blend(px, py, hull, Cover(std::min(body, mast), Edge()));
                    });
            // The lantern hangs at the mast's top, which is 0.8 + 0.65 = 1.45 sizes above y.
            if (s_.lanterns)
                Glow(x - size * 0.1f, y - size * 1.45f, 0.02f, Rgb8(255, 200, 120), 0.6f * lights_);
        }
    }

    void Pier() {
        Colour wood = Lit(Rgb8(92, 66, 52));
        const bool left = rng_.Unit() < 0.5f;
        // The pier runs 0.02 past the picture's edge, so its outer end stays out of sight.
        const float x0 = left ? -0.02f : kWidth * 0.62f, x1 = left ? kWidth * 0.38f : kWidth + 0.02f;
        v_.Each(x0, 0.72f, x1, 0.86f, [&](int px, int py, float sx, float sy) {
            float deck = Box(sx, sy, (x0 + x1) / 2, 0.745f, (x1 - x0) / 2, 0.008f);
            // Starts far outside any shape, so the first post replaces it in the std::min.
            float post = 1;
            for (int i = 0; i < 5; ++i) {
                float x = x0 + (x1 - x0) * (i + 0.5f) / 5;
                post = std::min(post, Box(sx, sy, x, 0.79f, 0.006f, 0.045f));
            }
            c_.Blend(px, py, Scale(wood, 0.7f), Cover(post, Edge()));
            c_.Blend(px, py, Scale(wood, 1.0f + 0.25f * (0.745f - sy) / 0.008f), Cover(deck, Edge()));
        });
    }

    void Room() {
        // Indoors this takes the place of the sky's ambient light: 1 by day and down to 0.5 at
        // full night.
        const float dayLight = 1 - 0.5f * night_;
        Colour wallTop = Scale(Mix(Rgb8(246, 232, 214), s_.roleLight, 0.32f), dayLight);
        Colour wallLow = Scale(Mix(Rgb8(214, 190, 170), s_.roleDeep, 0.25f), dayLight);
        const float floorY = 0.76f;
        // Sets each pixel outright, as SkyPass does for the outdoor settings; the rest of the room
        // is laid over it.
        v_.Each(-1, -1, 2, 2, [&](int px, int py, float, float sy) {
            Colour c = Mix(wallTop, wallLow, Smooth(0, floorY, sy));
            if (sy > 0.58f) c = Scale(c, 0.9f);                                             // wainscot
            c = Mix(c, Scale(wallLow, 1.15f), Clamp01(1 - std::abs(sy - 0.58f) / 0.004f));  // its rail
            c_.At(px, py) = c;
        });
        // The window, the hour's sky in it.
        const bool windowLeft = (s_.seed >> 5) & 1;
        // The window is 0.26 wide and stands 0.05 from its side of the picture. The furniture
        // below is placed by the same side, and Figure reads the same bit of the seed to light the
        // figure from the window.
        const float wx0 = windowLeft ? 0.05f : kWidth - 0.31f, wx1 = wx0 + 0.26f, wy0 = 0.1f, wy1 = 0.47f;
        const float frame = 0.012f;
        v_.Each(wx0 - 0.05f, wy0 - 0.03f, wx1 + 0.05f, wy1 + 0.04f, [&](int px, int py, float sx, float sy) {
            float glass = Box(sx, sy, (wx0 + wx1) / 2, (wy0 + wy1) / 2, (wx1 - wx0) / 2, (wy1 - wy0) / 2);
            // Subtracting from a distance grows the shape, so this is the pane with a frame of
            // 0.012 around it.
            float outer = glass - frame;
            float t = (sy - wy0) / (wy1 - wy0);
            // The upper 70 percent of the pane show the sky squeezed so that its horizon falls at
            // t = 0.7; below that is hazy ground.
            Colour view = t < 0.7f ? SkyColour(t * 0.62f / 0.7f, 0.62f)
                                   : Mix(Lit(Rgb8(100, 130, 110)), sky_.horizon, 0.4f);
            if (night_ > 0 && t > 0.62f) {
                // City lights far off at night.
                float n = std::sin(sx * 900) * std::sin(sy * 700 + sx * 50);
                // Only peaks above about 0.73 pass the threshold, which leaves scattered points of
                // light instead of a wave pattern.
                view = Mix(view, Rgb8(255, 210, 140), night_ * Clamp01(n * 3 - 2.2f));
            }
            float sun = Length(sx - (wx0 + wx1) / 2 - 0.04f, sy - wy0 - 0.12f);
            view = Mix(view, sky_.sun, Clamp01(sky_.glow / (1 + (sun / 0.05f) * (sun / 0.05f))));
            // The distance to the nearer of the two centre lines, which draws a cross. It runs on
            // without end, so it is multiplied by the pane's coverage when it is blended.
            float bars =
                std::min(std::abs(sx - (wx0 + wx1) / 2), std::abs(sy - (wy0 + wy1) / 2)) - frame * 0.4f;
            Colour wood = Scale(Rgb8(250, 244, 236), dayLight);
            // The order builds the window up: a soft shadow set off to the lower right, the frame,
            // the view over the frame's middle, then the bars and the sill.
            c_.Blend(px, py, Scale(wallLow, 0.8f),
                     0.3f * Cover(Box(sx, sy, (wx0 + wx1) / 2 + 0.01f, (wy0 + wy1) / 2 + 0.012f,
                                      (wx1 - wx0) / 2 + frame, (wy1 - wy0) / 2 + frame),
                                  0.01f));
            c_.Blend(px, py, wood, Cover(outer, Edge()));
            c_.Blend(px, py, view, Cover(glass, Edge()));
            c_.Blend(px, py, wood, Cover(bars, Edge()) * Cover(glass, Edge()));
            float sill =
                Box(sx, sy, (wx0 + wx1) / 2, wy1 + frame * 1.5f, (wx1 - wx0) / 2 + 0.03f, frame * 0.8f);
            c_.Blend(px, py, Scale(wood, 0.92f), Cover(sill, Edge()));
        });
        // Curtains.
        for (float cx : {wx0 - 0.02f, wx1 + 0.02f}) {
            Colour cloth = Scale(Mix(s_.roleDeep, s_.roleLight, 0.35f), dayLight);
            v_.Each(
                cx - 0.05f, wy0 - 0.05f, cx + 0.05f, wy1 + 0.12f, [&](int px, int py, float sx, float sy) {
                    // Taking the phase from the curtain's place makes the two sway apart. The
                    // offset below grows with the distance from the window's top, so the cloth
                    // swings as if hung there.
                    float sway = moving_ ? 0.004f * Wave(cx) : 0;
                    float d =
                        Trapezoid(sx, sy, cx + sway * (sy - wy0) * 4, wy0 - 0.04f, 0.025f, wy1 + 0.1f, 0.04f);
                    float fold = 0.85f + 0.15f * std::sin((sx - cx) * 260);
                    c_.Blend(px, py, Scale(cloth, fold), Cover(d, Edge()));
                });
        }
        // Shelves with books on the other wall.
        const float sx0 = windowLeft ? kWidth - 0.2f : 0.04f;
        // How many books fit depends on their random widths, so they use their own generator and
        // leave rng_ alone.
        Rng books(s_.seed ^ 0xB00Cu);
        for (int shelf = 0; shelf < 2; ++shelf) {
            float y = 0.26f + 0.13f * shelf;
            float x = sx0 + 0.005f;
            Colour plank = Scale(Rgb8(150, 106, 78), dayLight);
            v_.Each(sx0 - 0.01f, y - 0.002f, sx0 + 0.17f, y + 0.012f,
                    [&](int px, int py, float sx, float sy) {
                        c_.Blend(px, py, plank,
                                 Cover(Box(sx, sy, sx0 + 0.08f, y + 0.005f, 0.085f, 0.005f), Edge()));
                    });
            // The last book starts before 0.15 and is at most 0.016 wide, so the row ends at about
            // the end of the plank, 0.165.
            while (x < sx0 + 0.15f) {
                float bw = books.Range(0.008f, 0.016f), bh = books.Range(0.05f, 0.075f);
                const Colour spines[] = {s_.roleDeep, s_.roleLight, Rgb8(110, 150, 170), Rgb8(220, 180, 110),
                                         Rgb8(170, 90, 90)};
                // Each spine gets its own brightness, so two books of the same colour can still be
                // told apart.
                Colour spine = Scale(spines[books.Next() % 5], dayLight * books.Range(0.75f, 1.0f));
                v_.Each(x, y - bh, x + bw, y, [&](int px, int py, float qx, float qy) {
                    c_.Blend(px, py, spine,
                             Cover(Box(qx, qy, x + bw / 2, y - bh / 2, bw / 2 - 0.0008f, bh / 2), Edge()));
                });
                x += bw + 0.001f;
            }
        }
        // Sunlight through the window onto the floor.
        if (night_ < 1) {
            const float slant = windowLeft ? 0.2f : -0.2f;
            v_.Each(-1, wy1, 2, 1.0f, [&](int px, int py, float sx, float sy) {
                float t = (sy - wy1) / (0.97f - wy1);
                // The beam keeps the window's width and slides away from the window's side as it
                // falls.
                float xl = wx0 + slant * t, xr = wx1 + slant * t;
                float a = Smooth(xl, xl + 0.04f, sx) * (1 - Smooth(xr - 0.04f, xr, sx)) * (1 - t) * 0.2f *
                          (1 - night_);
                // Under 0.97 the factor 1 - t turns negative, so this test also ends the beam.
                if (a > 0) c_.Screen(px, py, sky_.sun, a);
            });
        }
        // The floor and a rug in the role's colours.
        Colour boards = Scale(Rgb8(170, 122, 88), dayLight), boardsLow = Scale(Rgb8(112, 76, 56), dayLight);
        v_.Each(-1, floorY - 0.01f, 2, 2, [&](int px, int py, float, float sy) {
            c_.Blend(px, py, Mix(boards, boardsLow, Smooth(floorY, 1, sy)), Cover(floorY - sy, Edge()));
        });
        const float rx = kWidth * 0.5f;
        v_.Each(rx - 0.25f, 0.84f, rx + 0.25f, 0.94f, [&](int px, int py, float sx, float sy) {
            float d = Ellipse(sx, sy, rx, 0.89f, 0.23f, 0.045f);
            // A thin ring 0.008 inside the rug's rim, made from the distance to that inner line
            // less half the ring's width.
            float ring = std::abs(d + 0.008f) - 0.003f;
            c_.Blend(px, py, Scale(s_.roleDeep, dayLight * 0.85f), Cover(d, Edge()));
            c_.Blend(px, py, Scale(s_.roleLight, dayLight), Cover(ring, Edge()) * Cover(d, Edge()));
        });
        // The table goes to the side away from the window and the easel to the window's side, so
        // the two don't meet.
        Table(windowLeft ? kWidth * 0.72f : kWidth * 0.28f, dayLight);
        if (s_.easel) Easel(windowLeft ? kWidth * 0.2f : kWidth * 0.8f, dayLight);
        // A pendant lamp, brighter as the evening comes.
        const float lx = kWidth * 0.5f + (windowLeft ? 0.08f : -0.08f);
        v_.Each(lx - 0.06f, -0.01f, lx + 0.06f, 0.2f, [&](int px, int py, float sx, float sy) {
            float cord = Box(sx, sy, lx, 0.08f, Px() * 0.6f + 0.0008f, 0.08f);
            // Keeps the upper half of the ellipse, a dome that is open below.
            float shade = std::max(Ellipse(sx, sy, lx, 0.19f, 0.05f, 0.035f), sy - 0.19f);
            c_.Blend(px, py, Scale(Rgb8(60, 50, 48), dayLight), Cover(std::min(cord, shade), Edge()));
        });
        // The lamp adds a little warmth even by day, 0.25, and rises to 0.85 at night.
        Glow(lx, 0.2f, 0.09f, Rgb8(255, 206, 140), 0.25f + 0.6f * night_);
    }

    void Table(float x, float dayLight) {
        Colour wood = Scale(Rgb8(132, 90, 64), dayLight);
        v_.Each(x - 0.12f, 0.55f, x + 0.12f, 0.86f, [&](int px, int py, float sx, float sy) {
            float top = Box(sx, sy, x, 0.68f, 0.11f, 0.008f, 0.003f);
            float legs = std::min(Box(sx, sy, x - 0.09f, 0.77f, 0.006f, 0.085f),
                                  Box(sx, sy, x + 0.09f, 0.77f, 0.006f, 0.085f));
            c_.Blend(px, py, Scale(wood, 0.75f), Cover(legs, Edge()));
            c_.Blend(px, py, wood, Cover(top, Edge()));
            // A cup and a vase on it.
            float cup = std::min(Box(sx, sy, x + 0.05f, 0.658f, 0.012f, 0.014f, 0.004f),
                                 std::abs(Circle(sx, sy, x + 0.065f, 0.656f, 0.007f)) - 0.0018f);
            // The cup is a rounded box joined with a thin ring for the handle.
            c_.Blend(px, py, Scale(Rgb8(250, 248, 244), dayLight), Cover(cup, Edge()));
            float vase = Ellipse(sx, sy, x - 0.04f, 0.645f, 0.016f, 0.027f);
            c_.Blend(px, py,
                     Scale(Mix(s_.roleLight, Rgb8(255, 255, 255), 0.3f),
                           dayLight * (0.85f + 0.2f * Clamp01((sx - x + 0.04f) / 0.016f))),
                     Cover(vase, Edge()));
            // The two stems end at -0.055 and -0.025, under the outer two of the three blossoms
            // drawn next.
            float stems = std::min(Segment(sx, sy, x - 0.04f, 0.63f, x - 0.055f, 0.57f, 0.0012f),
                                   Segment(sx, sy, x - 0.04f, 0.63f, x - 0.025f, 0.575f, 0.0012f));
            c_.Blend(px, py, Scale(Rgb8(70, 120, 70), dayLight), Cover(stems, Edge()));
            for (int i = 0; i < 3; ++i) {
                float bx = x - 0.055f + 0.015f * i, by = 0.568f + 0.006f * (i % 2);
                c_.Blend(px, py, Scale(i == 1 ? s_.roleDeep : s_.roleLight, dayLight),
                         Cover(Circle(sx, sy, bx, by, 0.01f), Edge()));
            }
        });
    }

    void Easel(float x, float dayLight) {
        Colour wood = Scale(Rgb8(150, 110, 76), dayLight);
        v_.Each(x - 0.12f, 0.36f, x + 0.12f, 0.97f, [&](int px, int py, float sx, float sy) {
            // Three legs from one point at the top; the middle one is thinner and straight. The
            // board is painted over them.
            float legs = std::min({Segment(sx, sy, x, 0.4f, x - 0.08f, 0.95f, 0.004f),
                                   Segment(sx, sy, x, 0.4f, x + 0.08f, 0.95f, 0.004f),
                                   Segment(sx, sy, x, 0.4f, x, 0.95f, 0.003f)});
            c_.Blend(px, py, wood, Cover(legs, Edge()));
            float board = Box(sx, sy, x, 0.56f, 0.085f, 0.1f, 0.003f);
            // Smaller than the board by 0.01 on every side, which leaves a white margin round the
            // picture.
            float art = Box(sx, sy, x, 0.56f, 0.075f, 0.09f);
            c_.Blend(px, py, Scale(Rgb8(248, 246, 240), dayLight), Cover(board, Edge()));
            // The picture on it: a sunset in the role's colours, half painted.
            float t = (sy - 0.47f) / 0.18f;
            Colour paint = Mix(Mix(s_.roleLight, Rgb8(255, 200, 140), 0.4f), s_.roleDeep, Clamp01(t));
            float sun = Circle(sx, sy, x + 0.02f, 0.53f, 0.02f);
            paint = Mix(paint, Rgb8(255, 240, 200), Cover(sun, Edge()));
            // Paint covers the part to the left of a wavy line that swings 0.02 around x + 0.03;
            // to the right the bare board shows. The wide edge makes the border look brushed.
            float painted = Cover(sx - (x + 0.03f + 0.02f * std::sin(sy * 90)), Edge() * 3);
            c_.Blend(px, py, Scale(paint, dayLight), Cover(art, Edge()) * painted);
            c_.Blend(px, py, Scale(wood, 0.9f), Cover(Box(sx, sy, x, 0.665f, 0.1f, 0.006f), Edge()));
        });
    }

    void City() {
        const float street = 0.82f;
        // The number of buildings depends on their random widths, so the city draws from its own
        // generator.
        Rng r(s_.seed ^ 0xC17Eu);
        // The far skyline in the haze.
        Colour haze = Mix(sky_.mid, Lit(Rgb8(64, 56, 96)), 0.55f);
        // The step is at most one building's width, so neighbours touch or overlap and the far
        // skyline has no gaps.
        for (float x = -0.02f; x < kWidth + 0.02f;) {
            float w = r.Range(0.03f, 0.07f), top = r.Range(0.38f, 0.55f);
            v_.Each(x, top, x + w, street, [&](int px, int py, float sx, float sy) {
                c_.Blend(px, py, Mix(haze, sky_.horizon, 0.25f * Smooth(street, top, sy)),
                         Cover(Box(sx, sy, x + w / 2, (top + street) / 2 + 0.01f, w / 2,
                                   (street - top) / 2 + 0.01f),
                               Edge()));
            });
            x += w * r.Range(0.7f, 1.0f);
        }
        // Near buildings with their windows.
        const Colour walls[] = {Rgb8(62, 52, 86), Rgb8(80, 60, 88), Rgb8(52, 58, 90)};
        // One building in four carries a sign. Even at their widest four buildings are needed to
        // cross the picture, so there is at least one sign.
        const int signBuilding = static_cast<int>(r.Next() % 4);
        int n = 0;
        for (float x = -0.04f; x < kWidth + 0.02f; ++n) {
            float w = r.Range(0.1f, 0.16f), top = r.Range(0.26f, 0.46f);
            Colour wall = Lit(Mix(walls[n % 3], s_.roleDeep, 0.2f));
            // Mixed into the window hash below, so that the buildings don't repeat one pattern of
            // lit windows.
            const std::uint32_t salt = static_cast<std::uint32_t>(r.Next());
            // The share of lit windows: about 0.39 by day and 0.7 at night.
            const float on = 0.25f + 0.45f * lights_;
            v_.Each(x, top - 0.01f, x + w, street + 0.01f, [&](int px, int py, float sx, float sy) {
                float body = Box(sx, sy, x + w / 2, (top + street) / 2, w / 2, (street - top) / 2);
                float a = Cover(body, Edge());
                if (a <= 0) return;
                Colour c =
                    Scale(wall, 0.85f + 0.25f * Clamp01((sx - x) / w * (sunX_ > x ? 1.0f : -1.0f) + 0.3f));
                // A grid of windows, some of them lit.
                float gx = (sx - x - 0.012f) / 0.022f, gy = (sy - top - 0.02f) / 0.034f;
                int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
                // Windows stay clear of the walls' edges and of the lowest 0.03 above the street.
                // A building 0.12 wide has four columns, as 0.1 / 0.022 is cut to 4.
                if (gx > 0 && gy > 0 && ix < static_cast<int>((w - 0.02f) / 0.022f) && sy < street - 0.03f) {
                    float fx = gx - ix, fy = gy - iy;
                    // Worked out in cells and scaled back to scene units by the cell's width, so
                    // that Cover can compare it with the pixel's edge.
                    float pane = std::max(std::abs(fx - 0.5f) - 0.28f, std::abs(fy - 0.5f) - 0.3f) * 0.022f;
                    // A hash and not a draw, because this runs once per pixel: every pixel of a
                    // window must get the same answer, and so must every frame of a clip.
                    std::uint32_t hsh = Fnv(std::to_string(ix * 131 + iy * 7) + std::to_string(salt));
                    bool lit = static_cast<float>(hsh % 1000u) / 1000.0f < on;
                    Colour glass = lit ? Mix(Rgb8(255, 214, 140), Rgb8(255, 240, 200),
                                             static_cast<float>(hsh % 7u) / 7.0f)
                                       : Mix(wall, sky_.mid, 0.25f);
                    c = Mix(c, glass, Cover(pane, Edge()));
                }
                c_.Blend(px, py, c, a);
            });
            // Painted right after its building, so the next building can overlap it but its own
            // wall cannot.
            if (n % 4 == signBuilding) Sign(x + w / 2, top + 0.06f, std::min(w * 0.38f, 0.05f));
            x += w + r.Range(0.0f, 0.015f);
        }
        // The street, its lamps and their reflections.
        Colour road = Lit(Rgb8(48, 46, 62));
        v_.Each(-1, street - 0.01f, 2, 2, [&](int px, int py, float, float sy) {
            // Lighter by the pavement and darker towards the viewer.
            Colour c = Mix(Scale(road, 1.3f), road, Smooth(street, 1, sy));
            if (sy < street + 0.02f) c = Scale(Lit(Rgb8(120, 110, 120)), 0.9f);  // the pavement
            c_.Blend(px, py, c, Cover(street - sy, Edge()));
        });
        for (int i = 0; i < 3; ++i) {
            float x = kWidth * (0.12f + 0.38f * i);
            v_.Each(x - 0.03f, 0.56f, x + 0.03f, street + 0.02f, [&](int px, int py, float sx, float sy) {
                float pole =
                    std::min(Box(sx, sy, x, 0.7f, 0.003f, 0.12f), Ellipse(sx, sy, x, 0.585f, 0.012f, 0.007f));
                c_.Blend(px, py, Rgb8(30, 28, 40), Cover(pole, Edge()));
            });
            Glow(x, 0.592f, 0.035f, Rgb8(255, 210, 150), 0.55f * lights_);
            v_.Each(x - 0.05f, street, x + 0.05f, 1.0f, [&](int px, int py, float sx, float sy) {
                // A narrow streak under the lamp that fades out towards the bottom of the picture,
                // as on a wet road.
                float a =
                    std::exp(-((sx - x) / 0.012f) * ((sx - x) / 0.012f)) * (1 - Smooth(street, 1.0f, sy));
                c_.Screen(px, py, Rgb8(255, 200, 140), 0.4f * lights_ * a);
            });
        }
    }

    // A neon sign in the role's light colour.
    void Sign(float x, float y, float size) {
        Colour neon = Saturate(s_.roleLight, 1.4f);
        float flicker = moving_ ? 0.85f + 0.15f * Wave(0.2f, 3) : 1.0f;
        v_.Each(
            x - size * 2, y - size * 2, x + size * 2, y + size * 2, [&](int px, int py, float sx, float sy) {
                // The absolute value turns the filled box into its outline, a tube 0.005 thick.
                float tube = std::abs(Box(sx, sy, x, y, size, size * 0.45f, size * 0.3f)) - 0.0025f;
                float heart = Circle(sx, sy, x, y, size * 0.18f);
                float d = std::min(tube, heart);
                // Outside the tube the light dies away exponentially. The std::max holds it at
                // full strength inside, where d is negative and the exponential would grow.
                c_.Screen(
                    px, py, neon,
                    flicker * (Cover(d, Edge()) + 0.5f * lights_ * std::exp(-std::max(d, 0.0f) / 0.008f)));
            });
    }

    void Snow() {
        const float p1 = rng_.Range(0, 6), p2 = rng_.Range(0, 6);
        Colour snowLit = Mix(Rgb8(232, 238, 252), sky_.horizon, 0.25f);
        // Snow has a lower limit on its brightness, so it still shines at night: an ambient of
        // 0.52 counts as 0.62 here.
        Colour snowFar = Scale(snowLit, std::max(sky_.ambient, 0.62f) * 0.9f);
        auto hill = [&](float x) {
            return 0.6f + 0.03f * std::sin(5 * x + p1) + 0.01f * std::sin(17 * x + p2);
        };
        Ground(0.5f, hill, Mix(snowFar, sky_.horizon, 0.3f), Scale(snowFar, 0.85f), 0.1f);
        // Pines on the far hill.
        Rng r(s_.seed ^ 0x917Eu);
        for (int i = 0; i < 9; ++i) {
            float x = r.Range(0, kWidth), base = hill(x) + 0.012f, hgt = r.Range(0.05f, 0.09f);
            Pine(x, base, hgt, Mix(Lit(Rgb8(40, 70, 70)), sky_.horizon, 0.15f));
        }
        // Houses with lit windows.
        for (int i = 0; i < 3; ++i) {
            float x = kWidth * (0.2f + 0.3f * i) + r.Range(-0.03f, 0.03f);
            float base = 0.7f + r.Range(0.0f, 0.03f), w = r.Range(0.05f, 0.07f), hgt = w * 0.8f;
            House(x, base, w, hgt);
        }
        auto near = [&](float x) {
            return 0.76f + 0.035f * std::sin(3 * x + p2) + 0.008f * std::sin(11 * x + p1);
        };
        Colour snowNear = Scale(snowLit, std::max(sky_.ambient, 0.7f));
        // Painted after the houses, so the near snow can bury their feet.
        Ground(0.66f, near, snowNear, Mix(snowNear, Rgb8(150, 170, 220), 0.35f), 0.25f);
        for (int i = 0; i < 3; ++i) {
            // Two of the large pines stand at the left and one at the right, framing the view.
            // Their feet lie 0.2 below the snow's edge, well in front of it.
            float x = i == 1 ? kWidth * r.Range(0.85f, 1.0f) : kWidth * r.Range(0.0f, 0.12f);
            Pine(x, near(x) + 0.2f, r.Range(0.22f, 0.3f), Lit(Rgb8(30, 60, 58)));
        }
    }

    void Pine(float x, float base, float hgt, Colour green) {
        const float w = hgt * 0.38f;
        v_.Each(x - w, base - hgt, x + w, base, [&](int px, int py, float sx, float sy) {
            float d = 1;
            for (int tier = 0; tier < 3; ++tier) {
                // Tiers start at 0, 0.28 and 0.56 of the height and are 0.45 high, so each
                // overlaps the next; the last reaches just past the base. They widen downwards
                // from 0.6 to the full half width.
                float top = base - hgt + hgt * 0.28f * tier, bottom = top + hgt * 0.45f;
                d = std::min(d, Trapezoid(sx, sy, x, top, 0.0f, bottom, w * (0.6f + 0.2f * tier)));
            }
            d = std::min(d, Box(sx, sy, x, base - hgt * 0.06f, w * 0.08f, hgt * 0.06f));
            float a = Cover(d, Edge());
            if (a <= 0) return;
            // Snow on the upper edges of each tier.
            float snow = Clamp01(std::sin((sy - base) / hgt * 3.5f * kPi) * 2 - 1.2f);
            c_.Blend(px, py,
                     Mix(Scale(green, 0.8f + 0.3f * Clamp01((sx - x) / w + 0.5f)), Lit(Rgb8(240, 244, 255)),
                         snow * 0.7f),
                     a);
        });
    }

    void House(float x, float base, float w, float hgt) {
        Colour wall = Lit(Mix(Rgb8(168, 96, 76), s_.roleDeep, 0.25f));
        Colour snow = Mix(Lit(Rgb8(245, 248, 255)), Rgb8(245, 248, 255), 0.3f);
        const Colour window = Rgb8(255, 206, 128);
        v_.Each(
            x - w * 0.8f, base - hgt * 2, x + w * 0.8f, base + 0.005f,
            [&](int px, int py, float sx, float sy) {
                float body = Box(sx, sy, x, base - hgt / 2, w / 2, hgt / 2);
                float roof = Trapezoid(sx, sy, x, base - hgt * 1.6f, 0.0f, base - hgt + 0.004f, w * 0.68f);
                // The snow is the roof cut off along a line that rises towards the eaves, so it
                // lies thickest in the middle.
                float cap = std::max(roof, sy - (base - hgt * 1.25f - (std::abs(sx - x) * 0.2f)));
                float win = std::min(Box(sx, sy, x - w * 0.22f, base - hgt * 0.5f, w * 0.1f, hgt * 0.14f),
                                     Box(sx, sy, x + w * 0.22f, base - hgt * 0.5f, w * 0.1f, hgt * 0.14f));
                c_.Blend(px, py, wall, Cover(body, Edge()));
                c_.Blend(px, py, Scale(wall, 0.7f), Cover(roof, Edge()));
                c_.Blend(px, py, snow, Cover(cap, Edge()));
                // The windows keep some warmth even by day and near the full lamp colour at night.
                c_.Blend(px, py, Mix(Scale(wall, 0.6f), window, 0.3f + 0.7f * lights_), Cover(win, Edge()));
            });
        Glow(x, base - hgt * 0.5f, w * 0.4f, window, 0.4f * lights_);
    }

    void Clouds() {
        // Rays from the sun.
        const float phase = rng_.Range(0, 6) + (moving_ ? moment_ * 0.3f : 0);
        v_.Each(-1, -1, 2, 0.9f, [&](int px, int py, float sx, float sy) {
            float a = std::atan2(sy - sunY_, sx - sunX_), d = Length(sx - sunX_, sy - sunY_);
            // Nine rays round the sun, made narrow by the fifth power. The factor on the angle
            // must be a whole number, or a seam would show where atan2 jumps from pi to -pi.
            float ray = std::pow(0.5f + 0.5f * std::cos(9 * a + phase), 5.0f);
            // The last factor holds the rays back near the centre, so the sun's disc keeps its own
            // look.
            c_.Screen(px, py, sky_.sun, 0.16f * ray * Clamp01(1 - d / 0.8f) * Smooth(0.03f, 0.1f, d));
        });
        Rng r(s_.seed ^ 0xC10Du);
        Colour shade = Mix(Rgb8(255, 255, 255), Mix(s_.roleDeep, Rgb8(170, 160, 220), 0.5f), 0.4f);
        // Puffs are set along a line, larger and higher towards the middle, and joined into one
        // shape. `puffs` must be at least 2, because the spacing divides by puffs - 1.
        auto cloud = [&](float x, float y, float size, int puffs) {
            std::vector<std::array<float, 3>> p;
            for (int i = 0; i < puffs; ++i) {
                float t = (static_cast<float>(i) / static_cast<float>(puffs - 1)) * 2 - 1;
                p.push_back({x + t * size * 1.6f,
                             y - size * (0.4f + 0.5f * (1 - t * t)) * r.Range(0.7f, 1.1f),
                             size * r.Range(0.45f, 0.7f) * (1.1f - 0.4f * std::abs(t))});
            }
            // Small clouds travel 0.024 over the clip and large ones 0.012. The drift is taken off
            // the sampled point instead of being added to each puff.
            float drift = moving_ ? 0.012f * moment_ * (size > 0.06f ? 1 : 2) : 0;
            v_.Each(x - size * 2.4f + drift, y - size * 2, x + size * 2.4f + drift, y + size * 0.4f,
                    [&](int px, int py, float sx, float sy) {
                        float d = 1;
                        for (const auto& q : p) d = std::min(d, Circle(sx - drift, sy, q[0], q[1], q[2]));
                        // Cuts the puffs off at y and gives the cloud a flat base.
                        d = std::max(d, sy - y);
                        float a = Cover(d, std::max(Edge(), size * 0.08f));
                        if (a <= 0) return;
                        float t = Clamp01((sy - (y - size * 1.1f)) / (size * 1.1f));
                        c_.Blend(px, py, Mix(Mix(Rgb8(255, 255, 255), sky_.sun, 0.2f), shade, t), a * 0.96f);
                    });
        };
        // From back to front: small clouds in the sky, a bank behind the gift, the gift, then a
        // front row that can overlap its foot.
        for (int i = 0; i < 4; ++i) cloud(r.Range(0, kWidth), r.Range(0.2f, 0.55f), r.Range(0.03f, 0.06f), 5);
        for (int i = 0; i < 5; ++i)
            cloud(kWidth * (i / 4.0f) + r.Range(-0.03f, 0.03f), 0.86f + r.Range(0, 0.04f),
                  r.Range(0.08f, 0.11f), 6);
        Gift(kWidth * ((s_.seed >> 4) & 1 ? 0.78f : 0.22f), 0.84f, 0.05f);
        for (int i = 0; i < 4; ++i)
            cloud(kWidth * (i / 3.0f) + r.Range(-0.05f, 0.05f), 1.02f, r.Range(0.1f, 0.13f), 6);
    }

    // A gift box in the role's colours, tied with a ribbon.
    void Gift(float x, float base, float size) {
        Colour box = Lit(s_.roleLight), ribbon = Lit(Saturate(s_.roleDeep, 1.2f));
        float bob = moving_ ? 0.004f * Wave(0.6f) : 0;
        v_.Each(x - size * 1.4f, base - size * 2.4f, x + size * 1.4f, base + 0.01f,
                [&](int px, int py, float sx, float sy) {
                    // Moving the sampled point moves the whole box, lid and ribbon together. The
                    // parameter is a copy, so the loop in Each isn't disturbed.
                    sy -= bob;
                    float body = Box(sx, sy, x, base - size * 0.6f, size, size * 0.6f, size * 0.05f);
                    float lid = Box(sx, sy, x, base - size * 1.28f, size * 1.1f, size * 0.16f, size * 0.05f);
                    float band = std::min(Box(sx, sy, x, base - size * 0.75f, size * 0.14f, size * 0.72f),
                                          Box(sx, sy, x, base - size * 0.6f, size, size * 0.12f));
                    float bow = std::min(
                        Ellipse(sx, sy, x - size * 0.3f, base - size * 1.62f, size * 0.3f, size * 0.2f),
                        Ellipse(sx, sy, x + size * 0.3f, base - size * 1.62f, size * 0.3f, size * 0.2f));
                    float side = 0.8f + 0.3f * Clamp01((sx - x) / size * (sunX_ > x ? 1.0f : -1.0f) + 0.5f);
                    c_.Blend(px, py, Scale(box, side), Cover(std::min(body, lid), Edge()));
                    // The second factor trims the ribbon to the box, the lid and the bow;
                    // otherwise the upright band could show outside them.
                    c_.Blend(px, py, Scale(ribbon, side),
                             Cover(std::min(band, bow), Edge()) * Cover(std::min({body, lid, bow}), Edge()));
                });
        Glow(x, base - size, size * 1.2f, Rgb8(255, 236, 190), 0.25f);
    }

    void Lanterns() {
        Rng r(s_.seed ^ 0x1A17u);
        const float y0 = r.Range(0.08f, 0.16f), y1 = r.Range(0.08f, 0.16f), sag = r.Range(0.05f, 0.09f);
        auto line = [&](float x) {
            float t = (x + 0.02f) / (kWidth + 0.04f);
            // A straight line between the two ends plus a parabola that is zero at both and `sag`
            // in the middle. Ends at 0.10 and 0.12 with a sag of 0.06 put the middle at 0.17.
            return y0 + (y1 - y0) * t + sag * 4 * t * (1 - t);
        };
        v_.Each(-0.02f, std::min(y0, y1) - 0.01f, kWidth + 0.02f, std::max(y0, y1) + sag + 0.01f,
                [&](int px, int py, float sx, float sy) {
                    c_.Blend(px, py, Rgb8(40, 32, 36),
                             0.8f * Clamp01(1 - std::abs(sy - line(sx)) / (Px() * 0.9f)));
                });
        const Colour colours[] = {Rgb8(255, 184, 96), Mix(s_.roleLight, Rgb8(255, 160, 120), 0.4f),
                                  Rgb8(255, 120, 96)};
        for (int i = 0; i < 8; ++i) {
            // The height is taken before the sway is added to x, so a lantern swings sideways
            // without sliding along the string.
            float x = kWidth * (i + 0.5f) / 8.0f, y = line(x) + 0.022f;
            if (moving_) x += 0.002f * Wave(i * 0.13f);
            Colour c = colours[i % 3];
            v_.Each(x - 0.02f, y - 0.03f, x + 0.02f, y + 0.03f, [&](int px, int py, float sx, float sy) {
                float body = Ellipse(sx, sy, x, y, 0.012f, 0.016f);
                float caps = std::min(Box(sx, sy, x, y - 0.016f, 0.006f, 0.002f),
                                      Box(sx, sy, x, y + 0.016f, 0.006f, 0.002f));
                float inner = Clamp01(1 - Length((sx - x) / 0.012f, (sy - y) / 0.016f));
                c_.Blend(px, py,
                         Mix(Scale(c, 0.75f + 0.25f * lights_), Rgb8(255, 240, 200), inner * 0.6f * lights_),
                         Cover(body, Edge()));
                c_.Blend(px, py, Rgb8(60, 40, 40), Cover(caps, Edge()));
            });
            Glow(x, y, 0.03f, c, 0.45f * lights_);
        }
    }

    // -- the role's figure -------------------------------------------------------------------------
    void Figure() {
        const float fx = s_.figureX, feet = s_.figureFeet, h = s_.figureHeight;
        // Indoors the light comes from the window, so this must test the same bit of the seed as
        // Room does. Outdoors it comes from the sun's side.
        const float lightSide =
            s_.setting == Setting::Room ? (((s_.seed >> 5) & 1) ? -1.0f : 1.0f) : (sunX_ > fx ? 1.0f : -1.0f);
        // The figure darkens with both the ambient light and the night: at full night 1 - 0.264 -
        // 0.25 leaves about 0.49.
        const float dim = 1 - 0.55f * (1 - sky_.ambient) - 0.25f * night_;
        Colour skin = Scale(Mix(Rgb8(255, 222, 200), s_.roleLight, 0.12f), dim);
        Colour hair = Scale(Mix(s_.roleDeep, Rgb8(52, 32, 44), 0.55f), dim);
        Colour dressTop = Scale(Saturate(s_.roleLight, 1.1f), dim), dressLow = Scale(s_.roleDeep, dim);
        Colour rim = Mix(sky_.sun, Rgb8(255, 255, 255), 0.2f);
        // One of three poses, fixed by the seed, so it holds through a clip.
        const int pose = static_cast<int>((s_.seed >> 7) % 3u);
        const float sway = moving_ ? 0.006f * Wave(0.25f) : 0;
        // Its shadow on the ground.
        v_.Each(fx - h * 0.3f, feet - h * 0.05f, fx + h * 0.3f, feet + h * 0.05f,
                [&](int px, int py, float sx, float sy) {
                    float d = Ellipse(sx, sy, fx - lightSide * h * 0.06f, feet, h * 0.16f, h * 0.025f);
                    // Darkens what is already there by up to 35 percent, so the ground's own
                    // pattern shows through. The shadow leans away from the light.
                    c_.At(px, py) = Scale(c_.At(px, py), 1 - 0.35f * Cover(d, h * 0.03f));
                });
        v_.Each(
            fx - h * 0.36f, feet - h * 1.06f, fx + h * 0.36f, feet + h * 0.02f,
            [&](int px, int py, float sx, float sy) {
                // From here on everything is measured in figure heights: u to the right of the
                // middle, v negative upwards from the feet at 0. The head lies near v = -0.855
                // whatever the figure's size.
                float u = (sx - fx) / h, v = (sy - feet) / h;
                // Nothing moves at v = -0.2; the shoulders swing one way and the feet slightly the
                // other.
                u -= sway * (v + 0.2f);  // a gentle sway from the hips
                const float edge = Edge() / h;
                // Shades and blends one part. Later parts cover earlier ones, so the calls below
                // run from the wings at the back to the face at the front.
                auto paint = [&](float d, Colour c) {
                    float a = Cover(d, edge);
                    if (a <= 0) return;
                    // Lit from one side, with a rim of light along that edge.
                    float side = Clamp01(0.5f + lightSide * u / 0.2f);
                    Colour shaded = Scale(c, 0.78f + 0.34f * side);
                    // Strongest at the outline and gone 0.012 inside it, and only towards the lit
                    // side.
                    float rimAmount = Clamp01(1 + d / 0.012f) * Clamp01(lightSide * u / 0.06f + 0.2f);
                    shaded = Mix(shaded, rim, 0.55f * rimAmount * (0.4f + 0.6f * sky_.glow));
                    c_.Blend(px, py, shaded, a);
                };
                if (s_.angel) {
                    // The offset that grows with v slants each wing, so it rises outwards; the
                    // second is the first mirrored.
                    float w1 = Ellipse(u + 0.13f - (v + 0.72f) * 0.5f, v, 0, -0.72f, 0.14f, 0.07f);
                    float w2 = Ellipse(u - 0.13f + (v + 0.72f) * 0.5f, v, 0, -0.72f, 0.14f, 0.07f);
                    paint(std::min(w1, w2), Scale(Mix(Rgb8(255, 255, 255), s_.roleLight, 0.3f), dim * 1.05f));
                }
                // This back part of the hair must come before the neck and head, which then cover
                // its middle.
                float hairBack = std::min(Ellipse(u, v, 0, -0.84f, 0.094f, 0.104f),
                                          Box(u, v, 0, -0.74f, 0.082f, 0.085f, 0.04f));
                paint(hairBack, hair);
                // The legs begin above the hem, at -0.24, so the skirt drawn later hides their
                // tops.
                float legs = std::min(Segment(u, v, -0.035f, -0.24f, -0.04f, -0.03f, 0.02f),
                                      Segment(u, v, 0.035f, -0.24f, 0.04f, -0.03f, 0.02f));
                paint(legs, Scale(skin, 0.9f));
                float shoes = std::min(Ellipse(u, v, -0.05f, -0.018f, 0.035f, 0.018f),
                                       Ellipse(u, v, 0.05f, -0.018f, 0.035f, 0.018f));
                paint(shoes, hair);
                float hem = -0.2f + 0.012f * std::sin(u * 60);
                float skirt = Trapezoid(u, v, 0, -0.55f, 0.065f, hem, 0.19f);
                float torso = std::min(Trapezoid(u, v, 0, -0.75f, 0.08f, -0.52f, 0.058f),
                                       Ellipse(u, v, 0, -0.735f, 0.1f, 0.03f));
                float dress = std::min(skirt, torso);
                // The test saves the colour blend for pixels the dress doesn't touch; paint would
                // drop them anyway.
                if (Cover(dress, edge) > 0) paint(dress, Mix(dressTop, dressLow, Smooth(-0.75f, -0.2f, v)));
                paint(Box(u, v, 0, -0.53f, 0.06f, 0.012f, 0.006f), Scale(dressLow, 0.8f));  // the sash
                // Arms: down, one waving, or both holding a flower in front.
                float arms;
                if (pose == 0) {
                    arms = std::min(std::min(Segment(u, v, -0.09f, -0.72f, -0.12f, -0.58f, 0.021f),
                                             Segment(u, v, -0.12f, -0.58f, -0.1f, -0.45f, 0.019f)),
                                    std::min(Segment(u, v, 0.09f, -0.72f, 0.12f, -0.58f, 0.021f),
                                             Segment(u, v, 0.12f, -0.58f, 0.1f, -0.45f, 0.019f)));
                } else if (pose == 1) {
                    // Only the hand's end of the forearm gets this offset, so the elbow stays
                    // still during the wave.
                    float wave = moving_ ? 0.02f * Wave(0, 2) : 0;
                    arms = std::min(std::min(Segment(u, v, -0.09f, -0.72f, -0.12f, -0.58f, 0.021f),
                                             Segment(u, v, -0.12f, -0.58f, -0.1f, -0.45f, 0.019f)),
                                    std::min(Segment(u, v, 0.09f, -0.72f, 0.17f, -0.8f, 0.021f),
                                             Segment(u, v, 0.17f, -0.8f, 0.19f + wave, -0.95f, 0.019f)));
                } else {
                    arms = std::min(std::min(Segment(u, v, -0.09f, -0.72f, -0.11f, -0.6f, 0.021f),
                                             Segment(u, v, -0.11f, -0.6f, -0.01f, -0.56f, 0.019f)),
                                    std::min(Segment(u, v, 0.09f, -0.72f, 0.11f, -0.6f, 0.021f),
                                             Segment(u, v, 0.11f, -0.6f, 0.01f, -0.57f, 0.019f)));
                }
                // Cuts the arms at v = -0.64 and keeps the part above it, so the sleeves follow
                // whichever pose was built.
                float sleeves = std::max(arms, v + 0.64f);
                paint(arms, skin);
                paint(sleeves, dressTop);
                if (pose == 2) {
                    // The stem starts between the two hands and the bloom sits at its upper end.
                    // Both are painted after the arms and so lie in front of them.
                    paint(Segment(u, v, 0, -0.56f, 0.005f, -0.66f, 0.005f), Scale(Rgb8(80, 140, 80), dim));
                    paint(Circle(u, v, 0.005f, -0.68f, 0.028f),
                          Scale(Saturate(s_.roleDeep, 1.3f), dim * 1.1f));
                }
                paint(Box(u, v, 0, -0.775f, 0.022f, 0.025f), Scale(skin, 0.92f));
                paint(Circle(u, v, 0, -0.855f, 0.072f), skin);
                float fringe =
                    std::max(Circle(u, v, 0, -0.865f, 0.078f), v - (-0.885f + 0.35f * u * lightSide));
                // A circle slightly larger than the head and a little higher, kept only above a
                // slanted line that parts the hair by the light's side.
                paint(fringe, hair);
                // A face, turned a little towards the light: eyes, a touch of blush, a smile.
                const float look = 0.008f * lightSide;
                float eyes = std::min(Ellipse(u, v, look - 0.026f, -0.848f, 0.0075f, 0.011f),
                                      Ellipse(u, v, look + 0.026f, -0.848f, 0.0075f, 0.011f));
                paint(eyes, Scale(Mix(hair, Rgb8(20, 14, 20), 0.5f), 0.9f));
                float blush = std::min(Ellipse(u, v, look - 0.042f, -0.826f, 0.014f, 0.008f),
                                       Ellipse(u, v, look + 0.042f, -0.826f, 0.014f, 0.008f));
                // Blended directly and not through paint, with a wide edge, so it stays a soft
                // patch without the rim light.
                c_.Blend(px, py, Mix(skin, Rgb8(240, 120, 130), 0.6f), 0.35f * Cover(blush, 0.01f));
                // A thin ring cut to its lower part, which leaves the arc of a smile.
                float smile = std::max(std::abs(Circle(u, v, look, -0.832f, 0.018f)) - 0.0028f, -0.826f - v);
                paint(smile, Mix(Rgb8(170, 70, 80), hair, 0.3f));
                if (s_.angel) {
                    float halo = std::abs(Ellipse(u, v, 0, -0.965f, 0.07f, 0.02f)) - 0.006f;
                    c_.Screen(px, py, Rgb8(255, 220, 130),
                              Cover(halo, edge) + 0.4f * std::exp(-std::max(halo, 0.0f) / 0.02f));
                }
            });
    }

    // -- lights and what drifts --------------------------------------------------------------------
    void Bokeh() {
        Rng r(s_.seed ^ 0xB0CEu);
        const Colour colours[] = {sky_.sun, s_.roleLight, Rgb8(255, 206, 140), Rgb8(255, 255, 255)};
        // Between 25 spots by day and 34 at night.
        const int count = 22 + static_cast<int>(12 * lights_);
        for (int i = 0; i < count; ++i) {
            float x = r.Range(0, kWidth), y = r.Range(0.02f, 0.8f), rad = r.Range(0.01f, 0.042f);
            float a = r.Range(0.08f, 0.22f) * (0.5f + 0.8f * lights_);
            // These extra draws happen only in a moving picture, so a clip and a still of the same
            // scene place their spots differently. Within a clip the number of draws is the same
            // in every frame, and each spot keeps its path.
            if (moving_) {
                y -= r.Range(0.02f, 0.08f) * moment_;
                x += 0.012f * Wave(r.Unit());
                a *= 0.8f + 0.2f * Wave(r.Unit());
            }
            Colour c = colours[r.Next() % 4];
            v_.Each(x - rad, y - rad, x + rad, y + rad, [&](int px, int py, float sx, float sy) {
                float d = Length(sx - x, sy - y);
                float disc = Cover(d - rad, std::max(Edge(), rad * 0.2f));
                if (disc <= 0) return;
                // Slightly brighter at the rim than in the middle, like a lamp out of focus.
                c_.Screen(px, py, c, a * disc * (0.75f + 0.35f * Smooth(rad * 0.5f, rad, d)));
            });
        }
    }

    void Particles() {
        if (s_.drift == Drift::None) return;
        Rng r(s_.seed ^ 0xD81Fu);
        // Snow is dense, sparkles are few, and petals or leaves lie between.
        const int count = s_.drift == Drift::Snow ? 90 : s_.drift == Drift::Sparkles ? 18 : 34;
        for (int i = 0; i < count; ++i) {
            // Starts a little beyond both sides, so the sideways drift doesn't leave an empty
            // strip.
            float x = r.Range(-0.05f, kWidth + 0.05f), y = r.Range(0, 1), size = r.Range(0.6f, 1.4f);
            float fall = s_.drift == Drift::Snow ? 0.12f : s_.drift == Drift::Sparkles ? 0.0f : 0.09f;
            float spin = r.Range(0, 2 * kPi);
            if (moving_) {
                // Larger pieces fall faster and so seem nearer. The longest fall is snow's, 0.12 *
                // 1.4 = 0.168 over the clip.
                y += fall * moment_ * size;
                x += 0.02f * moment_ + 0.006f * Wave(r.Unit());
                spin += 2.5f * moment_;
                // A piece that leaves at the bottom comes back above the top: 1.03 becomes -0.01.
                // One step is enough, as no fall is longer than the picture.
                if (y > 1.02f) y -= 1.04f;
            }
            switch (s_.drift) {
                case Drift::Snow: {
                    float rad = 0.0022f * size;
                    Colour c = Rgb8(250, 252, 255);
                    v_.Each(x - rad * 2, y - rad * 2, x + rad * 2, y + rad * 2,
                            [&](int px, int py, float sx, float sy) {
                                c_.Blend(
                                    px, py, c,
                                    0.85f * Cover(Circle(sx, sy, x, y, rad), std::max(Edge(), rad * 0.8f)));
                            });
                    break;
                }
                case Drift::Sparkles: {
                    float rad = 0.012f * size;
                    float tw = moving_ ? 0.6f + 0.4f * Wave(r.Unit(), 2) : 0.9f;
                    v_.Each(x - rad, y - rad, x + rad, y + rad, [&](int px, int py, float sx, float sy) {
                        float dx = std::abs(sx - x) / rad, dy = std::abs(sy - y) / rad;
                        // Two crossed bars, each seven times as long as wide and fading to its
                        // tips, with a round core added below.
                        float star = std::max(Clamp01(1 - dx * 7) * Clamp01(1 - dy),
                                              Clamp01(1 - dy * 7) * Clamp01(1 - dx));
                        star = std::max(star, Clamp01(1 - Length(dx, dy) * 3));
                        c_.Screen(px, py, Rgb8(255, 248, 220), tw * star);
                    });
                    break;
                }
                default: {
                    const bool leaf = s_.drift == Drift::Leaves;
                    float rx = (leaf ? 0.008f : 0.0062f) * size, ry = rx * 0.55f;
                    Colour c = leaf ? Mix(Rgb8(232, 120, 40), Rgb8(190, 60, 40), r.Unit())
                                    : Mix(Rgb8(255, 214, 226), Rgb8(255, 246, 250), r.Unit());
                    c = Lit(c);
                    float cs = std::cos(spin), sn = std::sin(spin);
                    v_.Each(x - rx, y - rx, x + rx, y + rx, [&](int px, int py, float sx, float sy) {
                        // Turns the offset into the piece's own axes, so a plain ellipse can be
                        // used. The rectangle is rx wide both ways because the long axis can point
                        // anywhere.
                        float lx = (sx - x) * cs + (sy - y) * sn, ly = -(sx - x) * sn + (sy - y) * cs;
                        float d = Ellipse(lx, ly, 0, 0, rx, ry);
                        c_.Blend(px, py, Mix(c, Rgb8(255, 255, 255), 0.25f * Clamp01(-ly / ry)),
                                 0.9f * Cover(d, Edge()));
                    });
                }
            }
        }
    }

    // Soft light over everything: a bloom round the light, a gentle vignette, the role's tint in
    // the shadows.
    void Grade() {
        const float bloom = (s_.setting == Setting::Room ? 0.1f : 0.22f) * (0.5f + sky_.glow);
        // Indoors the bloom sits near the lamp instead of the sun, which is out of the room.
        const float lx = s_.setting == Setting::Room ? kWidth * 0.5f : sunX_,
                    ly = s_.setting == Setting::Room ? 0.25f : sunY_;
        for (int py = 0; py < c_.h; ++py) {
            // sy is a point in the scene and vy a place on the canvas. The bloom follows the scene
            // when the camera moves; the vignette stays with the frame.
            float sy = v_.Sy(py), vy = (static_cast<float>(py) + 0.5f) / static_cast<float>(c_.h) - 0.5f;
            for (int px = 0; px < c_.w; ++px) {
                float sx = v_.Sx(px), vx = (static_cast<float>(px) + 0.5f) / static_cast<float>(c_.w) - 0.5f;
                Colour& p = c_.At(px, py);
                float d = Length(sx - lx, sy - ly);
                Colour c = p;
                float b = bloom / (1 + (d / 0.3f) * (d / 0.3f));
                // A screen blend written out: the light shrinks each channel's distance to 1, so
                // it brightens without passing 1.
                c = {1 - (1 - c.r) * (1 - sky_.sun.r * b), 1 - (1 - c.g) * (1 - sky_.sun.g * b),
                     1 - (1 - c.b) * (1 - sky_.sun.b * b)};
                // In a corner vx and vy are 0.5, so the factor is 1 - 0.42 * 0.6, about 0.75.
                float vignette = 1 - 0.42f * (vx * vx * 1.4f + vy * vy);
                c = Scale(c, vignette);
                // Full for black and zero from a brightness of 0.5, so the role's tint reaches
                // only the darker parts.
                float shadow = 1 - Clamp01(Luma(c) * 2);
                c = Mix(c, Scale(s_.roleDeep, 0.45f), 0.12f * shadow);
                p = Saturate(c, 1.06f);
            }
        }
    }

    const SampleScene& s_;
    SampleCanvas& c_;
    float moment_;
    bool moving_;
    // Shared by the constructor and the settings in the order they draw. The other passes have
    // generators of their own and don't depend on how much was taken here.
    Rng rng_;
    Sky sky_;
    View v_;
    float night_ = 0, lights_ = 0, sunX_ = 0, sunY_ = 0;
};

}  // namespace

// Each call starts afresh from the scene's seed, so the frames of a clip can be painted in any
// order. What the canvas held before is overwritten.
void ScenePainter::PaintScene(const SampleScene& scene, float moment, bool moving, SampleCanvas& canvas) {
    Painting painting(scene, moment, moving, canvas);
    painting.Run();
}

void ScenePainter::PaintCaption(const SampleScene& scene, SampleCanvas& canvas) {
    // Leaves before the shade as well, so a scene without a title keeps its lower part bright.
    if (scene.title.empty()) return;

    // The caption, in the canvas' own pixels: the role's name over the chapter's place, on a shade.
    const int w = canvas.w, h = canvas.h;
    const float top = 0.6f * static_cast<float>(h);
    for (int py = static_cast<int>(top); py < h; ++py) {
        // Darkens gradually from 60 percent of the height to about 0.62 at the bottom edge, so the
        // text stands out on a light scene.
        float k = 0.62f * Smooth(top, static_cast<float>(h), static_cast<float>(py) + 0.5f);
        for (int px = 0; px < w; ++px) canvas.At(px, py) = Scale(canvas.At(px, py), 1 - k);
    }
    const int left = static_cast<int>(0.07f * static_cast<float>(w));
    // The text may use 0.86 of the width, which leaves the same margin of 0.07 on the right as on
    // the left.
    const int room = static_cast<int>(0.86f * static_cast<float>(w));
    auto fit = [&](CaptionFont& font, const std::string& text, float share) {
        int size = std::max(6, static_cast<int>(share * static_cast<float>(h)));
        while (size > 6 && font.Measure(text, size) > room) --size;
        // The largest size up to the wanted share of the height that fits in `room`. It stops at 6
        // pixels even if the text is still too wide.
        return size;
    };
    // Small distances are given for a canvas 960 high and scaled from there; the std::max calls
    // keep them from vanishing on a small one.
    const float unit = static_cast<float>(h) / 960.0f;
    const int shadow = std::max(1, static_cast<int>(std::lround(2 * unit)));
    const int titleSize = fit(bold_, scene.title, 0.05f);
    const int titleY = static_cast<int>(0.83f * static_cast<float>(h));
    // At 960 high with a title of 48 pixels, titleY is 796 and the bar starts at 796 - 48 - 10 =
    // 738.
    const int barY = titleY - titleSize - std::max(2, static_cast<int>(10 * unit));
    Colour accent = Mix(scene.roleLight, Rgb8(255, 255, 255), 0.35f);
    for (int y = barY; y < barY + std::max(2, static_cast<int>(4 * unit)); ++y)
        for (int x = left; x < left + static_cast<int>(0.1f * static_cast<float>(w)); ++x)
            if (y >= 0 && y < h && x < w) canvas.Blend(x, y, accent, 0.95f);
    // The dark copy must be drawn first, so that the white title lies over its shadow.
    bold_.Draw(canvas, scene.title, left + shadow / 2, titleY + shadow, titleSize, Rgb8(0, 0, 0), 0.45f);
    bold_.Draw(canvas, scene.title, left, titleY, titleSize, Rgb8(255, 255, 255), 1.0f);
    if (!scene.subtitle.empty()) {
        const int subSize = fit(regular_, scene.subtitle, 0.026f);
        const int subY = titleY + static_cast<int>(static_cast<float>(subSize) * 1.6f);
        regular_.Draw(canvas, scene.subtitle, left + shadow / 2, subY + shadow, subSize, Rgb8(0, 0, 0), 0.4f);
        regular_.Draw(canvas, scene.subtitle, left, subY, subSize, Mix(accent, Rgb8(255, 255, 255), 0.5f),
                      0.95f);
    }
}

}  // namespace samples
