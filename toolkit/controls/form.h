// Forms: top-level windows. A form of a derived class is created from the stored definition
// named after its class; its published fields are bound to the components of the same name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/controls/wincontrol.h"

namespace tk {

enum class TPosition : uint8_t { poDesigned, poDefault, poScreenCenter, poMainFormCenter };
using enum TPosition;
enum class TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };
using enum TFormBorderStyle;
enum TBorderIcon : uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = uint8_t;
enum class TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
using enum TWindowState;

// When true, a form class without a stored definition cannot be created with the constructor
// that reads one.
extern bool RequireDerivedFormResource;

// One scroll bar of a scrolling container, in model pixels.
struct TControlScrollBar {
  // Settings, as stored in a definition. Automatic scrolling keeps them: it pages by the
  // client extent and scrolls the content's own extent.
  int32_t page = 0;
  int32_t range = 0;
  int32_t position = 0;   // offset of the content, 0..contentExtent-clientExtent
  int32_t increment = 8;  // amount scrolled by one line step
  // The bar as the container shows it.
  bool visible = false;
  int32_t contentExtent = 0;  // extent of the scrolled content
  int32_t clientExtent = 0;   // extent of the client area along the bar
};

enum class TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
using enum TScrollBarKind;

// A container that scrolls its content. Its size is its whole client area, shown scroll bars
// included; ClientRect is the part they leave. Without AutoScroll no bar shows.
//
// With AutoScroll on, the children are aligned in the content area: the client rectangle moved
// by the scroll positions and grown to what the children need (a free child its bounds, an
// aligned child its preferred size along each dimension its alignment stretches; a client-
// aligned child that knows its height for a width, or width for a height, that). A scroll bar
// shows for each dimension in which that need exceeds the client rectangle, and goes when it
// fits again. The need is first predicted from the children's measures, so that the bars are
// chosen before anything moves and a resize lays the children out once; the layout then checks
// the prediction. Bars that take each other's room settle within one pass: it tries at most
// three combinations and then keeps every bar one of the last two asked for, so a pass never
// leaves a bar that the next would undo.
//
// Scroll anchoring: each pass remembers the first control shown in the client area
// (FirstControlIn) and where it stands. When a later pass finds the content scrolled and that
// control moved (the content re-flowed), it scrolls by the move, as far as the range allows, so
// the control stays at the same place on screen. Scrolling itself sets a new anchor.
class TScrollingWinControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  std::string ClassName() const override { return "TScrollingWinControl"; }
  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool v);
  TControlScrollBar& HorzScrollBar() { return horz_; }
  TControlScrollBar& VertScrollBar() { return vert_; }
  const TControlScrollBar& HorzScrollBar() const { return horz_; }
  const TControlScrollBar& VertScrollBar() const { return vert_; }

  // Room a shown scroll bar takes from the client area, in model pixels. The backend reports
  // it; without one it is 0.
  int32_t ScrollBarThickness() const { return barThickness_; }
  void SetScrollBarThickness(int32_t v);

  TRect ClientRect() const override;

  // Scrolls the content so that position (clamped to 0..contentExtent-clientExtent of a shown
  // bar, else 0) lies at the client area's near edge.
  void ScrollTo(TScrollBarKind kind, int32_t position);
  // Scrolls as little as possible so that control, a descendant, lies inside the client area;
  // when it is larger, its near edges are shown.
  void ScrollInView(const TControl& control);

 protected:
  void AlignControls(TControl* control, TRect& area) override;
  void ChildRealigned(TWinControl* child) override;

 private:
  struct Extent {
    int64_t width = 0, height = 0;
    friend bool operator==(const Extent&, const Extent&) = default;
  };
  struct Bars {
    bool horz = false, vert = false;
    friend bool operator==(const Bars&, const Bars&) = default;
  };
  // Aligns the content with the given bars shown. Returns the bars the content asks for; when
  // they differ from the given ones and settle is false, it returns early (before aligning when
  // the prediction already differs) for another try.
  Bars LayOutContent(TControl* control, Bars bars, bool settle);
  // What the children will need in a client area of size view, from their measures.
  Extent PredictContent(const Extent& view) const;
  // What the children need as they are placed now, from the content area's origin.
  Extent MeasureContent() const;
  // Sets the scroll positions; children that no alignment places move with the content.
  void SetPositions(int64_t x, int64_t y);
  // Tells the peer when the scroll state differs from what it was last told.
  void NotifyScrollChanged();

  // Where control, a descendant, stands in this container's client coordinates; false when
  // it is no descendant (compared by address only, so it may be gone).
  bool Locate(const TControl* control, TPoint& at) const;
  // Keeps the anchor's place on screen after a re-flow; then takes a new anchor.
  void KeepAnchor(TControl* control, const TControl* anchor, TPoint was);

  bool autoScroll_ = false;
  TControlScrollBar horz_, vert_;
  int32_t barThickness_ = 0;
  const TControl* anchor_ = nullptr;  // the first control shown after the last pass
  TPoint anchorAt_;                   // and where it stood
  struct Reported {
    TControlScrollBar horz, vert;
  };
  Reported reported_;
};

class TCustomForm : public TScrollingWinControl {
 public:
  // Creates an empty form without reading any stored definition.
  struct CreateNewTag {};
  TCustomForm(TComponent* owner, CreateNewTag);
  ~TCustomForm() override;
  std::string ClassName() const override { return "TCustomForm"; }

  // Sizes in the model are client sizes (shown scroll bars included); the window frame
  // belongs to the backend.
  int32_t ClientWidth() const { return Width(); }
  int32_t ClientHeight() const { return Height(); }
  void SetClientWidth(int32_t v) { SetWidth(v); }
  void SetClientHeight(int32_t v) { SetHeight(v); }

  TPosition Position() const { return position_; }
  void SetPosition(TPosition v) { position_ = v; }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle v) { borderStyle_ = v; }
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons v) { borderIcons_ = v; }
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState v) { windowState_ = v; }
  bool Scaled() const { return scaled_; }
  void SetScaled(bool v) { scaled_ = v; }
  int32_t DesignTimePPI() const { return designTimePPI_; }
  void SetDesignTimePPI(int32_t v);
  // Density the form's sizes are currently expressed in.
  int32_t PixelsPerInch() const { return pixelsPerInch_; }
  const std::string& LibraryVersion() const { return libraryVersion_; }
  void SetLibraryVersion(const std::string& v) { libraryVersion_ = v; }

  // Multiplies every size in the form by toPPI / PixelsPerInch (rounded half away from zero).
  void ScaleForPPI(int32_t toPPI);

 protected:
  void ScaleBounds(int32_t num, int32_t den) override;

 public:
  // Shows the form: creates its native window when a backend is present.
  void Show();
  // Asks the form to close; the main form's closing ends the application's event loop.
  void Close();
  std::function<void(TCustomForm&)> OnClose;

  // Called by the backend when the user resized the window's client area.
  void NativeClientResized(int32_t width, int32_t height);
  // Called by the backend when keyboard focus moved to control, a control on this form, or
  // left the form (nullptr). With AutoScroll the focused control is scrolled into view.
  void NativeFocusChanged(TWinControl* control);
  // The control on this form that has (or last had) keyboard focus, or nullptr.
  TWinControl* ActiveControl() const { return activeControl_; }

  // Published field binding: the stored-definition reader hands over every component it
  // created; a field of the same name takes it. Returns false when the field exists but the
  // component is of the wrong class.
  bool BindField(const std::string& name, TComponent* component);
  bool HasField(const std::string& name) const;

 protected:
  // Reads the stored definition named after the class (upper case). Without one, fails with
  // EResNotFound when RequireDerivedFormResource is set.
  void InitInheritedComponent();

  template <class T>
  void PublishField(const std::string& name, T*& field) {
    fields_.push_back({name, [&field](TComponent* c) {
                         field = dynamic_cast<T*>(c);
                         return c == nullptr || field != nullptr;
                       }});
  }

  void Notification(TComponent* component, TOperation operation) override;

 private:
  struct Field {
    std::string name;
    std::function<bool(TComponent*)> set;
  };
  std::vector<Field> fields_;
  TWinControl* activeControl_ = nullptr;
  TPosition position_ = poDesigned;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TWindowState windowState_ = wsNormal;
  bool scaled_ = true;
  int32_t designTimePPI_ = 96;
  int32_t pixelsPerInch_ = 96;
  std::string libraryVersion_;
};

class TForm : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
  std::string ClassName() const override { return "TForm"; }
};

// Reads the named stored definition into a form (loading state, references, Loaded) and
// returns false when the program carries no resource of that name. Forms are independent of how
// definitions are stored: the persistence layer installs its reader here (InstallFormReader),
// and without one a form finds no definition.
using FormDefinitionReader = bool (*)(TCustomForm& form, const std::string& resourceName);
void SetFormDefinitionReader(FormDefinitionReader reader);

}  // namespace tk
