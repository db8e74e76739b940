// The round status icon of a toast, drawn from its own mesh: shaded discs in the kind's colour and a
// glyph (star, "i", "!", tick or cross).
#pragma once

#include "game/UI/Toasts/ToastMessage.h"

#include "engine/ui/Graphic.h"

namespace game {

class ToastStatusGraphic : public engine::ComponentBase<ToastStatusGraphic, engine::Graphic> {
  public:
    ToastType type() const { return type_; }
    void SetType(ToastType type);

  protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

  private:
    ToastType type_ = ToastType::Normal;
};

}  // namespace game
