/*
 * Implements cancellation as one shared state per source, holding a flag and a list of callbacks.
 * Tokens share ownership of that state, while registrations, links and timers reach it weakly, so
 * none of those keeps it alive. Cancelling sets the flag under the mutex and then runs the
 * callbacks outside it; a callback registered afterwards runs immediately instead of being stored.
 */
#include "engine/async/Cancellation.h"

#include "engine/async/Scheduler.h"
#include "engine/log/Debug.h"
#include "engine/object/Object.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace engine {
namespace detail {

struct CancellationState {
    std::mutex mutex;
    bool cancelled = false;
    // Ids start at 1 because a registration uses 0 to mean that it holds nothing.
    int nextId = 1;
    std::vector<std::pair<int, std::function<void()>>> callbacks;
    std::shared_ptr<bool> timerAlive;  // invalidates a pending CancelAfter when replaced

    void Cancel() {
        std::vector<std::pair<int, std::function<void()>>> run;
        {
            std::lock_guard lock(mutex);
            if (cancelled) return;
            cancelled = true;
            // Moved out so the callbacks run unlocked: one that queries the token or disposes a
            // registration would otherwise lock this non-recursive mutex a second time. From here
            // on, disposing a registration no longer keeps its callback from running.
            run.swap(callbacks);
        }
        // Registration order, as observers expect.
        for (auto& [id, fn] : run) {
            try {
                fn();
            } catch (...) {
                Debug::LogError("[CancellationToken] callback failed: " +
                                DescribeException(std::current_exception()));
            }
        }
    }
};

}  // namespace detail

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        Dispose();
        state_ = std::move(other.state_);
        id_ = other.id_;
        // A zero id turns the moved-from registration's Dispose into a no-op, so its destructor
        // leaves the callback in place.
        other.id_ = 0;
    }
    return *this;
}

void CancellationRegistration::Dispose() {
    if (id_ == 0) return;
    if (auto state = state_.lock()) {
        std::lock_guard lock(state->mutex);
        auto& cbs = state->callbacks;
        cbs.erase(std::remove_if(cbs.begin(), cbs.end(), [&](const auto& p) { return p.first == id_; }),
                  cbs.end());
    }
    id_ = 0;
    state_.reset();
}

bool CancellationToken::IsCancellationRequested() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->cancelled;
}

CancellationRegistration CancellationToken::Register(std::function<void()> fn) const {
    if (!state_) return {};
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->cancelled) {
            int id = state_->nextId++;
            state_->callbacks.emplace_back(id, std::move(fn));
            return CancellationRegistration(state_, id);
        }
    }
    // Reached only when already cancelled, with the lock released and fn not yet moved from. An
    // exception from fn goes to the caller here, whereas Cancel logs it.
    fn();
    return {};
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}
CancellationTokenSource::~CancellationTokenSource() = default;

std::unique_ptr<CancellationTokenSource> CancellationTokenSource::CreateLinked(
    std::initializer_list<CancellationToken> tokens) {
    auto source = std::make_unique<CancellationTokenSource>();
    std::weak_ptr<detail::CancellationState> weak = source->state_;
    for (const auto& token : tokens) {
        // links_ holds the registrations as long as the new source lives, so destroying it
        // unregisters from the parents. A token that is already cancelled cancels the new source
        // right here.
        source->links_.push_back(token.Register([weak] {
            if (auto s = weak.lock()) s->Cancel();
        }));
    }
    return source;
}

bool CancellationTokenSource::IsCancellationRequested() const {
    return Token().IsCancellationRequested();
}

void CancellationTokenSource::Cancel() {
    state_->Cancel();
}

void CancellationTokenSource::CancelAfter(double seconds, Clock clock) {
    auto alive = std::make_shared<bool>(true);
    {
        std::lock_guard lock(state_->mutex);
        // Replaces an earlier deadline: after 5 seconds and then 10 on the same clock, the first
        // timer still fires but finds its flag false and does nothing.
        if (state_->timerAlive) *state_->timerAlive = false;
        state_->timerAlive = alive;
    }
    std::weak_ptr<detail::CancellationState> weak = state_;
    Scheduler::Instance().AddTimerCallback(clock, seconds, [weak, alive] {
        if (!*alive) return;
        if (auto s = weak.lock()) s->Cancel();
    });
}

namespace {
// The object's destroy-cancellation source, kept on the object itself.
class DestroyCancellation : public Object::DestroyListener {
  public:
    void OnObjectDestroyed() override { source.Cancel(); }
    CancellationTokenSource source;
};
}  // namespace

CancellationToken GetCancellationTokenOnDestroy(Object* object) {
    if (!object) return CancellationToken::None();
    auto* listener = dynamic_cast<DestroyCancellation*>(object->destroyListener());
    if (!listener) {
        auto made = std::make_unique<DestroyCancellation>();
        listener = made.get();
        object->SetDestroyListener(std::move(made));
    }
    return listener->source.Token();
}

}  // namespace engine
