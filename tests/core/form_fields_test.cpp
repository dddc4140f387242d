// A form's published fields: bound by name, cleared when their component goes, and never
// written once the form class that declared them has been destroyed.
#include <gtest/gtest.h>

#include <memory>

#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"
#include "toolkit/controls/panel.h"

namespace {

// The fields a program's form class declares, held where the test can see them: either by the
// form alone (freed by its destructor) or by the test too (outliving the form).
struct Fields {
  tk::TButton* Button1 = nullptr;
  tk::TPanel* Panel1 = nullptr;
};

class TFieldForm : public tk::TForm {
 public:
  // The form's own fields, freed by its destructor.
  TFieldForm() : TFieldForm(std::make_unique<Fields>()) {}
  // Fields the caller keeps.
  explicit TFieldForm(Fields& fields) : TForm(nullptr, CreateNewTag{}) { Publish(fields); }
  explicit TFieldForm(std::unique_ptr<Fields> own)
      : TForm(nullptr, CreateNewTag{}), own_(std::move(own)) {
    Publish(*own_);
  }
  std::string ClassName() const override { return "TFieldForm"; }

  template <class T>
  T* Add(const char* name) {
    auto* c = new T(this);
    c->SetName(name);
    c->SetParent(this);
    EXPECT_TRUE(BindField(name, c));
    return c;
  }

 private:
  void Publish(Fields& fields) {
    PublishField("Button1", fields.Button1);
    PublishField("Panel1", fields.Panel1);
  }
  std::unique_ptr<Fields> own_;
};

TEST(FormFields, BoundByNameOfTheirClassAndClearedWhenTheComponentGoes) {
  Fields fields;
  TFieldForm form(fields);
  auto* button = form.Add<tk::TButton>("Button1");
  auto* panel = form.Add<tk::TPanel>("Panel1");
  EXPECT_EQ(fields.Button1, button);
  EXPECT_EQ(fields.Panel1, panel);
  EXPECT_FALSE(form.BindField("Panel1", button)) << "a button is no panel";
  EXPECT_TRUE(form.BindField("Other", button)) << "no field of that name: nothing to bind";
  form.BindField("Panel1", panel);
  delete button;
  EXPECT_EQ(fields.Button1, nullptr);
  EXPECT_EQ(fields.Panel1, panel);
}

// The form frees its components after the derived form's destructor has run, when the fields
// that class declared are gone: the bindings go first, so nothing is written into them (under
// AddressSanitizer, a write into the freed fields is a heap-use-after-free).
TEST(FormFields, TheFormsDestructorWritesNoFieldOfTheDerivedForm) {
  {
    SCOPED_TRACE("fields freed with the form");
    auto* form = new TFieldForm();
    form->Add<tk::TButton>("Button1");
    form->Add<tk::TPanel>("Panel1");
    delete form;
  }
  {
    SCOPED_TRACE("fields kept by the caller");
    Fields fields;
    auto* form = new TFieldForm(fields);
    auto* button = form->Add<tk::TButton>("Button1");
    form->Add<tk::TPanel>("Panel1");
    delete form;
    EXPECT_EQ(fields.Button1, button) << "written after the derived destructor";
  }
}

}  // namespace
