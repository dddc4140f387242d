/*
 * Builds the main window in two steps: the field names are published first, then the stored
 * definition is read, so that its components find their fields.
 */
#include "app/Unit1.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(tk::TComponent* owner) : tk::TForm(owner, CreateNewTag{}) {
  PublishField("Button1", Button1);
  PublishField("Button2", Button2);
  PublishField("Button3", Button3);
  PublishField("Button4", Button4);
  PublishField("Button5", Button5);
  PublishField("Button6", Button6);
  PublishField("Button7", Button7);
  PublishField("Button8", Button8);
  PublishField("FlowPanel1", FlowPanel1);
  InitInheritedComponent();
}
