/*
 * Checks how a score counter turns a number into digit objects placed in the world. A table of
 * cases runs through one parameterized test: a counter is made, initialised and given its numbers
 * in turn, then the digits still in view are read back left to right and compared by name and x
 * offset. The later tests look at single aspects of the same objects: parenting, scale and
 * sorting, parking of unused digits, shrinking to a maximum width, and the choice of digit set.
 * Counter settings are made between MakeCounter and init, and numbers are set after init.
 */
#include <sstream>

#include "WidgetsFixture.h"

using namespace engine;

namespace {

// One row of the table, filled by position, so the order of the fields matters to every LayoutCase
// below.
struct LayoutCase {
  std::string label;
  std::string align;
  // Positions the counter starts with, not a limit: with 2 the number 345 still shows three
  // digits. With showAll it is also the padded length, so 7 with 4 reads 0007.
  int wei;
  bool showAll;
  std::vector<int> values;  // shown one after the other; the last one is checked
  std::vector<std::pair<int, float>> expected;  // digit and x offset, left to right
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase; it makes a failing case print its label.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.label; }

class CounterLayoutTest : public WidgetsFixture,
                          public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(CounterLayoutTest, DigitsSitAtTheirOffsetsFromTheCounter) {
  const LayoutCase& c = GetParam();
  // Off the origin on both axes, so a layout that ignored the counter's own place would fail.
  const Vec3 at{1.5f, -2, 0};
  GameScoreScript* counter = MakeCounter(at, c.wei, c.align, c.showAll);
  counter->init();
  // Digits left over from an earlier number would turn up as extra entries in Shown and break the
  // size check.
  for (int v : c.values) counter->setNumber(v);

  auto shown = Shown(*counter);
  // Must stop the test on a mismatch, since the loop indexes expected by the position in shown.
  ASSERT_EQ(shown.size(), c.expected.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE("digit " + std::to_string(i));
    EXPECT_EQ(shown[i].name, "score" + std::to_string(c.expected[i].first));
    EXPECT_NEAR(shown[i].x - at.x, c.expected[i].second, 1e-5);
    EXPECT_NEAR(shown[i].y, at.y, 1e-5);
  }
  EXPECT_EQ(counter->crrrentScore, c.values.empty() ? 0 : c.values.back());
}

// Digits are 0.5 apart. With "left" the first centre is half a digit right of the counter (0.25,
// 0.75, 1.25); with "right" the last is at -0.25, so three digits start at -1.25. Centred digit i
// of n sits at (i - (n - 1) / 2) * 0.5, giving -0.25 and 0.25 for two. The 95 to 105 case makes
// the tens go from 9 to a 0 that must stay in view, unlike the leading zeros dropped on the way
// from 105 to 7. Labels become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Alignments, CounterLayoutTest,
    ::testing::Values(
        LayoutCase{"fresh", "center", 5, false, {}, {{0, 0}}},
        LayoutCase{"centre_odd", "center", 5, false, {105}, {{1, -0.5f}, {0, 0}, {5, 0.5f}}},
        LayoutCase{"centre_even", "center", 5, false, {10}, {{1, -0.25f}, {0, 0.25f}}},
        LayoutCase{"unknown_align_centres", "middle", 5, false, {10}, {{1, -0.25f}, {0, 0.25f}}},
        LayoutCase{"left", "left", 5, false, {105}, {{1, 0.25f}, {0, 0.75f}, {5, 1.25f}}},
        LayoutCase{"right", "right", 5, false, {105}, {{1, -1.25f}, {0, -0.75f}, {5, -0.25f}}},
        LayoutCase{"down_resets", "center", 5, false, {105, 7}, {{7, 0}}},
        LayoutCase{"down_to_zero", "left", 5, false, {230, 0}, {{0, 0.25f}}},
        LayoutCase{"zeros_inside",
                   "left",
                   5,
                   false,
                   {10005},
                   {{1, 0.25f}, {0, 0.75f}, {0, 1.25f}, {0, 1.75f}, {5, 2.25f}}},
        LayoutCase{"carry_into_new_digit",
                   "right",
                   5,
                   false,
                   {99, 100},
                   {{1, -1.25f}, {0, -0.75f}, {0, -0.25f}}},
        LayoutCase{"zero_that_was_a_digit",
                   "right",
                   5,
                   false,
                   {95, 105},
                   {{1, -1.25f}, {0, -0.75f}, {5, -0.25f}}},
        LayoutCase{"rising_keeps_one_digit", "center", 5, false, {3, 8}, {{8, 0}}},
        LayoutCase{"more_digits_than_positions_get_positions_of_their_own",
                   "left",
                   2,
                   false,
                   {345},
                   {{3, 0.25f}, {4, 0.75f}, {5, 1.25f}}},
        LayoutCase{
            "show_all", "center", 4, true, {7}, {{0, -0.75f}, {0, -0.25f}, {0, 0.25f}, {7, 0.75f}}},
        LayoutCase{"show_all_fresh", "left", 3, true, {}, {{0, 0.25f}, {0, 0.75f}, {0, 1.25f}}},
        LayoutCase{"show_all_down",
                   "right",
                   4,
                   true,
                   {105, 7},
                   {{0, -1.75f}, {0, -1.25f}, {0, -0.75f}, {7, -0.25f}}},
        LayoutCase{"show_all_up",
                   "center",
                   4,
                   true,
                   {7, 1050},
                   {{1, -0.75f}, {0, -0.25f}, {5, 0.25f}, {0, 0.75f}}}),
    [](const auto& info) { return info.param.label; });

class CounterTest : public WidgetsFixture {};

TEST_F(CounterTest, DigitPositionsAreChildrenScaledAndSorted) {
  GameScoreScript* counter = MakeCounter({0, 0, 0}, 3);
  counter->Sale = 0.8f;
  counter->SortName = "window";
  counter->SortId = 12;
  // No number is set in this test, so init alone has to pass the scale and sorting values on to
  // the digits.
  counter->init();
  // An empty list would let the loop below pass without checking anything.
  ASSERT_EQ(counter->NumList.size(), 3u);
  for (auto& pos : counter->NumList) {
    EXPECT_EQ(pos->gameObject().parent(), &counter->gameObject());
    ASSERT_EQ(pos->NumberArray.size(), 10u);
    for (int d = 0; d < 10; ++d) {
      SceneObject* digit = pos->NumberArray[d].get();
      EXPECT_EQ(digit->name(), "score" + std::to_string(d));
      EXPECT_EQ(digit->parent(), &pos->gameObject());
      EXPECT_FLOAT_EQ(digit->localScale().x, 0.8f);
      EXPECT_FLOAT_EQ(digit->localScale().y, 0.8f);
      EXPECT_EQ(digit->renderer()->sortingLayer, "window");
      EXPECT_EQ(digit->renderer()->sortingOrder, 12);
    }
  }
}

TEST_F(CounterTest, ParkedDigitsKeepTheirXAndLeaveTheView) {
  GameScoreScript* counter = MakeCounter({0.5f, 1, 0}, 3);
  counter->init();
  counter->setNumber(42);
  // NumList runs from the units upwards, against the reading order: for 42, index 0 holds the 2,
  // index 1 the 4.
  Num* units = counter->NumList[0].get();
  EXPECT_EQ(units->currentNum, 2);
  EXPECT_TRUE(units->visible);
  for (int d = 0; d < 10; ++d) {
    Vec3 p = units->NumberArray[d]->position();
    if (d == 2) {
      EXPECT_EQ(p.y, units->gameObject().position().y);
    } else {
      // Exact comparison on purpose: Shown tells parked digits from visible ones by the same exact
      // y.
      EXPECT_EQ(p.y, Num::kParkedY) << d;
    }
  }
  // The hundreds position was never laid out and shows nothing.
  EXPECT_FALSE(counter->NumList[2]->visible);
}

TEST_F(CounterTest, ANumberWiderThanItsRoomIsDrawnSmallerWithItsHiddenDigitsParked) {
  const Vec3 at{1, -2, 0};
  GameScoreScript* counter = MakeCounter(at, 2, "right");
  counter->maxWidth = 1;  // two digits' room
  counter->init();
  counter->setNumber(4321);
  auto shown = Shown(*counter);
  ASSERT_EQ(shown.size(), 4u);
  // Four digits in the room of two: half the spacing and half the size, still ending at the
  // counter.
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE("digit " + std::to_string(i));
    EXPECT_EQ(shown[i].name, "score" + std::to_string(4 - i));
    // Four digits at 0.5 need 2 units and have 1, so everything is halved: the spacing is 0.25,
    // the last centre lies at -0.125 and the first at -0.125 - 3 * 0.25 = -0.875.
    EXPECT_NEAR(shown[i].x - at.x, -0.875f + 0.25f * i, 1e-5);
  }
  for (auto& position : counter->NumList) {
    SceneObject* digit = position->NumberArray[position->currentNum].get();
    // World scale, so the check holds whichever object in the digit's parent chain carries the
    // shrinking.
    EXPECT_NEAR(digit->lossyScale().x, 0.5f, 1e-5) << "drawn at half size";
  }
  // Back within the room: full size again.
  counter->setNumber(7);
  // Shown returns copies of names and places, so it has to be called again after each setNumber.
  shown = Shown(*counter);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NEAR(shown[0].x - at.x, -0.25f, 1e-5);
  EXPECT_NEAR(counter->NumList[0]->NumberArray[7]->lossyScale().x, 1, 1e-5);
}

TEST_F(CounterTest, GemCounterUsesTheGemDigits) {
  GameScoreScript* counter = MakeCounter({0, 0, 0}, 2);
  // Replaces the "ScoreNum" set by MakeCounter; the position template carries both digit sets, and
  // this name picks one.
  counter->Name = "GemNum";
  counter->init();
  counter->setNumber(36);
  auto shown = Shown(*counter);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].name, "gem3");
  EXPECT_EQ(shown[1].name, "gem6");
}

TEST_F(CounterTest, UnknownDigitSetHasNoTemplates) {
  SceneObject* o = NumTemplate().Instantiate();
  Num* n = o->GetComponent<Num>();
  // The set is looked up by NumName at each call, so one instance can be switched between names
  // without an init.
  n->NumName = "ScoreNum";
  EXPECT_EQ(n->getQuoteObj(4)->name(), "score4");
  n->NumName = "GemNum";
  EXPECT_EQ(n->getQuoteObj(4)->name(), "gem4");
  n->NumName = "Other";
  EXPECT_EQ(n->getQuoteObj(4), nullptr);
}

TEST_F(CounterTest, HidingAPositionParksItsDigit) {
  GameScoreScript* counter = MakeCounter({0, 0, 0}, 2);
  counter->init();
  Num* tens = counter->NumList[1].get();
  // Drives the position directly, without the counter; -1 is the value that hides it.
  tens->setNum(6);
  EXPECT_TRUE(tens->visible);
  tens->setNum(-1);
  EXPECT_FALSE(tens->visible);
  // All ten are checked, so the 6 that was just in view must have been parked again too.
  for (auto& digit : tens->NumberArray) EXPECT_EQ(digit->position().y, Num::kParkedY);
}

}  // namespace
