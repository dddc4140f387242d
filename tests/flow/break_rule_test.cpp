// The break rule's forms agree: the pass's loop over waAuto stretches asks the same question as
// the general test, in both directions, at and around the far edge.
#include <gtest/gtest.h>

#include "flow/break_rule.h"

namespace {

using flow::rule::Wide;

TEST(BreakRule, PenFormIsTheGeneralRule) {
  const Wide nearEdge = -40, mainSize = 300, farEdge = nearEdge + mainSize;
  for (bool thick : {false, true})
    for (Wide used : {Wide{0}, Wide{1}, Wide{150}, Wide{224}, Wide{225}, Wide{226}, Wide{299}})
      for (Wide gap : {Wide{0}, Wide{6}})
        for (Wide own : {Wide{0}, Wide{74}, Wide{75}, Wide{76}, Wide{400}}) {
          const flow::rule::RowState row{used, 3, thick};
          const bool general =
              flow::rule::MayBreak(row, flow::waAuto, true) &&
              flow::rule::MustBreak(row, flow::waAuto, {own, 1}, gap, mainSize, INT64_MAX / 2);
          const Wide next = used + gap;
          SCOPED_TRACE(testing::Message() << "thick " << thick << " used " << used << " gap " << gap
                                          << " own " << own);
          EXPECT_EQ(flow::rule::BreaksBeforeAuto(row, own, gap, mainSize), general);
          EXPECT_EQ(flow::rule::BreaksBeforeAutoAt<true>(thick, nearEdge + next, own, farEdge),
                    general);
          EXPECT_EQ(flow::rule::BreaksBeforeAutoAt<false>(thick, farEdge - next, own, nearEdge),
                    general);
        }
}

}  // namespace
