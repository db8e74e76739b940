/*
 * Show filters a request, defers it, queues it or hands it to Present, which builds the item;
 * OnItemHidden then cleans up and presents the next one waiting. activeMessageKeys_ holds a
 * toast's key from acceptance until it is hidden, so duplicates are refused while the first is
 * queued as well as while it is visible. visibleCount_ decides between showing and queueing, and
 * OnDisable resets it together with the keys and the queue. LateUpdate lays the column out again
 * when the safe area or the manager's own size changes.
 */
#include "game/UI/Toasts/ToastsManager.h"

#include "game/Core/FeedbackGate.h"

#include "engine/core/Templates.h"
#include "engine/json/DateTime.h"
#include "engine/log/Debug.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cctype>

namespace game {

// A value without a name falls back to "Normal". The pointer returned is that of EnumName's own
// text, which therefore has to be null-terminated and outlive the call.
const char* ToastTypeName(ToastType type) {
    std::string_view name = engine::EnumName(type);
    return name.empty() ? "Normal" : name.data();
}

namespace {

// Empty text counts as blank, since all_of is true for an empty range. The unsigned char parameter
// matters: isspace is undefined for negative values, which bytes of UTF-8 text can be as plain
// char.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

void ShowOnScene(const std::string& message, ToastType type, float duration, ToastsManager::HideCallback cb) {
    ToastsManager* service = ToastsManager::Instance();
    service->Show(message, type, duration > 0 ? duration : service->defaultShowDuration, std::move(cb));
}

}  // namespace

void ToastsManager::ShowInfo(const std::string& m, float d, HideCallback cb) {
    ShowOnScene(m, ToastType::Info, d, std::move(cb));
}
void ToastsManager::ShowSuccess(const std::string& m, float d, HideCallback cb) {
    ShowOnScene(m, ToastType::Success, d, std::move(cb));
}
void ToastsManager::ShowWarning(const std::string& m, float d, HideCallback cb) {
    ShowOnScene(m, ToastType::Warning, d, std::move(cb));
}
void ToastsManager::ShowError(const std::string& m, float d, HideCallback cb) {
    ShowOnScene(m, ToastType::Error, d, std::move(cb));
}

// The base class runs first, and a duplicate leaves before it touches the canvas or the column.
void ToastsManager::Awake() {
    MonoSingleton<ToastsManager>::Awake();
    if (IsDuplicate()) return;
    if (auto* canvas = gameObject()->GetComponent<engine::Canvas>()) {
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(32000);
    }
    // Removes children already placed in the column, so that it starts out matching a
    // visibleCount_ of 0.
    ClearColumn();
}

void ToastsManager::ClearColumn() {
    engine::RectTransform* column = toastItemParent.get();
    if (!column) return;
    // Goes from the last child down, so the remaining indices stay valid even if a child leaves
    // the column at once.
    for (int i = column->childCount() - 1; i >= 0; --i) {
        engine::GameObject* go = column->GetChild(i)->gameObject();
        // The manager drops these itself: without a handler the item hands nothing back, no callback.
        if (auto* item = go->GetComponent<ToastItem>()) item->Configure(item->message(), {});
        engine::Object::Destroy(go);
    }
}

void ToastsManager::OnDisable() {
    ClearColumn();
    // Queued messages are dropped without their callbacks.
    activeMessageKeys_.clear();
    // Keys, queue and count are cleared together: a key left behind would make Show refuse the
    // same text after the manager is enabled again.
    pendingMessages_.clear();
    visibleCount_ = 0;
}

void ToastsManager::Show(const std::string& message, ToastType type, float duration,
                         HideCallback onHideCallback) {
    // Warnings and errors skip the gate and go straight on.
    if (type == ToastType::Normal || type == ToastType::Info || type == ToastType::Success) {
        engine::Ref<ToastsManager> self(this);
        // The closure owns copies of the arguments and checks its Ref on replay, as the manager
        // may be gone by then. Nothing is recorded before the gate lets the request through, so
        // the blank and duplicate checks are made at replay.
        bool deferred = FeedbackGate::Defer([self, message, type, duration, onHideCallback] {
            if (auto* service = self.get()) service->Show(message, type, duration, onHideCallback);
        });
        if (deferred) return;
    }
    if (IsBlank(message)) return;
    // Info with the text "Saved" gives "Info|Saved"; the same text as an error has another key and
    // may be shown beside it.
    std::string key = std::string(ToastTypeName(type)) + "|" + message;
    // A duplicate is dropped silently and its callback is not run.
    if (activeMessageKeys_.count(key)) return;
    if (!toastItemTemplate || !toastItemParent) {
        engine::Debug::LogWarning(
            "[ToastsManager] The toast template or the column (toastItemParent) is not assigned.");
        return;
    }
    ToastMessage toast;
    toast.Content = message;
    toast.Type = type;
    toast.Duration = duration > 0 ? duration : defaultShowDuration;
    toast.Key = key;
    toast.Timestamp = engine::DateTime::UtcNow().Ticks();
    toast.OnHideCallback = std::move(onHideCallback);
    // Recorded before the choice below, so a queued toast blocks its duplicates too.
    activeMessageKeys_.insert(key);
    // With 0, 1 or 2 toasts visible the new one is shown at once; with 3 it waits.
    if (visibleCount_ > 2)
        pendingMessages_.push_back(std::move(toast));
    else
        Present(std::move(toast));
}

void ToastsManager::Present(ToastMessage message) {
    // Brings the canvas layout up to date first, because LayoutColumn reads this object's
    // rectangle.
    engine::Canvas::ForceUpdateCanvases();
    LayoutColumn();
    engine::RectTransform* column = toastItemParent.get();
    engine::GameObject* object = engine::Instantiate(toastItemTemplate.get(), column);
    object->SetActive(true);
    object->transform()->SetSiblingIndex(column->childCount() - 1);
    auto* item = object->GetComponent<ToastItem>();
    if (!item) {
        engine::Debug::LogError("[ToastsManager] The toast template must carry a ToastItem.");
        // Undoes the key taken in Show, or this text would stay refused. visibleCount_ has not
        // been raised yet.
        activeMessageKeys_.erase(message.Key);
        engine::Object::Destroy(object);
        return;
    }
    if (auto* rect = item->root.get()) {
        // Stretches the item across the column and pins it to the top edge. Anchors and pivot come
        // before the offsets, which are measured from the anchors; the vertical offsets are
        // written back unchanged.
        rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
        rect->SetOffsetMin({0.0f, rect->offsetMin().y});
        rect->SetOffsetMax({0.0f, rect->offsetMax().y});
    }
    // Raised before the item can play and report back, since OnItemHidden lowers it again.
    ++visibleCount_;
    engine::Ref<ToastsManager> self(this);
    item->Configure(std::move(message), [self](ToastItem* hidden, const ToastMessage& m) {
        if (auto* service = self.get()) service->OnItemHidden(hidden, m);
    });
    item->Play();
}

void ToastsManager::OnItemHidden(ToastItem* item, const ToastMessage& message) {
    ToastMessage done = message;  // the item dies below
    // The floor keeps the count from going negative if a hide arrives after OnDisable has set it
    // to 0.
    visibleCount_ = std::max(0, visibleCount_ - 1);
    // An item destroyed with its layer hands itself back from its destruction.
    if (item && !item->IsDestroyed() && !item->gameObject()->IsDestroyed()) {
        // Deactivated first, so the item is out of sight whenever its destruction takes effect.
        item->gameObject()->SetActive(false);
        engine::Object::Destroy(item->gameObject());
    }
    // Freed before the callback, which may therefore show the same text again.
    activeMessageKeys_.erase(done.Key);
    if (done.OnHideCallback) {
        // A throwing callback is logged and stopped here, so the event is still raised and the
        // queue still moves on.
        try {
            done.OnHideCallback(done);
        } catch (...) {
            engine::Debug::LogError("[ToastsManager] A hide callback failed: " +
                                    engine::DescribeException(std::current_exception()));
        }
    }
    OnToastHidden.Raise(done);
    // Tested after the callback and the event, as both may have called Show. Normally 3 visible
    // drop to 2 and the first in the queue is presented; if a callback has already filled the
    // place, the count is 3 and the queue waits.
    if (isActiveAndEnabled() && !pendingMessages_.empty() && visibleCount_ <= 2) {
        ToastMessage next = std::move(pendingMessages_.front());
        pendingMessages_.pop_front();
        Present(std::move(next));
    }
}

void ToastsManager::LateUpdate() {
    auto* own = gameObject()->GetComponent<engine::RectTransform>();
    engine::Rect safe = engine::Screen::safeArea();
    glm::vec2 size = own ? glm::vec2(own->rect().width, own->rect().height) : glm::vec2(0);
    glm::vec2 d = size - lastSize_;
    bool safeChanged = safe.x != lastSafeArea_.x || safe.y != lastSafeArea_.y ||
                       safe.width != lastSafeArea_.width || safe.height != lastSafeArea_.height;
    // Compares the squared distance, so a size change above 0.00001 units counts. lastSize_ starts
    // at -1, -1, which makes the first pass lay the column out.
    if (safeChanged || d.x * d.x + d.y * d.y > 1e-10f) LayoutColumn();
}

void ToastsManager::LayoutColumn() {
    engine::RectTransform* column = toastItemParent.get();
    auto* own = gameObject()->GetComponent<engine::RectTransform>();
    if (!column || !own) return;
    engine::Rect safe = engine::Screen::safeArea();
    lastSafeArea_ = safe;
    lastSize_ = {own->rect().width, own->rect().height};
    // The camera stays null for an overlay canvas, whose screen points need no camera to be
    // converted.
    const engine::Camera* camera = nullptr;
    if (auto* canvas = gameObject()->GetComponentInParent<engine::Canvas>()) {
        engine::Canvas* rootCanvas = canvas->rootCanvas();
        if (rootCanvas && rootCanvas->renderMode() != engine::RenderMode::ScreenSpaceOverlay)
            camera = rootCanvas->worldCamera();
    }
    glm::vec2 p0{}, p1{};
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(own, {safe.x, safe.y}, camera,
                                                                          p0) ||
        !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            own, {safe.x + safe.width, safe.y + safe.height}, camera, p1))
        return;
    // Both anchors sit at one point, so the size delta below is the column's actual size; the top
    // pivot makes the anchored position its upper edge.
    column->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    column->SetPivot({0.5f, 1.0f});
    // With a safe area from (-540, -1000) to (540, 1000) the top edge lies at 1000 - 0.27 * 2000 =
    // 460 and the height is 1200. The width of 1080 - 96 = 984 is cut to 960.
    column->SetAnchoredPosition({(p0.x + p1.x) / 2.0f, p1.y - 0.27f * (p1.y - p0.y)});
    column->SetSizeDelta({std::clamp(p1.x - p0.x - 96.0f, 200.0f, 960.0f), 0.6f * (p1.y - p0.y)});
}

}  // namespace game
