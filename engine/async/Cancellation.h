// Cancellation tokens for tasks and waits: a source cancels, tokens observe. Callbacks registered on a
// token run on Cancel(), on the thread that cancels (the main thread in the game).
#pragma once

#include "engine/object/Exceptions.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace engine {

enum class Clock;
class Object;

namespace detail {
struct CancellationState;
}

// Unregisters its callback when it goes out of scope.
class CancellationRegistration {
  public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, int id)
        : state_(std::move(state)), id_(id) {}
    CancellationRegistration(CancellationRegistration&& other) noexcept { *this = std::move(other); }
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Dispose(); }
    void Dispose();

  private:
    std::weak_ptr<detail::CancellationState> state_;
    int id_ = 0;
};

class CancellationToken {
  public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return static_cast<bool>(state_); }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }
    // Runs fn at once when already cancelled (and returns an empty registration).
    [[nodiscard]] CancellationRegistration Register(std::function<void()> fn) const;

  private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

class CancellationTokenSource {
  public:
    CancellationTokenSource();
    ~CancellationTokenSource();
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    // A source cancelled when any of the given tokens is cancelled (or when cancelled itself).
    static std::unique_ptr<CancellationTokenSource> CreateLinked(
        std::initializer_list<CancellationToken> tokens);

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const;
    void Cancel();
    // Cancels after `seconds` on the given clock (counted by the runtime's frames).
    void CancelAfter(double seconds, Clock clock);

  private:
    std::shared_ptr<detail::CancellationState> state_;
    std::vector<CancellationRegistration> links_;
};

// A token cancelled when the object is destroyed (already cancelled for a destroyed object); the same
// token on every call for one object.
CancellationToken GetCancellationTokenOnDestroy(Object* object);

}  // namespace engine
