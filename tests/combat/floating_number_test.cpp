/*
 * Checks the numbers that float up from hits, first as composed text and then as pooled objects in
 * the running game. Hits create the numbers, and a helper turns the visible glyphs of each active
 * one back into text so the tests can compare what a player would read. The remaining checks cover
 * their rise, lifetime and limit, and that showing them leaves the game's random sequence
 * untouched.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/combat_fixture.h"
#include "combat/enemy.h"
#include "combat/floating_number.h"
#include "combat/object_pool_manager.h"
#include "core/reward_flights.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"

namespace morvale::combat_testing {
namespace {

// Only the returned number of characters is read from the buffer, so the text needs no terminator.
std::string Composed(float amount, bool plus) {
    std::array<char, FloatingNumber::kGlyphs> out{};
    const size_t n = FloatingNumber::Compose(amount, plus, out);
    return std::string(out.data(), n);
}

// Halves round up (7.5 shows 8) and negative amounts show 0. Large amounts change to thousands,
// 123456 to 123K, and huge ones stop at the largest value that fits; the plus takes one glyph, so
// that limit drops from 999999K to +99999K.
TEST(FloatingNumberCompose, ShowsWholeAmountsThatFitItsGlyphs) {
    const struct {
        float amount;
        bool plus;
        const char* shown;
    } cases[] = {
        {0.0f, false, "0"},          {7.4f, false, "7"},         {7.5f, false, "8"},   {137.0f, false, "137"},
        {99999.0f, false, "99999"},  {123456.0f, false, "123K"}, {15.0f, true, "+15"}, {-3.0f, false, "0"},
        {9.9e12f, false, "999999K"}, {9.9e12f, true, "+99999K"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Composed(c.amount, c.plus), c.shown) << c.amount;
    }
}

// The visible glyphs of the shown damage numbers, as text.
std::vector<std::string> ShownNumbers() {
    std::vector<std::string> shown;
    for (const auto& object : ObjectPoolManager::Instance->pooledObjects()) {
        const auto* number =
            object && object->activeSelf() ? object->GetComponent<FloatingNumber>() : nullptr;
        // Other pooled objects, and floating numbers under another name such as a reward's coin,
        // are left out.
        if (number == nullptr || object->name.find("DamageNumber") == std::string::npos) {
            continue;
        }
        std::string text;
        for (const auto& glyph : number->glyphs) {
            // Unused glyphs stay in the array with an alpha of zero, so the colour decides what
            // belongs to the text.
            if (glyph && glyph->color.a > 0) {
                // The last letter of the sprite's name is the character it draws, so a visible
                // glyph must have a name that is not empty.
                text += glyph->sprite.substr(glyph->sprite.size() - 1);
            }
        }
        shown.push_back(text);
    }
    return shown;
}

using FloatingNumberTest = CombatTest;

TEST_F(FloatingNumberTest, AHitFloatsItsDamageUpAndTheNumberGoesBackToThePool) {
    Enemy* enemy = SpawnAt(0, {0, 3, 0});  // 100 health
    enemy->Hit(12, false);
    enemy->Hit(30, true);
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"12", "30"}));
    // The critical one is the larger, with its mark.
    platform::GameObject* critical = nullptr;
    // The leading digit tells the two apart: 30 starts with 3 and 12 with 1.
    for (const auto& object : ObjectPoolManager::Instance->pooledObjects()) {
        if (object->activeSelf() && object->GetComponent<FloatingNumber>() != nullptr &&
            object->GetComponent<FloatingNumber>()->glyphs[0]->sprite.ends_with("3")) {
            critical = object.Get();
        }
    }
    ASSERT_NE(critical, nullptr);
    const float y = critical->position().y;
    // A third of a second is enough to see it rise and grow while it is still shown.
    engine.StepFrames(20);
    EXPECT_GT(critical->position().y, y);
    EXPECT_GT(critical->GetComponent<FloatingNumber>()->glyphs[0]->size.x,
              FloatingNumber::kGlyphSize.x * 1.3f);
    EXPECT_GT(critical->GetComponent<FloatingNumber>()->icon->color.a, 0);
    // The whole lifetime passes again, with two frames to spare, so both numbers have surely
    // expired.
    engine.StepFrames(static_cast<int32_t>(FloatingNumber::kLifetime * 60) + 2);
    EXPECT_TRUE(ShownNumbers().empty());

    // A storm of hits shows no more than so many numbers at once: the latest ones.
    for (int i = 0; i < static_cast<int>(FloatingNumber::kMostShown) + 5; ++i) {
        // Each hit takes only 1 because the enemy has 58 health left and must survive them all: a
        // hit on a dead one shows no number. No frame runs in between, so none of them expires.
        enemy->Hit(1, false);
    }
    EXPECT_EQ(ShownNumbers().size(), FloatingNumber::kMostShown);
}

TEST_F(FloatingNumberTest, NumbersDrawNothingFromTheGamesRandomnessAndAKillsBoltsFly) {
    // Waiting flights are static state and could be left over from an earlier test.
    RewardFlights::Clear();
    Enemy* enemy = SpawnAt(3, {0, 3, 0});  // 10 health, reward 5
    platform::Random::InitState(7);
    const float expected = platform::Random::value();
    // Seeding again rewinds the sequence. If either hit drew a random value, the next draw would
    // no longer equal the first one after seed 7.
    platform::Random::InitState(7);
    enemy->Hit(4, false);
    enemy->Hit(1, true);
    EXPECT_EQ(platform::Random::value(), expected);
    // The killing hit's damage and the reward's coin; a hit on the dead shows nothing more.
    enemy->Hit(20, false);
    enemy->Hit(5, false);
    // 4 and 1 leave 5 of the 10 health, 20 kills, and the last 5 is missing because the enemy was
    // already dead.
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"4", "1", "20"}));
    EXPECT_EQ(RewardFlights::waiting(), 1u);
}

}  // namespace
}  // namespace morvale::combat_testing
