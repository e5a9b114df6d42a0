#include <gtest/gtest.h>

#include <vector>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "game/core/ListenerList.h"

namespace {

using TavrelGames::Utilities::ListenerList;

// Records the calls it gets; the callback captures `this`, as game components do.
class Listener : public engine::Component {
 public:
  static constexpr const char* TypeName = "Tests.Core.Listener";
  void Listen(ListenerList<int>& list) {
    list.Add(this, [this](int value) { heard.push_back(value); });
  }
  std::vector<int> heard;
};

class ListenerListTest : public ::testing::Test {
 protected:
  Listener* MakeListener(const char* name) { return engine_.world().CreateObject(name)->AddComponent<Listener>(); }

  engine::Engine engine_{{.dataFolder = aw_test::ProcessTempFolder("aerowisp-listener-tests"),
                          .loadProjectSettings = false,
                          .logToFile = false}};
  ListenerList<int> list_;
};

}  // namespace

// A destroyed owner that never removed its listener is not called, and the list
// lets go of it; the owners still alive keep hearing, in the order they were added.
TEST_F(ListenerListTest, AListenerEndsWithItsOwnerWhetherOrNotItWasRemoved) {
  Listener* first = MakeListener("First");
  Listener* gone = MakeListener("Gone");
  Listener* last = MakeListener("Last");
  for (Listener* l : {first, gone, last}) l->Listen(list_);
  std::vector<int>* goneHeard = &gone->heard;
  list_.Invoke(1);
  EXPECT_EQ(*goneHeard, std::vector<int>{1});

  int calledAfterDeath = 0;
  list_.Add(gone, [&](int) { ++calledAfterDeath; });
  engine::Destroy(&gone->gameObject());
  engine_.StepFrames(1);  // objects go at the end of the frame
  list_.Invoke(2);
  EXPECT_EQ(calledAfterDeath, 0) << "a listener ran after its owner was destroyed";
  EXPECT_EQ(first->heard, (std::vector<int>{1, 2}));
  EXPECT_EQ(last->heard, (std::vector<int>{1, 2}));
  EXPECT_EQ(list_.size(), 2u) << "the destroyed owner's listeners are let go";
}

// An owner destroyed by an earlier listener in the same call is not called either.
TEST_F(ListenerListTest, AnOwnerDestroyedDuringACallIsSkippedInThatCall) {
  Listener* killer = MakeListener("Killer");
  Listener* victim = MakeListener("Victim");
  int victimCalls = 0;
  list_.Add(killer, [&, target = engine::Ref<Listener>(victim)](int) {
    if (Listener* alive = target.get()) engine_.world().Destroy(alive);
  });
  list_.Add(victim, [&](int) { ++victimCalls; });
  list_.Invoke(1);
  engine_.StepFrames(1);
  list_.Invoke(2);
  EXPECT_EQ(victimCalls, 0) << "the victim was called after its destruction was asked for";
}
