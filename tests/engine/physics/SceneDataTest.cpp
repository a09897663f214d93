// Physics components declared in scene files.

#include "PhysicsFixture.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/SceneManager.hpp"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, SceneFileDeclaresWorkingBodies) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("physics/Crate.json").IsValid());
    Rigidbody* body = nullptr;
    Rigidbody* pad = nullptr;
    // Only root objects are searched, so both bodies must stay at the top level of the scene file
    // to be found.
    for (GameObject* go : SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (go->name() == "Crate") body = go->GetComponent<Rigidbody>();
        if (go->name() == "Pad") pad = go->GetComponent<Rigidbody>();
    }
    // Stops the test here if either is missing, since both pointers are dereferenced below.
    ASSERT_TRUE(body && pad);
    EXPECT_FLOAT_EQ(body->mass(), 2.f);
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    EXPECT_TRUE(pad->isKinematic());
    EXPECT_EQ(pad->constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_TRUE(pad->GetComponent<SphereCollider>()->isTrigger());

    Step(3);
    // The scaled side is 0.5 * 2 = 1, so the centre rests half of that above the floor; a scale
    // that didn't reach the collider would leave it at 0.25.
    EXPECT_NEAR(body->transform()->position().y, 0.5f, 0.03f) << "0.5 m box scaled by 2 rests on the floor";
    EXPECT_FALSE(log.Contains("error"));
}

TEST_F(PhysicsTest, BadPhysicsFieldsAreReportedWithFileAndField) {
    SceneManager::LoadSceneNow("physics/BadFields.json");
    bool constraint = false, radius = false;
    for (const auto& l : log.sink().lines) {
        // Only lines naming the scene file count, so an unrelated message about a radius can't
        // satisfy the check. The bad constraint must also have its field and value in the same
        // line.
        if (l.text.find("BadFields.json") == std::string::npos) continue;
        constraint |= l.text.find("constraints") != std::string::npos &&
                      l.text.find("FreezeRotationW") != std::string::npos;
        radius |= l.text.find("radius") != std::string::npos;
    }
    EXPECT_TRUE(constraint);
    EXPECT_TRUE(radius);
    Steps(2); // the broken object still simulates with its defaults
}

// A field may be a list of names, a single name or a number. An empty list is valid and means
// None, while an unknown name, the numbers 1 and 128 and a boolean must fail with an error text.
TEST(RigidbodyConstraintsCodec, ReadsNamesListsAndNumbers) {
    using RC = RigidbodyConstraints;
    struct Case {
        const char* json;
        bool ok;
        RC expected;
    };
    const Case cases[] = {
        {R"(["FreezeRotationX", "FreezeRotationZ"])", true, RC::FreezeRotationX | RC::FreezeRotationZ},
        {R"(["FreezePosition", "FreezeRotationY"])", true, RC::FreezePosition | RC::FreezeRotationY},
        {R"("FreezeAll")", true, RC::FreezeAll},
        {R"(4)", true, RC::FreezePositionY},
        {R"([])", true, RC::None},
        {R"(["Sideways"])", false, RC::None},
        {R"(1)", false, RC::None},
        {R"(128)", false, RC::None},
        {R"(true)", false, RC::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        RC v = RC::None;
        // A fresh context for each case keeps an earlier error from passing as this one's.
        ReadContext ctx;
        EXPECT_EQ(FieldCodec<RC>::Read(v, nlohmann::json::parse(c.json), ctx), c.ok) << ctx.error;
        if (c.ok) EXPECT_EQ(v, c.expected);
        else EXPECT_FALSE(ctx.error.empty());
    }
    WriteContext w;
    RC back = RC::None;
    ReadContext ctx;
    // The exclusive or clears one flag from FreezeAll, so the round trip covers a partial
    // combination.
    ASSERT_TRUE(FieldCodec<RC>::Read(back, FieldCodec<RC>::Write(RC::FreezeAll ^ RC::FreezePositionY, w), ctx));
    EXPECT_EQ(back, RC::FreezeAll ^ RC::FreezePositionY);
}

} // namespace
} // namespace physics_test
