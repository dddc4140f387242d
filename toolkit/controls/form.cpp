#include "toolkit/controls/form.h"

#include <cctype>

#include "toolkit/controls/application.h"
#include "toolkit/core/exceptions.h"

namespace tk {

bool RequireDerivedFormResource = false;

namespace {
FormDefinitionReader g_formReader = nullptr;
}

void SetFormDefinitionReader(FormDefinitionReader reader) {
  g_formReader = reader;
}

TCustomForm::TCustomForm(TComponent* owner, CreateNewTag) : TScrollingWinControl(owner) {
  SetVisible(false);
  SetBounds(0, 0, 320, 240);
}

TCustomForm::~TCustomForm() {
  // The fields belong to the derived form, whose members are gone by now: drop the bindings
  // before the components go, so that their removal writes into none of them. Marked first:
  // children leaving a dying form must not make it lay out what is left.
  fields_.clear();
  Destroying();
  DestroyComponents();
  TearDownWinControl();
}

void TCustomForm::SetDesignTimePPI(int32_t v) {
  // The value later serves as the divisor in ChangeScale, so zero must not get through.
  if (v < 1) throw EPropertyError("DesignTimePPI must be 1 or more, not " + std::to_string(v));
  designTimePPI_ = v;
  pixelsPerInch_ = v;
}

void TCustomForm::InitInheritedComponent() {
  std::string resName = ClassName();
  for (char& c : resName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (g_formReader == nullptr || !g_formReader(*this, resName)) {
    if (RequireDerivedFormResource)
      throw EResNotFound("Form resource " + ClassName() +
                         " not found. For resourceless forms CreateNew constructor must be used."
                         " See the global variable RequireDerivedFormResource.");
    // The form stays as constructed and is not scaled.
    return;
  }
  Backend* backend = CurrentBackend();
  // With no application object, only the form's own setting and the presence of a backend decide.
  const bool appScaled = Application == nullptr || Application->Scaled();
  if (scaled_ && appScaled && backend != nullptr) ScaleForPPI(backend->ScreenPixelsPerInch());
}

void TCustomForm::ScaleBounds(int32_t num, int32_t den) {
  const detail::TStandingBounds b = detail::StandingBounds(*this);
  SetBounds(b.left, b.top, MulDivRound(b.width, num, den), MulDivRound(b.height, num, den));
}

void TCustomForm::ScaleForPPI(int32_t toPPI) {
  if (toPPI < 1 || toPPI == pixelsPerInch_) return;
  const int32_t from = pixelsPerInch_;
  RelayoutGuard suspended(*this);
  // From 96 to 144 a 320 by 240 form becomes 480 by 360.
  ChangeScale(toPPI, from);
  pixelsPerInch_ = toPPI;
}

void TCustomForm::Show() {
  // Peers come first, so that SetVisible finds one to tell.
  CreatePeers();
  SetVisible(true);
}

void TCustomForm::Close() {
  if (OnClose) OnClose(*this);
  SetVisible(false);
  if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
}

void TCustomForm::NativeClientResized(int32_t width, int32_t height) {
  SetBounds(Left(), Top(), width, height);
  // The window system shows the new size now: its content is placed for it at once, as a
  // layout follows its widget's resize.
  RunPostedRelayouts();
}

void TCustomForm::NativeFocusChanged(TWinControl* control) {
  if (control == activeControl_) return;
  // The notification request moves along with the focus, so that Notification hears when the
  // active control dies, even if another component owns it.
  if (activeControl_ != nullptr) activeControl_->RemoveFreeNotification(this);
  activeControl_ = control;
  if (control == nullptr) return;
  control->FreeNotification(this);
  if (AutoScroll()) ScrollInView(*control);
}

bool TCustomForm::BindField(const std::string& name, TComponent* component) {
  // A name with no matching field counts as success; only a field's own setter can report failure.
  for (Field& f : fields_)
    if (SameComponentName(f.name, name)) return f.set(component);
  return true;
}

bool TCustomForm::HasField(const std::string& name) const {
  for (const Field& f : fields_)
    if (SameComponentName(f.name, name)) return true;
  return false;
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
  TScrollingWinControl::Notification(component, operation);
  if (operation == TOperation::opRemove && component == activeControl_) activeControl_ = nullptr;
  if (operation == TOperation::opRemove && component->Owner() == this)
    BindField(component->Name(), nullptr);
}

}  // namespace tk
