#include "engine/core/GameObject.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Project.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/SceneManagerState.hpp"

#include <algorithm>
#include <typeindex>
#include <typeinfo>

namespace engine {

// ---- Component ----

Component::~Component() {
    if (m_isLive)
        if (Engine* e = Engine::TryGet()) e->ForgetComponent(*this);
}

const std::string& Component::name() const { return m_gameObject->name(); }
const std::string& Component::tag() const { return m_gameObject->tag(); }
bool Component::CompareTag(const std::string& t) const { return m_gameObject->CompareTag(t); }

void Component::SetEnabled(bool value) {
    if (m_enabled == value) return;
    m_enabled = value;
    if (!m_gameObject->activeInHierarchy() || IsDestroying()) return;
    Engine& e = Engine::Get();
    if (value && !m_isLive) {
        if (!m_awoken) {
            m_awoken = true;
            Awake();
        }
        if (m_enabled && !m_isLive) e.ComponentBecameLive(*this);
    } else if (!value && m_isLive) {
        e.ComponentBecameDead(*this);
    }
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : m_name(std::move(name)) {
    AddComponent<Transform>();
}

GameObject::~GameObject() {
    // Children first, then own components (Transform last), releasing their handles.
    m_children.clear();
    while (!m_components.empty()) m_components.pop_back();
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    Engine& e = Engine::Get();
    std::unique_ptr<GameObject> go(new GameObject(name));
    GameObject* raw = go.get();
    SceneData* scene = parent && parent->m_scene ? parent->m_scene : e.scenes().EnsureActive();
    if (parent) {
        raw->m_parent = parent;
        parent->m_children.push_back(std::move(go));
        raw->AttachToScene(parent->m_scene);
        raw->RecomputeActive(parent->activeInHierarchy());
    } else {
        scene->AddRoot(std::move(go));
        raw->AttachToScene(scene);
        raw->RecomputeActive(true);
    }
    return raw;
}

void GameObject::SetTag(const std::string& tag) {
    if (Engine* e = Engine::TryGet(); e && !e->project().IsKnownTag(tag))
        Log::Warning("Tag \"" + tag + "\" is not defined in project.json (object \"" + m_name + "\")");
    m_tag = tag;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer " + std::to_string(layer) + " is out of range 0..31 (object \"" + m_name + "\")");
        return;
    }
    if (m_layer != layer) ++s_layerEditCount;
    m_layer = layer;
}

uint64_t GameObject::s_layerEditCount = 0;
uint64_t GameObject::s_componentEditCount = 0;

void GameObject::SetActive(bool value) {
    if (m_activeSelf == value) return;
    m_activeSelf = value;
    if (m_destroying) return;
    RecomputeActive(m_parent ? m_parent->m_activeInHierarchy : true);
}

void GameObject::AttachToScene(SceneData* scene) {
    m_scene = scene;
    for (auto& ch : m_children) ch->AttachToScene(scene);
}

namespace {
// The snapshots activation walks take (callbacks may add, remove or destroy components and
// children), kept as two stacks: each call pushes its own and pops them when done, nested
// calls above it, so steady play (pooled objects switched on and off) allocates nothing.
std::vector<Ref<Component>>& ComponentSnapshots() {
    static std::vector<Ref<Component>> stack;
    return stack;
}
std::vector<Ref<GameObject>>& ChildSnapshots() {
    static std::vector<Ref<GameObject>> stack;
    return stack;
}
} // namespace

void GameObject::RecomputeActive(bool parentActive) {
    const bool now = m_activeSelf && parentActive && m_scene && !m_dormant && !m_destroying;
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    Engine& e = Engine::Get();

    auto& comps = ComponentSnapshots();
    const size_t c0 = comps.size();
    for (auto& c : m_components) comps.emplace_back(c.get());
    const size_t c1 = comps.size();
    auto& kids = ChildSnapshots();
    const size_t k0 = kids.size();
    for (auto& ch : m_children) kids.emplace_back(ch.get());
    const size_t k1 = kids.size();

    // Entries are read by index: nested calls may grow (move) the stacks.
    if (now) {
        for (size_t i = c0; i < c1; ++i) {
            Component* c = comps[i].get();
            if (!c || c->IsDestroying() || !m_activeInHierarchy) continue;
            if (!c->m_awoken) {
                c->m_awoken = true;
                c->Awake();
            }
            if (comps[i] && c->m_enabled && !c->m_isLive && m_activeInHierarchy) e.ComponentBecameLive(*c);
        }
    } else {
        for (size_t i = c0; i < c1; ++i) {
            Component* c = comps[i].get();
            if (!c) continue;
            if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) e.StopCoroutinesOf(mb);
            if (c->m_isLive) e.ComponentBecameDead(*c);
        }
    }
    for (size_t i = k0; i < k1; ++i)
        if (GameObject* ch = kids[i].get(); ch && ch->m_parent == this) ch->RecomputeActive(m_activeInHierarchy);
    kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(k0), kids.end());
    comps.erase(comps.begin() + static_cast<std::ptrdiff_t>(c0), comps.end());
}

namespace {
// What AddComponent needs to know of one concrete component class, found once per class: its
// cast id (the lookups key their cast tables by the exact class only, since a base's entry
// would give a derived object's offsets wrongly) and its registered type (null for a class not
// registered), looked up again only when the registry has grown.
struct ClassSlot {
    const std::type_info* type = nullptr;
    int castId = -1;
    const TypeInfo* registered = nullptr;
    size_t registrySize = 0; // the registry's size when `registered` was looked up

    const TypeInfo* RegisteredType() {
        const Registry& r = Registry::Get();
        if (registrySize != r.count()) {
            registered = r.Find(std::type_index(*type));
            registrySize = r.count();
        }
        return registered;
    }
};

// An open-addressed table of the classes seen, twice the cast tables' size so that it never
// fills; a static array, so that a class first seen in play allocates nothing.
constexpr size_t kClassSlots = 2 * detail::kCastTableTypes;
static_assert((kClassSlots & (kClassSlots - 1)) == 0, "a power of two");
ClassSlot g_classSlots[kClassSlots];
int g_nextCastId = 0;
ClassSlot g_overflow; // every class past the cast tables' size: castId -1, dynamic_cast

ClassSlot& SlotOf(const std::type_info& type) {
    for (size_t i = type.hash_code() & (kClassSlots - 1);; i = (i + 1) & (kClassSlots - 1)) {
        ClassSlot& s = g_classSlots[i];
        if (s.type == &type || (s.type && *s.type == type)) return s;
        if (s.type) continue;
        if (g_nextCastId >= static_cast<int>(detail::kCastTableTypes)) {
            g_overflow.type = &type;
            g_overflow.registrySize = static_cast<size_t>(-1); // looked up every time
            return g_overflow;
        }
        s.type = &type;
        s.castId = g_nextCastId++;
        s.registrySize = static_cast<size_t>(-1);
        return s;
    }
}
} // namespace

Component* GameObject::AddComponentRaw(std::unique_ptr<Component> c, uint32_t callbacks,
                                       const TypeInfo* type) {
    Component* raw = c.get();
    raw->m_gameObject = this;
    raw->m_callbacks = callbacks;
    ClassSlot& slot = SlotOf(typeid(*raw));
    raw->m_typeInfo = type ? type : slot.RegisteredType();
    raw->m_typeId = slot.castId;
    if (!m_transform) m_transform = dynamic_cast<Transform*>(raw);
    m_components.push_back(std::move(c));
    ++s_componentEditCount;
    if (m_activeInHierarchy) {
        Ref<Component> r(raw);
        raw->m_awoken = true;
        raw->Awake();
        if (r && raw->m_enabled && !raw->m_isLive && m_activeInHierarchy)
            Engine::Get().ComponentBecameLive(*raw);
    }
    return raw;
}

void Destroy(Object* object, float delay) {
    if (!object) return;
    Engine& e = Engine::Get();
    e.QueueDestroy(object, e.timeExact() + std::max(0.f, delay));
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    Engine::Get().DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    if (go->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects (\"" + go->name() + "\")");
        return;
    }
    auto& st = Engine::Get().scenes();
    if (!go->scene() || go->scene() == st.dontDestroyOnLoad.get()) return;
    auto owned = go->scene()->TakeRoot(go);
    if (!owned) return;
    st.dontDestroyOnLoad->AddRoot(std::move(owned));
    go->AttachToScene(st.dontDestroyOnLoad.get());
}

std::unique_ptr<GameObject> GameObject::ReleaseFromOwner() {
    if (GameObject* p = m_parent) {
        auto& v = p->m_children;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == this) {
                std::unique_ptr<GameObject> owned = std::move(*it);
                v.erase(it);
                return owned;
            }
        return nullptr;
    }
    return m_scene ? m_scene->TakeRoot(this) : nullptr;
}

} // namespace engine
