// The 32 object layers by name, as the project names them, and masks of layers (bit i = layer i).
// Cameras cull by layer and physics filters collisions and queries by layer.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
  public:
    static constexpr int kLayerCount = 32;

    // The layer of that name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or an empty text for an unnamed or invalid one.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }
    // Names (or renames) a layer; an empty name frees it.
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
