// The gallery's window: a flow panel of thirty controls of assorted sizes and, beside it, a
// panel of buttons that change every flow setting while the program runs. Everything but the
// buttons' actions comes from the stored definition "TGALLERYFORM".
#pragma once

#include <string>
#include <vector>

#include "flowpanel/flow_panel.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"

class TGalleryForm : public tk::TForm {
 public:
  // Reads the stored definition and connects the settings buttons; EResNotFound without it.
  explicit TGalleryForm(tk::TComponent* owner);
  std::string ClassName() const override { return "TGalleryForm"; }

  // Applies a named set of settings, as the buttons would: "classic" (as stored), "centred",
  // "columns", "limited". False for an unknown name.
  bool ApplyPreset(const std::string& name);

  // Published: bound by name to the components of the definition.
  flow::TFlowPanel* Flow = nullptr;
  flow::TFlowPanel* Settings = nullptr;
  tk::TButton* StyleButton = nullptr;
  tk::TButton* LayoutButton = nullptr;
  tk::TButton* JustifyButton = nullptr;
  tk::TButton* DistributionButton = nullptr;
  tk::TButton* GapLess = nullptr;
  tk::TButton* GapButton = nullptr;
  tk::TButton* GapMore = nullptr;
  tk::TButton* RowGapLess = nullptr;
  tk::TButton* RowGapButton = nullptr;
  tk::TButton* RowGapMore = nullptr;
  tk::TButton* MaxLess = nullptr;
  tk::TButton* MaxButton = nullptr;
  tk::TButton* MaxMore = nullptr;
  tk::TButton* BalancedButton = nullptr;
  tk::TButton* AutoWrapButton = nullptr;
  tk::TButton* FrameButton = nullptr;
  tk::TButton* SelectButton = nullptr;
  tk::TButton* WrapButton = nullptr;
  tk::TButton* VisibleButton = nullptr;
  tk::TButton* ResetButton = nullptr;

 private:
  // The settings that the minus, middle and plus buttons step, set to 0 and step.
  enum class Number : uint8_t { kControlGap, kRowGap, kMaxPerRow };
  int32_t GetNumber(Number n) const;
  static int32_t NumberStep(Number n);
  void SetNumber(Number n, int32_t value);

  void Connect();
  void Select(int entry);
  void SetFrame(int kind);
  void Reset();
  // Shows every setting in its button's caption.
  void ShowSettings();

  std::vector<tk::TControl*> items_;  // the flow's controls, in flow order as stored
  std::vector<std::string> captions_;
  flow::FlowSettings stored_;  // the flow's settings as stored
  int selected_ = 0;           // list index in the flow
  int frame_ = 1;              // 0 none, 1 raised bevel, 2 border with two bevels
};

extern TGalleryForm* GalleryForm;
