// gen_sprites: draws the HUD's sprites (icons, coin, hand, vibration on/off, rounded panels,
// bars, the transition's iris) with anti-aliased signed distances and writes them as PNGs.
// White shapes are tinted by the Image colour in the scene data; coloured ones carry their
// own colours.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

// Draws sprites in memory and saves them as PNGs: a drawing function makes a Canvas, layers shapes
// on it from back to front, and saves it under a fixed name. A shape is a function from a point to
// a signed distance in pixels, which Fill turns into coverage and blends, and Erase turns into a
// cut in the alpha. Fields combine by arithmetic: the minimum of two is their union, and abs(d) -
// k turns an outline into a band 2k wide. The order of Fill and Erase calls therefore decides the
// picture, while the canvases share nothing with each other.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// Takes 0xRRGGBB with alpha apart, so Hex(0xffc93c) gives r = 1, g = 201/255 and b = 60/255,
// opaque by default.
Rgba Hex(uint32_t rgb, float a = 1.f) {
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, a};
}

class Canvas {
public:
    Canvas(int w, int h) : width(w), height(h), px(static_cast<size_t>(w * h)) {}

    // Paints `color` over every pixel where the distance field is inside (< 0), with one pixel
    // of anti-aliasing. Coordinates are pixels, origin at the top-left, y down.
    void Fill(const std::function<float(float, float)>& sdf, Rgba color) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Sampled at the pixel's centre, so a shape whose edge lies on a pixel boundary
                // gets d = -0.5 in the first pixel inside and stays crisp.
                const float d = sdf(x + 0.5f, y + 0.5f);
                // Coverage is 1 at d = -0.5, 0.5 on the edge and 0 at d = 0.5. The ramp is one
                // pixel wide only if the field measures true pixels; a scaled field would blur or
                // harden the edge.
                const float cover = std::clamp(0.5f - d, 0.f, 1.f) * color.a;
                if (cover <= 0.f) continue;
                Rgba& p = px[static_cast<size_t>(y * width + x)];
                // Source-over with straight alpha: colours are weighted by alpha, then divided by
                // the result. Half-covering an empty pixel with white gives white at alpha 0.5,
                // not grey, so soft edges get no dark fringe.
                const float outA = cover + p.a * (1.f - cover);
                if (outA <= 0.f) continue;
                p.r = (color.r * cover + p.r * p.a * (1.f - cover)) / outA;
                p.g = (color.g * cover + p.g * p.a * (1.f - cover)) / outA;
                p.b = (color.b * cover + p.b * p.a * (1.f - cover)) / outA;
                p.a = outA;
            }
    }

    // Removes coverage where the field is inside (punches a hole).
    void Erase(const std::function<float(float, float)>& sdf) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float cover = std::clamp(0.5f - sdf(x + 0.5f, y + 0.5f), 0.f, 1.f);
                // Only alpha shrinks; the old colour stays but weighs nothing in a later Fill once
                // alpha is 0.
                px[static_cast<size_t>(y * width + x)].a *= 1.f - cover;
            }
    }

    bool Save(const std::string& path) const {
        std::vector<uint8_t> out(px.size() * 4);
        for (size_t i = 0; i < px.size(); ++i) {
            // Clamped before scaling, so the cast to a byte cannot wrap; 0.5 becomes 127.5 and
            // rounds to 128.
            out[i * 4 + 0] = static_cast<uint8_t>(std::lround(std::clamp(px[i].r, 0.f, 1.f) * 255));
            out[i * 4 + 1] = static_cast<uint8_t>(std::lround(std::clamp(px[i].g, 0.f, 1.f) * 255));
            out[i * 4 + 2] = static_cast<uint8_t>(std::lround(std::clamp(px[i].b, 0.f, 1.f) * 255));
            out[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(px[i].a, 0.f, 1.f) * 255));
        }
        return stbi_write_png(path.c_str(), width, height, 4, out.data(), width * 4) != 0;
    }

    int width, height;

private:
    // Row by row from the top, index y * width + x; starts fully transparent through Rgba's
    // defaults.
    std::vector<Rgba> px;
};

// ---- distance fields (negative inside) ----
float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Measures the distance to a box shrunk by r, then subtracts r to round the corners. Keep r within
// half the shorter side, or hx or hy goes negative. At exactly half, as in a 512 x 128 box with r
// = 64, hy is 0 and the ends are semicircles.
float RoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    // The hypot term counts outside the inner box, the min term inside it; one of them is always
    // zero.
    return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
}

// A line with round ends and half-width r: t is the nearest point along it, clamped to the two
// ends. The ends must differ, since the squared length is the divisor.
float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}

// A ring arc from angle a0 to a1 (radians, 0 = right, clockwise on screen since y is down).
float Arc(float x, float y, float cx, float cy, float radius, float thickness, float a0, float a1) {
    // atan2 gives -pi..pi, and the loop raises it by whole turns to a0 or beyond. With a0 = -1.2
    // and a1 = 3.9, an angle of -3 becomes 3.28 and is on the arc, while -2 becomes 4.28 and falls
    // in the gap. As the angle is never lowered, a0 should not be below -pi.
    float a = std::atan2(y - cy, x - cx);
    while (a < a0) a += 2 * static_cast<float>(M_PI);
    // thickness is half the stroke: 8 draws a band 16 pixels wide.
    if (a <= a1) return std::abs(std::hypot(x - cx, y - cy) - radius) - thickness;
    // In the gap the nearer end point counts, which gives the stroke round caps.
    const float ex0 = cx + radius * std::cos(a0), ey0 = cy + radius * std::sin(a0);
    const float ex1 = cx + radius * std::cos(a1), ey1 = cy + radius * std::sin(a1);
    return std::min(std::hypot(x - ex0, y - ey0), std::hypot(x - ex1, y - ey1)) - thickness;
}

float Triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    auto edge = [&](float x0, float y0, float x1, float y1) {
        const float ex = x1 - x0, ey = y1 - y0;
        const float len = std::hypot(ex, ey);
        return ((x - x0) * ey - (y - y0) * ex) / len;
    };
    float d = std::max({edge(ax, ay, bx, by), edge(bx, by, cx, cy), edge(cx, cy, ax, ay)});
    // Orientation independent: flip when wound the other way.
    const float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (area > 0) d = std::max({-edge(ax, ay, bx, by), -edge(bx, by, cx, cy), -edge(cx, cy, ax, ay)});
    return d;
}

const Rgba kWhite = Hex(0xffffff);
const Rgba kShadow = Hex(0x000000, 0.18f);
const Rgba kInk = Hex(0x2b2f3a);

void RoundedShape(const std::string& dir, const std::string& name, int w, int h, float radius,
                  bool shadow) {
    Canvas c(w, h);
    // The face ends 6 pixels above the bottom and the shadow, painted first, runs down to it, so
    // the strip shows below while the image keeps its w x h size. The shadow box starts 9 pixels
    // down, so radius must fit the shorter box too: 168 high leaves 159, enough for radius 76.
    const float inset = shadow ? 6.f : 0.f;
    if (shadow)
        c.Fill([&](float x, float y) { return RoundRect(x, y, 0, inset * 1.5f, w, h, radius); }, kShadow);
    c.Fill([&](float x, float y) { return RoundRect(x, y, 0, 0, w, h - inset, radius); }, kWhite);
    c.Save(dir + "/" + name);
}

void Coin(const std::string& dir) {
    Canvas c(128, 128);
    // The darker disc sits 6 pixels lower, so its bottom edge shows as the coin's thickness.
    c.Fill([](float x, float y) { return Circle(x, y, 64, 68, 58); }, Hex(0xc97d0a));
    c.Fill([](float x, float y) { return Circle(x, y, 64, 62, 58); }, Hex(0xffc93c));
    // A band from radius 38 to 46.
    c.Fill([](float x, float y) { return std::abs(Circle(x, y, 64, 62, 42)) - 4; }, Hex(0xe9a417));
    // A simple star in the middle.
    c.Fill(
        [](float x, float y) {
            float d = 1e9f;
            for (int i = 0; i < 5; ++i) {
                // Starts straight up, as y points down, and steps 72 degrees; the five spokes
                // merge through the minimum.
                const float a = -static_cast<float>(M_PI) / 2 + i * 2 * static_cast<float>(M_PI) / 5;
                d = std::min(d, Segment(x, y, 64, 62, 64 + 26 * std::cos(a), 62 + 26 * std::sin(a), 7));
            }
            return d;
        },
        Hex(0xfff3c4));
    c.Save(dir + "/Coin.png");
}

void Hand(const std::string& dir) {
    Canvas c(256, 256);
    // grow widens each part by the same amount, so drawing the hand at 9 in ink and again at 0 in
    // white leaves an even outline around the whole silhouette, with no ink lines where parts
    // overlap.
    auto hand = [](float x, float y, float grow) {
        float d = Segment(x, y, 118, 40, 118, 130, 22 + grow);                  // index finger
        d = std::min(d, RoundRect(x, y, 92 - grow, 110 - grow, 206 + grow, 226 + grow, 42 + grow)); // palm
        d = std::min(d, Segment(x, y, 150, 112, 150, 138, 20 + grow));          // knuckles
        d = std::min(d, Segment(x, y, 178, 118, 178, 142, 19 + grow));
        d = std::min(d, Segment(x, y, 96, 150, 64, 124, 18 + grow));            // thumb
        return d;
    };
    c.Fill([&](float x, float y) { return hand(x, y, 9); }, kInk);
    c.Fill([&](float x, float y) { return hand(x, y, 0); }, kWhite);
    // Tap ripple around the fingertip.
    c.Fill([](float x, float y) { return Arc(x, y, 118, 40, 34, 4, -2.6f, -0.5f); }, Hex(0xffffff, 0.9f));
    c.Save(dir + "/Hand.png");
}

void Vibration(const std::string& dir, bool on) {
    Canvas c(128, 128);
    c.Fill([](float x, float y) { return RoundRect(x, y, 44, 22, 84, 106, 10); }, kWhite);
    // Cuts the screen out, leaving a frame 8 pixels wide at the sides, 10 at the top and 14 at the
    // bottom.
    c.Erase([](float x, float y) { return RoundRect(x, y, 52, 32, 76, 92, 4); });
    c.Fill([](float x, float y) { return Circle(x, y, 64, 99, 3); }, kWhite);
    // Mirrors the two bars around x = 64: the longer at 32 and 96, the shorter at 18 and 110.
    for (float side : {-1.f, 1.f}) {
        c.Fill([side](float x, float y) { return Segment(x, y, 64 + side * 32, 44, 64 + side * 32, 84, 4.5f); }, kWhite);
        c.Fill([side](float x, float y) { return Segment(x, y, 64 + side * 46, 52, 64 + side * 46, 76, 4.5f); }, kWhite);
    }
    if (!on) {
        // Must come after the white shapes: it clears a band of half-width 12, and the red slash
        // of half-width 6 then keeps a 6-pixel transparent gap on both sides.
        c.Erase([](float x, float y) { return Segment(x, y, 24, 24, 104, 104, 12); });
        c.Fill([](float x, float y) { return Segment(x, y, 26, 26, 102, 102, 6); }, Hex(0xff5a5f));
    }
    c.Save(dir + (on ? "/VibOn.png" : "/VibOff.png"));
}

void Restart(const std::string& dir) {
    Canvas c(128, 128);
    // Spans 5.1 radians, leaving a gap of about 1.2 just left of the top.
    c.Fill([](float x, float y) { return Arc(x, y, 64, 66, 36, 8, -1.2f, 3.9f); }, kWhite);
    const float a = -1.2f, ex = 64 + 36 * std::cos(a), ey = 66 + 36 * std::sin(a);
    c.Fill([&](float x, float y) { return Triangle(x, y, ex - 20, ey - 16, ex + 18, ey + 4, ex - 12, ey + 24) - 1; },
           kWhite);
    c.Save(dir + "/Restart.png");
}

void Arrow(const std::string& dir) {
    Canvas c(128, 128);
    // Both strokes go into one field, so their joint at (80, 64) is blended once.
    c.Fill([](float x, float y) {
        return std::min(Segment(x, y, 40, 30, 80, 64, 11), Segment(x, y, 80, 64, 40, 98, 11));
    }, kWhite);
    c.Save(dir + "/Arrow.png");
}

void Circles(const std::string& dir) {
    Canvas disc(128, 128);
    disc.Fill([](float x, float y) { return Circle(x, y, 64, 64, 62); }, kWhite);
    disc.Save(dir + "/Circle.png");
    // The transition's iris: opaque outside a round hole that touches the edges.
    Canvas iris(512, 512);
    // A constant -1 counts as inside everywhere, so the whole canvas is filled.
    iris.Fill([](float, float) { return -1.f; }, Hex(0x1b1f2b));
    // Radius 255 around 256 leaves the outermost rows and columns opaque.
    iris.Erase([](float x, float y) { return Circle(x, y, 256, 256, 255); });
    iris.Save(dir + "/Iris.png");
}

// The on-screen stick: a ring with a faint dark fill, and a knob. Each is white edged with
// dark ink, so the pair reads on light floors (the ink) and on dark ones (the white).
void Joystick(const std::string& dir) {
    Canvas ring(256, 256);
    ring.Fill([](float x, float y) { return Circle(x, y, 128, 128, 126); }, Hex(0x1b1f2b, 0.22f));
    // Ink covers radius 106 to 126 and the white above it 110 to 122, so 4 pixels of ink edge it
    // on both sides.
    ring.Fill([](float x, float y) { return std::abs(Circle(x, y, 128, 128, 116)) - 10; }, Hex(0x1b1f2b, 0.55f));
    ring.Fill([](float x, float y) { return std::abs(Circle(x, y, 128, 128, 116)) - 6; }, Hex(0xffffff, 0.9f));
    ring.Save(dir + "/JoystickRing.png");
    Canvas knob(128, 128);
    // Reaches y = 127, just inside the canvas, and shows 5 pixels below the knob.
    knob.Fill([](float x, float y) { return Circle(x, y, 64, 67, 60); }, Hex(0x000000, 0.25f));
    knob.Fill([](float x, float y) { return Circle(x, y, 64, 62, 60); }, Hex(0x1b1f2b, 0.7f));
    knob.Fill([](float x, float y) { return Circle(x, y, 64, 62, 54); }, kWhite);
    knob.Save(dir + "/JoystickKnob.png");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_sprites <output folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    // Save needs the folder to exist. One that is already there is no error, and failures arrive
    // in ec instead of as an exception.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "gen_sprites: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    RoundedShape(dir, "Pill.png", 512, 128, 64, false);
    RoundedShape(dir, "Button.png", 560, 168, 76, true);
    RoundedShape(dir, "Panel.png", 900, 640, 72, true);
    RoundedShape(dir, "Card.png", 640, 300, 48, false);
    RoundedShape(dir, "Bar.png", 512, 48, 24, false);
    RoundedShape(dir, "IconButton.png", 144, 144, 44, true);
    Coin(dir);
    Hand(dir);
    Vibration(dir, true);
    Vibration(dir, false);
    Restart(dir);
    Arrow(dir);
    Circles(dir);
    Joystick(dir);
    std::printf("gen_sprites: wrote the sprites to %s\n", dir.c_str());
    return 0;
}
