// Stored properties of the toolkit's own classes.
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"
#include "toolkit/controls/panel.h"
#include "toolkit/persistence/class_registry.h"

namespace tk {

namespace {

// Built on first use: a program's own global constructor may read or write a definition before
// this file's globals would exist.
const IdentifierList& AlignIds() {
  // A local static is initialised once, even if several threads make the first call together, and
  // later calls return the same list.
  static const IdentifierList ids{
      "TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}};
  return ids;
}
const IdentifierList& AnchorIds() {
  static const IdentifierList ids{"TAnchors", {"akLeft", "akTop", "akRight", "akBottom"}};
  return ids;
}
const IdentifierList& BevelCutIds() {
  static const IdentifierList ids{"TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}};
  return ids;
}
const IdentifierList& PositionIds() {
  static const IdentifierList ids{
      "TPosition", {"poDesigned", "poDefault", "poScreenCenter", "poMainFormCenter"}};
  return ids;
}
const IdentifierList& FormBorderStyleIds() {
  static const IdentifierList ids{"TFormBorderStyle",
                                  {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow"}};
  return ids;
}
const IdentifierList& BorderIconIds() {
  static const IdentifierList ids{"TBorderIcons",
                                  {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}};
  return ids;
}
const IdentifierList& WindowStateIds() {
  static const IdentifierList ids{"TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"}};
  return ids;
}

// Geometry first, in this order; scroll bars after the form's client size.
enum Rank {
  // Values run from 0 (kLeft) to 7 (kVertScrollBar) and are the first sort key in WriteOrder, so
  // moving or inserting an enumerator changes the written order.
  kLeft,
  kTop,
  kWidth,
  kHeight,
  kClientWidth,
  kClientHeight,
  kHorzScrollBar,
  kVertScrollBar
};
// Greater than the highest Rank value, 7, so the form's LibraryVersion is sorted behind geometry
// and scroll bars; keep it greater when ranks are added.
constexpr int kStampRank = 90;

// The order of this list shows in AllProperties, but WriteOrder sorts again by rank and name.
// Anchors goes through lambdas because SetProperty works on a uint32_t mask while the control has
// its own set type.
std::vector<PropertyInfo> ControlProperties() {
  using C = TControl;
  // Builds one property for a side from a getter and setter of the nested spacing object.
  // spacing("Left", ...) yields "BorderSpacing.Left" with default 0; since FindProperty compares
  // whole names, it does not collide with the control's own "Left".
  auto spacing = [](const char* side, int32_t (TControlBorderSpacing::*get)() const,
                    void (TControlBorderSpacing::*set)(int32_t)) {
    // The accessors capture get and set by value: they live on in the property table after this
    // helper has returned.
    return IntegerProperty<C>(
        std::string("BorderSpacing.") + side,
        [get](const C& c) { return (c.BorderSpacing().*get)(); },
        [set](C& c, int32_t v) { (c.BorderSpacing().*set)(v); }, 0);
  };
  return {
      WithRank(IntegerProperty<C>("Left", &C::Left, &C::SetLeft, std::nullopt), kLeft),
      WithRank(IntegerProperty<C>("Top", &C::Top, &C::SetTop, std::nullopt), kTop),
      WithRank(IntegerProperty<C>("Width", &C::StoredWidth, &C::SetWidth, std::nullopt), kWidth),
      WithRank(IntegerProperty<C>("Height", &C::StoredHeight, &C::SetHeight, std::nullopt),
               kHeight),
      EnumProperty<C, TAlign>("Align", AlignIds(), &C::Align, &C::SetAlign, alNone),
      SetProperty<C>(
          "Anchors", AnchorIds(), [](const C& c) { return uint32_t{c.Anchors()}; },
          [](C& c, uint32_t v) { c.SetAnchors(static_cast<TAnchors>(v)); }, kDefaultAnchors),
      StringProperty<C>(
          "Caption", [](const C& c) { return c.Caption(); }, &C::SetCaption, ""),
      BooleanProperty<C>("Enabled", &C::Enabled, &C::SetEnabled, true),
      BooleanProperty<C>("Visible", &C::Visible, &C::SetVisible, true),
      spacing("Left", &TControlBorderSpacing::Left, &TControlBorderSpacing::SetLeft),
      spacing("Top", &TControlBorderSpacing::Top, &TControlBorderSpacing::SetTop),
      spacing("Right", &TControlBorderSpacing::Right, &TControlBorderSpacing::SetRight),
      spacing("Bottom", &TControlBorderSpacing::Bottom, &TControlBorderSpacing::SetBottom),
      spacing("Around", &TControlBorderSpacing::Around, &TControlBorderSpacing::SetAround),
  };
}

// Panels, buttons, scrolling controls and forms get these through the parent chain, so a change
// here reaches all of them.
std::vector<PropertyInfo> WinControlProperties() {
  using C = TWinControl;
  return {
      BooleanProperty<C>("AutoSize", &C::AutoSize, &C::SetAutoSize, false),
      // -1: not in a parent (a form), so not written.
      Positional(IntegerProperty<C>("TabOrder", &C::TabOrder, &C::SetTabOrder, -1)),
  };
}

// TPanel is registered with no properties of its own and finds these through its parent,
// TCustomPanel.
std::vector<PropertyInfo> PanelProperties() {
  using C = TCustomPanel;
  return {
      IntegerProperty<C>("BorderWidth", &C::BorderWidth, &C::SetBorderWidth, 0),
      EnumProperty<C, TBevelCut>("BevelOuter", BevelCutIds(), &C::BevelOuter, &C::SetBevelOuter,
                                 bvRaised),
      EnumProperty<C, TBevelCut>("BevelInner", BevelCutIds(), &C::BevelInner, &C::SetBevelInner,
                                 bvNone),
      IntegerProperty<C>("BevelWidth", &C::BevelWidth, &C::SetBevelWidth, 1),
  };
}

// Each scroll bar is flattened into four dotted integer properties, such as "HorzScrollBar.Range",
// so with AutoScroll the class has nine. The helper lambdas may refer to props because they run
// only before it is returned.
std::vector<PropertyInfo> ScrollingProperties() {
  using C = TScrollingWinControl;
  std::vector<PropertyInfo> props{
      BooleanProperty<C>("AutoScroll", &C::AutoScroll, &C::SetAutoScroll, false)};
  auto bar = [&props](bool horz) {
    // Two accessors are needed, one for reading a const control and one for changing it. Both hold
    // horz by value, since copies of them outlive this call.
    auto get = [horz](const C& c) -> const TControlScrollBar& {
      return horz ? c.HorzScrollBar() : c.VertScrollBar();
    };
    auto edit = [horz](C& c) -> TControlScrollBar& {
      return horz ? c.HorzScrollBar() : c.VertScrollBar();
    };
    auto field = [&](const char* fieldName, int32_t TControlScrollBar::*member, int32_t def) {
      // All four fields of a bar share one rank, so WriteOrder falls back to their names:
      // Increment, Page, Position, Range at rank 6 for the horizontal bar, then the same at rank 7
      // for the vertical one. The inner lambdas copy get, edit and member because the property
      // keeps them. The setter stores straight into the field, so Position, which sorts before
      // Range, is not compared here with a Range still to come.
      props.push_back(
          WithRank(IntegerProperty<C>(
                       std::string(horz ? "HorzScrollBar." : "VertScrollBar.") + fieldName,
                       [get, member](const C& c) { return get(c).*member; },
                       [edit, member](C& c, int32_t v) { edit(c).*member = v; }, def),
                   horz ? kHorzScrollBar : kVertScrollBar));
    };
    field("Increment", &TControlScrollBar::increment, 8);
    field("Page", &TControlScrollBar::page, 0);
    field("Position", &TControlScrollBar::position, 0);
    field("Range", &TControlScrollBar::range, 0);
  };
  bar(true);
  bar(false);
  return props;
}

// Visible is declared again to replace TControl's default of true, which works because
// FindProperty and AllProperties prefer the most derived declaration. ClientWidth and ClientHeight
// rank 4 and 5, behind Width and Height at 2 and 3, so setting properties in written order applies
// the client size after the outer size. The BorderIcons default combines three flags and leaves
// out biHelp.
std::vector<PropertyInfo> FormProperties() {
  using C = TCustomForm;
  return {
      WithRank(IntegerProperty<C>("ClientWidth", &C::ClientWidth, &C::SetClientWidth, std::nullopt),
               kClientWidth),
      WithRank(
          IntegerProperty<C>("ClientHeight", &C::ClientHeight, &C::SetClientHeight, std::nullopt),
          kClientHeight),
      // A form stays hidden until the program shows it.
      BooleanProperty<C>("Visible", &C::Visible, &C::SetVisible, false),
      EnumProperty<C, TPosition>("Position", PositionIds(), &C::Position, &C::SetPosition,
                                 poDesigned),
      EnumProperty<C, TFormBorderStyle>("BorderStyle", FormBorderStyleIds(), &C::BorderStyle,
                                        &C::SetBorderStyle, bsSizeable),
      SetProperty<C>(
          "BorderIcons", BorderIconIds(), [](const C& c) { return uint32_t{c.BorderIcons()}; },
          [](C& c, uint32_t v) { c.SetBorderIcons(static_cast<TBorderIcons>(v)); },
          biSystemMenu | biMinimize | biMaximize),
      EnumProperty<C, TWindowState>("WindowState", WindowStateIds(), &C::WindowState,
                                    &C::SetWindowState, wsNormal),
      BooleanProperty<C>("Scaled", &C::Scaled, &C::SetScaled, true),
      IntegerProperty<C>("DesignTimePPI", &C::DesignTimePPI, &C::SetDesignTimePPI, 96),
      WithRank(StringProperty<C>(
                   "LibraryVersion", [](const C& c) { return c.LibraryVersion(); },
                   &C::SetLibraryVersion, ""),
               kStampRank),
  };
}

}  // namespace

// Bases must come before the classes derived from them, or Add throws EInvalidOperation. Only
// TPanel and TButton are marked creatable; the others get an empty create function.
void RegisterToolkitClasses(ClassRegistry& r) {
  // The test for TPersistent accepts every object, so once this root is registered ClassOf has at
  // least one match and does not return nullptr.
  r.Register<TPersistent>("TPersistent", "", false, {});
  r.Register<TComponent>("TComponent", "TPersistent", false, {});
  r.Register<TCollectionItem>("TCollectionItem", "TPersistent", false, {});
  r.Register<TControl>("TControl", "TComponent", false, ControlProperties());
  r.Register<TWinControl>("TWinControl", "TControl", false, WinControlProperties());
  r.Register<TCustomPanel>("TCustomPanel", "TWinControl", false, PanelProperties());
  r.Register<TPanel>("TPanel", "TCustomPanel", true, {});
  r.Register<TButton>("TButton", "TWinControl", true, {});
  r.Register<TScrollingWinControl>("TScrollingWinControl", "TWinControl", false,
                                   ScrollingProperties());
  // TCustomForm sits below TScrollingWinControl, so a form's properties combine those of TControl,
  // TWinControl, the scroll bars and its own.
  r.Register<TCustomForm>("TCustomForm", "TScrollingWinControl", false, FormProperties());
  r.Register<TForm>("TForm", "TCustomForm", false, {});
}

}  // namespace tk
