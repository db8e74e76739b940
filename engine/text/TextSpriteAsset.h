// The named sprites that rich text places inline with <sprite name="...">; one default set for the
// game, filled from the look's sprite table.
#pragma once

#include "engine/object/Object.h"
#include "engine/render/Sprite.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TextSpriteAsset : public Object {
  public:
    static TextSpriteAsset* Default();

    void Add(const std::string& name, std::shared_ptr<Sprite> sprite);
    Sprite* Find(const std::string& name) const;
    // By position in the order of adding (<sprite=N>).
    Sprite* At(int index) const;
    int count() const { return static_cast<int>(order_.size()); }

  private:
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::vector<std::string> order_;
};

}  // namespace engine
