// Progress bars: the fill fraction of an image bar and the size of a stretched bar, including
// a bar whose maximum is 0.

#include "TestSupport.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/Managers/Menu/FillPanel.hpp"

#include <memory>

using Kestrun::Utility::FillDirection;
using Kestrun::Utility::FillImageFillPanel;
using Kestrun::Utility::SpriteTypeFillPanel;

namespace {

// Checks how two kinds of progress bar turn a value and a maximum into what an image shows. Each
// test puts the bar on the image's own object, sets its fields, calls SetFill and reads the result
// from the image, as a fill amount or as a rectangle size. The stretched bars need a frame between
// setting the fields and the first fill, because their range is worked out when they start.
class FillPanelTest : public testing_support::EngineTest {
protected:
    engine::Image* MakeImage() {
        auto* go = engine::GameObject::Create("Bar");
        go->AddComponent<engine::RectTransform>();
        auto* image = go->AddComponent<engine::Image>();
        // The unequal sides let a test tell which one was stretched and that the other kept its 50
        // or 30.
        image->rectTransform()->SetSizeDelta({50, 30});
        return image;
    }
};

// The expected value is a fraction for the image bar and a width for the stretched one.
struct FillCase {
    float maxValue, value, expected;
};

TEST_F(FillPanelTest, ImageBarFillsByValueOverMaximum) {
    auto* image = MakeImage();
    auto* bar = image->gameObject()->AddComponent<FillImageFillPanel>();
    bar->fillImage = image;
    const FillCase cases[] = {
        {10, 5, 0.5f}, {10, 15, 1.f}, {10, -2, 0.f}, // kept within 0..1 by the image
        {0, 3, 1.f},   {0, 0, 0.f},   {0, -1, 0.f},  // no maximum: full for a positive value
    };
    for (const auto& c : cases) {
        bar->maxValue = c.maxValue;
        bar->SetFill(c.value);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.expected) << "max " << c.maxValue << " value " << c.value;
    }
}

TEST_F(FillPanelTest, SpriteBarStretchesBetweenMinAndMaxWidth) {
    auto* image = MakeImage();
    auto* bar = image->gameObject()->AddComponent<SpriteTypeFillPanel>();
    bar->fillImage = image;
    bar->minWidth = 20;
    bar->maxWidth = 220;
    Frames(1); // Start works out the range
    // The width is 20 plus the kept fraction of the 200 between the limits: 5 of 10 gives 120,
    // while -3 and 15 stop at 20 and 220. With a maximum of 0, a positive value gives the full
    // width and 0 the smallest.
    const FillCase cases[] = {
        {10, 5, 120}, {10, -3, 20}, {10, 15, 220}, {0, 4, 220}, {0, 0, 20},
    };
    for (const auto& c : cases) {
        bar->maxValue = c.maxValue;
        bar->SetFill(c.value);
        EXPECT_FLOAT_EQ(image->rectTransform()->rect().width, c.expected)
            << "max " << c.maxValue << " value " << c.value;
        EXPECT_FLOAT_EQ(image->rectTransform()->rect().height, 30); // the other side stays
    }
}

TEST_F(FillPanelTest, VerticalNativeSizeBarTakesTheSpriteHeightWhenItStarts) {
    auto* image = MakeImage();
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->width = 16;
    sprite->height = 300;
    image->sprite = sprite;
    auto* bar = image->gameObject()->AddComponent<SpriteTypeFillPanel>();
    bar->fillImage = image;
    bar->fillDirection = FillDirection::Vertical;
    bar->useNativeSize = true;
    bar->maxValue = 4;
    Frames(1);
    // The upper limit is held in maxWidth for a vertical bar too, here taken from the sprite's
    // height. Filling 2 of 4 then gives half of 300.
    EXPECT_FLOAT_EQ(bar->maxWidth, 300);
    bar->SetFill(2);
    EXPECT_FLOAT_EQ(image->rectTransform()->rect().height, 150);
    EXPECT_FLOAT_EQ(image->rectTransform()->rect().width, 50);
}

} // namespace
