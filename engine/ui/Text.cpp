/*
 * Turns a label's string and style into sub-meshes and measures its preferred size. Setters mark
 * the vertices dirty and bump revision_, which keys the cached sizes; RebuildMeshes then has
 * TextGenerator fill info_, and UpdateVertexData copies those quads into meshes_. Code that edits
 * info_.meshInfo calls UpdateVertexData alone, since a new layout replaces its edits.
 */
#include "engine/ui/Text.h"

#include "engine/render/Material.h"
#include "engine/text/FontAsset.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Takes the text and style alone: the copy has no layout yet, and its revision of 1 against cached
// revisions of 0 makes it measure afresh.
Text::Text(const Text& other)
    : ComponentBase<Text, Graphic>(other), text_(other.text_), settings_(other.settings_) {}

void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    Dirty();
}
void Text::SetFontSize(float s) {
    settings_.fontSize = s;
    Dirty();
}
void Text::SetBold(bool b) {
    settings_.bold = b;
    Dirty();
}
void Text::SetFont(FontAsset* f) {
    settings_.font = f;
    Dirty();
}
void Text::SetAlignment(TextAlignment a) {
    settings_.alignment = a;
    Dirty();
}
void Text::SetRichText(bool v) {
    settings_.richText = v;
    Dirty();
}
void Text::SetEnableWordWrapping(bool v) {
    settings_.wordWrapping = v;
    Dirty();
}
void Text::SetEnableAutoSizing(bool v) {
    settings_.autoSize = v;
    Dirty();
}
void Text::SetFontSizeMin(float v) {
    settings_.fontSizeMin = v;
    Dirty();
}
void Text::SetFontSizeMax(float v) {
    settings_.fontSizeMax = v;
    Dirty();
}
void Text::SetLineSpacing(float v) {
    settings_.lineSpacing = v;
    Dirty();
}
void Text::SetCharacterSpacing(float v) {
    settings_.characterSpacing = v;
    Dirty();
}
void Text::SetOutlineWidth(float v) {
    settings_.outlineWidth = v;
    Dirty();
}
void Text::SetOutlineColor(const Color& c) {
    settings_.outlineColor = c;
    Dirty();
}
void Text::SetFaceDilate(float v) {
    settings_.faceDilate = v;
    Dirty();
}
void Text::SetSoftness(float v) {
    settings_.softness = v;
    Dirty();
}
void Text::SetColorGradient(std::optional<ColorGradient> g) {
    settings_.gradient = g;
    Dirty();
}
void Text::SetSpriteAsset(TextSpriteAsset* a) {
    settings_.spriteAsset = a;
    Dirty();
}
// The colour is kept by Graphic, not in settings_, and SettingsFor merges it in; the revision
// still moves, so cached sizes are measured again.
void Text::SetColor(const Color& c) {
    if (c == color()) return;
    Graphic::SetColor(c);
    ++revision_;
}

const Material* Text::material() const {
    return customMaterial() ? customMaterial().get() : Material::defaultTextMaterial();
}

TextSettings Text::SettingsFor(float width, float height) const {
    TextSettings s = settings_;
    s.color = color();
    s.rect = Rect(0, 0, width, height);
    return s;
}

void Text::RebuildMeshes() {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect(0, 0, 0, 0);
    TextSettings s = SettingsFor(r.width, r.height);
    // The generator needs the real origin: a 200 by 50 rectangle starting at (-100, -25) would
    // otherwise be laid out from (0, 0).
    s.rect = r;
    info_ = TextGenerator::Generate(text_, s);
    ++layoutRevision_;
    UpdateVertexData();
}

void Text::UpdateVertexData() {
    meshes_.clear();
    for (const TextMeshInfo& mi : info_.meshInfo) {
        VertexHelper vh;
        // An incomplete quad at the end is dropped: 10 vertices give quads at 0 and 4. Adding 3 to
        // q, rather than subtracting it from the size, keeps an empty mesh from wrapping below
        // zero.
        for (size_t q = 0; q + 3 < mi.vertices.size(); q += 4) {
            UIVertex quad[4] = {mi.vertices[q], mi.vertices[q + 1], mi.vertices[q + 2], mi.vertices[q + 3]};
            vh.AddUIVertexQuad(quad);
        }
        if (!mi.isSprite) ApplyModifiers(vh);
        SubMesh sm;
        sm.vertices = std::move(vh.vertices());
        sm.indices = std::move(vh.indices());
        sm.texture = mi.texture;
        sm.material = mi.isSprite ? Material::defaultUIMaterial() : nullptr;
        meshes_.push_back(std::move(sm));
    }
    MeshesChanged();
}

void Text::ForceMeshUpdate() {
    SetVerticesDirty();
    Rebuild();
}

float Text::preferredWidth() const {
    // Width is measured without a rectangle, so the revision alone is the key.
    if (prefWidthRev_ != revision_) {
        prefWidth_ = TextGenerator::PreferredWidth(text_, SettingsFor(0, 0));
        prefWidthRev_ = revision_;
    }
    return prefWidth_;
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    float w = rt ? rt->rect().width : 0;
    // With wrapping, the height depends on the width, so the cache also holds the width it was
    // measured for; resizing from 200 to 150 measures again at the same revision.
    if (prefHeightRev_ != revision_ || prefHeightFor_ != w) {
        prefHeight_ =
            TextGenerator::PreferredHeight(text_, SettingsFor(w, 0), settings_.wordWrapping ? w : 0);
        prefHeightRev_ = revision_;
        prefHeightFor_ = w;
    }
    return prefHeight_;
}

glm::vec2 Text::GetPreferredValues(float width, float height) const {
    return GetPreferredValues(text_, width, height);
}

glm::vec2 Text::GetPreferredValues(const std::string& text, float width, float height) const {
    TextSettings s = SettingsFor(width, height);
    // Auto-size fits the font to the box, so the size comes from a full layout here.
    if (s.autoSize && height > 0) {
        TextInfo info = TextGenerator::Generate(text, s);
        return {info.preferredWidth, info.preferredHeight};
    }
    return {TextGenerator::PreferredWidth(text, s),
            TextGenerator::PreferredHeight(text, s, s.wordWrapping ? width : 0)};
}

}  // namespace engine
