// A coin's worth from its two draws, the rare coin's colour cycle, and crediting
// once per activation.

#include <algorithm>
#include <functional>
#include <set>

#include "ItemTestScene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/items/Coin.h"

using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Items::Coin;

namespace {

// A hue at full strength has its largest channel at exactly 1 and its smallest at exactly 0; the
// one between and the alpha are free. {1, 0.5, 0} passes, while kBlue fails because its highest
// channel is about 0.92.
bool FullySaturated(engine::Color c) {
  const float high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
  return high == 1 && low == 0;
}

class CoinTest : public aw_test::ItemScene {
 protected:
  // A coin on an inactive object, so that its first activation comes when the test says.
  Coin* MakeCoin(const std::function<void(Coin&)>& configure) {
    engine::GameObject* object = engine.world().CreateObject("Coin");
    object->SetActive(false);
    renderer = object->AddComponent<engine::SpriteRenderer>();
    Coin* coin = object->AddComponent<Coin>();
    // The thresholds have to be in place before the object is activated, because the coin settles
    // its worth on activation. The caller does that activation.
    configure(*coin);
    return coin;
  }

  // Switching off first makes the second call a real activation, in which the coin draws its worth
  // anew.
  static void Reactivate(Coin* coin) {
    coin->gameObject().SetActive(false);
    coin->gameObject().SetActive(true);
  }

  // Set by MakeCoin and null before it; it belongs to the coin made last.
  engine::SpriteRenderer* renderer = nullptr;
};

struct WorthCase {
  const char* what;
  // Thresholds as offsets from the first and second draw of the seed.
  int higherOffset, evenHigherOffset;
  int worth;
  bool cycling;  // the rare coin's colours; otherwise the tint below
  engine::Color tint;
  int drawsUsed;  // of the shared generator; 0: not checked (the cycle draws too)
};

void PrintTo(const WorthCase& c, std::ostream* os) { *os << c.what; }

class CoinWorth : public CoinTest, public ::testing::WithParamInterface<WorthCase> {};

TEST_P(CoinWorth, FollowsTheTwoDraws) {
  const WorthCase& c = GetParam();
  int first = 0, second = 0, third = 0;
  // The test relies on the generator standing at the start of the accepted sequence afterwards, so
  // that the coin draws first and second again.
  SeedWhere([&] {
    first = engine::Random::Range(0, 1001);
    second = engine::Random::Range(0, 1001);
    third = engine::Random::Range(0, 1001);
    // Keeping both draws off the ends leaves room for the offsets: a threshold one above or below
    // a draw is still within 0..1000.
    return first > 0 && first < 1000 && second > 0 && second < 1000;
  });
  Coin* coin = MakeCoin([&](Coin& coin) {
    coin.chanceForHigherValue = first + c.higherOffset;
    coin.chanceForEvenHigher = second + c.evenHigherOffset;
  });
  coin->gameObject().SetActive(true);

  EXPECT_EQ(coin->value, c.worth);
  EXPECT_FALSE(coin->collected);
  EXPECT_EQ(coin->RunningRoutineCount(), c.cycling ? 1u : 0u);
  if (c.cycling) {
    EXPECT_TRUE(FullySaturated(renderer->color));
  } else {
    EXPECT_EQ(renderer->color, c.tint);
  }
  if (c.drawsUsed) {
    // The next number shows how many the coin took: after one draw it is the second of the
    // sequence, after two it is the third.
    EXPECT_EQ(engine::Random::Range(0, 1001), c.drawsUsed == 1 ? second : third) << "draws taken";
  }
}

constexpr engine::Color kWhite = engine::Color::White();
constexpr engine::Color kBlue{0.1177465f, 0.2274317f, 0.9245283f, 1};

// With draws 400 and 700, the rows set thresholds 401/700, 400/700, 400/699 and 400/701. Only the
// first has 400 below its threshold, giving 10; of the others only 700 against 700 matches, giving
// 1000, and the rest give 1.
INSTANTIATE_TEST_SUITE_P(
    Draws, CoinWorth,
    ::testing::Values(WorthCase{"first draw below the chance: higher worth, no second draw", 1, 0, 10, false, kBlue, 1},
                      WorthCase{"first draw at the chance, second equal: the rarest coin", 0, 0, 1000, true, {}, 0},
                      WorthCase{"second draw above: ordinary", 0, -1, 1, false, kWhite, 2},
                      WorthCase{"second draw below: ordinary, equality is needed", 0, 1, 1, false, kWhite, 2}));

struct RareCase {
  int chanceForEvenHigher;
  bool reachable;
};

void PrintTo(const RareCase& c, std::ostream* os) { *os << "chanceForEvenHigher " << c.chanceForEvenHigher; }

class RareCoinReach : public CoinTest, public ::testing::WithParamInterface<RareCase> {};

// Both ends of 0..1000 can be drawn; values outside never match.
TEST_P(RareCoinReach, DependsOnTheChanceLyingInTheDrawnRange) {
  Coin* coin = MakeCoin([](Coin& coin) {
    // No draw is below 0, so the first stage fails each time and the second draw alone decides.
    coin.chanceForHigherValue = 0;
    coin.chanceForEvenHigher = GetParam().chanceForEvenHigher;
  });
  coin->gameObject().SetActive(true);
  int rare = coin->value == 1000;
  for (int i = 0; i < 8000; ++i) {
    Reactivate(coin);
    rare += coin->value == 1000;
  }
  if (GetParam().reachable) {
    EXPECT_GT(rare, 0);
    // 8001 activations at 1 in 1001 give about 8 rare coins on average, so 30 is a wide upper
    // limit.
    EXPECT_LT(rare, 30) << "about 1 in 1001";
  } else {
    EXPECT_EQ(rare, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Chances, RareCoinReach,
                         ::testing::Values(RareCase{0, true}, RareCase{1000, true}, RareCase{-1, false},
                                           RareCase{1001, false}));

TEST_F(CoinTest, TheRareCoinFlashesUntilDeactivatedAndMayComeBackOrdinary) {
  int second = 0;
  // Any seed will do; the run only reveals which second draw the coin's threshold must equal.
  SeedWhere([&] {
    engine::Random::Range(0, 1001);
    second = engine::Random::Range(0, 1001);
    return true;
  });
  Coin* coin = MakeCoin([&](Coin& coin) {
    coin.chanceForHigherValue = 0;
    coin.chanceForEvenHigher = second;
  });
  coin->gameObject().SetActive(true);
  ASSERT_EQ(coin->value, 1000);

  std::set<float> reds;
  for (int frame = 0; frame < 8; ++frame) {
    engine.StepFrames(1);
    EXPECT_TRUE(FullySaturated(renderer->color));
    // Packs a colour into one number so that the set can count them. Different colours may share a
    // sum, {1, 0.5, 0} and {0, 1, 0} both giving 2, so fewer than 8 entries is acceptable.
    reds.insert(renderer->color.r + 2 * renderer->color.g + 4 * renderer->color.b);
  }
  EXPECT_GT(reds.size(), 4u) << "a new hue every frame";

  coin->gameObject().SetActive(false);
  EXPECT_EQ(coin->RunningRoutineCount(), 0u) << "the cycle ends with the object";
  // 1001 cannot be drawn, so the next activation must end in the ordinary coin.
  coin->chanceForEvenHigher = 1001;
  coin->gameObject().SetActive(true);
  // A cycle still running would recolour the renderer within these frames.
  engine.StepFrames(3);
  EXPECT_EQ(coin->value, 1);
  EXPECT_EQ(renderer->color, engine::Color::White());
}

// Two colliders of one player entering in the same step report two contacts.
TEST_F(CoinTest, IsCreditedOncePerActivationWhateverTouchesIt) {
  // 1001 lies above every draw, which fixes the worth at 10 for each activation and makes the
  // totals below exact.
  Coin* coin = MakeCoin([](Coin& coin) { coin.chanceForHigherValue = 1001; });
  engine::GameObject& object = coin->gameObject();
  object.SetTag("CoinPickUp");
  object.SetLayer(Layer("PickUp"));
  auto* trigger = object.AddComponent<engine::CircleCollider>();
  trigger->SetTrigger(true);
  trigger->SetRadius(0.4f);
  object.SetActive(true);

  engine::GameObject* crate = engine.world().CreateObject("Crate");
  crate->AddComponent<engine::Rigidbody>()->SetBodyType(engine::BodyType::Kinematic);
  crate->AddComponent<engine::BoxCollider>()->SetSize({1, 1});
  engine.StepFrames(2);
  EXPECT_EQ(GameHandler::GetCollectedCoins(), 0) << "not the player";
  engine::Destroy(crate);

  // Both collider centres lie 0.1 from the coin's centre, within its radius of 0.4, so they enter
  // together; crediting each contact would give 20.
  engine::GameObject* player = MakePlayer({{-0.1f, 0}, {0.1f, 0}});
  player->transform().SetPosition(engine::Vec2{0, 0});
  engine.StepFrames(2);
  EXPECT_EQ(GameHandler::GetCollectedCoins(), 10);

  // Leaving and returning starts a new contact without a new activation, so the total must stay at
  // 10.
  player->transform().SetPosition(engine::Vec2{5, 0});
  engine.StepFrames(2);
  player->transform().SetPosition(engine::Vec2{0, 0});
  engine.StepFrames(2);
  EXPECT_EQ(GameHandler::GetCollectedCoins(), 10) << "touched again in the same activation";

  object.SetActive(false);
  // The player stays in place while the coin is off, so the second credit comes from the
  // activation and not from movement.
  engine.StepFrames(1);
  object.SetActive(true);
  engine.StepFrames(2);
  EXPECT_EQ(GameHandler::GetCollectedCoins(), 20) << "a new activation is a new coin";
}

}  // namespace
