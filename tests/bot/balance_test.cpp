#include <gtest/gtest.h>

#include "bot/bot_fixture.h"

namespace morvale::bot_testing {
namespace {

TEST(BotDebug, Run) {
    RunResult run = PlayHeadless(1, PlayerBot::Mode::Normal, 900, 10);
    std::printf("%s\n", run.report.dump(2).c_str());
}

}  // namespace
}  // namespace morvale::bot_testing
