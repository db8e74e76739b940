/*
 * Shows and hides the screens that are direct children of this object, found by their LAYERS name.
 * Open announces the page, plays the sound, records the layer's instance id in openedLayers_ and
 * passes the layer to RunTransition, which picks an animation from its BaseLayer. Hides end in
 * SetLayerHidden, which forgets the id and deactivates the layer. The same step hides the screens
 * silently when the scene loads. Other parts of the game are reached through PagesServices hooks,
 * each tested before it is called.
 */
#include "game/UI/Layers/Pages.h"

#include "game/Audio/Audio.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/render/Screen.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"

#include <fmt/format.h>

namespace game {

namespace {

constexpr const char* kTemporaryGemStore = "TemporaryGemStorePanel";

// Looks at immediate children only and compares names exactly; of two children with the same name
// the first in child order wins.
engine::Transform* DirectChild(const engine::Transform* parent, std::string_view name) {
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::Transform* child = parent->GetChild(i);
        if (child && child->gameObject()->name() == name) return child;
    }
    return nullptr;
}

void PlayLayerSound() {
    Audio* audio = Audio::Instance();
    audio->Play(audio->openLayerAudio);
}

}  // namespace

void Pages::Awake() {
    // The first live Pages keeps the role; a later one destroys its own object and returns before
    // subscribing to anything.
    if (Pages* live = instance_.get(); live && live != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance_ = this;
    // The scene is drawn once before its first Start: its screens go out of sight as soon as it is built
    // (their enable steps have run), not after a first frame showing them all.
    engine::SceneManager::sceneLoaded.Subscribe(engine::Bind<&Pages::OnSceneLoaded>(this));
}

void Pages::OnSceneLoaded(engine::Scene* /*scene*/, engine::LoadSceneMode /*mode*/) {
    engine::SceneManager::sceneLoaded.Unsubscribe(engine::Bind<&Pages::OnSceneLoaded>(this));
    // Once Start has run, another pass here would close a screen that was opened since.
    if (!started_ && instance_.get() == this) HideScreensSilently();
}

void Pages::Start() {
    // A Pages that did not become the instance must leave its screens alone.
    if (instance_.get() != this) return;
    started_ = true;
    engine::SceneManager::sceneLoaded.Unsubscribe(engine::Bind<&Pages::OnSceneLoaded>(this));
    HideScreensSilently();
    gameObject()->SetActive(true);
}

void Pages::HideScreensSilently() {
    // Scene start: every screen hidden silently; none was opened, so nobody is told.
    for (int i = 0; i < transform()->childCount(); ++i)
        SetLayerHidden(transform()->GetChild(i)->gameObject());
}

void Pages::OnDestroy() {
    engine::SceneManager::sceneLoaded.Unsubscribe(engine::Bind<&Pages::OnSceneLoaded>(this));
    // A duplicate being destroyed must not clear the pointer to the live one.
    if (instance_.get() == this) instance_ = nullptr;
}

engine::GameObject* Pages::FindLayer(LAYERS lay) const {
    engine::Transform* child = DirectChild(transform(), LayerName(lay));
    return child ? child->gameObject() : nullptr;
}

// Counts only layers shown through Open. A layer stays counted while its hide animation plays,
// until SetLayerHidden erases its id.
bool Pages::IsOpened(const engine::GameObject* layer) const {
    return layer && openedLayers_.count(layer->GetInstanceID()) > 0;
}

// Serves both directions: ifShow false hides the layer through the same steps, without the page
// event and the id record.
void Pages::Open(LAYERS lay, bool ifShow, bool skipAnimation, LayerCallback onComplete,
                 LayerCallback beforeShow) {
    if (lay == LAYERS::None) {
        engine::Debug::LogWarning("[Layer]Cannot open or close a layer with LAYERS.None.");
        return;
    }
    engine::GameObject* layer = FindLayer(lay);
    if (!layer) {
        engine::Debug::LogWarning(fmt::format("[Layer]Layer {0} not found in Layer.", LayerName(lay)));
        return;
    }
    if (ifShow) {
        // A layer that is already active is left as it is, and neither callback runs. One still
        // playing its hide animation counts as active.
        if (layer->activeSelf()) return;
        if (PagesServices::PublishPageEvent) {
            // A failing event handler is logged and the layer opens all the same.
            try {
                PagesServices::PublishPageEvent(LayerName(lay));
            } catch (...) {
                engine::Debug::LogError("[Layer]Page event failed: " +
                                        engine::DescribeException(std::current_exception()));
            }
        }
        // The store plays its sound when it hides instead.
        if (lay != LAYERS::StorePanel) PlayLayerSound();
        // Recorded before beforeShow and the transition, so IsOpened already answers true inside
        // the callback.
        openedLayers_.insert(layer->GetInstanceID());
    } else {
        PlayLayerSound();
    }
    // Runs on hides as well. On a show the layer is still inactive at this point, so its content
    // can be filled before it becomes visible.
    if (beforeShow) {
        try {
            beforeShow(layer->transform());
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("Error in beforeShow callback: ") + e.what());
        } catch (...) {
            engine::Debug::LogError("Error in beforeShow callback: " +
                                    engine::DescribeException(std::current_exception()));
        }
    }
    RunTransition(layer, ifShow, skipAnimation);
    if (onComplete) {
        // Held as a Ref because the layer may be destroyed before the delay ends.
        engine::Ref<engine::Transform> layerTransform(layer->transform());
        CompleteLater(layerTransform, std::move(onComplete)).BindTo(this).Forget();
    }
}

// Waits a fixed real time and does not listen to the tween, so a long animation may still be
// running. The callback receives null if the layer is gone by then and must allow for it.
engine::Task<void> Pages::CompleteLater(engine::Ref<engine::Transform> layer, LayerCallback onComplete) {
    co_await engine::Delay(kCompleteDelaySeconds, engine::Clock::Realtime);
    try {
        onComplete(layer.get());
    } catch (...) {
        engine::Debug::LogError("[Layer]Error in onComplete callback: " +
                                engine::DescribeException(std::current_exception()));
    }
}

bool Pages::IsLayerActive(LAYERS lay) const {
    engine::GameObject* layer = FindLayer(lay);
    if (!layer) {
        engine::Debug::LogWarning(fmt::format("[Layer]Layer {0} not found in Layer.", LayerName(lay)));
        return false;
    }
    return layer->activeSelf();
}

void Pages::HideAll() {
    // Collected first, so that code run by a deactivation can change the child list without
    // upsetting the loop. These hides play no animation or sound.
    std::vector<engine::GameObject*> active;
    for (int i = 0; i < transform()->childCount(); ++i) {
        engine::GameObject* child = transform()->GetChild(i)->gameObject();
        if (child->activeSelf()) active.push_back(child);
    }
    for (engine::GameObject* layer : active) SetLayerHidden(layer);
}

// Builds the store from its template on first use and finds it as a child afterwards. False means
// that the template is absent or could not be instantiated.
bool Pages::OpenTemporaryGemStore() {
    if (!DirectChild(transform(), kTemporaryGemStore)) {
        if (!engine::Templates::Has(kTemporaryGemStore)) {
            engine::Debug::LogError("[Layer]Temporary gem store template not found: TemporaryGemStorePanel");
            return false;
        }
        engine::GameObject* store = engine::Templates::Instantiate(kTemporaryGemStore, transform());
        if (!store) {
            engine::Debug::LogError("[Layer]Temporary gem store template not found: TemporaryGemStorePanel");
            return false;
        }
        // Open finds layers by object name, so the new object must carry exactly this one.
        store->SetName(kTemporaryGemStore);
    }
    Open(LAYERS::TemporaryGemStorePanel);
    return true;
}

// Closes the given layers, then shows the store in the way the active scene offers it: as a layer
// in GameScene, through the shop tab in MainScene. In other scenes only the cached tab changes.
void Pages::ToStore(StoreTabName storeTabName, const std::vector<LAYERS>& layers) {
    for (LAYERS lay : layers)
        if (IsLayerActive(lay)) Hide(lay);
    // Set before any view opens, because the shop tab reads it while opening.
    Cache::Shop_temp_data::currentStoreTab = storeTabName;
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    const std::string sceneName = scene ? scene->name() : std::string();
    if (sceneName == "GameScene") {
        if (!IsLayerActive(LAYERS::StorePanel)) Open(LAYERS::StorePanel);
        if (PagesServices::ShowStoreTab) PagesServices::ShowStoreTab(storeTabName);
    } else if (sceneName == "MainScene") {
        HideAll();
        engine::GameObject* store = StorePanelObj.get();
        if (!store || !store->activeSelf()) {
            // The shop tab picks its store tab from the cache when it opens.
            if (PagesServices::ShowShopTab) PagesServices::ShowShopTab();
            return;
        }
        if (PagesServices::ShowStoreTab) PagesServices::ShowStoreTab(storeTabName);
    }
}

void Pages::HideAtOnce(engine::GameObject* layer) {
    if (layer) SetLayerHidden(layer);
}

void Pages::SetLayerHidden(engine::GameObject* layer) {
    // The erase both reads and clears the record. Screens hidden at scene start were never
    // recorded, so they do not pass for a closed DAO layer below.
    bool wasOpened = openedLayers_.erase(layer->GetInstanceID()) > 0;
    layer->SetActive(false);
    if (!wasOpened || layer->name() != "DAO") return;
    if (PagesServices::IsHomeActive && PagesServices::IsHomeActive() && PagesServices::MarkSignInClosed)
        PagesServices::MarkSignInClosed();
}

// The animation works on this inner child, so whatever stands beside it in the layer, such as a
// dark background, stays put.
engine::Transform* Pages::TransitionTarget(engine::GameObject* layer) {
    if (engine::Transform* t = DirectChild(layer->transform(), "[PageObject]")) return t;
    if (engine::Transform* t = DirectChild(layer->transform(), "PageObject")) return t;
    engine::Debug::LogWarning("[Layer]PageObject not found on " + layer->name() +
                              ". Defaulting to layer transform.");
    return layer->transform();
}

void Pages::RunTransition(engine::GameObject* layer, bool show, bool skipAnimation) {
    engine::Transform* target = TransitionTarget(layer);
    if (show) {
        // The layer becomes active before the transition sets its starting pose; both happen in
        // the same call.
        layer->SetActive(true);
        layer->transform()->SetAsLastSibling();  // drawn above the others
    }
    const BaseLayer* settings = layer->GetComponent<BaseLayer>();
    if (!settings) {
        engine::Debug::LogWarning("[Layer]BaseLayer component not found on " + layer->name() +
                                  ". Defaulting to no animation.");
        ScaleTransition(layer, target, show, skipAnimation);
        return;
    }
    switch (settings->showTransition) {
        case ShowTransition::SlideInFromRight:
        case ShowTransition::SlideInFromLeft:
        case ShowTransition::SlideInFromTop:
        case ShowTransition::SlideInFromBottom:
            SlideTransition(layer, target, settings->showTransition, show, skipAnimation);
            break;
        case ShowTransition::WarningDialogIntro:
            WarningTransition(layer, target, *settings, show, skipAnimation);
            break;
        case ShowTransition::FadeIn:
            FadeTransition(layer, target, show, skipAnimation);
            break;
        // ScaleIn lands here, as does any value without a case of its own, None included.
        default:
            ScaleTransition(layer, target, show, skipAnimation);
            break;
    }
}

// Grows the target from 0 to 1 on show and shrinks it on hide, on unscaled time, so a time scale
// of 0 does not stop it.
void Pages::ScaleTransition(engine::GameObject* layer, engine::Transform* target, bool show, bool skip) {
    // Two running tweens would both write the scale, so the old one has to go first.
    engine::Tweens::Kill(target);
    // The completion callback may run after any of these objects is destroyed, so it holds Refs
    // and tests each one.
    engine::Ref<engine::GameObject> layerRef(layer);
    engine::Ref<engine::Transform> targetRef(target);
    engine::Ref<Pages> self(this);
    if (show) {
        if (skip) {
            target->SetLocalScale(glm::vec3(1.0f));
            return;
        }
        target->SetLocalScale(glm::vec3(0.0f));
        (void)engine::DOScale(target, glm::vec3(1.0f), _LAYER_SHOW_DURATION)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(true);
        return;
    }
    target->SetLocalScale(glm::vec3(1.0f));
    if (skip) {
        SetLayerHidden(layer);
        return;
    }
    (void)engine::DOScale(target, glm::vec3(0.0f), _LAYER_HIDE_DURATION)
        .SetEase(engine::Ease::InBack)
        .SetUpdate(true)
        .OnComplete([self, layerRef, targetRef] {
            // The target goes back to full size before the layer is deactivated, so a hidden layer
            // does not rest at scale 0.
            if (auto* t = targetRef.get()) t->SetLocalScale(glm::vec3(1.0f));
            if (auto* p = self.get(); p && layerRef.get()) p->SetLayerHidden(layerRef.get());
        });
}

void Pages::FadeTransition(engine::GameObject* layer, engine::Transform* target, bool show, bool skip) {
    auto* group = target->gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) {
        engine::Debug::LogWarning("[Layer]No CanvasGroup on " + layer->name() + "; adding one for the fade.");
        // The added group stays on the target, so later fades of this layer find it.
        group = target->gameObject()->AddComponent<engine::CanvasGroup>();
    }
    // Fade tweens are keyed to the group, not to the transform as in the other transitions.
    engine::Tweens::Kill(group);
    engine::Ref<engine::GameObject> layerRef(layer);
    engine::Ref<engine::CanvasGroup> groupRef(group);
    engine::Ref<Pages> self(this);
    if (skip) {
        // Alpha ends at 1 for a skipped hide too, which leaves the layer opaque for its next
        // showing.
        group->SetAlpha(1.0f);
        if (!show) SetLayerHidden(layer);
        return;
    }
    if (show) {
        group->SetAlpha(0.0f);
        (void)engine::DOFade(group, 1.0f, _LAYER_SHOW_DURATION)
            .SetEase(engine::Ease::OutQuad)
            .SetUpdate(true);
        return;
    }
    (void)engine::DOFade(group, 0.0f, _LAYER_HIDE_DURATION)
        .SetEase(engine::Ease::InQuad)
        .SetUpdate(true)
        .OnComplete([self, layerRef, groupRef] {
            if (auto* g = groupRef.get()) g->SetAlpha(1.0f);
            if (auto* p = self.get(); p && layerRef.get()) p->SetLayerHidden(layerRef.get());
        });
}

// Moves the target by one full screen width or height. On a 1080 by 1920 screen, SlideInFromRight
// starts at (1080, 0, 0) and SlideInFromBottom at (0, -1920, 0). The resting place is local zero,
// so the target must be laid out there.
void Pages::SlideTransition(engine::GameObject* layer, engine::Transform* target, ShowTransition kind,
                            bool show, bool skip) {
    engine::Tweens::Kill(target);
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    glm::vec3 offset(0.0f);
    switch (kind) {
        case ShowTransition::SlideInFromRight:
            offset = {w, 0, 0};
            break;
        case ShowTransition::SlideInFromLeft:
            offset = {-w, 0, 0};
            break;
        case ShowTransition::SlideInFromTop:
            offset = {0, h, 0};
            break;
        // RunTransition passes only the four slide kinds, so this is SlideInFromBottom.
        default:
            offset = {0, -h, 0};
            break;
    }
    engine::Ref<engine::GameObject> layerRef(layer);
    engine::Ref<engine::Transform> targetRef(target);
    engine::Ref<Pages> self(this);
    target->SetLocalScale(glm::vec3(1.0f));
    if (skip) {
        target->SetLocalPosition(glm::vec3(0.0f));
        if (!show) SetLayerHidden(layer);
        return;
    }
    if (show) {
        target->SetLocalPosition(offset);
        (void)engine::DOLocalMove(target, glm::vec3(0.0f), _LAYER_SHOW_DURATION)
            .SetEase(engine::Ease::OutSine)
            .SetUpdate(true);
        return;
    }
    target->SetLocalPosition(glm::vec3(0.0f));
    (void)engine::DOLocalMove(target, offset, _LAYER_HIDE_DURATION)
        .SetEase(engine::Ease::InSine)
        .SetUpdate(true)
        .OnComplete([self, layerRef, targetRef] {
            // Brought back from off screen, so that the hidden layer keeps its resting place.
            if (auto* t = targetRef.get()) t->SetLocalPosition(glm::vec3(0.0f));
            if (auto* p = self.get(); p && layerRef.get()) p->SetLayerHidden(layerRef.get());
        });
}

void Pages::WarningTransition(engine::GameObject* layer, engine::Transform* target, const BaseLayer& settings,
                              bool show, bool skip) {
    engine::Tweens::Kill(target);
    engine::Ref<engine::GameObject> layerRef(layer);
    engine::Ref<engine::Transform> targetRef(target);
    engine::Ref<Pages> self(this);
    if (skip) {
        target->SetLocalScale(glm::vec3(1.0f));
        target->SetLocalPosition(glm::vec3(0.0f));
        if (!show) SetLayerHidden(layer);
        return;
    }
    if (!show) {
        target->SetLocalScale(glm::vec3(1.0f));
        (void)engine::DOScale(target, glm::vec3(0.0f), _LAYER_HIDE_DURATION)
            .SetEase(engine::Ease::InBack)
            .SetUpdate(true)
            .OnComplete([self, layerRef, targetRef] {
                if (auto* t = targetRef.get()) {
                    t->SetLocalScale(glm::vec3(1.0f));
                    t->SetLocalPosition(glm::vec3(0.0f));
                }
                if (auto* p = self.get(); p && layerRef.get()) p->SetLayerHidden(layerRef.get());
            });
        return;
    }
    glm::vec3 rest = target->localScale();
    // A squared length below 1e-10 is a scale of practically zero; as the rest size it would keep
    // the dialog invisible, so full size is used.
    if (glm::dot(rest, rest) < 1e-10f) rest = glm::vec3(1.0f);
    target->SetLocalScale(rest * 0.94f);
    const float strength = settings.introShakeStrength;
    // Captures by value, since it runs after this function has returned.
    auto restore = [targetRef, rest] {
        if (auto* t = targetRef.get()) t->SetLocalScale(rest);
    };
    auto sequence = engine::Tweens::Sequence();
    // The sequence is tied to the target so that the Kill at the top of a later transition finds
    // it.
    sequence.SetTarget(target).SetUpdate(true);
    // With the default settings the scale takes 0.2 s with the 0.18 s punch beside it, then the
    // shake takes 0.32 s, about 0.52 s in all. A strength of 18 shakes 18 sideways and 9.9 up and
    // down.
    sequence.Append(engine::DOScale(target, rest, settings.introScaleDuration).SetEase(engine::Ease::OutBack))
        .Join(engine::DOPunchScale(target, glm::vec3(0.045f, 0.045f, 0.0f), 0.18f, 7, 0.8f)
                  .SetEase(engine::Ease::OutQuad))
        .Append(engine::DOShakePosition(target, settings.introShakeDuration,
                                        glm::vec3(strength, 0.55f * strength, 0.0f),
                                        settings.introShakeVibrato, 80.0f, false, true)
                    .SetEase(engine::Ease::OutCubic));
    // Restoring on kill matters as well: an intro cut short would leave a partial scale, which the
    // next one would read as its rest size.
    sequence.OnComplete(restore).OnKill(restore);
}

}  // namespace game
