#include "engine/ui/SpriteLibrary.h"

#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/text/FontAsset.h"
#include "engine/text/TextSpriteAsset.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Theme.h"

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using nlohmann::json;

std::map<std::string, std::shared_ptr<Sprite>>& Sprites() {
    static std::map<std::string, std::shared_ptr<Sprite>> sprites;
    return sprites;
}
std::vector<std::shared_ptr<SpriteAtlas>>& Atlases() {
    static std::vector<std::shared_ptr<SpriteAtlas>> atlases;
    return atlases;
}
bool loaded = false;

Color ColorOf(const json& v, Color fallback) {
    if (v.is_string()) return Theme::ColorNamed(v.get<std::string>());
    if (v.is_array() && v.size() >= 3) {
        auto f = [&](size_t i) { return v[i].is_number() ? v[i].get<float>() : 1.0f; };
        return {f(0), f(1), f(2), v.size() > 3 ? f(3) : 1.0f};
    }
    return fallback;
}

float Num(const json& o, const char* key, float fallback) {
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<float>() : fallback;
}

struct Layer {
    std::string shape = "roundrect";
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
};

float SdRoundRect(glm::vec2 p, const Layer& l) {
    glm::vec2 c((l.x0 + l.x1) * 0.5f, (l.y0 + l.y1) * 0.5f);
    glm::vec2 h((l.x1 - l.x0) * 0.5f, (l.y1 - l.y0) * 0.5f);
    float r = std::min(l.radius, std::min(h.x, h.y));
    glm::vec2 q = glm::abs(p - c) - h + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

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

struct GlyphField {
    const GlyphInfo* g = nullptr;
    Texture2D* page = nullptr;
    float k = 1, ox = 0, oy = 0, spread = 6;
};

float SdGlyph(glm::vec2 p, const GlyphField& f) {
    if (!f.g || !f.page || f.g->width == 0) return 1e6f;
    float u = (p.x - f.ox) / f.k, v = (p.y - f.oy) / f.k;  // bitmap pixels, v from the bitmap top
    if (u < 0 || v < 0 || u > f.g->width - 1 || v > f.g->height - 1) return f.spread * f.k;
    int iu = static_cast<int>(u), iv = static_cast<int>(v);
    float fu = u - iu, fv = v - iv;
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, f.g->width - 1);
        y = std::clamp(y, 0, f.g->height - 1);
        int row = f.g->y + (f.g->height - 1 - y);
        return f.page->pixels()[static_cast<size_t>(row) * f.page->width() + f.g->x + x] / 255.0f;
    };
    float s = (at(iu, iv) * (1 - fu) + at(iu + 1, iv) * fu) * (1 - fv) +
              (at(iu, iv + 1) * (1 - fu) + at(iu + 1, iv + 1) * fu) * fv;
    return -(s - 0.5f) * 2.0f * f.spread * f.k;
}

Layer ParseLayer(const json& o, float w, float h) {
    Layer l;
    l.shape = o.value("shape", std::string("roundrect"));
    float il = 0, it = 0, ir = 0, ib = 0;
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
    l.glyphSize = Num(o, "glyphSize", std::min(l.x1 - l.x0, l.y1 - l.y0));
    return l;
}

void DrawLayer(std::vector<float>& rgba, int w, int h, const Layer& l) {
    std::vector<glm::vec2> poly;
    glm::vec2 c((l.x0 + l.x1) * 0.5f, (l.y0 + l.y1) * 0.5f);
    float R = std::min(l.x1 - l.x0, l.y1 - l.y0) * 0.5f;
    float rot = glm::radians(l.rotation);
    if (l.shape == "star") {
        for (int i = 0; i < l.points * 2; ++i) {
            float a = rot - glm::half_pi<float>() + i * glm::pi<float>() / l.points;
            float r = (i % 2 == 0) ? R : R * l.innerRatio;
            poly.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
        }
    } else if (l.shape == "triangle") {
        for (int i = 0; i < 3; ++i) {
            float a = rot - glm::half_pi<float>() + i * glm::two_pi<float>() / 3.0f;
            poly.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * R);
        }
    }
    GlyphField gf;
    if (l.shape == "glyph" && l.glyph) {
        FontAsset* font = FontAsset::Default();
        gf.g = &font->GetGlyph(l.glyph, l.glyphBold);
        gf.page = font->page(gf.g->page);
        gf.k = l.glyphSize / font->baseSize();
        gf.spread = font->spread();
        gf.ox = c.x - gf.g->width * gf.k * 0.5f;
        gf.oy = c.y - gf.g->height * gf.k * 0.5f;
    }
    const float top = l.y0, span = std::max(1.0f, l.y1 - l.y0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            glm::vec2 p(x + 0.5f, y + 0.5f);
            float d;
            if (l.shape == "circle")
                d = glm::length(p - c) - R;
            else if (l.shape == "ring")
                d = std::abs(glm::length(p - c) - (R - l.ringWidth * 0.5f)) - l.ringWidth * 0.5f;
            else if (!poly.empty())
                d = SdPolygon(p, poly);
            else if (l.shape == "glyph")
                d = SdGlyph(p, gf);
            else
                d = SdRoundRect(p, l);
            float cov = std::clamp(0.5f - d / l.soft, 0.0f, 1.0f) * l.opacity;
            if (cov <= 0) continue;
            float t = std::clamp((p.y - top) / span, 0.0f, 1.0f);
            Color fill = Color::Lerp(l.fillTop, l.fillBottom, t);
            Color col = fill;
            if (l.outlineWidth > 0) {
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
                dst[k] = (s * a + dst[k] * dst[3] * (1 - a)) / outA;
            }
            dst[3] = outA;
        }
    }
}

std::shared_ptr<Texture2D> RasterizeJson(const json& d, glm::vec4* border) {
    int w = 64, h = 64;
    if (auto s = d.find("size"); s != d.end() && s->is_array() && s->size() == 2) {
        w = std::clamp((*s)[0].get<int>(), 1, 1024);
        h = std::clamp((*s)[1].get<int>(), 1, 1024);
    }
    std::vector<float> rgba(static_cast<size_t>(w) * h * 4, 0.0f);
    std::vector<json> layers;
    if (auto sh = d.find("shadow"); sh != d.end() && sh->is_object()) {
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
        layers.push_back(d);
    }
    float maxRadius = 0, maxOutline = 0, shadowPad = 0;
    for (const auto& lj : layers) {
        Layer l = ParseLayer(lj, static_cast<float>(w), static_cast<float>(h));
        maxRadius = std::max(maxRadius, l.radius);
        maxOutline = std::max(maxOutline, l.outlineWidth);
        shadowPad = std::max(shadowPad, std::max(l.x0, l.y0));
        DrawLayer(rgba, w, h, l);
    }
    auto tex = std::make_shared<Texture2D>(w, h);
    auto& px = tex->pixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float* s = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            uint8_t* o = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
            for (int k = 0; k < 4; ++k)
                o[k] = static_cast<uint8_t>(std::clamp(s[k], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    tex->Apply();
    if (border) {
        if (auto b = d.find("border"); b != d.end() && b->is_array() && b->size() == 4) {
            *border = {(*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(),
                       (*b)[3].get<float>()};
        } else if (d.value("slice", false) || d.contains("radius")) {
            float v = std::ceil(maxRadius + maxOutline + shadowPad + 2);
            v = std::min(v, std::floor(std::min(w, h) / 2.0f - 1));
            *border = {v, v, v, v};
        } else {
            *border = {0, 0, 0, 0};
        }
    }
    return tex;
}

}  // namespace

std::shared_ptr<Texture2D> SpriteLibrary::Rasterize(const std::string& descriptionJson, glm::vec4* border) {
    json d = json::parse(descriptionJson, nullptr, false);
    if (d.is_discarded() || !d.is_object()) {
        Debug::LogWarning("[SpriteLibrary] A sprite description is not a JSON object");
        return std::make_shared<Texture2D>(1, 1);
    }
    return RasterizeJson(d, border);
}

void SpriteLibrary::LoadTable(const std::string& jsonText) {
    json j = json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("[SpriteLibrary] The sprite table is not valid JSON; no generated sprites");
        return;
    }
    Theme::Load(jsonText);
    std::vector<SpriteAtlas::Entry> entries;
    std::map<std::string, std::string> textNames;
    if (auto sp = j.find("sprites"); sp != j.end() && sp->is_object()) {
        for (auto& [path, desc] : sp->items()) {
            if (!desc.is_object()) {
                Debug::LogWarning(fmt::format("[SpriteLibrary] {}: description is not an object", path));
                continue;
            }
            glm::vec4 border(0);
            std::shared_ptr<Texture2D> tex;
            // A picture at the same resource path replaces the drawn one.
            if (Resources::Exists(path, ResourceKind::Image)) {
                if (auto img = Resources::LoadImage(path)) tex = Texture2D::FromImage(*img);
                if (auto b = desc.find("border"); b != desc.end() && b->is_array() && b->size() == 4)
                    border = {(*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(),
                              (*b)[3].get<float>()};
            }
            if (!tex) {
                try {
                    tex = RasterizeJson(desc, &border);
                } catch (const std::exception& e) {
                    Debug::LogWarning(
                        fmt::format("[SpriteLibrary] {}: bad description ({})", path, e.what()));
                    continue;
                }
            }
            entries.push_back({path, tex, border});
            if (auto tn = desc.find("textSprite"); tn != desc.end() && tn->is_string())
                textNames[path] = tn->get<std::string>();
        }
    }
    auto atlas = SpriteAtlas::Pack("UISprites", entries);
    Atlases().push_back(atlas);
    for (const auto& name : atlas->SpriteNames()) {
        auto s = atlas->GetSpriteShared(name);
        Sprites()[name] = s;
        if (auto it = textNames.find(name); it != textNames.end())
            TextSpriteAsset::Default()->Add(it->second, s);
    }
    Debug::Log(fmt::format("[SpriteLibrary] {} sprites in {} atlas pages", atlas->spriteCount(),
                           atlas->pages().size()));
}

void SpriteLibrary::EnsureLoaded() {
    if (loaded) return;
    loaded = true;
    auto text = Resources::LoadText("ui/sprites.json");
    if (!text) {
        Debug::LogWarning("[SpriteLibrary] ui/sprites.json not found; no generated sprites");
        return;
    }
    LoadTable(*text);
}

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
            Sprites()[path] = s;
            return s;
        }
    }
    Debug::LogWarning(fmt::format("[SpriteLibrary] No sprite at {}", path));
    return nullptr;
}

bool SpriteLibrary::Has(const std::string& path) {
    EnsureLoaded();
    return Sprites().count(path) > 0;
}

std::vector<std::string> SpriteLibrary::Paths() {
    EnsureLoaded();
    std::vector<std::string> out;
    for (auto& [k, v] : Sprites()) out.push_back(k);
    return out;
}

void SpriteLibrary::Clear() {
    Sprites().clear();
    Atlases().clear();
    loaded = false;
}

}  // namespace engine
