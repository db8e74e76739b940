/*
 * Plays coins that pop out of a spawn point, fan out, hover and fly along a curve to a target,
 * reusing coin objects from a queue. PlayAt hands the request to the current instance, which takes
 * the coins and gives each its own tween sequence. A finished sequence leads to Arrive, which
 * calls the arrival listeners, waits for them and puts the coin back. The coins of one request
 * share a Play record that counts what is still pending and runs the completion once.
 */
#include "game/Level/Panels/CoinPool.h"

#include "game/Audio/Audio.h"

#include "engine/async/Async.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TransformTweens.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

CoinPool::CoinArrivedHandler CoinPool::CoinArrived;

// One PlayAt: its coins, and the completion that runs when the last of them has ended.
struct CoinPool::Play {
    // Coins still under way, plus one hold that PlayCoins keeps while it is starting them.
    int pending = 0;
    int amount = 1;
    int coins = 0;     // coins that flew
    int arrived = 0;   // of them, arrivals reported so far
    int reported = 0;  // of the amount, shares reported so far
    std::function<void()> onComplete;

    // The next arrival's share of the amount.
    int NextShare() {
        ++arrived;
        // The last arrival takes whatever is left, so the rounding of the division loses nothing:
        // an amount of 5 over 3 coins is shared as 1, 1 and 3.
        const int share = arrived >= coins ? amount - reported : amount / std::max(coins, 1);
        reported += share;
        return share;
    }

    void CoinEnded() {
        if (--pending > 0 || !onComplete) return;
        // Moved out and cleared before the call, so the completion cannot run a second time.
        auto done = std::move(onComplete);
        onComplete = nullptr;
        done();
    }
};

namespace {

std::string Vec(glm::vec3 v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

glm::vec3 Horizontal(glm::vec3 v) {
    return {v.x, 0, v.z};
}

glm::vec3 NormalisedIfLong(glm::vec3 v) {
    const float length = glm::length(v);
    // A vector too short to have a direction becomes zero instead of being divided by almost
    // nothing.
    return length > 0.00001f ? v / length : glm::vec3(0);
}

}  // namespace

// Copies the settings but not `coinQueue`, so a copied pool does not take over the coins waiting
// in the original.
CoinPool::CoinPool(const CoinPool& other)
    : ComponentBase(other),
      coinPrefab(other.coinPrefab),
      activeRoot(other.activeRoot),
      prewarmOnAwake(other.prewarmOnAwake),
      prewarmCount(other.prewarmCount),
      maxPoolSize(other.maxPoolSize),
      defaultCoinCount(other.defaultCoinCount),
      fanRadius(other.fanRadius),
      fanAngle(other.fanAngle),
      spawnDelay(other.spawnDelay),
      targetScale(other.targetScale),
      startScale(other.startScale),
      popDuration(other.popDuration),
      holdDuration(other.holdDuration),
      pingPongHeight(other.pingPongHeight),
      flyDuration(other.flyDuration),
      flyArcHeight(other.flyArcHeight),
      flySideOffset(other.flySideOffset),
      disappearDuration(other.disappearDuration),
      disappearPopScale(other.disappearPopScale),
      spawnOffset(other.spawnOffset) {}

void CoinPool::Awake() {
    if (CoinPool* live = _instance.get(); live && live != this)
        engine::Debug::LogWarning(
            "[CoinPool] Scene has more than one CoinPool. The newest one becomes Instance.");
    _instance = this;
    // The root and the limits must be settled before the prewarm, which parents coins to the one
    // and counts against the other.
    if (!activeRoot) activeRoot = transform();
    ValidatePoolSettings();
    if (prewarmOnAwake) Prewarm(prewarmCount);
}

void CoinPool::OnDestroy() {
    // Clears the instance only if it is still this pool; otherwise an older pool's end would
    // unregister the newer one.
    if (_instance.get() == this) _instance = nullptr;
}

void CoinPool::ValidatePoolSettings() {
    prewarmCount = std::max(prewarmCount, 0);
    maxPoolSize = std::max(maxPoolSize, 0);
}

// Brings a count into 1 to 3: 0 gives 1 and 5 gives 3. It shapes the fan and does not limit how
// many coins are played.
int CoinPool::ClampCoinCount(int count) {
    return count <= 0 ? 1 : std::min(count, 3);
}

engine::Transform* CoinPool::Root() const {
    engine::Transform* root = activeRoot.get();
    return root ? root : transform();
}

glm::vec3 CoinPool::GetSpawnLocalPosition(glm::vec3 worldPosition) const {
    return Root()->InverseTransformPoint(worldPosition);
}

// ---- the pool -----------------------------------------------------------------------------------------

void CoinPool::Prewarm(int count) {
    if (!coinPrefab || count <= 0) return;
    // Fills only up to the limit: with a maximum of 10 and 8 coins waiting, a request for 5
    // creates 2.
    const int room = std::max(0, maxPoolSize - AvailableCount());
    for (int i = 0, n = std::min(count, room); i < n; ++i) {
        engine::GameObject* coin = CreateCoin();
        if (!coin) return;
        coin->SetActive(false);
        coinQueue.emplace_back(coin);
    }
}

engine::GameObject* CoinPool::CreateCoin() {
    engine::GameObject* original = coinPrefab.get();
    if (!original) return nullptr;
    engine::GameObject* coin = engine::Instantiate(original, Root());
    if (coin) coin->SetName(original->RawName());
    return coin;
}

engine::GameObject* CoinPool::TakeCoin() {
    engine::GameObject* coin = nullptr;
    // A queued coin may have been destroyed while it waited, so dead entries are skipped until a
    // live one turns up. With none left a new coin is made, whatever `maxPoolSize` says: that
    // limit applies to waiting coins, not to flying ones.
    while (!coin && !coinQueue.empty()) {
        coin = coinQueue.front().get();
        coinQueue.pop_front();
    }
    if (!coin) coin = CreateCoin();
    if (!coin) return nullptr;
    coin->transform()->SetParent(Root(), true);
    coin->SetActive(true);
    return coin;
}

void CoinPool::ReturnCoin(engine::GameObject* coin) {
    if (!coin || coin->IsDestroyed()) return;
    // Stops the tweens before the coin is queued, so an old one cannot move it during its next
    // use.
    engine::Tweens::Kill(coin->transform());
    // A full pool destroys the coin instead, so with a limit of 0 no coin is kept.
    if (AvailableCount() >= maxPoolSize) {
        engine::Object::Destroy(coin);
        return;
    }
    coin->transform()->SetParent(Root(), true);
    coin->SetActive(false);
    coinQueue.emplace_back(coin);
}

// ---- playing ------------------------------------------------------------------------------------------

std::vector<engine::GameObject*> CoinPool::PlayAt(glm::vec3 spawnPosition, TargetGetter targetPositionGetter,
                                                  int count, std::function<void()> onComplete,
                                                  float animationSpeed) {
    CoinPool* pool = Instance();
    if (!pool) {
        engine::Debug::LogWarning("[CoinPool] No CoinPool instance in scene.");
        // The completion runs even though nothing is played, so a caller that waits for it goes
        // on.
        if (onComplete) onComplete();
        return {};
    }
    return pool->PlayCoins(spawnPosition, std::move(targetPositionGetter), count, std::move(onComplete),
                           animationSpeed);
}

std::vector<engine::GameObject*> CoinPool::PlayAt(glm::vec3 spawnPosition, glm::vec3 targetPosition,
                                                  int count, std::function<void()> onComplete,
                                                  float animationSpeed) {
    // Wraps the fixed point in a getter, so both overloads take the same path.
    return PlayAt(
        spawnPosition, [targetPosition] { return targetPosition; }, count, std::move(onComplete),
        animationSpeed);
}

std::vector<engine::GameObject*> CoinPool::PlayCoins(glm::vec3 spawnPosition, TargetGetter getter, int count,
                                                     std::function<void()> onComplete, float animationSpeed) {
    if (!coinPrefab || !getter) {
        engine::Debug::LogWarning("[CoinPool] Coin prefab or target is missing.");
        if (onComplete) onComplete();
        return {};
    }
    engine::Transform* root = Root();
    // This reading serves the fan's direction and the log; the flight asks the getter again as it
    // moves.
    const glm::vec3 target = getter();
    const glm::vec3 localSpawn = root->InverseTransformPoint(spawnPosition);
    glm::vec3 direction = Horizontal(root->InverseTransformPoint(target) - localSpawn);
    // A target almost straight above or below the spawn point gives no horizontal direction, so
    // the pool's own forward is used.
    if (glm::dot(direction, direction) <= 0.0001f)
        direction = Horizontal(root->InverseTransformDirection(transform()->forward()));
    direction = NormalisedIfLong(direction);
    // Turns the fan's +z towards the target. If the fallback direction was vertical too, the
    // vector is zero and the fan stays unrotated.
    const glm::quat fan = glm::dot(direction, direction) > 0
                              ? glm::quatLookAtLH(direction, glm::vec3(0, 1, 0))
                              : glm::quat(1, 0, 0, 0);
    // A single coin rises in place, two spread over half the radius, and three or more use all of
    // it.
    const float radius = count <= 1 ? 0.0f : (count == 2 ? fanRadius * 0.5f : fanRadius);

    auto play = std::make_shared<Play>();
    // A count of 0 or less still makes an amount of 1, but the loop starts no coin and the
    // completion runs at the end of this method.
    play->amount = std::max(count, 1);
    play->onComplete = std::move(onComplete);
    play->pending = 1;  // held until every coin has started, so an early end cannot finish the play
    std::vector<engine::GameObject*> coins;
    const float speed = std::max(0.01f, animationSpeed);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* coin = TakeCoin();
        if (!coin) continue;
        coins.push_back(coin);
        const glm::vec3 offset = fan * FanOffset(i, count, radius);
        // Spreads the coins from -1 to 1: three get -1, 0 and 1, two get -1 and 1. A single coin
        // gets 0, which also avoids dividing by zero.
        const float normalizedIndex =
            count == 1 ? 0.0f : std::min(1.0f, static_cast<float>(i) / static_cast<float>(count - 1)) * 2 - 1;
        const glm::vec3 hover = localSpawn + offset + spawnOffset;
        engine::Debug::Log(
            fmt::format("[CoinPool] PlayCoinSequence: index={0}, count={1}, normalizedIndex={2},", i, count,
                        normalizedIndex) +
            fmt::format("spawnPosition={0}, scatterPosition={1}, targetPosition={2}", Vec(spawnPosition),
                        Vec(hover), Vec(target)));
        // Both counters go up before the sequence is built, so its callbacks find this coin
        // already counted.
        ++play->pending;
        ++play->coins;
        PlayCoinSequence(coin, localSpawn, hover, getter, normalizedIndex, i, speed, play);
    }
    // Releases the hold taken above. If no coin could be taken, the completion runs here, before
    // the caller gets the empty list.
    play->CoinEnded();
    return coins;
}

glm::vec3 CoinPool::FanOffset(int index, int count, float radius) const {
    const int n = ClampCoinCount(count) - 1;
    const glm::vec3 forward(0, 0, 1);
    // Without a radius or with one coin there is no angle to spread over, and the division by n
    // below would have a zero divisor.
    if (radius <= 0 || n == 0) return forward * std::max(radius, 0.0f);
    // Spaces the coins evenly over the angle: three coins with a `fanAngle` of 60 stand at -30, 0
    // and 30 degrees. Indices beyond the third coin stay at the last angle.
    const float a = static_cast<float>(std::min(std::max(index, 0), n)) / static_cast<float>(n);
    const float degrees = -fanAngle / 2 + fanAngle * a;
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * (forward * radius);
}

glm::vec3 CoinPool::ControlPoint(glm::vec3 start, glm::vec3 target, float normalizedIndex) const {
    const glm::vec3 flat = Horizontal(target - start);
    glm::vec3 side;
    if (glm::dot(flat, flat) > 0.0001f) {
        const glm::vec3 d = NormalisedIfLong(flat);
        // The horizontal perpendicular of the path: for a flight along +z it is +x. The sign of
        // `normalizedIndex` therefore bends the outer coins to opposite sides, and the middle one
        // gets no sideways push.
        side = glm::vec3(d.z, 0, -d.x);
    } else {
        side = transform()->right();
    }
    return (start + target) * 0.5f + glm::vec3(0, 1, 0) * flyArcHeight +
           side * flySideOffset * normalizedIndex;
}

void CoinPool::PlayCoinSequence(engine::GameObject* coin, glm::vec3 localSpawn, glm::vec3 hoverPoint,
                                const TargetGetter& getter, float normalizedIndex, int index, float speed,
                                const std::shared_ptr<Play>& play) {
    engine::Transform* t = coin->transform();
    // A reused coin still carries the pose of its last flight, so its tweens, position, rotation
    // and scale are all reset.
    engine::Tweens::Kill(t);
    t->SetLocalPosition(localSpawn);
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    t->SetLocalScale(glm::vec3(0));
    // Read after the local position is set, because the flight below works in world space.
    const glm::vec3 start = t->position();

    auto sequence = engine::Tweens::Sequence().SetTarget(t).SetSpeed(speed);
    // Staggers the coins: with a `spawnDelay` of 0.1 the third one, index 2, waits 0.2.
    sequence.AppendInterval(spawnDelay * static_cast<float>(index));
    // The three tweens run together. The move takes half the time, so the coin reaches its hover
    // point while it is still growing and turning.
    sequence.Append(engine::DOScale(t, glm::vec3(startScale), popDuration).SetEase(engine::Ease::OutBounce))
        .Join(engine::DOLocalMove(t, hoverPoint, popDuration / 2).SetEase(engine::Ease::OutQuad))
        .Join(engine::DOLocalRotate(t, {360, 0, 0}, popDuration, engine::RotateMode::LocalAxisAdd));
    sequence.AppendCallback([] {
        if (Audio* audio = Audio::Existing()) audio->Play(audio->coinPopAudio);
    });
    if (holdDuration > 0) {
        auto turns = engine::Tweens::Sequence();
        // Three turns of 0.3 each fill 0.9 of the hold, so the spin ends just before the bobbing
        // does.
        for (int k = 0; k < 3; ++k)
            turns.Append(
                engine::DOLocalRotate(t, {360, 0, 0}, holdDuration * 0.3f, engine::RotateMode::LocalAxisAdd)
                    .SetEase(engine::Ease::InOutCubic));
        // Two yoyo loops of half the hold each bring the coin up and back to the hover height.
        sequence
            .Append(engine::DOLocalMoveY(t, hoverPoint.y + pingPongHeight, holdDuration / 2)
                        .SetEase(engine::Ease::InOutSine)
                        .SetLoops(2, engine::LoopType::Yoyo))
            .Join(turns);
    }
    // The flight keeps Refs and checks them at each step, since the coin or the pool may be
    // destroyed on the way.
    engine::Ref<engine::Transform> coinTransform(t);
    engine::Ref<CoinPool> pool(this);
    auto flight = engine::Tweens::Virtual(
        0, 1, flyDuration, [pool, coinTransform, start, getter, normalizedIndex](float p) {
            engine::Transform* live = coinTransform.get();
            CoinPool* owner = pool.get();
            if (!live || !owner) return;
            // Asked at each step, so the coin follows a target that moves.
            const glm::vec3 target = getter();
            const glm::vec3 control = owner->ControlPoint(start, target, normalizedIndex);
            const float q = 1 - p;
            // A quadratic Bézier curve: p = 0 gives the start, p = 1 the target, and p = 0.5
            // weighs start, control and target by 0.25, 0.5 and 0.25.
            live->SetPosition(q * q * start + 2 * p * q * control + p * p * target);
        });
    flight.SetTarget(t).SetEase(engine::Ease::InOutCubic);
    // The turn of 2160 degrees is six full rotations, spread over the flight along with the
    // scaling.
    sequence.Append(flight)
        .Join(engine::DOLocalRotate(t, {2160, 0, 0}, flyDuration, engine::RotateMode::LocalAxisAdd)
                  .SetEase(engine::Ease::InSine))
        .Join(engine::DOScale(t, glm::vec3(targetScale), flyDuration).SetEase(engine::Ease::InOutCubic));

    // A coin whose sequence is cut short (its object destroyed) still ends its play.
    auto arrived = std::make_shared<bool>(false);
    engine::Ref<engine::GameObject> coinRef(coin);
    // The flag is set first, so a kill that follows completion does not count the coin twice. With
    // the pool or the coin gone, no arrival is reported, but the coin still counts as ended.
    sequence.OnComplete([pool, coinRef, play, arrived] {
        *arrived = true;
        CoinPool* owner = pool.get();
        engine::GameObject* live = coinRef.get();
        if (!owner || !live) return play->CoinEnded();
        owner->Arrive(coinRef, live->transform()->position(), play).Forget();
    });
    sequence.OnKill([play, arrived] {
        if (!*arrived) {
            *arrived = true;
            play->CoinEnded();
        }
    });
}

engine::Task<void> CoinPool::Arrive(engine::Ref<engine::GameObject> coin, glm::vec3 worldPosition,
                                    std::shared_ptr<Play> play) {
    CoinArriveInfo info(worldPosition, play->amount, coin.get());
    // The share is taken before anything is awaited, so coins that land while another's listeners
    // are still busy get theirs in order of arrival.
    info.Share = play->NextShare();
    std::vector<engine::Task<void>> listeners;
    // Goes through a snapshot of the listeners, and calls each of them before the first await.
    if (auto list = CoinArrived.Snapshot()) {
        for (const auto& handler : *list) {
            try {
                listeners.push_back(handler(info));
            } catch (...) {
                // A handler that throws at once becomes a failed task, so the rest are still
                // called and the error is logged below with the others.
                listeners.push_back(engine::FromException(std::current_exception()));
            }
        }
    }
    for (auto& listener : listeners) {
        try {
            // Awaited one after another; a failure is logged and the next listener is still waited
            // for.
            co_await listener;
        } catch (...) {
            engine::Debug::LogError("[CoinPool] A coin arrival listener failed: " +
                                    engine::DescribeException(std::current_exception()));
        }
    }
    // The coin stays out of the queue until the listeners are done with it. The pool may have been
    // destroyed during the wait, and then the coin is not put back.
    if (!IsDestroyed()) ReturnCoin(coin.get());
    // Comes last, so the completion runs after the final coin has been handed back.
    play->CoinEnded();
}

}  // namespace game
