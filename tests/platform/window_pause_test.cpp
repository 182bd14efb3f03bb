/*
 * Feeds sequences of window events to WindowPause and checks what each one reports: true when the
 * pause begins, false when it ends, and nothing when the state stays the same. Focus events alone
 * report nothing.
 */
#include "platform/window_pause.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace morvale::platform {
namespace {

using Event = WindowPause::Event;

TEST(WindowPause, OnlyAMinimisedOrHiddenWindowPausesAndEachChangeIsToldOnce) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        // Runs parallel to events, one entry per event. In "hidden while minimised", Restored
        // gives nullopt because the window is still hidden, and Shown then gives false.
        std::vector<std::optional<bool>> changes;
    };
    const Case cases[] = {
        {"Alt-Tab and back", {Event::FocusLost, Event::FocusGained}, {std::nullopt, std::nullopt}},
        {"minimised and restored", {Event::Minimised, Event::Restored}, {true, false}},
        {"minimised after the focus went",
         {Event::FocusLost, Event::Minimised, Event::Restored, Event::FocusGained},
         {std::nullopt, true, false, std::nullopt}},
        {"hidden and shown", {Event::Hidden, Event::Shown}, {true, false}},
        {"hidden while minimised",
         {Event::Minimised, Event::Hidden, Event::Restored, Event::Shown},
         {true, std::nullopt, std::nullopt, false}},
        {"minimised twice",
         {Event::Minimised, Event::Minimised, Event::Restored},
         {true, std::nullopt, false}},
        {"shown from minimised", {Event::Minimised, Event::Shown}, {true, false}},
    };
    for (const Case& c : cases) {
        WindowPause pause;
        // Guards the loop below, which indexes both lists with the same i.
        ASSERT_EQ(c.events.size(), c.changes.size()) << c.name;
        for (size_t i = 0; i < c.events.size(); ++i) {
            EXPECT_EQ(pause.On(c.events[i]), c.changes[i]) << c.name << ", event " << i;
        }
        // Every sequence in the table ends with the window visible again, so the pause must be
        // over.
        EXPECT_FALSE(pause.paused()) << c.name;
    }
}

}  // namespace
}  // namespace morvale::platform
