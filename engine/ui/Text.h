// A rich-text label: the text generator's layout of its string in its rectangle, drawn from the
// signed-distance-field atlas (with outline, dilation and gradient) and the inline sprites' textures.
// Reports its preferred size to layout; gives per-character access to the generated quads, which
// effects may edit and push back with UpdateVertexData.
#pragma once

#include "engine/text/TextGenerator.h"
#include "engine/text/TextInfo.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

#include <optional>
#include <string>

namespace engine {

class Text : public ComponentBase<Text, Graphic>, public ILayoutElement {
  public:
    Text() = default;
    Text(const Text& other);

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    float fontSize() const { return settings_.fontSize; }
    void SetFontSize(float s);
    bool bold() const { return settings_.bold; }
    void SetBold(bool b);
    FontAsset* font() const { return settings_.font; }
    void SetFont(FontAsset* f);
    TextAlignment alignment() const { return settings_.alignment; }
    void SetAlignment(TextAlignment a);
    bool richText() const { return settings_.richText; }
    void SetRichText(bool v);
    bool enableWordWrapping() const { return settings_.wordWrapping; }
    void SetEnableWordWrapping(bool v);
    bool enableAutoSizing() const { return settings_.autoSize; }
    void SetEnableAutoSizing(bool v);
    float fontSizeMin() const { return settings_.fontSizeMin; }
    void SetFontSizeMin(float v);
    float fontSizeMax() const { return settings_.fontSizeMax; }
    void SetFontSizeMax(float v);
    float lineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float v);
    float characterSpacing() const { return settings_.characterSpacing; }
    void SetCharacterSpacing(float v);
    // Outline width 0..1 of the field's spread; dilation -1..1 thickens or thins the face.
    float outlineWidth() const { return settings_.outlineWidth; }
    void SetOutlineWidth(float v);
    Color outlineColor() const { return settings_.outlineColor; }
    void SetOutlineColor(const Color& c);
    float faceDilate() const { return settings_.faceDilate; }
    void SetFaceDilate(float v);
    float softness() const { return settings_.softness; }
    void SetSoftness(float v);
    bool enableVertexGradient() const { return settings_.gradient.has_value(); }
    std::optional<ColorGradient> colorGradient() const { return settings_.gradient; }
    void SetColorGradient(std::optional<ColorGradient> g);
    TextSpriteAsset* spriteAsset() const { return settings_.spriteAsset; }
    void SetSpriteAsset(TextSpriteAsset* a);

    // Lays the text out now and rebuilds its mesh.
    void ForceMeshUpdate();
    // The last layout (call ForceMeshUpdate first for one that matches the current state).
    TextInfo& textInfo() { return info_; }
    const TextInfo& textInfo() const { return info_; }
    // Draws the (edited) vertices of textInfo().meshInfo without laying the text out again.
    void UpdateVertexData();
    // Bumped every time the text is laid out again (effects re-read their base quads then).
    uint64_t layoutRevision() const { return layoutRevision_; }
    // The size actually used (differs from fontSize under auto-size).
    float renderedFontSize() const { return info_.fontSize; }

    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    // Preferred size for a given width (wrapping) and height (auto-size).
    glm::vec2 GetPreferredValues(float width, float height) const;
    glm::vec2 GetPreferredValues(const std::string& text, float width, float height) const;

    const Material* material() const override;
    void SetColor(const Color& c) override;

  protected:
    void RebuildMeshes() override;

  private:
    TextSettings SettingsFor(float width, float height) const;
    void Dirty() {
        SetVerticesDirty();
        ++revision_;
    }

    std::string text_;
    TextSettings settings_;
    TextInfo info_;
    uint64_t revision_ = 1;
    uint64_t layoutRevision_ = 0;
    // Layout asks for preferred sizes often; they only change with the text, its style or the width.
    mutable uint64_t prefWidthRev_ = 0, prefHeightRev_ = 0;
    mutable float prefWidth_ = 0, prefHeight_ = 0, prefHeightFor_ = -1;
};

}  // namespace engine
