// Draws a sprite in its rectangle: simple (optionally keeping the sprite's aspect), sliced by the
// sprite's nine-slice borders, or filled (horizontal, vertical, radial 90/180/360) by a fill amount.
// Without a sprite it draws its colour. Reports the sprite's size to layout.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

#include <memory>

namespace engine {

class Image : public ComponentBase<Image, Graphic>, public ILayoutElement {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1. Radial360: Bottom 0, Right 1, Top 2, Left 3.
    // Radial90: BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3. Radial180: Bottom 0, Left 1, Top 2,
    // Right 3.
    using FillOrigin = int;

    Sprite* sprite() const { return sprite_.get(); }
    const std::shared_ptr<Sprite>& spriteShared() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    Type type() const { return type_; }
    void SetType(Type t);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    float fillAmount() const { return fillAmount_; }
    // Kept within 0 and 1.
    void SetFillAmount(float v);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int v);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v);
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void SetPixelsPerUnitMultiplier(float v);
    // Hits where the sprite's alpha is below this are refused (0: every point of the rectangle hits).
    float alphaHitTestMinimumThreshold() const { return alphaThreshold_; }
    void SetAlphaHitTestMinimumThreshold(float v) { alphaThreshold_ = v; }
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    const Texture* mainTexture() const override;
    bool IsRaycastLocationValid(glm::vec2 screenPoint, const Camera* eventCamera) override;

    float preferredWidth() const override { return sprite_ ? sprite_->rect().width / ppuMultiplier_ : 0; }
    float preferredHeight() const override { return sprite_ ? sprite_->rect().height / ppuMultiplier_ : 0; }
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }

  protected:
    void OnPopulateMesh(VertexHelper& vh) override;

  private:
    void GenerateSimple(VertexHelper& vh, const Rect& r);
    void GenerateSliced(VertexHelper& vh, const Rect& r);
    void GenerateFilled(VertexHelper& vh, const Rect& r);

    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    bool fillCenter_ = true;
    bool preserveAspect_ = false;
    float ppuMultiplier_ = 1;
    float alphaThreshold_ = 0;
};

// Draws a texture (no sprite) with a uv rectangle, for pictures, videos and render textures.
class RawImage : public ComponentBase<RawImage, Graphic> {
  public:
    Texture* texture() const { return texture_.get(); }
    const std::shared_ptr<Texture>& textureShared() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> t);
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(const Rect& r);
    const Texture* mainTexture() const override;

  protected:
    void OnPopulateMesh(VertexHelper& vh) override;

  private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
