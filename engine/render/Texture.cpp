#include "engine/render/Texture.h"

#include <atomic>
#include <mutex>

namespace engine {

namespace {
std::atomic<uint64_t> nextTextureId{1};
// Leaked on purpose: textures held by other statics die after ordinary statics would.
std::mutex& ReleasedMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<uint64_t>& Released() {
    static auto* ids = new std::vector<uint64_t>;
    return *ids;
}
}  // namespace

Texture::Texture(int width, int height) : width_(width), height_(height), textureId_(nextTextureId++) {}

Texture::~Texture() {
    std::lock_guard lock(ReleasedMutex());
    Released().push_back(textureId_);
}

std::vector<uint64_t> Texture::TakeReleasedIds() {
    std::lock_guard lock(ReleasedMutex());
    std::vector<uint64_t> out;
    out.swap(Released());
    return out;
}

}  // namespace engine
