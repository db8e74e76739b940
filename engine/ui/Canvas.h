// The root of a drawn UI tree: places its rectangle over the screen (overlay), in front of a camera, or in
// the world; brings rectangles, layout and meshes up to date; keeps the draw list (clips, stencil masks,
// group alphas) that rendering and ray casting share. Nested canvases may override the sorting order.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Rect.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Camera;
class Graphic;
class RectTransform;
class Renderer;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public ComponentBase<Canvas> {
  public:
    struct DrawItem {
        enum class Op { Draw, MaskWrite, MaskErase };
        Graphic* graphic = nullptr;
        // The list outlives a frame; a graphic destroyed since is skipped, never touched.
        std::weak_ptr<Object> alive;
        bool valid() const {
            return !alive.expired() && !static_cast<const Object*>(graphicObject())->IsDestroyed();
        }
        const Object* graphicObject() const;
        Op op = Op::Draw;
        float alpha = 1;
        std::optional<Rect> clip;  // world space
        int stencilDepth = 0;  // masks around the graphic (Draw) or the mask's own level (MaskWrite/Erase)
        bool colorWrite = true;
    };

    Canvas() = default;
    Canvas(const Canvas& other) = default;
    ~Canvas() override;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m) { renderMode_ = m; }
    Camera* worldCamera() const { return worldCamera_; }
    void SetWorldCamera(Camera* c) { worldCamera_ = c; }
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }
    int sortingOrder() const;
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) { overrideSorting_ = v; }
    // Pixels per canvas unit (from the scaler of a root canvas).
    float scaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The camera that ray casts and conversions use: null for overlay canvases.
    const Camera* eventCamera() const;
    RectTransform* rectTransform() const;

    // Brings every canvas up to date now (rectangles, layout, meshes, draw lists).
    static void ForceUpdateCanvases();
    // Every enabled canvas.
    static std::vector<Canvas*> allCanvases();
    // Canvases that draw on their own (roots and those overriding the sorting), by sorting order.
    static std::vector<Canvas*> drawingCanvases();

    // This canvas' draw list, in drawing order.
    const std::vector<DrawItem>& drawList() const { return drawList_; }
    // Graphics that accept hits, in drawing order.
    std::vector<Graphic*> RaycastGraphics() const;
    // Draws the draw list; returns the number of draw calls.
    int Render(Renderer& renderer);
    // The batches of the last Render.
    int lastBatchCount() const { return lastBatches_; }

    // Runs the update of this canvas' tree (a root canvas updates nested ones too).
    void UpdateCanvas();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void PlaceRoot();
    void BuildDrawList();

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Camera* worldCamera_ = nullptr;
    float planeDistance_ = 100;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    std::vector<DrawItem> drawList_;
    std::vector<Canvas*> nestedFound_;
    int lastBatches_ = 0;
    uint64_t layoutSeen_ = 0;  // the layout revision of this tree's last layout run

    // The batches of the last Render and what they were made from; a copy starts without them.
    struct RenderCache;
    struct RenderCacheHolder {
        RenderCacheHolder();
        RenderCacheHolder(const RenderCacheHolder&);
        RenderCacheHolder& operator=(const RenderCacheHolder&);
        ~RenderCacheHolder();
        std::unique_ptr<RenderCache> cache;
    };
    RenderCacheHolder renderCache_;
};

}  // namespace engine
