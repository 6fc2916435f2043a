#include "game/stage/BountyForecast.h"

#include <gtest/gtest.h>

#include <string>

#include "game/GameWorld.h"

namespace {

// The win card says what the pending bounty buys at the next kingdom visit: tiers at the cost the
// kingdom counts them (1000 for the first, 2219 for the second, ...), and a castle piece for each
// ten-tier band reached, while the castle has pieces left.
TEST(BountyForecastTest, TheCardCountsTiersAndCastlePiecesAsTheKingdomWill) {
    TempDir data;
    gametest::GameWorld game(data.path());  // a world's game state behind Macros
    struct Case {
        int tier, fill, bounty;
        const char* line;
    } cases[] = {
        {0, 0, 999, "At the kingdom: 99% of the next tier"},
        {0, 0, 1000, "At the kingdom: +1 tier,\n9 more to the next castle piece"},
        {0, 0, 3219, "At the kingdom: +2 tiers,\n8 more to the next castle piece"},
        {0, 500, 2719, "At the kingdom: +2 tiers,\n8 more to the next castle piece"},
        {0, 0, 72833, "At the kingdom: +10 tiers\nand a new castle piece!"},
        {0, 0, 307347, "At the kingdom: +20 tiers\nand 2 castle pieces!"},
        {9, 0, 14125, "At the kingdom: +1 tier\nand a new castle piece!"},
        {129, 0, 1000000, "At the kingdom: +3 tiers\nand a new castle piece!"},  // the last of 13
        {140, 0, 1000000, "At the kingdom: +3 tiers!"},                          // none left to raise
        {5, 0, 0, "At the kingdom: 0% of the next tier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tier) + " + " + std::to_string(c.bounty));
        EXPECT_EQ(game::BountyForecast::Line(c.tier, c.fill, c.bounty), c.line);
    }
}

} // namespace
