/*
 * Draws random flow cases for the model tests, puts them into words for failure messages, and
 * turns their entries into the records the production pass reads. A case is drawn area first, then
 * settings, then entries, and stays in the reference model's types until an entry is converted.
 * All draws come from the caller's generator in a fixed order, so a seed repeats its cases;
 * adding, dropping or moving a draw changes those after it.
 */
#include "flow_case.h"

#include <limits>
#include <sstream>

namespace model {

namespace {

constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();

// Near and far edge of one axis of the area: ordinary, empty, inverted or huge.
void RandomSpan(Random& rng, int64_t& nearEdge, int64_t& farEdge) {
  // Out of 100 draws about 55 give an ordinary span, 20 a wide one, 8 an empty one, 8 an inverted
  // one and 9 nearly the full 32-bit range.
  const int64_t kind = rng.Between(0, 99);
  nearEdge = rng.Between(-400, 400);
  if (kind < 55) {
    farEdge = nearEdge + rng.Between(1, 600);
  } else if (kind < 75) {
    farEdge = nearEdge + rng.Between(600, 20000);
  } else if (kind < 83) {
    farEdge = nearEdge;
  } else if (kind < 91) {
    farEdge = nearEdge - rng.Between(1, 500);
  } else {
    // Replaces the near edge drawn above. The span is then at least 4294965295 long, more than 32
    // bits can hold as a signed length.
    nearEdge = rng.Between(kMin32, kMin32 + 1000);
    farEdge = rng.Between(kMax32 - 1000, kMax32);
  }
}

}  // namespace

FlowCase RandomFlowCase(Random& rng, int maxEntries) {
  FlowCase c;
  reference::Settings& s = c.settings;
  RandomSpan(rng, s.area.left, s.area.right);
  RandomSpan(rng, s.area.top, s.area.bottom);
  s.style = rng.Pick<flow::TFlowStyle>(8);
  s.layout = rng.Pick<flow::TTextLayout>(3);
  s.autoWrap = rng.Chance(85);
  s.designing = rng.Chance(20);

  const int64_t sizeKind = rng.Between(0, 9);
  // The two lower bands ignore maxEntries, and the upper one needs it to be 31 or more.
  const int64_t count = sizeKind < 3   ? rng.Between(0, 5)
                        : sizeKind < 7 ? rng.Between(6, 30)
                                       : rng.Between(31, maxEntries);
  // Some lists use one size for every control, like the program's buttons.
  const bool uniform = rng.Chance(25);
  // Drawn even when the list is not uniform, so both kinds of list use the same draws up to here.
  const int32_t uw = rng.Extent(), uh = rng.Extent();
  const bool spaced = rng.Chance(40);
  for (int64_t i = 0; i < count; ++i) {
    reference::Control e;
    e.present = rng.Chance(93);
    e.visible = rng.Chance(85);
    e.width = uniform ? uw : rng.Extent();
    e.height = uniform ? uh : rng.Extent();
    if (spaced) {
      e.spaceLeft = rng.Spacing();
      e.spaceTop = rng.Spacing();
      e.spaceRight = rng.Spacing();
      e.spaceBottom = rng.Spacing();
      e.around = rng.Spacing();
    }
    const int64_t w = rng.Between(0, 99);
    e.wrapAfter = w < 55   ? flow::waAuto
                  : w < 70 ? flow::waForce
                  : w < 85 ? flow::waAvoid
                           : flow::waForbid;
    c.entries.push_back(e);
  }
  return c;
}

std::string Describe(const FlowCase& c) {
  // Indexed by the value of TWrapAfter, so the order must match that enum.
  static const char* const kWrap[] = {"auto", "force", "avoid", "forbid"};
  const reference::Settings& s = c.settings;
  std::ostringstream os;
  os << "area " << s.area.left << "," << s.area.top << "-" << s.area.right << "," << s.area.bottom
     << " style " << static_cast<int>(s.style) << " layout " << static_cast<int>(s.layout)
     << " autoWrap " << s.autoWrap << " designing " << s.designing << " entries "
     << c.entries.size() << ":";
  for (size_t i = 0; i < c.entries.size(); ++i) {
    const reference::Control& e = c.entries[i];
    os << "\n  [" << i << "] ";
    // An absent entry has no size worth printing, but its wrap mode is still handed to the pass.
    if (!e.present) {
      os << "empty " << kWrap[static_cast<int>(e.wrapAfter)];
      continue;
    }
    os << e.width << "x" << e.height << (e.visible ? "" : " hidden") << " space " << e.spaceLeft
       << "," << e.spaceTop << "," << e.spaceRight << "," << e.spaceBottom << " around " << e.around
       << " " << kWrap[static_cast<int>(e.wrapAfter)];
  }
  return os.str();
}

flow::FlowItem ToItem(const reference::Control& e, bool designing) {
  flow::FlowItem it;
  it.width = static_cast<int32_t>(e.width);
  it.height = static_cast<int32_t>(e.height);
  it.spaceLeft = static_cast<int32_t>(e.spaceLeft);
  it.spaceTop = static_cast<int32_t>(e.spaceTop);
  it.spaceRight = static_cast<int32_t>(e.spaceRight);
  it.spaceBottom = static_cast<int32_t>(e.spaceBottom);
  it.around = static_cast<int32_t>(e.around);
  it.wrapAfter = e.wrapAfter;
  // Absence is tested first: an entry without a control stays kEmpty even if it is marked visible
  // or the panel is designing.
  it.kind = !e.present                 ? flow::ItemKind::kEmpty
            : (e.visible || designing) ? flow::ItemKind::kPlaced
                                       : flow::ItemKind::kHidden;
  return it;
}

}  // namespace model
