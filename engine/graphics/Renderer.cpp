/*
 * Keeps the list of live renderers, the material slots of a renderer and its world box.
 * OnBecameLive and OnBecameDead add to and remove from one static list, and m_liveIndex remembers
 * the renderer's place in it. Material calls first run Normalise, which moves the authored
 * material into slot 0; SetSharedMaterials drops it instead, as it replaces the whole list.
 * m_owned marks the slots that hold a private copy and may be shorter than the slot list until
 * material() or materials() resizes it.
 */
#include "engine/graphics/Renderer.hpp"

#include "engine/core/Transform.hpp"

namespace engine {

namespace {
std::vector<Renderer*>& LiveList() {
    static std::vector<Renderer*> list;
    return list;
}
} // namespace

void Renderer::Reflect(ClassBuilder<Renderer>& c) {
    c.Field("material", &Renderer::m_authoredMaterial)
        .Field("materials", &Renderer::m_materials)
        .Field("shadow", &Renderer::shadow);
}

// A renderer deleted without going through OnBecameDead (an engine torn down mid-frame)
// must not stay on the list.
Renderer::~Renderer() { OnBecameDead(); }

const std::vector<Renderer*>& Renderer::Live() { return LiveList(); }

void Renderer::OnBecameLive() {
    if (m_liveIndex >= 0) return;
    m_liveIndex = static_cast<int>(LiveList().size());
    LiveList().push_back(this);
}

void Renderer::OnBecameDead() {
    if (m_liveIndex < 0) return;
    // Keep the order stable: draw order of equal items (and transparent ties) follows it.
    auto& list = LiveList();
    list.erase(list.begin() + m_liveIndex);
    // Those behind the gap move down one: with A, B, C listed, removing B at 1 takes C from index
    // 2 to 1.
    for (size_t i = static_cast<size_t>(m_liveIndex); i < list.size(); ++i)
        list[i]->m_liveIndex = static_cast<int>(i);
    m_liveIndex = -1;
}

// Const because the getters call it, hence the mutable fields. Clearing m_authoredMaterial makes
// the move happen once, so later calls leave a newer slot 0 alone.
void Renderer::Normalise() const {
    if (m_authoredMaterial) {
        if (m_materials.empty()) m_materials.push_back(m_authoredMaterial);
        else m_materials[0] = m_authoredMaterial;
        m_authoredMaterial = nullptr;
    }
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    Normalise();
    return m_materials.empty() ? nullptr : m_materials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    Normalise();
    if (m_materials.empty()) m_materials.resize(1);
    m_materials[0] = std::move(material);
    // Slot 0 is shared again, so the next material() call copies the new asset rather than writing
    // to it.
    if (!m_owned.empty()) m_owned[0] = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::sharedMaterials() const {
    Normalise();
    return m_materials;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_authoredMaterial = nullptr;
    m_materials = std::move(materials);
    m_owned.assign(m_materials.size(), false);
}

// The returned pointer is owned by slot 0 and can dangle once that slot is reassigned.
Material* Renderer::material() {
    Normalise();
    if (m_materials.empty()) m_materials.resize(1);
    m_owned.resize(m_materials.size(), false);
    if (!m_owned[0]) {
        auto copy = m_materials[0] ? std::make_shared<Material>(*m_materials[0]) : std::make_shared<Material>();
        copy->name = (m_materials[0] ? m_materials[0]->name : std::string("Default")) + " (Instance)";
        m_materials[0] = std::move(copy);
        m_owned[0] = true;
    }
    return m_materials[0].get();
}

// Unlike material(), an empty slot list stays empty here and gives an empty result.
std::vector<Material*> Renderer::materials() {
    Normalise();
    m_owned.resize(m_materials.size(), false);
    std::vector<Material*> out;
    for (size_t i = 0; i < m_materials.size(); ++i) {
        if (i == 0) {
            out.push_back(material());
            continue;
        }
        if (!m_owned[i]) {
            auto copy = m_materials[i] ? std::make_shared<Material>(*m_materials[i]) : std::make_shared<Material>();
            copy->name = (m_materials[i] ? m_materials[i]->name : std::string("Default")) + " (Instance)";
            m_materials[i] = std::move(copy);
            m_owned[i] = true;
        }
        out.push_back(m_materials[i].get());
    }
    return out;
}

Bounds Renderer::bounds() const {
    const Mesh* custom = customMesh();
    return (custom ? custom->bounds() : GetBuiltinMesh(mesh()).bounds).Transformed(transform()->localToWorldMatrix());
}

} // namespace engine
