/*
 * Describes to the toolkit's class registry how a flow panel and the entries of its control list
 * are stored: which properties each has, under which names, and through which accessors they are
 * read and written. The name tables supply the stored identifiers of each enumeration, small
 * functions turn them into the lists the enumeration properties take, and one registration
 * function hands it all over. Properties are bound to the classes' ordinary setters, so a stored
 * value goes through the same path as one set by code. The registration has to run before a
 * definition naming these classes is read.
 */
#include "flowpanel/flow_registration.h"

#include <array>
#include <string>
#include <vector>

#include "flowpanel/flow_panel.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/persistence/class_registry.h"

namespace flow {

namespace {

// The stored names of each enumeration, in its order; one name per value.
constexpr std::array kFlowStyleNames{
    "fsLeftRightTopBottom", "fsRightLeftTopBottom", "fsLeftRightBottomTop", "fsRightLeftBottomTop",
    "fsTopBottomLeftRight", "fsBottomTopLeftRight", "fsTopBottomRightLeft", "fsBottomTopRightLeft"};
// The row alignment is stored by its 1.0 names: the property FlowLayout of type TTextLayout.
constexpr std::array kRowAlignNames{"tlTop", "tlCenter", "tlBottom"};
constexpr std::array kFlowJustifyNames{"fjStart",        "fjCenter",      "fjEnd",
                                       "fjSpaceBetween", "fjSpaceAround", "fjSpaceEvenly"};
constexpr std::array kRowDistributionNames{"rdStart",        "rdCenter",      "rdEnd",
                                           "rdSpaceBetween", "rdSpaceAround", "rdSpaceEvenly"};
constexpr std::array kWrapAfterNames{"waAuto", "waForce", "waAvoid", "waForbid"};
// The build stops when a value is added without a name: six justify names need kFlowJustifyCount
// to be 6. Only the sizes are compared, so two swapped names would still compile and store the
// wrong value; keep the order by hand.
static_assert(kFlowStyleNames.size() == kFlowStyleCount);
static_assert(kRowAlignNames.size() == kRowAlignCount);
static_assert(kFlowJustifyNames.size() == kFlowJustifyCount);
static_assert(kRowDistributionNames.size() == kRowDistributionCount);
static_assert(kWrapAfterNames.size() == kWrapAfterCount);

// N is deduced from the table, so one template serves tables of 3, 4, 6 and 8 names.
template <size_t N>
tk::IdentifierList Identifiers(const char* typeName, const std::array<const char*, N>& names) {
  return {typeName, std::vector<std::string>(names.begin(), names.end())};
}

// Built on first use: a program's own global constructor may register the classes and read a
// definition before this file's globals would exist.
const tk::IdentifierList& FlowStyleIds() {
  // A local static is initialized once, even when several threads arrive together, and the
  // returned reference stays good until the program's statics are destroyed.
  static const tk::IdentifierList ids = Identifiers("TFlowStyle", kFlowStyleNames);
  return ids;
}
const tk::IdentifierList& RowAlignIds() {
  static const tk::IdentifierList ids = Identifiers("TTextLayout", kRowAlignNames);
  return ids;
}
const tk::IdentifierList& FlowJustifyIds() {
  static const tk::IdentifierList ids = Identifiers("TFlowJustify", kFlowJustifyNames);
  return ids;
}
const tk::IdentifierList& RowDistributionIds() {
  static const tk::IdentifierList ids = Identifiers("TRowDistribution", kRowDistributionNames);
  return ids;
}
const tk::IdentifierList& WrapAfterIds() {
  static const tk::IdentifierList ids = Identifiers("TWrapAfter", kWrapAfterNames);
  return ids;
}

// An entry's Index is written after its rule, as the entries' stored form has it.
constexpr int kIndexRank = tk::PropertyInfo::kDefaultRank + 1;

}  // namespace

void RegisterFlowPanelClasses() {
  using namespace tk;
  ClassRegistry& r = ClassRegistry::Instance();
  using P = TCustomFlowPanel;
  // A default given here must equal what a new panel starts with: a ControlGap of 0 is left out of
  // the stored form, so reading it back relies on the panel already having 0. FlowStyle and
  // FlowLayout pass std::nullopt, leaving no default their value could be compared with.
  r.Register<P>(
      "TCustomFlowPanel", "TCustomPanel", false,
      {
          CollectionProperty<P>("ControlList", "TFlowPanelControl",
                                [](P& p) -> TCollection& { return p.ControlList(); }),
          BooleanProperty<P>("AutoWrap", &P::AutoWrap, &P::SetAutoWrap, true),
          EnumProperty<P, TFlowStyle>("FlowStyle", FlowStyleIds(), &P::FlowStyle, &P::SetFlowStyle,
                                      std::nullopt),
          EnumProperty<P, TRowAlign>("FlowLayout", RowAlignIds(), &P::RowAlign, &P::SetRowAlign,
                                     std::nullopt),
          // The panel's further flow settings, stored only when changed.
          IntegerProperty<P>("ControlGap", &P::ControlGap, &P::SetControlGap, 0),
          IntegerProperty<P>("RowGap", &P::RowGap, &P::SetRowGap, 0),
          EnumProperty<P, TFlowJustify>("FlowJustify", FlowJustifyIds(), &P::FlowJustify,
                                        &P::SetFlowJustify, fjStart),
          EnumProperty<P, TRowDistribution>("RowDistribution", RowDistributionIds(),
                                            &P::RowDistribution, &P::SetRowDistribution, rdStart),
          IntegerProperty<P>("MaxControlsPerRow", &P::MaxControlsPerRow, &P::SetMaxControlsPerRow,
                             0),
          BooleanProperty<P>("BalancedRows", &P::BalancedRows, &P::SetBalancedRows, false),
      });
  // Adds no properties of its own; it names TCustomFlowPanel as its parent, so a new panel
  // property belongs in the list above.
  r.Register<TFlowPanel>("TFlowPanel", "TCustomFlowPanel", true, {});
  using E = TFlowPanelControl;
  r.Register<E>(
      "TFlowPanelControl", "TCollectionItem", false,
      {
          // An entry places its control in the list's panel.
          Placing(ReferenceProperty<E>(
              "Control", [](const E& e) -> TComponent* { return e.Control(); },
              [](E& e, TComponent* c) {
                // The cast of a null pointer is null, so clearing the reference passes the check
                // below and reaches SetControl as null.
                auto* control = dynamic_cast<TControl*>(c);
                // Only a component of another kind gets here: one named Timer1 of class TTimer
                // gives "Timer1 is a TTimer, not a control". The throw comes before SetControl, so
                // the entry keeps the control it had.
                if (c != nullptr && control == nullptr)
                  throw EConvertError(c->Name() + " is a " + c->ClassName() + ", not a control");
                e.SetControl(control);
              },
              true)),
          EnumProperty<E, TWrapAfter>("WrapAfter", WrapAfterIds(), &E::WrapAfter, &E::SetWrapAfter,
                                      std::nullopt),
          // Stored only when the entry grows.
          IntegerProperty<E>("Grow", &E::Grow, &E::SetGrow, 0),
          Positional(WithRank(IntegerProperty<E>("Index", &E::Index, &E::SetIndex, std::nullopt),
                              kIndexRank)),
      });
}

}  // namespace flow
