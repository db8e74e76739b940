/*
 * Turns JSON descriptions of pictures into pixels, packs them into atlases and hands out the
 * resulting sprites by path. A table goes through SpriteAtlasCache::LoadTable, which loads the
 * theme, then reads a kept atlas if its key matches, or else prepares, draws and packs the sprites
 * and keeps the result. Prepare does the parsing and the theme and font lookups on the calling
 * thread; Draw then needs only the finished Picture, so DrawAll can spread it over helper threads.
 * Sprite lookups go through EnsureLoaded first, which loads ui/sprites.json once. The sprite map,
 * the atlas list and the loaded flag are shared without a lock, so loads and lookups belong on one
 * thread.
 */
#include "engine/ui/SpriteLibrary.h"

#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/text/FontAsset.h"
#include "engine/text/TextSpriteAsset.h"
#include "engine/text/Utf8.h"
#include "engine/ui/SpriteAtlasCache.h"
#include "engine/ui/Theme.h"

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace engine {

namespace {

using nlohmann::json;

// Sprites by resource path. A static inside the function is built on first use, so a call made
// while other globals are still being constructed finds a ready map.
std::map<std::string, std::shared_ptr<Sprite>>& Sprites() {
    static std::map<std::string, std::shared_ptr<Sprite>> sprites;
    return sprites;
}
// Holds a reference to each atlas loaded until Clear; a second table adds its atlas and does not
// replace the first.
std::vector<std::shared_ptr<SpriteAtlas>>& Atlases() {
    static std::vector<std::shared_ptr<SpriteAtlas>> atlases;
    return atlases;
}
// Set by EnsureLoaded before it tries the game's table, so it means tried rather than succeeded;
// Clear resets it.
bool loaded = false;

// A string is a theme colour name, so the theme must be loaded before descriptions are parsed. An
// array needs at least three entries: [1, 0.5, 0] is opaque orange, and an entry that is not a
// number counts as 1. Other values give the fallback.
Color ColorOf(const json& v, Color fallback) {
    if (v.is_string()) return Theme::ColorNamed(v.get<std::string>());
    if (v.is_array() && v.size() >= 3) {
        auto f = [&](size_t i) { return v[i].is_number() ? v[i].get<float>() : 1.0f; };
        return {f(0), f(1), f(2), v.size() > 3 ? f(3) : 1.0f};
    }
    return fallback;
}

// A value of the wrong type gives the fallback here, whereas json::value and get throw; the
// throwing reads are what DrawAndPack has to catch.
float Num(const json& o, const char* key, float fallback) {
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<float>() : fallback;
}

enum class Shape { RoundRect, Circle, Ring, Star, Triangle, Glyph };

// Places a glyph's distance bitmap on the canvas: k is canvas pixels per bitmap pixel, ox and oy
// are the bitmap's top left corner on the canvas, and spread is in bitmap pixels. The page is not
// owned, so the font must keep it until drawing has ended.
struct GlyphField {
    GlyphInfo g;
    const Texture2D* page = nullptr;
    float k = 1, ox = 0, oy = 0, spread = 6;
};

// One shape with its paint, in canvas pixels. The frame x0..y1 already includes inset and offset,
// and the other shapes are centred in it and sized from its shorter side, apart from a glyph with
// its own glyphSize.
struct Layer {
    std::string shape = "roundrect";
    Shape kind = Shape::RoundRect;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, y down
    float radius = 0;
    Color fillTop = Color::white(), fillBottom = Color::white();
    bool hasFill = true;
    float outlineWidth = 0;
    Color outline = Color::black();
    float soft = 1.0f;
    float ringWidth = 4;
    int points = 5;
    float innerRatio = 0.5f;
    float rotation = 0;  // degrees
    char32_t glyph = 0;
    bool glyphBold = true;
    float glyphSize = 0;
    float opacity = 1;
    GlyphField glyphField;  // of a glyph layer, looked up before drawing (the font is not shared)
};

// Signed distance in pixels, negative inside, like the other Sd functions. The radius is capped at
// half the shorter side, so a huge radius gives a pill. For a 64 x 64 frame with radius 8, the
// centre has q = -24 in both axes and the result is -24 - 8 = -32.
float SdRoundRect(glm::vec2 p, const Layer& l) {
    glm::vec2 c((l.x0 + l.x1) * 0.5f, (l.y0 + l.y1) * 0.5f);
    glm::vec2 h((l.x1 - l.x0) * 0.5f, (l.y1 - l.y0) * 0.5f);
    float r = std::min(l.radius, std::min(h.x, h.y));
    glm::vec2 q = glm::abs(p - c) - h + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips at
// each edge crossed by a ray from p, so an odd number of crossings means inside, which also holds
// for concave stars. Needs at least one vertex; DrawLayer changes the shape when there are none.
float SdPolygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        glm::vec2 e = v[j] - v[i], w = p - v[i];
        glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float SdGlyph(glm::vec2 p, const GlyphField& f) {
    const GlyphInfo* g = &f.g;
    // A distance this large gives zero coverage at ordinary softness, so a glyph without a bitmap,
    // such as a space, draws nothing.
    if (!f.page || g->width == 0) return 1e6f;
    float u = (p.x - f.ox) / f.k, v = (p.y - f.oy) / f.k;  // bitmap pixels, v from the bitmap top
    // Beyond the bitmap there is nothing to sample, so the point counts as a full spread outside
    // the outline.
    if (u < 0 || v < 0 || u > g->width - 1 || v > g->height - 1) return f.spread * f.k;
    int iu = static_cast<int>(u), iv = static_cast<int>(v);
    float fu = u - iu, fv = v - iv;
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, g->width - 1);
        y = std::clamp(y, 0, g->height - 1);
        // Page rows run bottom-up while y counts down from the glyph's top, hence the flip. The
        // clamps above keep the +1 neighbours of the last column and row inside this glyph and out
        // of its neighbours on the page.
        int row = g->y + (g->height - 1 - y);
        return f.page->pixels()[static_cast<size_t>(row) * f.page->width() + g->x + x] / 255.0f;
    };
    float s = (at(iu, iv) * (1 - fu) + at(iu + 1, iv) * fu) * (1 - fv) +
              (at(iu, iv + 1) * (1 - fu) + at(iu + 1, iv + 1) * fu) * fv;
    // A sample of 0.5 is the outline. With spread 6 and k 2, a full sample of 1 gives -12 pixels
    // (deep inside) and 0 gives +12.
    return -(s - 0.5f) * 2.0f * f.spread * f.k;
}

// Reads one layer against a canvas of w x h. Must run before the helper threads start, because it
// asks the theme for colours and the font for glyphs. Throws when a value read with get or value
// has the wrong type.
Layer ParseLayer(const json& o, float w, float h) {
    Layer l;
    l.shape = o.value("shape", std::string("roundrect"));
    float il = 0, it = 0, ir = 0, ib = 0;
    // One number insets all sides; four are left, top, right, bottom. The offset then moves the
    // whole frame without resizing it: inset 4 and offset [0, 2] on a 64 x 64 canvas give x 4..60
    // and y 6..62.
    if (auto in = o.find("inset"); in != o.end()) {
        if (in->is_number())
            il = it = ir = ib = in->get<float>();
        else if (in->is_array() && in->size() == 4)
            il = (*in)[0].get<float>(), it = (*in)[1].get<float>(), ir = (*in)[2].get<float>(),
            ib = (*in)[3].get<float>();
    }
    glm::vec2 off(0);
    if (auto of = o.find("offset"); of != o.end() && of->is_array() && of->size() == 2)
        off = {(*of)[0].get<float>(), (*of)[1].get<float>()};
    l.x0 = il + off.x;
    l.y0 = it + off.y;
    l.x1 = w - ir + off.x;
    l.y1 = h - ib + off.y;
    l.radius = Num(o, "radius", l.shape == "roundrect" ? 0.0f : 0.0f);
    // A gradient wins over a fill, which is why Prepare removes the gradient from a shadow. With
    // neither, an outline makes a hollow shape, and a layer naming none of the three is filled
    // white.
    if (o.contains("gradient") && o["gradient"].is_array() && o["gradient"].size() == 2) {
        l.fillTop = ColorOf(o["gradient"][0], Color::white());
        l.fillBottom = ColorOf(o["gradient"][1], Color::white());
    } else if (o.contains("fill")) {
        l.fillTop = l.fillBottom = ColorOf(o["fill"], Color::white());
    } else if (o.contains("outline")) {
        l.hasFill = false;
    }
    if (auto ol = o.find("outline"); ol != o.end() && ol->is_object()) {
        l.outlineWidth = Num(*ol, "width", 2);
        l.outline = ColorOf(ol->value("color", json("outline")), Color::black());
    }
    // The width in pixels of the edge's fade from full to none. The floor of 0.75 keeps DrawLayer
    // from dividing by zero and leaves every edge at least slightly smoothed.
    l.soft = std::max(0.75f, Num(o, "blur", 1.0f));
    l.ringWidth = Num(o, "width", 4);
    l.points = static_cast<int>(Num(o, "points", 5));
    l.innerRatio = Num(o, "innerRatio", 0.48f);
    l.rotation = Num(o, "rotation", 0);
    l.opacity = Num(o, "opacity", 1);
    if (auto g = o.find("glyph"); g != o.end() && g->is_string()) {
        auto cps = DecodeUtf8(g->get<std::string>());
        if (!cps.empty()) l.glyph = cps[0];
    }
    l.glyphBold = o.value("bold", true);
    // Without a size the glyph's em takes the shorter side of the frame.
    l.glyphSize = Num(o, "glyphSize", std::min(l.x1 - l.x0, l.y1 - l.y0));
    static const std::map<std::string, Shape, std::less<>> kinds = {{"circle", Shape::Circle},
                                                                    {"ring", Shape::Ring},
                                                                    {"star", Shape::Star},
                                                                    {"triangle", Shape::Triangle},
                                                                    {"glyph", Shape::Glyph}};
    // The name is resolved once here so the pixel loop can switch on an enum; an unknown name is
    // drawn as a rounded rectangle.
    auto kind = kinds.find(l.shape);
    l.kind = kind == kinds.end() ? Shape::RoundRect : kind->second;
    // A glyph layer without a character keeps a null page, which CoveredPixels turns into an empty
    // span.
    if (l.kind == Shape::Glyph && l.glyph) {
        FontAsset* font = FontAsset::Default();
        GlyphField& gf = l.glyphField;
        gf.g = font->GetGlyph(l.glyph, l.glyphBold);
        gf.page = font->page(gf.g.page);
        gf.k = l.glyphSize / font->baseSize();
        gf.spread = font->spread();
        const glm::vec2 c((l.x0 + l.x1) * 0.5f, (l.y0 + l.y1) * 0.5f);
        // Centres the glyph's bitmap, not its advance or baseline, in the frame.
        gf.ox = c.x - gf.g.width * gf.k * 0.5f;
        gf.oy = c.y - gf.g.height * gf.k * 0.5f;
    }
    return l;
}

// The pixels a layer may cover: outside these its distance exceeds half its softness. Every shape's
// distance is at least the distance to its bounding box (a circle's or polygon's box of radius R about
// the centre), so only pixels within the box grown by the softness (and a pixel for rounding) are drawn.
struct Span {
    int x0, y0, x1, y1;  // pixels [x0, x1) x [y0, y1)
};

// Returns the whole canvas where the bounding box argument fails, such as a frame turned inside
// out by large insets: slower, but no pixel is missed. kind is passed apart from the layer because
// DrawLayer may have replaced it.
Span CoveredPixels(const Layer& l, Shape kind, glm::vec2 c, float R, float polyR, int w, int h) {
    const Span all{0, 0, w, h};
    float bx0, by0, bx1, by1;
    switch (kind) {
        case Shape::RoundRect:
            if (l.x1 < l.x0 || l.y1 < l.y0) return all;
            bx0 = l.x0, by0 = l.y0, bx1 = l.x1, by1 = l.y1;
            break;
        case Shape::Circle:
        case Shape::Ring:
            if (R <= 0) return all;
            bx0 = c.x - R, by0 = c.y - R, bx1 = c.x + R, by1 = c.y + R;
            break;
        case Shape::Star:
        case Shape::Triangle:
            if (polyR <= 0) return all;
            bx0 = c.x - polyR, by0 = c.y - polyR, bx1 = c.x + polyR, by1 = c.y + polyR;
            break;
        case Shape::Glyph: {
            const GlyphField& f = l.glyphField;
            if (!f.page || f.g.width == 0) return {0, 0, 0, 0};
            // Outside its bitmap a glyph's distance is its spread: drawn there only when that is small.
            if (f.k <= 0 || f.spread * f.k < l.soft * 0.5f) return all;
            bx0 = f.ox, by0 = f.oy, bx1 = f.ox + (f.g.width - 1) * f.k, by1 = f.oy + (f.g.height - 1) * f.k;
            break;
        }
        default:
            return all;
    }
    const float grow = l.soft * 0.5f + 1.0f;
    // The box may lie partly or wholly off the canvas; clamping gives a cut or empty span, so
    // DrawLayer can index without checks. For x 4..60 with softness 1, grow is 1.5 and the span is
    // [2, 62).
    auto lo = [&](float v, int n) { return std::clamp(static_cast<int>(std::floor(v - grow - 0.5f)), 0, n); };
    auto hi = [&](float v, int n) { return std::clamp(static_cast<int>(std::ceil(v + grow)), 0, n); };
    return {lo(bx0, w), lo(by0, h), hi(bx1, w), hi(by1, h)};
}

// Blends one layer over what rgba already holds, so the order of calls is the stacking order. rgba
// has four floats per pixel, rows top-down, with colour not multiplied by alpha.
void DrawLayer(std::vector<float>& rgba, int w, int h, const Layer& l) {
    if (!(l.opacity > 0)) return;
    std::vector<glm::vec2> poly;
    glm::vec2 c((l.x0 + l.x1) * 0.5f, (l.y0 + l.y1) * 0.5f);
    float R = std::min(l.x1 - l.x0, l.y1 - l.y0) * 0.5f;
    float rot = glm::radians(l.rotation);
    float polyR = 0;
    if (l.kind == Shape::Star) {
        for (int i = 0; i < l.points * 2; ++i) {
            // With y down, subtracting a quarter turn puts the first vertex at the top. Five
            // points make ten vertices 36 degrees apart, the even ones at R and the odd ones at R
            // * innerRatio.
            float a = rot - glm::half_pi<float>() + i * glm::pi<float>() / l.points;
            float r = (i % 2 == 0) ? R : R * l.innerRatio;
            poly.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
        }
    } else if (l.kind == Shape::Triangle) {
        for (int i = 0; i < 3; ++i) {
            float a = rot - glm::half_pi<float>() + i * glm::two_pi<float>() / 3.0f;
            poly.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * R);
        }
    }
    // Measured from the vertices instead of taken as R, since an innerRatio above 1 puts the inner
    // vertices farther out.
    for (const glm::vec2& v : poly) polyR = std::max(polyR, glm::length(v - c));
    // A star without points is drawn as the rounded rectangle of its frame.
    Shape kind = l.kind;
    if ((kind == Shape::Star || kind == Shape::Triangle) && poly.empty()) kind = Shape::RoundRect;
    const Span span = CoveredPixels(l, kind, c, R, polyR, w, h);
    // The gradient runs over the layer's own frame, not the canvas; the minimum of 1 avoids
    // dividing by zero for a flat frame.
    const float top = l.y0, height = std::max(1.0f, l.y1 - l.y0);
    for (int y = span.y0; y < span.y1; ++y) {
        for (int x = span.x0; x < span.x1; ++x) {
            glm::vec2 p(x + 0.5f, y + 0.5f);
            float d;
            switch (kind) {
                case Shape::Circle:
                    d = glm::length(p - c) - R;
                    break;
                case Shape::Ring:
                    // The band lies inward from R: with R 32 and ringWidth 4 its middle is at 30,
                    // and the distance is zero at 28 and 32.
                    d = std::abs(glm::length(p - c) - (R - l.ringWidth * 0.5f)) - l.ringWidth * 0.5f;
                    break;
                case Shape::Star:
                case Shape::Triangle:
                    d = SdPolygon(p, poly);
                    break;
                case Shape::Glyph:
                    d = SdGlyph(p, l.glyphField);
                    break;
                default:
                    d = SdRoundRect(p, l);
            }
            // Coverage falls linearly across the edge: with softness 1 it is 1 at d = -0.5, 0.5 on
            // the edge and 0 at d = 0.5. A softness of 3 stretches this to -1.5..1.5.
            float cov = std::clamp(0.5f - d / l.soft, 0.0f, 1.0f) * l.opacity;
            if (cov <= 0) continue;
            float t = std::clamp((p.y - top) / height, 0.0f, 1.0f);
            Color fill = Color::Lerp(l.fillTop, l.fillBottom, t);
            Color col = fill;
            if (l.outlineWidth > 0) {
                // Coverage of the same shape shrunk by the outline's width, so the outline lies
                // within the shape and does not enlarge it. With width 2 and softness 1, d = -1
                // gives 0 (outline) and d = -3 gives 1 (fill). A hollow shape cuts this inner part
                // out.
                float inner = std::clamp(0.5f - (d + l.outlineWidth) / l.soft, 0.0f, 1.0f);
                if (!l.hasFill) {
                    col = l.outline;
                    cov *= 1.0f - inner;
                } else {
                    col = Color::Lerp(l.outline, fill, inner);
                }
            }
            float a = col.a * cov;
            // Source-over compositing onto the straight-alpha canvas.
            float* dst = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            float outA = a + dst[3] * (1 - a);
            if (outA <= 0) continue;
            for (int k = 0; k < 3; ++k) {
                float s = k == 0 ? col.r : k == 1 ? col.g : col.b;
                // Each colour is weighted by its alpha and divided by the new alpha. White at 0.5
                // over opaque black gives alpha 1 and grey 0.5; over an empty pixel it stays pure
                // white at alpha 0.5, so no dark fringe appears.
                dst[k] = (s * a + dst[k] * dst[3] * (1 - a)) / outA;
            }
            dst[3] = outA;
        }
    }
}

// A description read into layers (the font's glyphs looked up), ready to draw on any thread.
struct Picture {
    int w = 64, h = 64;
    std::vector<Layer> layers;
    glm::vec4 border{0};
};

// Throws on a description whose values have the wrong types.
Picture Prepare(const json& d, bool wantBorder) {
    Picture pic;
    int& w = pic.w;
    int& h = pic.h;
    if (auto s = d.find("size"); s != d.end() && s->is_array() && s->size() == 2) {
        w = std::clamp((*s)[0].get<int>(), 1, 1024);
        h = std::clamp((*s)[1].get<int>(), 1, 1024);
    }
    std::vector<json> layers;
    if (auto sh = d.find("shadow"); sh != d.end() && sh->is_object()) {
        // The shadow is the top-level shape again in one colour, moved and blurred, and goes first
        // so that the rest covers it. Outline and gradient are removed because ParseLayer would
        // otherwise draw them on the shadow; when there are layers, their shapes do not affect it.
        json s = d;
        s.erase("layers");
        s.erase("outline");
        s.erase("gradient");
        s["fill"] = sh->value("color", json("shadow"));
        s["offset"] = sh->value("offset", json::array({0, 4}));
        s["blur"] = sh->value("blur", 3.0f);
        layers.push_back(s);
    }
    if (auto ls = d.find("layers"); ls != d.end() && ls->is_array()) {
        for (const auto& l : *ls) layers.push_back(l);
    } else {
        // Without a list of layers the description itself is the only layer besides the shadow.
        layers.push_back(d);
    }
    float maxRadius = 0, maxOutline = 0, shadowPad = 0;
    for (const auto& lj : layers) {
        Layer l = ParseLayer(lj, static_cast<float>(w), static_cast<float>(h));
        maxRadius = std::max(maxRadius, l.radius);
        maxOutline = std::max(maxOutline, l.outlineWidth);
        // A frame's left and top edges include the inset as well as a shadow's offset, so either
        // widens the computed border.
        shadowPad = std::max(shadowPad, std::max(l.x0, l.y0));
        pic.layers.push_back(std::move(l));
    }
    if (wantBorder) {
        if (auto b = d.find("border"); b != d.end() && b->is_array() && b->size() == 4) {
            // An explicit border is used as given, with no cap. Otherwise one is computed only if
            // the top level has slice true or a radius; a radius inside a layer does not turn it
            // on.
            pic.border = {(*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(),
                          (*b)[3].get<float>()};
        } else if (d.value("slice", false) || d.contains("radius")) {
            // Radius 12, outline 2 and a shadow 4 down give 12 + 2 + 4 + 2 = 20 on each side. The
            // cap below is 31 for a 64 pixel side, which leaves 2 pixels in the middle to stretch.
            float v = std::ceil(maxRadius + maxOutline + shadowPad + 2);
            v = std::min(v, std::floor(std::min(w, h) / 2.0f - 1));
            pic.border = {v, v, v, v};
        }
    }
    return pic;
}

// RGBA8 rows bottom-up, as textures hold them. Touches nothing shared.
std::vector<uint8_t> Draw(const Picture& pic) {
    const int w = pic.w, h = pic.h;
    std::vector<float> rgba(static_cast<size_t>(w) * h * 4, 0.0f);
    for (const Layer& l : pic.layers) DrawLayer(rgba, w, h, l);
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float* s = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Layers are drawn with y down, so the rows are turned over here: row 0 of the canvas
            // becomes row h - 1 of the texture.
            uint8_t* o = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
            for (int k = 0; k < 4; ++k)
                o[k] = static_cast<uint8_t>(std::clamp(s[k], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    return px;
}

std::shared_ptr<Texture2D> ToTexture(const Picture& pic, std::vector<uint8_t> pixels) {
    auto tex = std::make_shared<Texture2D>(pic.w, pic.h);
    tex->pixels() = std::move(pixels);
    tex->Apply();
    return tex;
}

std::shared_ptr<Texture2D> RasterizeJson(const json& d, glm::vec4* border) {
    const Picture pic = Prepare(d, border != nullptr);
    if (border) *border = pic.border;
    return ToTexture(pic, Draw(pic));
}

// Draws the pictures on a few threads (each picture alone on one); answers them in order.
std::vector<std::vector<uint8_t>> DrawAll(const std::vector<const Picture*>& pictures) {
    std::vector<std::vector<uint8_t>> out(pictures.size());
    std::atomic<size_t> next{0};
    // Each worker takes the next index from the counter, so slow pictures do not hold up the
    // others. No index is handed out twice and out never grows, so the results need no lock.
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < pictures.size();) out[i] = Draw(*pictures[i]);
    };
    // The calling thread works too, hence the -1: eight cores give seven helpers.
    // hardware_concurrency may answer 0, which becomes 1 and so no helpers. The loop below also
    // starts fewer helpers than there are pictures.
    const unsigned threads = std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), 8u) - 1u;
    std::vector<std::thread> helpers;
    for (unsigned t = 0; t < threads && t + 1 < pictures.size(); ++t) helpers.emplace_back(work);
    work();
    // The helpers use this function's locals by reference, so all must end before it returns.
    for (auto& t : helpers) t.join();
    return out;
}

}  // namespace

// Text that is not a JSON object gives a 1 x 1 texture and leaves border as the caller set it.
// Values of the wrong type throw from Prepare to the caller.
std::shared_ptr<Texture2D> SpriteLibrary::Rasterize(const std::string& descriptionJson, glm::vec4* border) {
    json d = json::parse(descriptionJson, nullptr, false);
    if (d.is_discarded() || !d.is_object()) {
        Debug::LogWarning("[SpriteLibrary] A sprite description is not a JSON object");
        return std::make_shared<Texture2D>(1, 1);
    }
    return RasterizeJson(d, border);
}

namespace {

// Changes whenever drawing gives other pixels for the same description: kept atlases are stale then.
constexpr int kDrawingVersion = 1;

std::optional<std::filesystem::path>& CacheFolderSetting() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

std::filesystem::path CacheFile(const std::string& keepAs) {
    std::filesystem::path folder;
    if (CacheFolderSetting())
        folder = *CacheFolderSetting();
    else if (!Application::temporaryCachePath().empty())
        folder = std::filesystem::path(Application::temporaryCachePath()) / "SpriteAtlas";
    // An empty path means keep nothing, whether because there is no folder or no name; LoadTable
    // then neither computes a key nor reads or writes a file.
    return folder.empty() || keepAs.empty() ? std::filesystem::path() : folder / (keepAs + ".atlas");
}

// Also the atlas name given to both Pack and Read, so an atlas is called the same whether drawn or
// read back, whatever name its file has.
constexpr const char* kGameTable = "UISprites";

struct TableItem {
    std::string path;
    // Points into the JSON parsed by LoadTable, which must outlive the items and stay unchanged
    // while they are in use.
    const json* desc = nullptr;
    std::optional<std::filesystem::path> picture;  // a picture at the same resource path replaces the drawing
};

// What the packed pages depend on: the table, the pictures that replace drawings, the font, the drawing and
// packing code.
std::uint64_t CacheKey(const std::string& jsonText, const std::vector<TableItem>& items) {
    std::string parts = fmt::format("drawing {} packer {}\n", kDrawingVersion, SpriteAtlas::kPackerVersion);
    parts += FontAsset::Default()->Fingerprint();
    for (const TableItem& item : items) {
        if (!item.picture) continue;
        std::error_code sizeError, timeError;
        const auto bytes = std::filesystem::file_size(*item.picture, sizeError);
        const auto written =
            std::filesystem::last_write_time(*item.picture, timeError).time_since_epoch().count();
        // Replacing or editing a picture changes its size or time and so the key. A failed query
        // counts as 0, so a key is still formed.
        parts += fmt::format("\n{} {} {} {}", item.path, item.picture->string(), sizeError ? 0 : bytes,
                             timeError ? 0 : written);
    }
    // The hash of the parts seeds the hash of the table's text, so a change in either gives
    // another key. The text also covers the theme, as it is loaded from the same text.
    return SpriteAtlasCache::Hash(jsonText, SpriteAtlasCache::Hash(parts));
}

// A replacement picture gets only a border written out in its description; none is computed from
// radius or outline, which describe the drawing it replaces.
glm::vec4 BorderOf(const json& desc) {
    if (auto b = desc.find("border"); b != desc.end() && b->is_array() && b->size() == 4)
        return {(*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>()};
    return glm::vec4(0);
}

// Draws (or loads) every sprite of the table and packs them.
std::shared_ptr<SpriteAtlas> DrawAndPack(const std::vector<TableItem>& items) {
    std::vector<SpriteAtlas::Entry> entries;
    std::vector<Picture> pictures;
    std::vector<size_t> drawnAt;  // entry index of each picture
    pictures.reserve(items.size());
    for (const TableItem& item : items) {
        glm::vec4 border(0);
        std::shared_ptr<Texture2D> tex;
        if (item.picture) {
            // If the picture cannot be loaded, tex stays null and the sprite is drawn from its
            // description below. A malformed border on a loaded picture is ignored and leaves
            // zero.
            if (auto img = Resources::LoadImage(item.path)) tex = Texture2D::FromImage(*img);
            try {
                border = BorderOf(*item.desc);
            } catch (const std::exception&) {
            }
        }
        if (!tex) {
            try {
                // If Prepare throws, nothing has been added yet, so pictures, drawnAt and entries
                // stay in step; the sprite is left out of the atlas and the others go on.
                pictures.push_back(Prepare(*item.desc, true));
            } catch (const std::exception& e) {
                Debug::LogWarning(
                    fmt::format("[SpriteLibrary] {}: bad description ({})", item.path, e.what()));
                continue;
            }
            border = pictures.back().border;
            drawnAt.push_back(entries.size());
        }
        // A sprite still to be drawn goes in without an image, which keeps the table's order. For
        // drawn, loaded, drawn, drawnAt is {0, 2}, and the loop after DrawAll fills those two
        // entries.
        entries.push_back({item.path, tex, border});
    }
    // Pointers are taken only once pictures has stopped growing, as growth could move its
    // elements.
    std::vector<const Picture*> order;
    for (const Picture& p : pictures) order.push_back(&p);
    std::vector<std::vector<uint8_t>> drawn = DrawAll(order);
    for (size_t i = 0; i < pictures.size(); ++i)
        entries[drawnAt[i]].image = ToTexture(pictures[i], std::move(drawn[i]));
    return SpriteAtlas::Pack(kGameTable, entries);
}

}  // namespace

void SpriteAtlasCache::SetFolder(std::optional<std::filesystem::path> folder) {
    CacheFolderSetting() = std::move(folder);
}

std::filesystem::path SpriteAtlasCache::FileFor(const std::string& name) {
    return CacheFile(name);
}

// An empty name means the atlas is not kept. This does not set loaded, so the first lookup
// afterwards still loads the game's table, whose sprites replace those at the same paths.
void SpriteLibrary::LoadTable(const std::string& jsonText) {
    SpriteAtlasCache::LoadTable(jsonText, {});
}

// Here, beside the library's tables it fills.
void SpriteAtlasCache::LoadTable(const std::string& jsonText, const std::string& keepAs) {
    json j = json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("[SpriteLibrary] The sprite table is not valid JSON; no generated sprites");
        return;
    }
    // Must come before the sprites are drawn, since their descriptions name theme colours. It runs
    // for a kept atlas too, so the theme is loaded either way.
    Theme::Load(jsonText);
    std::vector<TableItem> items;
    std::map<std::string, std::string> textNames;
    if (auto sp = j.find("sprites"); sp != j.end() && sp->is_object()) {
        for (auto& [path, desc] : sp->items()) {
            if (!desc.is_object()) {
                Debug::LogWarning(fmt::format("[SpriteLibrary] {}: description is not an object", path));
                continue;
            }
            items.push_back({path, &desc, Resources::Resolve(path, ResourceKind::Image)});
            if (auto tn = desc.find("textSprite"); tn != desc.end() && tn->is_string())
                textNames[path] = tn->get<std::string>();
        }
    }
    const std::filesystem::path file = CacheFile(keepAs);
    std::shared_ptr<SpriteAtlas> atlas;
    std::uint64_t key = 0;
    if (!file.empty()) {
        key = CacheKey(jsonText, items);
        SpriteAtlasCache::Result kept = SpriteAtlasCache::Read(file, key, kGameTable);
        // A missing file is the ordinary first run and is passed over without a message; a stale
        // or damaged one is reported, and each of the three leads to drawing.
        if (kept.status == SpriteAtlasCache::Status::Read)
            atlas = std::move(kept.atlas);
        else if (kept.status == SpriteAtlasCache::Status::Stale)
            Debug::Log("[SpriteLibrary] The kept sprite atlas is out of date; drawing the sprites anew");
        else if (kept.status == SpriteAtlasCache::Status::Damaged)
            Debug::LogWarning(
                fmt::format("[SpriteLibrary] The kept sprite atlas is damaged ({}); drawing the sprites anew",
                            kept.reason));
    }
    const bool fromCache = atlas != nullptr;
    if (!atlas) {
        atlas = DrawAndPack(items);
        // The result is not checked: a failed write costs only another drawing at the next start,
        // as the atlas in memory is complete.
        if (!file.empty()) SpriteAtlasCache::Write(file, key, *atlas);
    }
    Atlases().push_back(atlas);
    for (const auto& name : atlas->SpriteNames()) {
        auto s = atlas->GetSpriteShared(name);
        // A sprite at a path already present is replaced, so the last table loaded wins; shared
        // pointers handed out earlier keep the old sprite alive.
        Sprites()[name] = s;
        // Names come from the atlas, so a sprite left out for a bad description gets no text name
        // either.
        if (auto it = textNames.find(name); it != textNames.end())
            TextSpriteAsset::Default()->Add(it->second, s);
    }
    Debug::Log(fmt::format("[SpriteLibrary] {} sprites in {} atlas pages{}", atlas->spriteCount(),
                           atlas->pages().size(), fromCache ? " (kept)" : ""));
}

void SpriteLibrary::EnsureLoaded() {
    if (loaded) return;
    // Set before loading, so a missing table is reported once and not sought again until Clear.
    loaded = true;
    auto text = Resources::LoadText("ui/sprites.json");
    if (!text) {
        Debug::LogWarning("[SpriteLibrary] ui/sprites.json not found; no generated sprites");
        return;
    }
    SpriteAtlasCache::LoadTable(*text, kGameTable);
}

// The pointer is not owned by the caller: it may dangle after Clear or after a table replaces the
// sprite. Use GetShared to hold one longer.
Sprite* SpriteLibrary::Get(const std::string& path) {
    return GetShared(path).get();
}

std::shared_ptr<Sprite> SpriteLibrary::GetShared(const std::string& path) {
    EnsureLoaded();
    auto it = Sprites().find(path);
    if (it != Sprites().end()) return it->second;
    // A picture that has no description still loads from the resources.
    if (Resources::Exists(path, ResourceKind::Image)) {
        if (auto img = Resources::LoadImage(path)) {
            auto s = Sprite::Create(Texture2D::FromImage(*img));
            s->SetName(path);
            // Remembered so the picture is decoded once and later calls share one sprite, with a
            // texture outside the atlases. A path not found is not remembered, so each call for it
            // warns again.
            Sprites()[path] = s;
            return s;
        }
    }
    Debug::LogWarning(fmt::format("[SpriteLibrary] No sprite at {}", path));
    return nullptr;
}

// Looks only at sprites already loaded: a picture without a description counts only once GetShared
// has loaded it.
bool SpriteLibrary::Has(const std::string& path) {
    EnsureLoaded();
    return Sprites().count(path) > 0;
}

// Sorted by path, since the map is ordered.
std::vector<std::string> SpriteLibrary::Paths() {
    EnsureLoaded();
    std::vector<std::string> out;
    for (auto& [k, v] : Sprites()) out.push_back(k);
    return out;
}

// Drops the library's references and lets the next lookup load the game's table again. Sprites
// still held through shared pointers live on.
void SpriteLibrary::Clear() {
    Sprites().clear();
    Atlases().clear();
    loaded = false;
}

}  // namespace engine
