#include "engine/render/Texture.h"

#include "engine/render/ReleasedIds.h"

namespace engine {

namespace {
// Leaked on purpose: textures held by other statics die after ordinary statics would.
ReleasedIds& Ids() {
    static auto* ids = new ReleasedIds;
    return *ids;
}
}  // namespace

Texture::Texture(int width, int height) : width_(width), height_(height), textureId_(Ids().Next()) {}

Texture::~Texture() {
    Ids().Release(textureId_);
}

std::vector<uint64_t> Texture::TakeReleasedIds() {
    return Ids().Take();
}

}  // namespace engine
