/*
 * Checks calls scheduled by operation name on a component: when they run, in which order, and what
 * ends them. Probes write each Ping to the shared Journal, and the tests step the engine by fixed
 * frames of 1/30 s and then read the journal. Because frames rarely land on a due time, most
 * checks look a little before and a little after it.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

using testing_support::Journal;
using testing_support::Probe;

namespace {

// Counts pings from probes labelled "p" alone, which is the label MakeProbe gives by default.
long Pings() { return std::count(Journal().begin(), Journal().end(), "p:Ping"); }

Probe* MakeProbe(engine::Engine& engine, std::string label = "p") {
  auto* probe = engine.world().CreateObject("Caller")->AddComponent<Probe>();
  probe->label = std::move(label);
  return probe;
}

// The calls that ran, as "label:Ping", in the order they ran.
std::vector<std::string> PingsInOrder() {
  std::vector<std::string> pings;
  std::copy_if(Journal().begin(), Journal().end(), std::back_inserter(pings),
               [](const std::string& line) { return line.ends_with(":Ping"); });
  return pings;
}

}  // namespace

TEST(NamedCall, DelayedAndRepeatingCallsCountScaledTime) {
  engine::Engine engine(testing_support::TestConfig());
  Probe* probe = MakeProbe(engine);
  probe->CallLater("Ping", 0.5f);
  // 14 frames make 0.47 s, just short of the delay; the two after them reach 0.53 s.
  engine.StepFrames(14);
  EXPECT_EQ(Pings(), 0);
  EXPECT_TRUE(probe->IsCallPending("Ping"));
  engine.StepFrames(2);
  EXPECT_EQ(Pings(), 1);
  EXPECT_FALSE(probe->IsCallPending());

  probe->CallRepeating("Ping", 0.05f, 0.2f);
  engine::Time::SetTimeScale(0);
  engine.StepFrames(60);
  EXPECT_EQ(Pings(), 1) << "frozen time runs no call";
  engine::Time::SetTimeScale(1);
  // The next call would be due at 1.05 s, so five calls join the one already counted.
  engine.StepFrames(30);  // one second: calls at 0.05, 0.25, 0.45, 0.65, 0.85
  EXPECT_EQ(Pings(), 6);
  probe->CancelCalls("Ping");
  engine.StepFrames(30);
  EXPECT_EQ(Pings(), 6);
}

TEST(NamedCall, CallsGoOnWhileInactiveAndEndWithDestruction) {
  engine::Engine engine(testing_support::TestConfig());
  Probe* probe = MakeProbe(engine);
  probe->CallRepeating("Ping", 0, 0.1f);
  probe->gameObject().SetActive(false);
  engine.StepFrames(15);
  // Half a second has room for calls at 0, 0.1, 0.2, 0.3 and 0.4 s; asking for four leaves slack
  // for rounding.
  EXPECT_GE(Pings(), 4) << "deactivation does not cancel named calls";
  engine::Destroy(&probe->gameObject());
  const long before = Pings();
  engine.StepFrames(15);
  EXPECT_EQ(Pings(), before);
}

TEST(NamedCall, UnknownOperationIsLoggedNotCalled) {
  engine::Engine engine(testing_support::TestConfig());
  Probe* probe = MakeProbe(engine);
  std::vector<std::string> errors;
  engine::Log::SetListener([&](engine::LogLevel level, std::string_view line) {
    // The line is copied into a string because the view may not outlive the callback.
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  probe->CallRepeating("Nope", 0, 0.1f);
  // A third of a second would fit several attempts at 0.1 s apart, so a single error shows that
  // the call was given up after the first.
  engine.StepFrames(10);
  // The listener refers to the local vector, so it is removed before that goes out of scope.
  engine::Log::SetListener({});
  ASSERT_EQ(errors.size(), 1u) << "reported once, then dropped";
  EXPECT_NE(errors[0].find("Nope"), std::string::npos);
  EXPECT_FALSE(probe->IsCallPending());
}

TEST(NamedCall, OperationsByNameReachEveryComponentThatHasThem) {
  engine::Engine engine(testing_support::TestConfig());
  Probe* probe = MakeProbe(engine);
  probe->gameObject().AddComponent<Probe>()->label = "q";
  EXPECT_TRUE(probe->gameObject().CallOperation("Ping"));
  EXPECT_EQ(Journal().back(), "q:Ping");
  // Pings leaves q out, so the two checks together show that p ran once and q ran after it.
  EXPECT_EQ(Pings(), 1);
  EXPECT_FALSE(probe->gameObject().CallOperation("Missing"));
}

// Each way of ending b's calls is tried in a fresh engine with the same schedule. Both the delayed
// and the repeating call of b must go, while the others keep their order and due times.
TEST(NamedCall, CancellingOneComponentLeavesEveryOtherCallInItsOrderAndTime) {
  struct Way {
    const char* name;
    void (*cancel)(Probe&);
    bool takesItsObject;  // and with it the calls of the other component there
  };
  const Way ways[] = {
      {"all its calls", [](Probe& p) { p.CancelCalls(); }, false},
      {"by operation", [](Probe& p) { p.CancelCalls("Ping"); }, false},
      {"component destroyed", [](Probe& p) { engine::Destroy(&p); }, false},
      {"object destroyed", [](Probe& p) { engine::Destroy(&p.gameObject()); }, true},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    engine::Engine engine(testing_support::TestConfig());
    Probe* a = MakeProbe(engine, "a");
    Probe* b = MakeProbe(engine, "b");
    Probe* c = MakeProbe(engine, "c");
    Probe* d = MakeProbe(engine, "d");
    // Shares b's object and is created last, yet is scheduled before c. That tells schedule order
    // from creation order, and destroying a component from destroying its object.
    Probe* e = b->gameObject().AddComponent<Probe>();
    e->label = "e";
    // Due at 0.2 s: a, b, e, c in schedule order; every 0.3 s from 0.05 s: d, then b.
    a->CallLater("Ping", 0.2f);
    b->CallLater("Ping", 0.2f);
    d->CallRepeating("Ping", 0.05f, 0.3f);
    b->CallRepeating("Ping", 0.05f, 0.3f);
    e->CallLater("Ping", 0.2f);
    c->CallLater("Ping", 0.2f);
    way.cancel(*b);
    engine.StepFrames(4);  // 0.13 s
    EXPECT_EQ(PingsInOrder(), std::vector<std::string>{"d:Ping"});
    // Twelve frames in all: the delayed calls came due at 0.2 s and d's second call at 0.35 s.
    engine.StepFrames(8);  // 0.4 s
    const std::vector<std::string> expected =
        way.takesItsObject ? std::vector<std::string>{"d:Ping", "a:Ping", "c:Ping", "d:Ping"}
                           : std::vector<std::string>{"d:Ping", "a:Ping", "e:Ping", "c:Ping", "d:Ping"};
    EXPECT_EQ(PingsInOrder(), expected);
    EXPECT_TRUE(d->IsCallPending("Ping"));
  }
}

TEST(NamedCall, ADelayedCallOutlastsARestartedClockByItsOwnRemainder) {
  engine::Engine engine(testing_support::TestConfig());
  // Moves the clock well away from zero first. The call is then due at 6 s, and keeping that time
  // across the restart would make it wait far too long.
  engine.StepFrames(150);  // five seconds
  Probe* probe = MakeProbe(engine);
  Journal().clear();
  probe->CallLater("Ping", 1.0f);
  engine.StepFrames(15);
  engine.RestartClock();
  // Half of the second was used up before the restart. 14 frames make 0.47 s of the remaining 0.5
  // s, and two more pass it.
  engine.StepFrames(14);
  EXPECT_EQ(Pings(), 0);
  engine.StepFrames(2);
  EXPECT_EQ(Pings(), 1) << "half a second after the restart";
}
