/*
 * Plays the daily sign-in through short runs of the game that meet only in a save file. Each test
 * stores a record, or leaves none, then starts an EngagementRun on the same path at a chosen time
 * and lets some seconds pass. It then compares the manager's public state, the gold and the saved
 * record. A record must be stored before the run that is to load it. The last test also builds a
 * small dialog and hands it to the started manager.
 */
#include "engagement/SignInManager.h"

#include <gtest/gtest.h>

#include "engagement/EngagementFixture.h"
#include "platform/l10n/LocalizedText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using fixture::EngagementRun;

namespace {

/// A record of the cycle at day `index` with the days before it (and `todayClaimed`, today) claimed, the last claim
/// at `signInTime`.
SignInData Cycle(int index, bool todayClaimed, std::int64_t signInTime) {
  // `index` must lie in 0..6, since it picks an element of the seven days. Cycle(2, true, t) marks
  // days 0, 1 and 2 as claimed; Cycle(2, false, t) marks only 0 and 1.
  SignInData record = fixture::SevenDays();
  record.index = index;
  record.signInTime = signInTime;
  for (int d = 0; d < index; ++d) record.data[size_t(d)].isReceived = true;
  record.data[size_t(index)].isReceived = todayClaimed;
  return record;
}

class SignInManagerTest : public ::testing::Test {
 protected:
  void Store(const SignInData& record) { platform::SaveStore(save.path).SaveRecord("SignInData", record.ToJson()); }
  // Opens the store anew from the path, so it shows what was saved and not what a manager holds in
  // memory. The result is dereferenced unchecked: call it only when a sound record has been saved.
  SignInData Stored() const {
    std::string why;
    return *SignInData::FromJson(platform::SaveStore(save.path).LoadRecord("SignInData", {}), why);
  }

  // GoogleTest builds a fresh fixture for each test, while the runs inside one test share this
  // file and so carry progress from one to the next.
  fixture::SaveFile save{"sign-in"};
};

}  // namespace

TEST_F(SignInManagerTest, TheDayCheckMovesOnOneClaimedDayAtATimeAndRestartsAfterTheSeventh) {
  struct Case {
    const char* what;
    SignInData stored;
    std::int64_t now;
    int index;
    bool anyClaimed;  // some day of the cycle is still marked claimed
  };
  const std::int64_t claimed = fixture::kNoonUtc;
  // The second and third rows lie one second apart on either side of the day boundary: index 2
  // stays at kNextDay - 1 and becomes 3 at kNextDay. Three days' absence also gives 3, not 5, and
  // an unclaimed index 4 stays 4. Only the wrap from 6 to 0 clears the claimed marks.
  const Case cases[] = {
      {"a fresh record stays at day 1", fixture::SevenDays(), fixture::kNoonUtc, 0, false},
      {"the same UTC+8 day keeps the day", Cycle(2, true, claimed), fixture::kNextDay - 1, 2, true},
      {"the next UTC+8 day moves on", Cycle(2, true, claimed), fixture::kNextDay, 3, true},
      {"three days later moves on by one only", Cycle(2, true, claimed), claimed + 3 * fixture::kDay, 3, true},
      {"an unclaimed day is not lost", Cycle(4, false, claimed), claimed + 2 * fixture::kDay, 4, true},
      {"after day 7 the cycle starts again", Cycle(6, true, claimed), fixture::kNextDay, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store(c.stored);
    EngagementRun run(save.path, c.now);
    SignInManager& signIn = run.AddSignIn();
    run.Seconds(0.6);  // the check runs at 0.5 s
    EXPECT_EQ(signIn.mSignInData.index, c.index);
    // Gathers the marks of all seven days, so one mark left over after the restart at day 0 would
    // show.
    bool anyClaimed = false;
    for (const SignInDetailsData& day : signIn.mSignInData.data) anyClaimed |= day.isReceived;
    EXPECT_EQ(anyClaimed, c.anyClaimed);
    // The move has to reach the file too, or the next start would work from the old day.
    EXPECT_EQ(Stored().index, c.index) << "saved";
  }
}

TEST_F(SignInManagerTest, AClaimPaysTheDayOnceAndTheNextStartThatDayLeavesTheIconHidden) {
  {
    // The inner block ends this run before the second one opens the same save.
    EngagementRun run(save.path, fixture::kNoonUtc);
    SignInManager& signIn = run.AddSignIn();
    run.Seconds(0.6);
    EXPECT_TRUE(signIn.remind->activeSelf()) << "day 1 waits";
    EXPECT_TRUE(signIn.icon->activeSelf());
    // Sets the moment of the claim apart from the start, so the saved kNoonUtc + 30 can only be
    // the time of the claim.
    run.clock.Advance(std::chrono::seconds(30));
    // Day 0 is worth 100, so a second payment would show as 200.
    signIn.ReceiveSignInReward(false);
    signIn.ReceiveSignInReward(false);
    EXPECT_EQ(run.game->GoldCoinNum(), 100) << "paid once; without a display at once";
    EXPECT_FALSE(signIn.remind->activeSelf());
    EXPECT_FALSE(signIn.icon->activeSelf());
    EXPECT_EQ(Stored().signInTime, fixture::kNoonUtc + 30);
    EXPECT_TRUE(Stored().data[0].isReceived);
  }
  // One minute before the UTC+8 day changes: much later than the claim, yet still the same sign-in
  // day, so the index stays 0.
  EngagementRun later(save.path, fixture::kNextDay - 60);
  SignInManager& signIn = later.AddSignIn();
  later.Seconds(0.6);
  EXPECT_FALSE(signIn.icon->activeSelf()) << "claimed today: the icon hides";
  EXPECT_EQ(signIn.mSignInData.index, 0);
  // A doubled claim that got past the claimed mark would add 200 and leave 300.
  signIn.ReceiveSignInReward(true);
  EXPECT_EQ(later.game->GoldCoinNum(), 100) << "today is claimed, doubled or not";
}

TEST_F(SignInManagerTest, ADoubledClaimPaysTwiceTheDaysGold) {
  // Day 3 is still unclaimed, so the check leaves the index at 3 although a day has gone by. That
  // day's gold is 400, which makes 800 when doubled.
  Store(Cycle(3, false, fixture::kNoonUtc - fixture::kDay));
  EngagementRun run(save.path, fixture::kNoonUtc);
  SignInManager& signIn = run.AddSignIn();
  run.Seconds(0.6);
  signIn.ReceiveSignInReward(true);
  EXPECT_EQ(run.game->GoldCoinNum(), 2 * 400);
}

TEST_F(SignInManagerTest, AnUnreadableRecordIsKeptAsideAndTheCycleStartsAfresh) {
  // A cycle on day 0 whose first day is `first`, the other six sound.
  const auto withFirstDay = [](const std::string& first) {
    // Days 1 to 6 are sound, so a complaint can only be about the first day.
    std::string days = first;
    for (int d = 1; d < SignInData::Days; ++d) days += R"(, {"dayMessage": "", "type": 0, "num": 1, "isReceived": false})";
    return R"({"index": 0, "signInTime": 0, "data": [)" + days + "]}";
  };
  // The rows also pin the order of the checks. The third has both a bad time and no days, and the
  // time is reported; the first has both no days and a bad index, and the number of days is
  // reported. The second row needs seven sound days to get as far as its index.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"index": -1, "signInTime": 0, "data": []})", "holds 0 days, not 7"},
      {R"({"index": 7, "signInTime": 0, "data": [)"
       R"({"dayMessage": "", "type": 0, "num": 1, "isReceived": false}, {"dayMessage": "", "type": 0, "num": 1, "isReceived": false},)"
       R"({"dayMessage": "", "type": 0, "num": 1, "isReceived": false}, {"dayMessage": "", "type": 0, "num": 1, "isReceived": false},)"
       R"({"dayMessage": "", "type": 0, "num": 1, "isReceived": false}, {"dayMessage": "", "type": 0, "num": 1, "isReceived": false},)"
       R"({"dayMessage": "", "type": 0, "num": 1, "isReceived": false}]})",
       "has the day index 7, outside 0..6"},
      {R"({"index": 0, "signInTime": "yesterday", "data": []})", "has no 64-bit \"signInTime\""},
      {withFirstDay(R"({"dayMessage": "", "type": 0, "num": -1000, "isReceived": false})"),
       "has a day 0 that has a negative \"num\""},
      {withFirstDay(R"({"dayMessage": "", "type": 3, "num": 1000, "isReceived": false})"),
       "has a day 0 that has a \"type\" that is not one"},
  };
  for (auto [stored, why] : cases) {
    SCOPED_TRACE(why);
    // Clears what the row before left behind, including its kept-aside record.
    save.Remove();
    fixture::PutRaw(save.path, "SignInData", stored);
    EngagementRun run(save.path, fixture::kNoonUtc);
    SignInManager& signIn = run.AddSignIn();
    // Loading happens at the start, well before the day check at 0.5 s.
    run.Seconds(0.1);
    EXPECT_EQ(run.Count(std::string("SAVE: record \"SignInData\" ") + why +
                        "; kept aside as \"SignInData.unreadable\"; using the default"),
              1);
    // The old text must survive unchanged under the new key, so that nothing of the player's
    // record is lost.
    EXPECT_EQ(fixture::RawValue(save.path, "SignInData.unreadable"), stored);
    EXPECT_EQ(signIn.mSignInData, fixture::SevenDays());
  }
}

namespace {

/// The sign-in dialog's "Content" in small: seven day items, "Double" and "Receive".
platform::SceneObject& AddDialogContent(platform::Scene& scene) {
  // The scene owns the tree, and the returned reference points into it. The outer object and the
  // list of days are both called "Content", so the test finds the list by searching from the outer
  // one.
  platform::SceneObject& content = scene.AddRoot(std::make_unique<platform::SceneObject>("Content"));
  platform::SceneObject& days = content.CreateChild("Content");
  // The order of creation matters: child d of the list is day d, though its name counts from 1.
  for (int d = 0; d < SignInData::Days; ++d) {
    platform::SceneObject& item = days.CreateChild("Day" + std::to_string(d + 1));
    item.AddComponent<platform::Image>();
    item.AddComponent<platform::Button>();
    item.CreateChild("Mask");
    platform::SceneObject& title = item.CreateChild("Title");
    title.AddComponent<platform::Text>();
    title.AddComponent<platform::LocalizedText>();
    item.CreateChild("Num").AddComponent<platform::Text>();
  }
  content.CreateChild("Double");
  content.CreateChild("Receive");
  return content;
}

}  // namespace

TEST_F(SignInManagerTest, DayItemsShowTheirGoldStateAndTheLastDaysOwnBackgrounds) {
  Store(Cycle(2, false, fixture::kNoonUtc - fixture::kDay));
  EngagementRun run(save.path, fixture::kNoonUtc);
  SignInManager& signIn = run.AddSignIn();
  run.Seconds(0.1);  // started: the record is loaded
  platform::SceneObject& content = AddDialogContent(run.scene);
  // InitSignInData works on these references, so all four are set before it is called.
  signIn.content.Reset(&content);
  signIn.dayContent.Reset(content.Find("Content"));
  signIn.doubleReceive.Reset(content.Find("Double"));
  signIn.receive.Reset(content.Find("Receive"));
  signIn.InitSignInData();

  const platform::SceneObject& days = *signIn.dayContent;
  // Both lambdas look the item up at every call, so they serve before and after a claim.
  auto sprite = [&](int d) { return days.GetChild(d)->GetComponent<platform::Image>()->sprite; };
  auto pressable = [&](int d) { return days.GetChild(d)->GetComponent<platform::Button>()->interactable(); };
  EXPECT_EQ(sprite(0), "day_lit") << "claimed";
  EXPECT_EQ(sprite(2), "day_lit") << "current";
  EXPECT_EQ(sprite(3), "day");
  EXPECT_EQ(sprite(6), "last");
  EXPECT_TRUE(days.GetChild(1)->Find("Mask")->activeSelf());
  EXPECT_FALSE(days.GetChild(2)->Find("Mask")->activeSelf());
  EXPECT_FALSE(pressable(1));
  EXPECT_TRUE(pressable(2)) << "only today's item can be pressed";
  EXPECT_FALSE(pressable(3));
  EXPECT_EQ(days.GetChild(4)->Find("Num")->GetComponent<platform::Text>()->text, "+500");
  EXPECT_EQ(days.GetChild(6)->Find("Title")->GetComponent<platform::LocalizedText>()->GetTerm(), "Day7");
  EXPECT_TRUE(signIn.receive->activeSelf());
  EXPECT_TRUE(signIn.doubleReceive->activeSelf());

  // Runs the item's own click handler, which claims the day undoubled: day 2 pays 300. The items
  // must show the claim without another InitSignInData.
  days.GetChild(2)->GetComponent<platform::Button>()->onClick.Invoke();
  EXPECT_EQ(run.game->GoldCoinNum(), 300) << "today's item claims today";
  EXPECT_TRUE(days.GetChild(2)->Find("Mask")->activeSelf());
  EXPECT_FALSE(pressable(2));
  EXPECT_FALSE(signIn.receive->activeSelf());
  EXPECT_FALSE(signIn.doubleReceive->activeSelf());

  // Puts the manager on the last day without a restart, then fills the same items again. Day 6 has
  // its own pair of backgrounds, "last" and "last_lit", where the others use "day" and "day_lit".
  Store(Cycle(6, false, fixture::kNoonUtc - fixture::kDay));
  signIn.mSignInData = Stored();
  signIn.InitSignInData();
  EXPECT_EQ(sprite(6), "last_lit") << "the last day, current";
}
