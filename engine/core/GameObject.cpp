#include "engine/core/GameObject.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Project.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/SceneManagerState.hpp"

#include <algorithm>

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

Component* GameObject::AddComponentRaw(std::unique_ptr<Component> c, uint32_t callbacks,
                                       const TypeInfo* type) {
    Component* raw = c.get();
    raw->m_gameObject = this;
    raw->m_callbacks = callbacks;
    raw->m_typeInfo = type ? type : Registry::Get().Find(typeid(*raw));
    // Lookups key their cast tables by the exact class only: a registered base's entry would
    // give a derived object's offsets wrongly.
    raw->m_typeId = raw->m_typeInfo && raw->m_typeInfo->cppType == std::type_index(typeid(*raw))
                        ? raw->m_typeInfo->id
                        : -1;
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
