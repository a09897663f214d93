// Materials: loading from files (and the errors that name the file and place), and the
// renderer's own instance made on first access.

#include "HostileFiles.hpp"
#include "TestSupport.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/graphics/Material.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/SceneManager.hpp"

#include <filesystem>

using namespace engine;
using testing_support::EngineTest;
using testing_support::TempDir;

class MaterialTest : public EngineTest {};

TEST_F(MaterialTest, LoadsPropertiesAndSharesOneInstancePerPath) {
    std::string err;
    auto m = engine->assets().Load<Material>("materials/TestBlock.json", &err);
    ASSERT_TRUE(m) << err;
    EXPECT_EQ(m->shader(), ShaderKind::Block);
    EXPECT_EQ(m->name, "TestBlock");
    EXPECT_NEAR(m->color().r, 0xF4 / 255.f, 1e-4);
    EXPECT_FLOAT_EQ(m->GetColor("_SecondColor").b, 0.9f);
    EXPECT_FLOAT_EQ(m->GetFloat("_ColorChange"), 0.25f);
    EXPECT_FALSE(m->HasProperty("_Dissolve"));
    EXPECT_EQ(m->GetFloat("_Dissolve"), 0.f);
    EXPECT_EQ(engine->assets().Load<Material>("materials/TestBlock.json"), m);
}

TEST(MaterialFile, ErrorsNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* expected; // part of the message after the file name
    };
    const Case cases[] = {
        {"{\"shader\": \"Glossy\"}", "shader: unknown shader \"Glossy\""},
        {"{\"colors\": {\"_Color\": 5}}", "colors._Color:"},
        {"{\"floats\": {\"_Dissolve\": \"half\"}}", "floats._Dissolve: expected a number"},
        {"{\"texture\": {}}", "texture: unknown key"},
        {"[1, 2]", "document:"},
        {"{\"shader\": ", "not valid JSON"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        dir.Write("Bad.json", c.text);
        std::string err;
        EXPECT_EQ(Material::LoadFile(dir.File("Bad.json"), err), nullptr) << c.text;
        EXPECT_NE(err.find(dir.File("Bad.json")), std::string::npos) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
    std::string err;
    EXPECT_EQ(Material::LoadFile(dir.File("Missing.json"), err), nullptr);
    EXPECT_NE(err.find("Missing.json"), std::string::npos);
}

TEST(MaterialFile, HostileFilesAreErrorsNotCrashes) {
    TempDir dir;
    for (const auto& h : testing_support::HostileTable("{\"floats\": {\"_Dissolve\": ", "}}")) {
        SCOPED_TRACE(h.name);
        testing_support::PlaceHostile(dir, "H.json", h);
        std::string err;
        EXPECT_EQ(Material::LoadFile(dir.File("H.json"), err), nullptr);
        EXPECT_NE(err.find(dir.File("H.json") + h.error), std::string::npos) << err;
    }
}

TEST_F(MaterialTest, MaterialIsTheRenderersOwnCopyMadeOnFirstAccess) {
    auto shared = engine->assets().Load<Material>("materials/TestBlock.json");
    ASSERT_TRUE(shared);
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    Material* own = a->material();
    EXPECT_EQ(a->material(), own); // made once, kept
    own->SetFloat("_ColorChange", 1.f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_ColorChange"), 0.25f);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(a->sharedMaterial().get(), own); // the instance now sits in the slot
    EXPECT_EQ(own->name, "TestBlock (Instance)");

    // Assigning a material puts it in the slot as is; the next material() copies it again.
    a->SetMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
    EXPECT_NE(a->material(), shared.get());

    // A renderer without any material still gives a usable one.
    auto* c = GameObject::Create("C")->AddComponent<MeshRenderer>();
    ASSERT_NE(c->material(), nullptr);
    EXPECT_EQ(c->material()->color(), Color::White());
}

TEST_F(MaterialTest, SceneFieldsAndTheLiveList) {
    TempDir dir;
    // A renderer in a scene file names its mesh and material; a bad material path is reported
    // with the scene file and the field, and the renderer stays usable.
    const std::string scene = R"({"objects": [
        {"id": "a", "name": "Block", "components": [{"type": "MeshRenderer", "fields":
            {"mesh": "Sphere", "material": "materials/TestBlock.json", "shadow": true}}]},
        {"id": "b", "name": "Broken", "components": [{"type": "MeshRenderer", "fields":
            {"material": "materials/Nope.json"}}]},
        {"id": "c", "name": "Hidden", "active": false, "components": [{"type": "MeshRenderer"}]}
    ]})";
    dir.Write("MaterialFields.json", scene);
    ASSERT_TRUE(SceneManager::LoadSceneNow(dir.File("MaterialFields.json")).IsValid());

    ASSERT_EQ(Renderer::Live().size(), 2u); // the inactive object's renderer is not live
    auto* r = dynamic_cast<MeshRenderer*>(Renderer::Live()[0]);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh(), BuiltinMesh::Sphere);
    EXPECT_TRUE(r->shadow);
    ASSERT_TRUE(r->sharedMaterial());
    EXPECT_EQ(r->sharedMaterial()->shader(), ShaderKind::Block);
    EXPECT_TRUE(log.Contains("Nope.json"));
    EXPECT_TRUE(log.Contains("MaterialFields.json"));

    r->SetEnabled(false);
    EXPECT_EQ(Renderer::Live().size(), 1u);
    Destroy(r->gameObject());
    Frames(1);
    EXPECT_EQ(Renderer::Live().size(), 1u);
    r = nullptr;
}
