/*
 * Runs the program around its main form: Run shows the form and then enters the backend's event
 * loop, Terminate ends that loop, and Notification forgets the main form when it is removed.
 */
#include "toolkit/controls/application.h"

#include "toolkit/controls/backend.h"
#include "toolkit/controls/form.h"

namespace tk {

TApplication* Application = nullptr;

TApplication::TApplication(TComponent* owner) : TComponent(owner) {
  if (Application == nullptr) Application = this;
}

TApplication::~TApplication() {
  DestroyComponents();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  terminated_ = false;
}

int TApplication::Run() {
  if (mainForm_ == nullptr) return 0;
  mainForm_->Show();
  Backend* backend = CurrentBackend();
  // Terminate may already have been called, perhaps while the form was being shown; the loop is
  // then skipped.
  if (backend == nullptr || terminated_) return 0;
  return backend->RunEventLoop();
}

void TApplication::Terminate() {
  terminated_ = true;
  if (Backend* backend = CurrentBackend()) backend->Quit(0);
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == TOperation::opRemove && component == mainForm_) mainForm_ = nullptr;
}

}  // namespace tk
