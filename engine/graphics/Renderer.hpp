#pragma once
// Renderer: the base of components that draw a mesh with materials (MeshRenderer,
// SkinnedMeshRenderer). Holds the material slots and keeps a list of the renderers that are
// live (enabled and active), which is what the frame renderer draws.
//
// Materials: sharedMaterial is the asset as loaded
// (shared with every renderer naming it); material() gives this renderer its own copy, made on
// first access and kept from then on, so that game code can change one object's colour.

#include "engine/core/Component.hpp"
#include "engine/graphics/Material.hpp"
#include "engine/graphics/Mesh.hpp"
#include "engine/core/Registry.hpp"

#include <memory>
#include <vector>

namespace engine {

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    // The material of slot 0 as assigned (null when the renderer has none).
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own instance of slot 0, copied from the shared one on first access (a
    // default Standard material when there is none). Never null.
    Material* material();
    // Own instances of every slot, made on first access.
    std::vector<Material*> materials();
    // Assigns a material to slot 0 as is (it becomes the shared material; no copy is made).
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    // Replaces the whole list (a character's material swap).
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
        SetSharedMaterials(std::move(materials));
    }

    // The mesh this renderer draws.
    virtual BuiltinMesh mesh() const = 0;
    // A mesh made by code drawn in place of mesh(); null for none.
    virtual const Mesh* customMesh() const { return nullptr; }
    // The world-space box of the mesh.
    Bounds bounds() const;

    // Draw a soft round shadow on the ground under this object.
    bool shadow = false;

    // Renderers that are enabled and on an active object, in the order they became so.
    static const std::vector<Renderer*>& Live();

    // The draw list's record of the components up the hierarchy that pose this renderer's
    // drawing (its animators, nearest first) and the animator generation it was gathered at
    // (0: not gathered). Moving this object or an ancestor to another parent clears it.
    struct PoseChain {
        std::vector<const Component*> posers;
        uint64_t generation = 0;
    };
    PoseChain& poseChain() const { return m_poseChain; }
    void OnTransformParentChanged() override { m_poseChain.generation = 0; }

    static void Reflect(ClassBuilder<Renderer>& c);

protected:
    void OnBecameLive() override;
    void OnBecameDead() override;

private:
    void Normalise() const;
    // Slot list as authored; "material" in data fills slot 0.
    mutable std::vector<std::shared_ptr<Material>> m_materials;
    mutable std::shared_ptr<Material> m_authoredMaterial;
    std::vector<bool> m_owned; // slot i holds this renderer's own instance
    int m_liveIndex = -1;
    mutable PoseChain m_poseChain;
};

} // namespace engine
