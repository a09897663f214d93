#include "engine/core/Transform.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManagerState.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

uint64_t Transform::s_editCount = 0;
uint64_t Transform::s_parentEditCount = 0;
std::vector<uint32_t> Transform::s_watchedEdits;
bool Transform::s_watchedEditsOverflowed = false;
bool Transform::s_watchedEditsPaused = false;

namespace {
// Watched edits logged between two looks at most (the physics world looks several times a
// frame); beyond it the log says it overflowed. Room is made on the first edit, once.
constexpr size_t kWatchedEditsKept = 4096;
} // namespace

// The tag of the 4097th edit since the last clear is dropped, so once the flag is set the list
// alone no longer tells what moved. Clearing keeps the capacity.
void Transform::LogWatchedEdit() {
    if (s_watchedEdits.capacity() < kWatchedEditsKept) s_watchedEdits.reserve(kWatchedEditsKept);
    if (s_watchedEdits.size() < kWatchedEditsKept) s_watchedEdits.push_back(m_watchTag);
    else s_watchedEditsOverflowed = true;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

const Transform::WorldCache& Transform::World() const {
    static uint64_t s_stamps = 0;
    const Transform* p = parent();
    const WorldCache* pw = p ? &p->World() : nullptr;
    const uint64_t parentStamp = pw ? pw->stamp : 0;
    WorldCache& w = m_world;
    if (w.stamp != 0 && w.version == m_version && w.parent == p && w.parentStamp == parentStamp) return w;
    // translate * rotate * scale, put together directly: the products' other terms are zeros.
    Matrix4x4 local = glm::mat4_cast(m_localRotation);
    local[0] *= m_localScale.x;
    local[1] *= m_localScale.y;
    local[2] *= m_localScale.z;
    local[3] = Vector4(m_localPosition, 1.f);
    if (pw) {
        w.matrix = pw->matrix * local;
        w.rotation = glm::normalize(pw->rotation * m_localRotation);
        w.lossyScale = pw->lossyScale * m_localScale;
    } else {
        w.matrix = local;
        w.rotation = m_localRotation;
        w.lossyScale = m_localScale;
    }
    w.version = m_version;
    w.parent = p;
    w.parentStamp = parentStamp;
    w.stamp = ++s_stamps;
    return w;
}

Vector3 Transform::position() const {
    // Needs only the parent's matrix, so reading a position does not rebuild this transform's own
    // cache.
    if (Transform* p = parent()) return p->TransformPoint(m_localPosition);
    return m_localPosition;
}

void Transform::SetPosition(const Vector3& world) {
    // With a parent at x = 10 scaled by 2 and unrotated, world x = 14 becomes local x = 2. The
    // parent's matrix must be invertible, so no scale up the chain may be zero.
    if (Transform* p = parent()) SetLocalPosition(p->InverseTransformPoint(world));
    else SetLocalPosition(world);
}

Quaternion Transform::rotation() const {
    if (parent()) return World().rotation;
    return m_localRotation;
}

void Transform::SetRotation(const Quaternion& world) {
    // World rotation is parent * local, so the parent's part is taken off from the left.
    if (Transform* p = parent()) SetLocalRotation(glm::inverse(p->rotation()) * world);
    else SetLocalRotation(world);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const {
    if (parent()) return World().lossyScale;
    return m_localScale;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(world, 1.f));
}

// Multiplying on the right turns about the object's own axes; on the left it would turn about the
// parent's.
void Transform::Rotate(const Vector3& euler) { SetLocalRotation(m_localRotation * QuatFromEuler(euler)); }

void Transform::Rotate(const Vector3& axis, float degrees) {
    SetLocalRotation(m_localRotation * QuatAngleAxis(degrees, axis));
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = QuatAngleAxis(degrees, axis);
    // The offset from the pivot is turned, then the object itself by the same amount: half a turn
    // about y through the origin takes (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& delta, bool selfSpace) {
    // Self space applies the rotation but not the scale, so delta stays in world units.
    SetPosition(position() + (selfSpace ? rotation() * delta : delta));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 dir = worldPoint - position();
    // A target this close gives no usable direction, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(QuatLookRotation(dir, up));
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& ch = gameObject()->children();
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return ch[index]->transform();
}

// Each path part is matched against direct children only, and the first match in sibling order is
// taken without going back to try a later one of the same name. An empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& ch : cur->gameObject()->children())
            if (ch->name() == part && !ch->IsDestroying()) {
                next = ch->transform();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// Counts a transform as a child of itself; SetParent relies on this to refuse an object as its own
// parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

// The list that owns the object, which callers reorder in place; null when it has neither parent
// nor scene.
static std::vector<std::unique_ptr<GameObject>>* SiblingList(GameObject* go) {
    if (go->parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&go->parent()->children());
    if (go->scene()) return &go->scene()->roots;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    auto* list = SiblingList(gameObject());
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == gameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = SiblingList(gameObject());
    if (!list) return;
    int cur = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (cur == index) return;
    // The object is taken out before the erase, which then destroys only an empty pointer. The
    // index is the final place: in A B C D, moving A to 2 gives B C A D.
    auto owned = std::move((*list)[cur]);
    list->erase(list->begin() + cur);
    list->insert(list->begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    auto* list = SiblingList(gameObject());
    if (list) SetSiblingIndex(static_cast<int>(list->size()) - 1);
}

// Snapshots on two stacks, as activation takes them: the handlers may change the subtree, and
// a re-parented pooled object allocates nothing.
static void NotifyParentChanged(GameObject* go) {
    static std::vector<Ref<Component>> s_comps;
    static std::vector<Ref<GameObject>> s_kids;
    const size_t c0 = s_comps.size();
    for (auto& c : go->components()) s_comps.emplace_back(c.get());
    const size_t c1 = s_comps.size();
    const size_t k0 = s_kids.size();
    for (auto& ch : go->children()) s_kids.emplace_back(ch.get());
    const size_t k1 = s_kids.size();
    // Entries are reached by index because a nested call may grow the vectors and move their
    // storage. Each call owns the range above its starting size and cuts back to it at the end. An
    // object's components hear before its children do.
    for (size_t i = c0; i < c1; ++i)
        if (Component* c = s_comps[i].get()) c->OnTransformParentChanged();
    for (size_t i = k0; i < k1; ++i)
        if (GameObject* k = s_kids[i].get()) NotifyParentChanged(k);
    s_kids.erase(s_kids.begin() + static_cast<std::ptrdiff_t>(k0), s_kids.end());
    s_comps.erase(s_comps.begin() + static_cast<std::ptrdiff_t>(c0), s_comps.end());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    GameObject* newGo = newParent ? newParent->gameObject() : nullptr;
    if (newGo == go->parent()) return;
    // Without this check the subtree would end up owning itself, cut off from any scene.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: \"" + newGo->name() + "\" is inside \"" + go->name() +
                   "\"; an object cannot become its own descendant");
        return;
    }
    Engine& e = Engine::Get();
    // Read before detaching, while the old parent chain still defines the world pose.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();

    // Detach: take ownership from the old parent or the scene's roots.
    ++s_parentEditCount;
    std::unique_ptr<GameObject> owned = go->ReleaseFromOwner();
    if (!owned) {
        Log::Error("SetParent: \"" + go->name() + "\" is not in a scene");
        return;
    }

    if (newGo) {
        go->m_parent = newGo;
        newGo->m_children.push_back(std::move(owned));
        if (newGo->m_scene != go->m_scene) go->AttachToScene(newGo->m_scene);
    } else {
        go->m_parent = nullptr;
        SceneData* scene = go->m_scene ? go->m_scene : e.scenes().EnsureActive();
        scene->AddRoot(std::move(owned));
        go->AttachToScene(scene);
    }

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
        // The parent's scale is divided out per axis: world scale 2 under a parent scale of 4
        // gives local 0.5. A zero parent scale cannot be divided out, so the world value is used
        // as it is.
        SetLocalScale(Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z));
    } else {
        // The local values stay the same but the world pose may not, so watchers of the version
        // must still be told.
        Touch();
    }
    go->RecomputeActive(newGo ? newGo->activeInHierarchy() : true);
    NotifyParentChanged(go);
}

void Transform::DetachChildren() {
    std::vector<Ref<Transform>> kids;
    // Copied first, since each SetParent takes a child out of the list being walked, and a handler
    // it calls may destroy a later child.
    for (auto& ch : gameObject()->children()) kids.emplace_back(ch->transform());
    for (auto& k : kids)
        if (k) k->SetParent(nullptr, true);
}

} // namespace engine
