/*
 * Works through a queue of guide steps that each enabling rebuilds from the configuration and the
 * saved completion counts. StartNextStep takes the front step, clones the mask, moves the target
 * into the mask's holder and listens to the target's button, or sets a timer when there is none.
 * OnStepCompleted and NoButton are the two ways a step ends, and OnDisable interrupts one without
 * recording it. On all three paths the target must leave the holder before the mask is destroyed,
 * or it would be destroyed along with the clone.
 */
#include "game/Onboarding/GuideManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/EventManager.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/Onboarding/GuideMask.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

constexpr float kNoButtonWaitSeconds = 3.0f;

// An active object by its path of names ("Panel/Button"), anywhere in the loaded scenes: the first object
// named as the path's first part below which the rest of the path leads.
engine::Transform* FindScenePath(const std::string& path) {
    // "Panel/Box/Button" splits into first "Panel" and rest "Box/Button". With several objects
    // named "Panel", one whose rest is absent or inactive is passed over and the search goes on.
    if (path.empty()) return nullptr;
    const std::size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    for (engine::Transform* t : engine::GameObject::FindObjectsOfType<engine::Transform>()) {
        if (t->gameObject()->name() != first) continue;
        if (rest.empty()) return t;
        engine::Transform* found = t->Find(rest);
        if (found && found->gameObject()->activeInHierarchy()) return found;
    }
    return nullptr;
}

}  // namespace

// The key a step is recorded under and looked up by, so ids must be distinct: steps without an id
// all share the key "Guide_", and finishing one marks them all done.
std::string GuideManager::CompletionKey(const GuideStepModel& step) {
    return "Guide_" + step.stepId.value_or("");
}

bool GuideManager::IsStepDone(const GuideStepModel& step) {
    return HongdianManager::Instance().GetHongdianCount(CompletionKey(step)) > 0;
}

// Applies the same test as LoadPendingSteps, so a true answer means an enabling for that layer
// would find at least one step.
bool GuideManager::IsHaveGuideInfo(LAYERS layer) {
    const auto steps = AppConfig::Data().GameCommonConfig.GetGuideSteps();
    if (!steps) return false;
    return std::any_of(steps->begin(), steps->end(),
                       [layer](const GuideStepModel& s) { return s.layer == layer && !IsStepDone(s); });
}

void GuideManager::Awake() {
    if (engine::Canvas* c = canvas.get())
        canvasRaycaster = c->GetComponent<engine::GraphicRaycaster>();
    else
        engine::Debug::LogError("未赋值Canvas引用！");
}

void GuideManager::OnEnable() {
    // Unsubscribing in OnDisable builds the same pair of method and object; the two must stay
    // alike for the subscription to be removed.
    EventManager::OnGuideStepCompleted.Subscribe(
        engine::Bind<&GuideManager::StartNextStepAfterComplete>(this));
    LoadPendingSteps();
    if (!pendingSteps.empty()) StartNextStep();
}

void GuideManager::OnDisable() {
    EventManager::OnGuideStepCompleted.Unsubscribe(
        engine::Bind<&GuideManager::StartNextStepAfterComplete>(this));
    // An interrupted step is not done: it shows again at the next enabling.
    noButtonWait_.Kill();
    // The wait is ended first, so NoButton cannot later record a step that was interrupted.
    noButtonWait_ = {};
    RestoreTarget();
    DestroyMask();
    DetachButton();
    if (engine::GraphicRaycaster* caster = canvasRaycaster.get()) caster->SetEnabled(true);
}

// Rebuilds the list from scratch, so steps that were dropped because their target was missing get
// another try, while recorded ones stay out.
void GuideManager::LoadPendingSteps() {
    pendingSteps.clear();
    const auto steps = AppConfig::Data().GameCommonConfig.GetGuideSteps();
    if (!steps) return;
    for (const GuideStepModel& step : *steps)
        if (step.layer == currentLayer && !IsStepDone(step)) pendingSteps.push_back(step);
    // The sort is stable: steps with equal order keep their configuration order. Orders 2, 1, 2
    // come out as the second, first and third step.
    std::stable_sort(pendingSteps.begin(), pendingSteps.end(),
                     [](const GuideStepModel& a, const GuideStepModel& b) { return a.order < b.order; });
}

// A notice with true leaves the queue as it is; the remaining steps then wait for another notice
// or enabling. The empty check keeps the normal end of the queue from being logged as an error.
void GuideManager::StartNextStepAfterComplete(bool isShowNewPage) {
    if (!isShowNewPage && !pendingSteps.empty()) StartNextStep();
}

void GuideManager::StartNextStep() {
    // A step whose target cannot be shown is logged and the next one is tried.
    while (true) {
        if (pendingSteps.empty()) {  // 1.
            engine::Debug::LogError("引导步骤列表为空！");
            return;
        }
        // Copied before the erase, which destroys the front element. The step leaves the queue
        // before it is shown, so every `continue` below moves on to another step and the loop must
        // end.
        currentStep = pendingSteps.front();  // 2.
        pendingSteps.erase(pendingSteps.begin());
        const std::string path = currentStep->targetTransformPath.value_or("");

        engine::Canvas* root = canvas.get();  // 3.
        engine::Transform* target = root && !path.empty() ? root->transform()->Find(path) : nullptr;
        if (!target) {
            engine::Debug::LogError("找不到目标按钮：" + path);
            continue;
        }
        // Provisional: step 8 replaces it if the scene-wide lookup finds an object under a
        // different parent.
        parentTrans = target->parent();
        auto* rect = engine::RectTransform::Of(target);
        if (!rect) {
            engine::Debug::LogError("目标物体没有RectTransform：" + path);
            continue;
        }

        // 4. The target's point, through the screen and back into the canvas.
        const engine::Camera* camera = mainCamera.get();
        // Projecting to the screen and back puts the point on the canvas plane at local z 0. If
        // the conversion fails, the target's own position is used.
        const glm::vec2 screen = engine::RectTransformUtility::WorldToScreenPoint(camera, target->position());
        glm::vec3 point = target->position();
        if (auto* canvasRect = engine::RectTransform::Of(root->transform())) {
            glm::vec2 local{0};
            if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRect, screen, camera,
                                                                                 local))
                point = canvasRect->TransformPoint({local.x, local.y, 0});
        }
        engine::Debug::Log(
            fmt::format("目标按钮屏幕坐标：{0}", fmt::format("({0:.2f}, {1:.2f})", point.x, point.y)));

        engine::GameObject* maskTemplate = guideMaskTemplate.get();  // 5.
        // Without a template no later step could be shown either, so this returns instead of
        // trying the next one.
        if (!maskTemplate) {
            engine::Debug::LogError("[GuideManager] the mask template is not assigned");
            return;
        }
        engine::GameObject* maskObject = engine::Instantiate(maskTemplate, root->transform());  // 6.
        if (!maskObject) {
            engine::Debug::LogError("[GuideManager] the mask template could not be cloned");
            return;
        }
        maskObject->SetActive(true);
        currentMask = maskObject;
        GuideMask* mask = maskObject->GetComponent<GuideMask>();
        if (!mask) {
            engine::Debug::LogError("[GuideManager] the mask template has no GuideMask");
            DestroyMask();
            continue;
        }

        engine::Transform* lifted = FindScenePath(path);  // 7.
        if (!lifted) {
            engine::Debug::LogError("目标物体" + path + "不存在");
            DestroyMask();
            continue;
        }

        // 8. Above the dimming, where it was on screen.
        targetObj = lifted;
        if (lifted->parent() != parentTrans.get()) parentTrans = lifted->parent();
        // Read before the lifting, because the index under the holder says nothing about the old
        // place.
        siblingIndex_ = lifted->GetSiblingIndex();
        // Without a holder the target stays under its parent, and RestoreTarget later sees an
        // unchanged parent and moves nothing.
        if (engine::Transform* holder = mask->targetTransform.get()) lifted->SetParent(holder, true);
        targetButton = target->gameObject()->GetComponent<engine::Button>();
        mask->Set2DTarget(point, rect->rect().size(), *currentStep);

        // 9.
        engine::Button* button = targetButton.get();
        // With no button nothing would ever report a press, so the step ends by itself after
        // kNoButtonWaitSeconds.
        if (!button) {
            engine::Debug::LogWarning("目标物体没有Button组件：" + path);
            engine::Ref<GuideManager> self(this);
            noButtonWait_ = engine::Tweens::DelayedCall(kNoButtonWaitSeconds, [self] {
                if (GuideManager* guide = self.get()) guide->NoButton();
            });
            return;
        }
        // targetButton already holds this button, so the call drops a listener left from an
        // earlier showing, and one press completes the step once.
        DetachButton();
        targetButton = button;
        button->onClick().AddListener(engine::Bind<&GuideManager::OnStepCompleted>(this));
        return;
    }
}

// Does not start the next step itself. The target goes back first, while the mask that holds it
// still exists.
void GuideManager::OnStepCompleted() {
    RestoreTarget();  // 1.
    MarkDone();       // 2.
    DestroyMask();    // 3.
    DetachButton();
    if (engine::GraphicRaycaster* caster = canvasRaycaster.get()) caster->SetEnabled(true);
    // 4. The next step waits for the notice or the next enabling.
}

// Unlike OnStepCompleted, goes straight on to the next step, since no press will lead the player
// onward.
void GuideManager::NoButton() {
    noButtonWait_ = {};
    MarkDone();
    RestoreTarget();
    DestroyMask();
    if (!pendingSteps.empty()) StartNextStep();
}

// Any count above zero reads as done in IsStepDone, so recording a step twice does no harm.
void GuideManager::MarkDone() {
    if (currentStep) HongdianManager::Instance().IncreaseHongdian(CompletionKey(*currentStep), 1);
}

void GuideManager::RestoreTarget() {
    engine::Transform* lifted = targetObj.get();
    engine::Transform* parent = parentTrans.get();
    // Cleared before the checks, so a second call, such as OnDisable after a completed step, finds
    // nothing to move.
    targetObj = nullptr;
    if (!lifted || !parent || lifted->parent() == parent) return;
    lifted->SetParent(parent, true);
    // Back in its place among its siblings, so a layout keeps its order.
    if (siblingIndex_ >= 0 && siblingIndex_ < parent->childCount()) lifted->SetSiblingIndex(siblingIndex_);
    siblingIndex_ = -1;
}

void GuideManager::DestroyMask() {
    if (engine::GameObject* mask = currentMask.get()) engine::Object::Destroy(mask);
    currentMask = nullptr;
}

void GuideManager::DetachButton() {
    if (engine::Button* button = targetButton.get())
        button->onClick().RemoveListener(engine::Bind<&GuideManager::OnStepCompleted>(this));
}

}  // namespace game
