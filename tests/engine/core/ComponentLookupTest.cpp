// Component lookups by the component's exact class (a cast table per looked-up type) and
// world transforms from the cached chain: the right object or value whatever the class layout,
// the chain edited or re-parented in between, and no allocation once a caller's buffer exists.
// Under AddressSanitizer, which brings its own allocator, the allocation counts are skipped.

#include "TestSupport.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/AllocationCounter.hpp"

using namespace engine;

namespace {

class LookupBase : public MonoBehaviour {};
class LookupDerived : public LookupBase {};
// A second polymorphic base, so that the cast moves the pointer.
struct LookupTagged {
    virtual ~LookupTagged() = default;
    int tag = 7;
};
class LookupMixed : public MonoBehaviour, public LookupTagged {};
class LookupUnregistered : public LookupBase {};

} // namespace

BY_COMPONENT(LookupBase)
BY_COMPONENT(LookupDerived)
BY_COMPONENT(LookupMixed)

namespace {

class ComponentLookupTest : public testing_support::EngineTest {};

TEST_F(ComponentLookupTest, FindsByClassAndBaseWhateverTheLayout) {
    auto* a = GameObject::Create("a");
    auto* derived = a->AddComponent<LookupDerived>();
    auto* mixed = a->AddComponent<LookupMixed>();
    auto* unregistered = a->AddComponent<LookupUnregistered>();
    // Every concrete class has its own cast id, registered or not (the Transform is not).
    EXPECT_GE(derived->typeId(), 0);
    EXPECT_GE(unregistered->typeId(), 0);
    EXPECT_GE(a->transform()->typeId(), 0);
    EXPECT_NE(unregistered->typeId(), derived->typeId());
    EXPECT_NE(unregistered->typeId(), a->transform()->typeId());
    EXPECT_EQ(unregistered->typeInfo(), nullptr);
    EXPECT_EQ(derived->typeInfo(), Registry::Get().Find("LookupDerived"));
    auto* plain = GameObject::Create("b");
    auto* base = plain->AddComponent<LookupBase>();
    for (int round = 0; round < 2; ++round) { // the first settles the cast tables, the second reads them
        SCOPED_TRACE(round);
        EXPECT_EQ(a->GetComponent<LookupBase>(), derived);
        EXPECT_EQ(a->GetComponent<LookupDerived>(), derived);
        EXPECT_EQ(a->GetComponent<LookupTagged>(), static_cast<LookupTagged*>(mixed));
        EXPECT_EQ(a->GetComponent<LookupTagged>()->tag, 7);
        EXPECT_EQ(a->GetComponent<LookupMixed>(), mixed);
        EXPECT_EQ(a->GetComponent<LookupUnregistered>(), unregistered);
        EXPECT_EQ(a->GetComponents<LookupBase>(), (std::vector<LookupBase*>{derived, unregistered}));
        EXPECT_EQ(plain->GetComponent<LookupBase>(), base);
        EXPECT_EQ(plain->GetComponent<LookupDerived>(), nullptr);
        EXPECT_EQ(plain->GetComponent<LookupTagged>(), nullptr);
        EXPECT_EQ(plain->GetComponent<Transform>(), plain->transform());
    }
    // A removed component is not found; the next one of the class is.
    DestroyImmediate(derived);
    EXPECT_EQ(a->GetComponent<LookupBase>(), unregistered);
}

TEST_F(ComponentLookupTest, LookupsIntoABufferDoNotAllocate) {
    if (!engine::AllocationsCounted()) GTEST_SKIP() << "allocations are not counted here";
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", root);
    auto* leaf = GameObject::Create("leaf", mid);
    root->AddComponent<LookupMixed>();
    for (auto* g : {root, mid, leaf}) g->AddComponent<LookupDerived>();
    std::vector<LookupBase*> buffer;
    size_t found = 0;
    auto lookups = [&] {
        root->GetComponentsInChildren(buffer);
        found += buffer.size();
        mid->GetComponents(buffer);
        found += buffer.size();
        found += leaf->GetComponentInParent<LookupTagged>() != nullptr;
        found += root->GetComponentInChildren<LookupDerived>() != nullptr;
    };
    lookups(); // settles each pair's cast and grows the buffer: the only allocations
    found = 0;
    const long long before = static_cast<long long>(engine::AllocationCount());
    for (int i = 0; i < 100; ++i) lookups();
    EXPECT_EQ(static_cast<long long>(engine::AllocationCount()) - before, 0);
    EXPECT_EQ(found, 100u * (3 + 1 + 1 + 1));
}

// The world matrix made afresh from the local values up the chain.
Matrix4x4 Uncached(const Transform* t) {
    Matrix4x4 m(1.f);
    for (; t; t = t->parent())
        m = glm::translate(Matrix4x4(1), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
            glm::scale(Matrix4x4(1), t->localScale()) * m;
    return m;
}

TEST_F(ComponentLookupTest, CachedWorldTransformsFollowEveryEditUpTheChain) {
    Transform* top = GameObject::Create("top")->transform();
    Transform* mid = GameObject::Create("mid", top->gameObject())->transform();
    Transform* leaf = GameObject::Create("leaf", mid->gameObject())->transform();
    Transform* other = GameObject::Create("other")->transform();
    leaf->SetLocalPosition({0, 0, 1});
    other->SetPosition({0, 3, 0});
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        for (const Transform* t : {top, mid, leaf}) {
            const Matrix4x4 want = Uncached(t);
            const Matrix4x4 got = t->localToWorldMatrix();
            for (int c = 0; c < 4; ++c)
                EXPECT_LT(glm::length(got[c] - want[c]), 1e-4f) << t->name() << " column " << c;
            EXPECT_LT(glm::length(t->position() - Vector3(want[3])), 1e-4f) << t->name();
        }
    };
    check("first read");
    top->SetPosition({10, 0, 0});
    check("the top moved");
    mid->SetLocalEulerAngles({0, 90, 0});
    check("the middle turned");
    top->SetLocalScale(Vector3(2));
    check("the top grew");
    EXPECT_LT(glm::length(leaf->lossyScale() - Vector3(2)), 1e-5f);
    leaf->SetParent(other, true);
    check("the leaf moved to another parent, keeping its place");
    mid->SetPosition({-4, 0, 0});
    EXPECT_LT(glm::length(leaf->position() - Vector3(Uncached(leaf)[3])), 1e-4f);
    leaf->SetParent(mid, false);
    check("back under the middle, keeping its local values");
    EXPECT_LT(glm::length(leaf->forward() - glm::normalize(Vector3(Uncached(leaf) * Vector4(0, 0, 1, 0)))), 1e-4f);
}

} // namespace
