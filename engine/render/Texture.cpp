#include "engine/render/Texture.h"

#include <atomic>
#include <mutex>

namespace engine {

namespace {
std::atomic<uint64_t> nextTextureId{1};
std::mutex releasedMutex;
std::vector<uint64_t>& Released() {
    static std::vector<uint64_t> ids;
    return ids;
}
}  // namespace

Texture::Texture(int width, int height) : width_(width), height_(height), textureId_(nextTextureId++) {}

Texture::~Texture() {
    std::lock_guard lock(releasedMutex);
    Released().push_back(textureId_);
}

std::vector<uint64_t> Texture::TakeReleasedIds() {
    std::lock_guard lock(releasedMutex);
    std::vector<uint64_t> out;
    out.swap(Released());
    return out;
}

}  // namespace engine
