#pragma once
// Transform: local position, rotation and scale relative to the parent. World values are
// derived from the parent chain and cached: the world matrix, rotation and scale are kept with
// the version they were made from and the parent's cache stamp, so a read checks the chain
// (compares, no arithmetic) and recomputes only the links that changed. Every object has exactly one, as its first
// component; the hierarchy itself is the GameObject ownership tree.

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"

#include <string_view>
#include <vector>

namespace engine {

class Transform final : public Component {
public:
    const Vector3& localPosition() const { return m_localPosition; }
    const Quaternion& localRotation() const { return m_localRotation; }
    const Vector3& localScale() const { return m_localScale; }
    void SetLocalPosition(const Vector3& p) { m_localPosition = p; Touch(); }
    void SetLocalRotation(const Quaternion& q) { m_localRotation = glm::normalize(q); Touch(); }
    void SetLocalScale(const Vector3& s) { m_localScale = s; Touch(); }
    Vector3 localEulerAngles() const { return EulerFromQuat(m_localRotation); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(QuatFromEuler(e)); }

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(QuatFromEuler(e)); }
    // Product of the scales up the chain (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vec3::forward; }
    Vector3 up() const { return rotation() * Vec3::up; }
    Vector3 right() const { return rotation() * Vec3::right; }
    void SetForward(const Vector3& f) { SetRotation(QuatLookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const { return World().matrix; }
    Matrix4x4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const {
        return glm::inverse(rotation()) * world;
    }

    // Rotates by Euler angles (degrees) about the object's own axes.
    void Rotate(const Vector3& euler);
    void Rotate(const Vector3& axis, float degrees); // about an own axis
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void Translate(const Vector3& delta, bool selfSpace = true);
    // Turns the forward axis toward a world point, keeping `up` as close as possible.
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vec3::up);
    void LookAt(const Transform& target, const Vector3& up = Vec3::up) {
        LookAt(target.position(), up);
    }

    // Inline: the pose passes and world caches walk the parent chain many times a frame.
    Transform* parent() const {
        GameObject* p = gameObject()->parent();
        return p ? p->transform() : nullptr;
    }
    Transform* root() const;
    // Moves this object under `parent` (null: to its scene's root). With worldPositionStays the
    // world pose is kept, otherwise the local values are. Calls OnTransformParentChanged on
    // every component of the moved subtree.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // Finds a descendant by name, or by a "Child/Grandchild" path.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* other) const;
    void DetachChildren();

    // Bumped whenever this transform's local values or parent change; consumers (physics,
    // renderer) compare it to notice edits made by game code.
    uint64_t version() const { return m_version; }
    // Bumped by every edit of any transform (local values or parent): a consumer that read the
    // same count before knows that no pose anywhere changed since.
    static uint64_t editCount() { return s_editCount; }
    bool hasChanged = false;

    // Edits of watched transforms are logged for their watcher (the physics world), which then
    // looks at the transforms edited since it last looked instead of checking every transform
    // it follows. A watch tag is the watcher's own number for the transform; 0 watches nothing.
    void SetWatchTag(uint32_t tag) { m_watchTag = tag; }
    uint32_t watchTag() const { return m_watchTag; }
    // The tags of the watched transforms edited since the log was last cleared, in edit order
    // (a transform edited twice is there twice). Overflowed: more were edited than the log
    // holds, and some are missing.
    static const std::vector<uint32_t>& watchedEdits() { return s_watchedEdits; }
    static bool watchedEditsOverflowed() { return s_watchedEditsOverflowed; }
    static void ClearWatchedEdits() {
        s_watchedEdits.clear();
        s_watchedEditsOverflowed = false;
    }
    // While paused, watched edits are not logged (the watcher writing poses it already knows);
    // NoteWatchedEdit logs this transform's tag by hand.
    static void PauseWatchedEdits(bool paused) { s_watchedEditsPaused = paused; }
    void NoteWatchedEdit() { if (m_watchTag) LogWatchedEdit(); }
    // Bumped whenever a transform gets another parent: the chains of parents a watcher follows
    // may have changed.
    static uint64_t parentEditCount() { return s_parentEditCount; }

private:
    struct WorldCache {
        Matrix4x4 matrix{1.f};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 lossyScale{1.f};
        uint64_t version = ~uint64_t(0); // m_version it was made from
        const Transform* parent = nullptr;
        uint64_t parentStamp = 0;
        uint64_t stamp = 0; // unique per recomputation (0: never made)
    };
    // The cache brought up to date along the chain.
    const WorldCache& World() const;

    void Touch() {
        ++m_version;
        ++s_editCount;
        hasChanged = true;
        if (m_watchTag && !s_watchedEditsPaused) LogWatchedEdit();
    }
    void LogWatchedEdit();
    static uint64_t s_editCount;
    static uint64_t s_parentEditCount;
    static std::vector<uint32_t> s_watchedEdits;
    static bool s_watchedEditsOverflowed;
    static bool s_watchedEditsPaused;
    Vector3 m_localPosition{0};
    Quaternion m_localRotation{1, 0, 0, 0};
    Vector3 m_localScale{1};
    uint64_t m_version = 0;
    uint32_t m_watchTag = 0;
    mutable WorldCache m_world;
};

inline Transform* Component::transform() const { return m_gameObject->transform(); }

} // namespace engine
