// Named builder functions looked up by resource path: the object templates ("prefabs") that the game
// asks for by the path it would load them from. Generic over the builder's signature so that the
// scene core can keep its GameObject builders here without this module knowing GameObject.
#pragma once

#include "engine/resources/ResourcePath.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

template <class Signature>
class BuilderRegistry {
  public:
    using Builder = std::function<Signature>;

    // Registers (or replaces) the builder of a path; false for an unsafe path or an empty builder.
    bool Register(std::string_view path, Builder builder) {
        auto key = ResourcePath::Sanitize(path);
        if (!key || !builder) return false;
        std::lock_guard lock(mutex_);
        builders_[*key] = std::move(builder);
        return true;
    }
    bool Unregister(std::string_view path) {
        auto key = ResourcePath::Sanitize(path);
        if (!key) return false;
        std::lock_guard lock(mutex_);
        return builders_.erase(*key) > 0;
    }
    // A copy, so that a builder may register others while it runs.
    [[nodiscard]] std::optional<Builder> Find(std::string_view path) const {
        auto key = ResourcePath::Sanitize(path);
        if (!key) return std::nullopt;
        std::lock_guard lock(mutex_);
        auto it = builders_.find(*key);
        if (it == builders_.end()) return std::nullopt;
        return it->second;
    }
    bool Contains(std::string_view path) const { return Find(path).has_value(); }
    // Registered paths directly or indirectly under a folder ("" for all), in path order.
    std::vector<std::string> PathsUnder(std::string_view folder = {}) const {
        std::string prefix;
        if (!folder.empty()) {
            auto clean = ResourcePath::Sanitize(folder);
            if (!clean) return {};
            prefix = *clean + "/";
        }
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& [path, builder] : builders_) {
            if (path.starts_with(prefix)) out.push_back(path);
        }
        return out;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        builders_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace engine
