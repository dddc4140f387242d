// Fuzzes the component writer with component trees built in code: the input is a program of
// steps (create, name, re-parent, free, set a stored property, edit a flow panel's entries,
// nest deeply) run on a form. Whatever the steps built, writing it either succeeds or is
// refused for nesting past the readers' limit; what is written prints and writes as a tree
// both readers give back, reads into components that write the very same tree, and holds the
// same named components of the same classes under the same parents.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "flowpanel/flow_panel.h"
#include "flowpanel/flow_registration.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"
#include "toolkit/controls/panel.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/persistence/class_registry.h"
#include "toolkit/persistence/component_reader.h"
#include "toolkit/persistence/component_writer.h"
#include "toolkit/persistence/stream/definition.h"
#include "toolkit/persistence/stream/errors.h"

namespace {

[[noreturn]] void broken(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "component writer round trip broken: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// Reads the input as the program's bytes; zeros once it is used up.
class Input {
 public:
  explicit Input(std::span<const std::uint8_t> data) : data_(data) {}
  bool done() const { return at_ >= data_.size(); }
  std::uint8_t byte() { return done() ? 0 : data_[at_++]; }
  std::size_t pick(std::size_t n) { return n == 0 ? 0 : byte() % n; }
  std::int32_t int32() {
    // Mostly values a form holds, now and then the extremes or any 32 bits.
    static constexpr std::int32_t kTable[] = {
        0, 1, -1, 2, 8, 75, 25, 300, 65535, 65536, -8, 32767, INT32_MAX, INT32_MIN, INT32_MAX - 1};
    const std::uint8_t b = byte();
    if (b < 200) return kTable[b % std::size(kTable)];
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | byte();
    return static_cast<std::int32_t>(v);
  }
  std::string text() {
    const std::size_t length = pick(24);
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s += static_cast<char>(byte());
    return s;
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
};

class Program {
 public:
  explicit Program(Input& in) : in_(in) {}

  // FUZZ_WRITER_TRACE=1 prints each step and what the form writes after it.
  void Run() {
    static const bool trace = std::getenv("FUZZ_WRITER_TRACE") != nullptr;
    for (int step = 0; step < 200 && !in_.done(); ++step) {
      Step();
      if (trace) Trace(step);
    }
  }

  tk::TForm& Form() { return form_; }

  // A control moved in code stays where it was put until its container lays it out again, as
  // reading does: the containers lay out, innermost first, before the form is written.
  void LayOut() {
    std::vector<std::pair<std::size_t, tk::TWinControl*>> byDepth;
    for (tk::TWinControl* c : containers_) {
      std::size_t depth = 0;
      for (const tk::TControl* p = c; p != nullptr; p = p->Parent()) ++depth;
      byDepth.emplace_back(depth, c);
    }
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, c] : byDepth) c->Realign();
  }

 private:
  static constexpr std::size_t kMaxComponents = 150;

  // One of the list, or (as if it were the last) extra.
  template <class T>
  T* Pick(const std::vector<T*>& from, T* extra = nullptr) {
    const std::size_t i = in_.pick(from.size() + (extra != nullptr));
    return i < from.size() ? from[i] : extra;
  }

  template <class T>
  T* Add(T* c) {
    controls_.push_back(c);
    if constexpr (std::is_base_of_v<tk::TCustomPanel, T>) containers_.push_back(c);
    if constexpr (std::is_base_of_v<flow::TCustomFlowPanel, T>) flowPanels_.push_back(c);
    return c;
  }

  // A name the form does not use yet, or none.
  std::string FreshName(const char* stem) { return stem + std::to_string(++serial_); }

  std::string AnyName() {
    switch (in_.pick(6)) {
      case 0:
        return "";
      case 1: {
        // Another component's name in other case: refused.
        const auto& owned = form_.OwnedComponents();
        std::string name = owned.empty() ? "Form1" : owned[in_.pick(owned.size())]->Name();
        for (char& c : name) c = static_cast<char>(c ^ 0x20 * (c >= 'A' && c <= 'z'));
        return name;
      }
      case 2:
        return std::string(255 + in_.pick(3), 'N');
      case 3:
        return in_.text();
      default:
        return FreshName("C");
    }
  }

  void Create() {
    if (form_.ComponentCount() >= static_cast<int>(kMaxComponents)) return;
    tk::TControl* c = nullptr;
    switch (in_.pick(3)) {
      case 0:
        c = Add(new tk::TButton(&form_));
        break;
      case 1:
        c = Add(new tk::TPanel(&form_));
        break;
      default:
        c = Add(new flow::TFlowPanel(&form_));
        break;
    }
    if (in_.pick(8) != 0) c->SetName(FreshName(c->ClassName().c_str() + 1));
    if (in_.pick(8) != 0) Reparent(c, Pick(containers_));
  }

  // Panels inside each other, deep enough to pass the readers' limit now and then.
  void Nest() {
    tk::TWinControl* parent = Pick(containers_);
    const std::size_t count = 1 + in_.pick(70);
    for (std::size_t i = 0; i < count && form_.ComponentCount() < static_cast<int>(kMaxComponents);
         ++i) {
      auto* panel = Add(new tk::TPanel(&form_));
      panel->SetName(FreshName("Nested"));
      panel->SetParent(parent);
      parent = panel;
    }
  }

  static void Reparent(tk::TControl* c, tk::TWinControl* parent) {
    try {
      c->SetParent(parent);
    } catch (const tk::EInvalidOperation&) {
      // Into itself or one of its own: refused, nothing changed.
      if (c->Parent() == parent) broken("a refused SetParent moved the control");
    }
  }

  void Rename() {
    const auto& owned = form_.OwnedComponents();
    if (owned.empty()) return;
    tk::TComponent* c = owned[in_.pick(owned.size())];
    const std::string before = c->Name();
    const std::string name = AnyName();
    try {
      c->SetName(name);
    } catch (const tk::EComponentError& e) {
      if (c->Name() != before) broken("a refused name changed the component");
      if (std::string(e.what()).size() > 400) broken("a long message", e.what());
      return;
    }
    if (name.size() > tk::TComponent::kMaxNameLength) broken("took a name past 255", name);
  }

  // Frees a control; what it holds stays, out of the form.
  void Free() {
    tk::TControl* c = Pick(controls_);
    if (c == nullptr) return;
    std::erase(controls_, c);
    std::erase(containers_, c);
    std::erase(flowPanels_, c);
    delete c;
  }

  // A value of the property's type from the input; sometimes one the property refuses.
  tk::stream::StoredValue ValueFor(const tk::PropertyInfo& p) {
    using namespace tk::stream;
    switch (p.type) {
      case tk::PropertyType::Integer:
        return Integer::of(in_.int32());
      case tk::PropertyType::Boolean:
        return in_.pick(2) == 1;
      case tk::PropertyType::String:
        return String::of(in_.text());
      case tk::PropertyType::Enumeration: {
        const auto& names = p.identifiers->names;
        const std::size_t i = in_.pick(names.size() + 1);
        return Identifier{i < names.size() ? names[i] : "xxNoSuch"};
      }
      case tk::PropertyType::Set: {
        Set set;
        const std::uint8_t bits = in_.byte();
        for (std::size_t i = 0; i < p.identifiers->names.size() && i < 8; ++i)
          if (bits & (1u << i)) set.items.push_back(p.identifiers->names[i]);
        return set;
      }
      default:
        return Null{};
    }
  }

  // Sets one stored property through the class's table, as a designer would; a refused value
  // changes nothing the writer could not write.
  void SetProperty(tk::TPersistent& object) {
    const tk::ClassInfo* info = tk::ClassRegistry::Instance().ClassOf(object);
    if (info == nullptr) broken("an object of no registered class");
    std::vector<const tk::PropertyInfo*> props;
    for (const tk::PropertyInfo* p : info->AllProperties())
      // A scroll position is the bar's raw field, which only a layout keeps within its range:
      // the program scrolls with ScrollTo instead.
      if (p->type != tk::PropertyType::Collection && p->type != tk::PropertyType::Reference &&
          !p->name.ends_with("ScrollBar.Position"))
        props.push_back(p);
    if (props.empty()) return;
    const tk::PropertyInfo& p = *props[in_.pick(props.size())];
    try {
      p.set(object, ValueFor(p));
    } catch (const tk::PropertyValueError&) {
    } catch (const tk::Exception&) {
    }
  }

  void EditEntries() {
    flow::TCustomFlowPanel* panel = Pick(flowPanels_);
    if (panel == nullptr) return;
    flow::TFlowPanelControlList& list = panel->ControlList();
    switch (in_.pick(4)) {
      case 0:
        if (list.Count() < 64) list.Add();
        return;
      case 1:
        if (list.Count() > 0) list.Delete(static_cast<int>(in_.pick(list.Count())));
        return;
      case 2: {
        if (list.Count() == 0) return;
        // An entry naming another control places it in this panel.
        flow::TFlowPanelControl* entry = list.Items(static_cast<int>(in_.pick(list.Count())));
        // One of the controls, or none.
        const std::size_t i = in_.pick(controls_.size() + 1);
        tk::TControl* target = i < controls_.size() ? controls_[i] : nullptr;
        // Its own panel or one around it is refused and leaves the entry as it was; a control
        // another entry names moves to this one.
        tk::TControl* was = entry->Control();
        try {
          entry->SetControl(target);
        } catch (const tk::Exception&) {
          if (entry->Control() != was) broken("a refused SetControl changed the entry");
          return;
        }
        if (target != nullptr && list.IndexOfControl(target) != entry->Index())
          broken("a control set into an entry is not listed there");
        if (list.NamesAControlTwice()) broken("a list names a control twice");
        return;
      }
      default:
        if (list.Count() > 0) SetProperty(*list.Items(static_cast<int>(in_.pick(list.Count()))));
        return;
    }
  }

  void Trace(int step) {
    std::string text;
    try {
      text = tk::stream::printText(tk::WriteComponent(form_));
    } catch (const std::exception& e) {
      text = e.what();
    }
    std::fprintf(stderr, "step %d: %s\n%s\n", step, lastStep_, text.c_str());
  }

  void Step() {
    static constexpr const char* kSteps[] = {"create", "create",        "rename", "re-parent",
                                             "free",   "set",           "set",    "edit entries",
                                             "bounds", "nest or scroll"};
    const std::size_t kind = in_.pick(10);
    lastStep_ = kSteps[kind];
    switch (kind) {
      case 0:
      case 1:
        Create();
        return;
      case 2:
        Rename();
        return;
      case 3:
        if (tk::TControl* c = Pick(controls_)) {
          const std::size_t i = in_.pick(containers_.size() + 1);
          Reparent(c, i < containers_.size() ? containers_[i] : nullptr);
        }
        return;
      case 4:
        if (in_.pick(4) == 0) Free();
        return;
      case 5:
      case 6:
        SetProperty(*Pick(controls_, static_cast<tk::TControl*>(&form_)));
        return;
      case 7:
        EditEntries();
        return;
      case 8:
        if (tk::TControl* c = Pick(controls_))
          c->SetBounds(in_.int32(), in_.int32(), in_.int32(), in_.int32());
        return;
      default:
        if (in_.pick(3) == 0)
          Nest();
        else
          form_.ScrollTo(in_.pick(2) == 0 ? tk::sbHorizontal : tk::sbVertical, in_.int32());
        return;
    }
  }

  Input& in_;
  const char* lastStep_ = "";
  tk::TForm form_{nullptr, tk::TCustomForm::CreateNewTag{}};
  // The form's controls, its containers (the form first) and flow panels, kept as they come
  // and go.
  std::vector<tk::TControl*> controls_;
  std::vector<tk::TWinControl*> containers_{&form_};
  std::vector<flow::TCustomFlowPanel*> flowPanels_;
  int serial_ = 0;
};

// Levels the written tree takes: the form is the first; a flow panel's list one more, its
// entries another.
// A control outside the form's tree is written under the form, with what it holds.
std::size_t DepthOf(const tk::TControl& c, const tk::TForm& form) {
  std::size_t depth = 1;
  for (const tk::TControl* p = &c; p != nullptr && p != &form; p = p->Parent()) ++depth;
  return depth;
}

std::size_t DeepestLevel(const tk::TForm& form) {
  std::size_t deepest = 1;
  for (const tk::TComponent* c : form.OwnedComponents()) {
    const auto* control = dynamic_cast<const tk::TControl*>(c);
    if (control == nullptr) continue;
    std::size_t depth = DepthOf(*control, form);
    if (const auto* panel = dynamic_cast<const flow::TCustomFlowPanel*>(control))
      depth += panel->ControlList().Count() > 0 ? 2 : 1;
    deepest = std::max(deepest, depth);
  }
  return deepest;
}

// A definition refers to components by name: an entry naming an unnamed control is refused.
bool NamesAnUnnamedControl(const tk::TForm& form) {
  for (const tk::TComponent* c : form.OwnedComponents())
    if (const auto* panel = dynamic_cast<const flow::TCustomFlowPanel*>(c))
      for (int i = 0; i < panel->ControlList().Count(); ++i)
        if (const tk::TControl* control = panel->ControlList().Items(i)->Control())
          if (control->Name().empty()) return true;
  return false;
}

// An AutoSize container can feed its size back into what it holds (an anchored child stretching
// with it), so that each layout moves things again: where one is on, the trees are compared
// without the geometry, which is the layout's.
bool AutoSizes(const tk::TForm& form) {
  if (form.AutoSize()) return true;
  for (const tk::TComponent* c : form.OwnedComponents())
    if (const auto* win = dynamic_cast<const tk::TWinControl*>(c);
        win != nullptr && win->AutoSize())
      return true;
  return false;
}

tk::stream::StoredObject WithoutGeometry(tk::stream::StoredObject tree) {
  std::erase_if(tree.properties, [](const tk::stream::StoredProperty& p) {
    for (const char* name : {"Left", "Top", "Width", "Height", "ClientWidth", "ClientHeight"})
      if (p.name == name) return true;
    return false;
  });
  for (tk::stream::StoredObject& child : tree.children) child = WithoutGeometry(std::move(child));
  return tree;
}

bool EveryControlPlaced(const tk::TForm& form) {
  for (const tk::TComponent* c : form.OwnedComponents()) {
    const auto* control = dynamic_cast<const tk::TControl*>(c);
    if (control == nullptr) continue;
    const tk::TControl* p = control;
    while (p != nullptr && p != &form) p = p->Parent();
    if (p == nullptr) return false;
  }
  return true;
}

std::string NameOf(const tk::TControl* parent, const tk::TComponent& root) {
  return parent == nullptr || parent == &root ? "" : parent->Name();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  flow::RegisterFlowPanelClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tk::stream;
  Input in(std::span<const std::uint8_t>(data, size));
  Program program(in);
  program.Run();
  program.LayOut();
  tk::TForm& form = program.Form();

  const std::size_t limit = Limits{}.maxDepth;
  StoredObject written;
  try {
    written = tk::WriteComponent(form);
  } catch (const tk::EWriteError& e) {
    if (DeepestLevel(form) <= limit && !NamesAnUnnamedControl(form))
      broken("refused a tree within the limit", e.what());
    return 0;
  }
  if (DeepestLevel(form) > limit) broken("wrote a tree past the limit");
  if (NamesAnUnnamedControl(form)) broken("wrote a reference to an unnamed control");

  std::string text;
  std::vector<std::uint8_t> binary;
  try {
    text = printText(written);
    binary = writeBinary(written);
  } catch (const InvalidDefinition& e) {
    broken("the component writer made a tree the stream writers refuse", e.what());
  }
  try {
    if (!(parseText(text) == written)) broken("the text does not read back", text);
    if (!(readBinary(binary) == written)) broken("the binary stream does not read back");
    if (!(readDefinition(binary) == written)) broken("readDefinition differs");
  } catch (const StreamError& e) {
    broken("a reader refused what was written", std::string(e.what()) + "\n" + text);
  }

  tk::TForm again(nullptr, tk::TCustomForm::CreateNewTag{});
  try {
    tk::ReadComponent(written, again);
  } catch (const tk::EReadError& e) {
    broken("the components do not read back", std::string(e.what()) + "\n" + text);
  }
  // A control of the form outside its tree (without a parent) is written under the form and
  // read back into it, where it takes a place among the form's children: then the second
  // writing differs, and the third must not.
  const bool laidOutAlike = !AutoSizes(form);
  const auto same = [laidOutAlike](const StoredObject& a, const StoredObject& b) {
    return laidOutAlike ? a == b : WithoutGeometry(a) == WithoutGeometry(b);
  };
  const StoredObject rewritten = tk::WriteComponent(again);
  if (EveryControlPlaced(form)) {
    if (!same(rewritten, written))
      broken("read back, the components write another tree",
             text + "\n----\n" + printText(rewritten));
  } else {
    tk::TForm third(nullptr, tk::TCustomForm::CreateNewTag{});
    tk::ReadComponent(rewritten, third);
    if (!same(tk::WriteComponent(third), rewritten))
      broken("read back twice, the components write another tree", printText(rewritten));
  }

  // The same named components, of the same classes, under parents of the same names.
  if (again.ComponentCount() != form.ComponentCount()) broken("another number of components");
  for (const tk::TComponent* c : form.OwnedComponents()) {
    if (c->Name().empty()) continue;
    const tk::TComponent* twin = again.FindComponent(c->Name());
    if (twin == nullptr || twin->ClassName() != c->ClassName())
      broken("a component went missing or changed class", c->Name());
    const auto* control = dynamic_cast<const tk::TControl*>(c);
    const auto* twinControl = dynamic_cast<const tk::TControl*>(twin);
    if (control != nullptr &&
        NameOf(control->Parent(), form) != NameOf(twinControl->Parent(), again))
      broken("a control changed parent", c->Name());
  }
  return 0;
}
