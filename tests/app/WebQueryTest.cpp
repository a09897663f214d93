// The page's query string: the desktop options the browser build takes, and hostile queries
// refused with a line naming the key and the value.

#include "app/web/WebQuery.hpp"

#include <gmock/gmock.h>

namespace {

using app::ParseWebQuery;
using app::WebOptions;
using ::testing::HasSubstr;

TEST(WebQueryTest, ReadsTheOptions) {
    WebOptions o;
    std::string error;
    // The seed is above 4294967295, the largest 32-bit value, so it also checks that no upper bits
    // are lost.
    ASSERT_TRUE(ParseWebQuery("?autoplay=1&levels=3&seed=18446744073&frames=600&log-level=warning&scene=Level_2",
                              o, error))
        << error;
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.levels, 3);
    EXPECT_TRUE(o.seeded);
    EXPECT_EQ(o.seed, 18446744073u);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.logLevel, "warning");
    EXPECT_EQ(o.scene, "Level_2");
    EXPECT_FALSE(o.headless);

    WebOptions flags;
    // The leading question mark is optional. A flag is on when it is bare, empty after the equals
    // sign, 1 or true.
    ASSERT_TRUE(ParseWebQuery("headless&show-fps=true&dev-keys=0&autoplay=", flags, error)) << error;
    EXPECT_TRUE(flags.headless);
    EXPECT_TRUE(flags.showFps);
    EXPECT_FALSE(flags.devKeys);
    EXPECT_TRUE(flags.autoplay);

    WebOptions none;
    EXPECT_TRUE(ParseWebQuery("", none, error));
    EXPECT_TRUE(ParseWebQuery("?", none, error));
    // %32 is the character 2, so levels becomes 2.
    EXPECT_TRUE(ParseWebQuery("?&&levels=%32&", none, error)) << error; // empty parts, an escape
    EXPECT_EQ(none.levels, 2);
    EXPECT_FALSE(none.autoplay);
}

TEST(WebQueryTest, HostileQueriesGetOneClearError) {
    struct Case {
        std::string query;
        std::string says;
    };
    // The long levels value exceeds even an unsigned 64-bit integer. The long seed would fit one
    // but is above the signed limit of 9223372036854775807, and is refused too. An empty value,
    // fine for a flag, is an error for a number. %00 decodes to a NUL, which the message shows as
    // a question mark.
    const Case cases[] = {
        {"?levels=abc", "?levels=abc: \"abc\" is not a whole number from 1 up"},
        {"?levels=0", "from 1 up"},
        {"?levels=-3", "from 1 up"},
        {"?levels=99999999999999999999", "from 1 up"},
        {"?levels=", "from 1 up"},
        {"?frames=1e3", "from 1 up"},
        {"?seed=-1", "from 0 up"},
        {"?seed=12345678901234567890", "from 0 up"},
        {"?seed=", "from 0 up"},
        {"?autoplay=yes", "?autoplay=yes: expected 1, 0, true or false"},
        {"?log-level=loud", "expected trace"},
        {"?scene=../../etc/passwd", "letters, digits"},
        {"?scene=", "letters, digits"},
        {"?levels=1&levels=2", "given twice"},
        {"?hack=1", "unknown option \"hack\""},
        {"?%zz=1", "broken %-escape"},
        {"?levels=%4", "broken %-escape"},
        {"?levels=%00", "?levels=?: "},
        {"?" + std::string(5000, 'a'), "characters long"},
    };
    for (const Case& c : cases) {
        WebOptions o;
        std::string error;
        EXPECT_FALSE(ParseWebQuery(c.query, o, error)) << c.query;
        // Cut to 80 characters for the 5000-character query.
        EXPECT_THAT(error, HasSubstr(c.says)) << c.query.substr(0, 80);
        // Holds for that query too, so the message cannot echo it whole.
        EXPECT_LT(error.size(), 200u) << "one short line";
    }
}

} // namespace
