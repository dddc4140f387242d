// The application object: creates the main form and runs the event loop of the backend.
#pragma once

#include <string>

#include "toolkit/core/component.h"

namespace tk {

class TCustomForm;

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* owner);
  ~TApplication() override;
  std::string ClassName() const override { return "TApplication"; }

  void Initialize();

  // Creates a form of class T owned by the application and stores it in ref. The first form
  // created becomes the main form. If construction fails, ref is cleared, the main-form
  // designation is undone and the error goes on to the caller.
  template <class T>
  void CreateForm(T*& ref) {
    ref = nullptr;
    const bool first = mainForm_ == nullptr;
    if (first) mainFormPending_ = true;
    try {
      ref = new T(this);
    } catch (...) {
      ref = nullptr;
      if (first) mainFormPending_ = false;
      throw;
    }
    if (first) {
      mainFormPending_ = false;
      mainForm_ = ref;
    }
  }

  TCustomForm* MainForm() const { return mainForm_; }
  // Shows the main form and processes events until it closes; returns the exit status.
  // Without a backend there is nothing to wait for and it returns at once.
  int Run();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Application-wide scaling: forms adapt their stored sizes to the screen's density only
  // when both this and their own Scaled are on.
  bool Scaled() const { return scaled_; }
  void SetScaled(bool v) { scaled_ = v; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TCustomForm* mainForm_ = nullptr;
  bool mainFormPending_ = false;
  bool terminated_ = false;
  bool scaled_ = false;
};

// The program's application object, or nullptr before one exists.
extern TApplication* Application;

}  // namespace tk
