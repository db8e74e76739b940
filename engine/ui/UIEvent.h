// The listener list of a widget (a button's click, a slider's value change). Unlike engine::Event it is
// copyable, so that a cloned widget keeps its listeners; each listener is guarded (a throw is logged and
// the others still run).
#pragma once

#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"

#include <exception>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
  public:
    using Listener = Delegate<void(Args...)>;

    void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
    // Removes the last listener equal to `l`.
    void RemoveListener(const Listener& l) {
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
            if (*it == l) {
                listeners_.erase(std::next(it).base());
                return;
            }
        }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int GetListenerCount() const { return static_cast<int>(listeners_.size()); }
    const std::vector<Listener>& listeners() const { return listeners_; }
    void SetListeners(std::vector<Listener> l) { listeners_ = std::move(l); }

    void Invoke(Args... args) const {
        auto copy = listeners_;  // a listener may change the list
        for (const auto& l : copy) {
            try {
                l(args...);
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
        }
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
