// The progress strip of one chapter: a row of cells without pictures, the unlocked ones filled. The
// home carousel's pages and the pack card show it for the chapter being played.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ImagePackChapterView : public engine::ComponentBase<ImagePackChapterView> {
  public:
    // The cell template (it stays inactive, outside the strip).
    engine::Ref<engine::GameObject> imagePackChapterResViewTemplate;
    // Where the cells go; the strip's own object when unset.
    engine::Ref<engine::Transform> content;

    // Builds the strip of chapter `subLevel` (1-based) of the pack.
    void SetData(const std::string& imgPackId, int subLevel);

    [[nodiscard]] const std::string& InstanceUniqueId() const { return _instanceUniqueId; }
    [[nodiscard]] int CellCount() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Transform* Content() const;
    void DestroyCells();

    std::string _instanceUniqueId;
    // Raised by every build: pending answers of an older one are dropped.
    int _cts = 0;
};

}  // namespace game
