// Forms: top-level windows. A form of a derived class is created from the stored definition
// named after its class; its published fields are bound to the components of the same name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/controls/scrolling.h"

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
