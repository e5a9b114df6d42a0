/*
 * Checks that a PerWorld value belongs to one world at a time: writes last through that world and
 * its teardown, and creating the next world brings the initial value back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/scene/PerWorld.h"
#include "engine/scene/World.h"

namespace {

engine::PerWorld<int> counter{7};
// With no initial value given, each world starts with an empty vector.
engine::PerWorld<std::vector<int>> seen;

TEST(PerWorld, EachNewWorldStartsFromTheInitialValueAndNoWorldKeepsTheLast) {
  std::optional<engine::World> world;
  world.emplace();
  EXPECT_EQ(*counter, 7);
  *counter += 5;
  seen->push_back(1);
  EXPECT_EQ(*counter, 12) << "the same world keeps what it wrote";

  world.reset();
  EXPECT_EQ(*counter, 12) << "teardown reads what the last world left";
  EXPECT_EQ(seen->size(), 1u);

  world.emplace();
  EXPECT_EQ(*counter, 7) << "a new world does not see the last one's count";
  EXPECT_TRUE(seen->empty());
}

}  // namespace
