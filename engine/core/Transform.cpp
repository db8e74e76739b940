#include "engine/core/Transform.h"

#include "engine/core/LifeCycle.h"
#include "engine/core/Scene.h"
#include "engine/log/Debug.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>

namespace engine {

namespace {
uint64_t g_hierarchyVersion = 1;
}

uint64_t Transform::hierarchyVersion() {
    return g_hierarchyVersion;
}

Transform::Transform(const Transform& other)
    : ComponentBase<Transform>(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform* Transform::GetChild(int index) const {
    CheckAlive();
    if (index < 0 || index >= childCount()) throw std::out_of_range("Transform child index out of bounds.");
    return children_[static_cast<std::size_t>(index)]->transform_;
}

Transform* Transform::Find(std::string_view path) const {
    CheckAlive();
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (const auto& child : current->children_) {
            if (!child->IsDestroyed() && child->RawName() == part) {
                next = child->transform_;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        Scene* scene = gameObject_->scene_;
        if (!scene) return 0;
        auto roots = scene->GetRootGameObjects();
        auto it = std::find(roots.begin(), roots.end(), gameObject_);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == gameObject_) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    CheckAlive();
    if (!parent_) return;
    auto& siblings = parent_->children_;
    int current = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (index == current) return;
    GameObject::NoteHierarchyChange();
    auto self = siblings[static_cast<std::size_t>(current)];
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + index, self);
    for (const auto& c : parent_->gameObject_->components_) {
        if (c->enableCalled_)
            LifeCycle::Guard(c.get(), "OnTransformChildrenChanged", [&] { c->OnTransformChildrenChanged(); });
    }
}

void Transform::InsertChild(std::shared_ptr<GameObject> child, int index) {
    index = std::clamp(index, 0, childCount());
    GameObject::NoteHierarchyChange();
    child->transform_->parent_ = this;
    children_.insert(children_.begin() + index, std::move(child));
}

std::shared_ptr<GameObject> Transform::RemoveChild(GameObject* child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    GameObject::NoteHierarchyChange();
    auto keep = *it;
    children_.erase(it);
    return keep;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    CheckAlive();
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("[Transform] Cannot make an object a child of its own descendant.", this);
        return;
    }
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();

    GameObject* go = gameObject_;
    std::shared_ptr<GameObject> keep;
    Transform* oldParent = parent_;
    Scene* scene = go->scene();
    if (oldParent) {
        keep = oldParent->RemoveChild(go);
    } else if (go->scene_) {
        keep = go->scene_->RemoveRoot(go);
        go->scene_ = nullptr;
    }
    if (!keep) keep = std::static_pointer_cast<GameObject>(go->shared_from_this());
    parent_ = nullptr;
    if (parent) {
        parent->InsertChild(keep, parent->childCount());
    } else if (scene) {
        scene->AddRoot(keep);
    }

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    }
    Invalidate();
    OnParentChangedInternal();
    ++g_hierarchyVersion;

    auto notify = [](GameObject* owner, bool parentChanged) {
        if (!owner || owner->IsDestroyed()) return;
        auto components = owner->components_;
        for (const auto& c : components) {
            if (!c->enableCalled_) continue;
            if (parentChanged)
                LifeCycle::Guard(c.get(), "OnTransformParentChanged", [&] { c->OnTransformParentChanged(); });
            else
                LifeCycle::Guard(c.get(), "OnTransformChildrenChanged",
                                 [&] { c->OnTransformChildrenChanged(); });
        }
    };
    notify(go, true);
    if (oldParent) notify(oldParent->gameObject_, false);
    if (parent) notify(parent->gameObject_, false);
    LifeCycle::RefreshActive(go);
}

void Transform::DetachChildren() {
    auto children = children_;
    for (auto& child : children) child->transform_->SetParent(nullptr, true);
}

void Transform::Invalidate() {
    worldDirty_ = true;
    hasChanged_ = true;
    ++poseRevision_;
    for (const auto& child : children_) {
        Transform* t = child->transform_;
        if (!t->worldDirty_) {
            t->Invalidate();
        } else {
            t->hasChanged_ = true;
            ++t->poseRevision_;
        }
    }
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Invalidate();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    Invalidate();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Invalidate();
}

namespace {
glm::quat FromEulerDegrees(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}
glm::vec3 ToEulerDegrees(const glm::quat& q) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (d[i] < 0) d[i] += 360.0f;
        if (d[i] >= 360.0f) d[i] -= 360.0f;
    }
    return d;
}
}  // namespace

glm::vec3 Transform::localEulerAngles() const {
    return ToEulerDegrees(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(FromEulerDegrees(degrees));
}
glm::vec3 Transform::eulerAngles() const {
    return ToEulerDegrees(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(FromEulerDegrees(degrees));
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    m = glm::scale(m, localScale_);
    return m;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        world_ = parent_ ? parent_->localToWorldMatrix() * LocalMatrix() : LocalMatrix();
        worldDirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
    if (parent_)
        SetLocalPosition(glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(p, 1.0f)));
    else
        SetLocalPosition(p);
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
    if (parent_)
        SetLocalRotation(glm::inverse(parent_->rotation()) * q);
    else
        SetLocalRotation(q);
}

glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(v, 0.0f));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    if (worldSpace)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    glm::quat q = FromEulerDegrees(eulerDegrees);
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

}  // namespace engine
