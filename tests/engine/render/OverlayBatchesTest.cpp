// The overlay's quads regrouped into few draws: a HUD's interleaved textures come together, and a
// quad never moves ahead of one it overlaps (blending makes their order matter there).

#include "engine/render/OverlayBatches.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

OverlayQuad Quad(float x0, float y0, float x1, float y1, int texture) {
    OverlayQuad q;
    q.corners = {Vector2(x0, y0), Vector2(x0, y1), Vector2(x1, y1), Vector2(x1, y0)};
    q.texture = texture;
    return q;
}

// Every pair of quads whose areas meet is drawn in the order listed.
void ExpectOverlapsKeepTheirOrder(const std::vector<OverlayQuad>& quads, const OverlayBatches& batches) {
    std::vector<size_t> drawnAt(quads.size());
    for (size_t k = 0; k < batches.order().size(); ++k) drawnAt[batches.order()[k]] = k;
    auto meet = [](const OverlayQuad& a, const OverlayQuad& b) {
        return a.corners[0].x < b.corners[2].x && b.corners[0].x < a.corners[2].x &&
               a.corners[0].y < b.corners[2].y && b.corners[0].y < a.corners[2].y;
    };
    for (size_t i = 0; i < quads.size(); ++i) {
        for (size_t j = i + 1; j < quads.size(); ++j) {
            if (meet(quads[i], quads[j])) {
                EXPECT_LT(drawnAt[i], drawnAt[j]) << "quads " << i << " and " << j;
            }
        }
    }
}

// The draws as "texture:quad,quad;..." for readable expectations.
std::string Draws(const OverlayBatches& batches) {
    std::string s;
    for (const OverlayBatches::Batch& b : batches.batches()) {
        if (!s.empty()) s += ';';
        s += std::to_string(b.texture) + ':';
        for (uint32_t k = 0; k < b.count; ++k) s += (k ? "," : "") + std::to_string(batches.order()[b.first + k]);
    }
    return s;
}

} // namespace

TEST(OverlayBatchesTest, QuadsComeTogetherWhereNoOverlapIsPassed) {
    struct Case {
        const char* what;
        std::vector<OverlayQuad> quads;
        const char* draws;
    };
    // A HUD row: a panel (plain), its label in two runs (the second run's texture shared by all rows).
    auto row = [](float y, int label) {
        return std::vector<OverlayQuad>{Quad(90, y, 990, y + 120, 0), Quad(352, y + 40, 489, y + 82, label),
                                        Quad(489, y + 40, 729, y + 82, 9)};
    };
    std::vector<OverlayQuad> hud;
    for (int r = 0; r < 3; ++r)
        for (const OverlayQuad& q : row(1000.f + 150.f * float(r), r + 1)) hud.push_back(q);
    std::vector<OverlayQuad> far;
    for (int i = 0; i < 20; ++i) far.push_back(Quad(float(i) * 10, 0, float(i) * 10 + 5, 5, i + 1));
    far.push_back(Quad(500, 500, 510, 510, 1)); // its texture's draw is too far back to look for
    const Case cases[] = {
        {"a HUD: the panels in one draw, the shared run in one", hud, "0:0,3,6;1:1;9:2,5,8;2:4;3:7"},
        {"consecutive quads of one texture", {Quad(0, 0, 10, 10, 1), Quad(5, 5, 15, 15, 1)}, "1:0,1"},
        {"never ahead of an overlapped quad",
         {Quad(0, 0, 10, 10, 1), Quad(5, 5, 15, 15, 2), Quad(8, 8, 20, 20, 1)}, "1:0;2:1;1:2"},
        {"after an overlapped quad of its own draw",
         {Quad(0, 0, 10, 10, 1), Quad(50, 50, 60, 60, 2), Quad(8, 8, 20, 20, 1)}, "1:0,2;2:1"},
        {"boxes that only touch share no pixel",
         {Quad(0, 0, 10, 10, 1), Quad(10, 0, 20, 10, 2), Quad(20, 0, 30, 10, 1)}, "1:0,2;2:1"},
        {"a bounded look back", far,
         "1:0;2:1;3:2;4:3;5:4;6:5;7:6;8:7;9:8;10:9;11:10;12:11;13:12;14:13;15:14;16:15;17:16;18:17;19:18;20:19;1:20"},
    };
    OverlayBatches batches;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        batches.Build(c.quads);
        EXPECT_EQ(Draws(batches), c.draws);
        ExpectOverlapsKeepTheirOrder(c.quads, batches);
    }
    batches.Build({});
    EXPECT_TRUE(batches.batches().empty());
    EXPECT_TRUE(batches.order().empty());
}
