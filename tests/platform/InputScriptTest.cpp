/*
 * Checks the replay of timed input written as text. Parse turns each line into an event, and Feed
 * passes on those due by the given time, pointer and key events to the Input and clock events to
 * the Device. The script keeps its place between calls, so a test feeds it rising times.
 */
#include <gtest/gtest.h>

#include "platform/InputScript.h"

using namespace platform;

TEST(InputScript, ReplaysEventsWhenTheyAreDueScaledToTheScreen) {
  InputScript script = InputScript::Parse("# walk right\n2.0 key 1\n3.0 down 270 700\n\n3.1 drag 330 700\n5 up 330 700\n",
                                          "walk.txt");
  // Six lines give four events: the comment and the blank line count for nothing.
  ASSERT_EQ(script.events().size(), 4u);
  Input input;
  script.Feed(2.5, input, Screen{1080, 1920});
  EXPECT_TRUE(input.GetKeyDown("1"));
  EXPECT_TRUE(input.TakePointerEvents().empty());
  // An event due at exactly the time given is included, so both the down and the drag come out.
  script.Feed(3.1, input, Screen{1080, 1920});
  const std::vector<PointerEvent> events = input.TakePointerEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, PointerEvent::Kind::Down);
  // Worked out from a 540 by 960 window: x is 270 * 2 = 540 and y is (960 - 700) * 2 = 520.
  EXPECT_EQ(events[0].screen, Vec2(540, 520));  // twice the reference window, y from the bottom
  EXPECT_EQ(events[1].screen, Vec2(660, 520));
  EXPECT_FALSE(script.finished());
  script.Feed(5.0, input, Screen{540, 960});
  EXPECT_TRUE(script.finished());
}

TEST(InputScript, ClockEventsJumpTheDeviceClockByOrToWholeSeconds) {
  using namespace std::chrono_literals;
  // A sign makes the number a jump from the present time; without one it is the Unix second to go
  // to.
  InputScript script = InputScript::Parse("1.0 clock +86400\n2.0 clock -60\n3.0 clock 1700064000\n", "c.txt");
  Device device;
  device.UseClock(std::make_unique<ManualClock>(UtcTime{1'000'000s}));
  Input input;
  script.Feed(1.0, input, Screen{}, &device);
  EXPECT_EQ(device.UtcNow(), UtcTime{1'086'400s});
  script.Feed(2.0, input, Screen{}, &device);
  EXPECT_EQ(device.UtcNow(), UtcTime{1'086'340s});
  script.Feed(3.0, input, Screen{}, &device);
  EXPECT_EQ(device.UtcNow(), UtcTime{1'700'064'000s});
}

TEST(InputScript, ClockJumpsOneAfterAnotherStopAtTheEndsOfTheCalendar) {
  using namespace std::chrono_literals;
  // Each jump is within what a line may ask for, but together they pass the end of the calendar.
  // The clock stops at the latest second, and on the way back at 0.
  InputScript script = InputScript::Parse(
      "1.0 clock +253402271999\n1.0 clock +253402271999\n1.0 clock +253402271999\n2.0 clock -253402271999\n"
      "2.0 clock -253402271999\n",
      "c.txt");
  Device device;
  device.UseClock(std::make_unique<ManualClock>(UtcTime{1'000'000s}));
  Input input;
  script.Feed(1.0, input, Screen{}, &device);
  EXPECT_EQ(device.UtcNow(), UtcTime{std::chrono::seconds(kLatestUnixSecond)});
  script.Feed(2.0, input, Screen{}, &device);
  EXPECT_EQ(device.UtcNow(), UtcTime{});
}

TEST(InputScript, MalformedLinesNameTheLine) {
  // Lines are counted from 1. The last case does not even fit 64 bits and still gets the message
  // about the range.
  const std::pair<const char*, const char*> cases[] = {
      {"1.0 key", "s.txt:1: \"key\" needs a key name"},
      {"1.0 key 1\nx down 1 2", "s.txt:2: expected"},
      {"1.0 down 1", "s.txt:1: \"down\" needs x and y pixels"},
      {"2.0 key 1\n1.0 key 1", "s.txt:2: time goes backwards"},
      {"1.0 tap 1 2", "s.txt:1: unknown event \"tap\""},
      {"1.0 up 1 2 3", "s.txt:1: unexpected \"3\""},
      {"1.0 clock", "s.txt:1: \"clock\" needs +seconds"},
      {"1.0 clock +1.5", "s.txt:1: \"clock\" needs whole seconds, not \"+1.5\""},
      {"1.0 clock +", "s.txt:1: \"clock\" needs whole seconds"},
      {"1.0 clock +99999999999999", "s.txt:1: \"clock\" needs seconds from -253402271999 to +253402271999, or a Unix "
                                    "second from 0 to 253402271999, not \"+99999999999999\""},
      {"1.0 clock -253402272000", "s.txt:1: \"clock\" needs seconds from -253402271999"},
      {"1.0 clock 253402272000", "s.txt:1: \"clock\" needs seconds from -253402271999"},
      {"1.0 clock 99999999999999999999", "s.txt:1: \"clock\" needs seconds from -253402271999"},
  };
  for (auto [text, message] : cases) {
    try {
      InputScript::Parse(text, "s.txt");
      // Reached only when the text parses without an error. The remaining cases still run.
      ADD_FAILURE() << text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
    }
  }
}
