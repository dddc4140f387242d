// Where stored positions put siblings: the order they name, the next free place for a taken
// one, clamping, and the siblings without a position filling the rest in their order.
#include <gtest/gtest.h>

#include "forms_test_support.h"
#include "toolkit/persistence/sibling_order.h"

namespace {

struct OrderCase {
  const char* label;
  std::size_t n;
  std::vector<tk::StoredPosition> positions;
  std::vector<std::size_t> expected;  // for each new place, the sibling's place before
};

class SiblingOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(SiblingOrder, PutsEachWhereItsPositionSays) {
  EXPECT_EQ(tk::ArrangeSiblings(GetParam().n, GetParam().positions), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SiblingOrder,
    testing::Values(OrderCase{"no siblings", 0, {}, {}},
                    OrderCase{"no positions", 3, {}, {0, 1, 2}},
                    OrderCase{"every place once, reversed", 3, {{0, 2}, {1, 1}, {2, 0}}, {2, 1, 0}},
                    OrderCase{"one to the front", 4, {{3, 0}}, {3, 0, 1, 2}},
                    OrderCase{"one past the end", 4, {{0, 9}}, {1, 2, 3, 0}},
                    OrderCase{"a negative position", 2, {{1, -5}}, {1, 0}},
                    OrderCase{
                        "equal positions in read order", 3, {{2, 0}, {0, 0}, {1, 0}}, {2, 0, 1}},
                    OrderCase{"no free place after", 3, {{0, 2}, {1, 2}}, {2, 1, 0}},
                    OrderCase{"a sibling twice takes its lowest", 2, {{0, 1}, {0, 0}}, {0, 1}}),
    formstest::LabelName<OrderCase>);

}  // namespace
