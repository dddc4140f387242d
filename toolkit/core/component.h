// Components: named objects in an ownership tree. An owner frees what it owns, last created
// first. Other components can ask to be told when a component goes away (FreeNotification).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "toolkit/core/bracket.h"
#include "toolkit/core/persistent.h"

namespace tk {

enum class TOperation { opInsert, opRemove };

// Component state flags.
enum TComponentStateFlag : uint8_t {
  csLoading = 1 << 0,     // a stored definition is being read into the component
  csDestroying = 1 << 1,  // the component is being torn down
  csUpdating = 1 << 2,    // inside an update bracket
  csDesigning = 1 << 3,   // edited in a form designer
};
using TComponentState = uint8_t;

// Component names compare without regard to (ASCII) case.
bool SameComponentName(std::string_view a, std::string_view b);

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  std::string ClassName() const override { return "TComponent"; }

  const std::string& Name() const { return name_; }
  // A valid identifier (or empty) of at most kMaxNameLength characters, unique without regard to
  // case among the owner's components and different from the owner's own name (and, for an
  // owner, from the names it owns).
  virtual void SetName(const std::string& name);
  // The longest name a stored definition holds.
  static constexpr std::size_t kMaxNameLength = 255;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const;
  // The owned component of that name, compared without regard to case; constant expected time.
  TComponent* FindComponent(std::string_view name) const;
  // Owned components, last created last.
  const std::vector<TComponent*>& OwnedComponents() const { return components_; }

  bool IsLoading() const { return (state_ & csLoading) != 0; }
  bool IsDestroying() const { return (state_ & csDestroying) != 0; }
  bool IsUpdating() const { return (state_ & csUpdating) != 0; }
  bool IsDesigning() const { return (state_ & csDesigning) != 0; }

  // Loading bracket, used by the stored-definition reader: BeginLoading sets the flag;
  // Loaded clears it and lets the component finish its set-up.
  void BeginLoading() { state_ |= csLoading; }
  virtual void Loaded();

  // Update bracket; nests. Updated() of the outermost bracket clears the flag.
  virtual void Updating();
  virtual void Updated();

  // Sets or clears the designing flag on this component and everything it owns; then each
  // whose flag changed hears of it (DesigningChanged), owners before what they own, once
  // every flag is set.
  void SetDesigning(bool designing);

  // Ask to receive Notification(this, opRemove) when this component is destroyed.
  void FreeNotification(TComponent* observer);
  void RemoveFreeNotification(TComponent* observer);

  // Marks the component as going away; idempotent. Destructors of classes whose tear-down needs
  // virtual calls into the most derived class call their tear-down before their members go.
  void Destroying() { state_ |= csDestroying; }

  // Frees every owned component, last created first.
  void DestroyComponents();

 protected:
  // Told when an owned component is inserted or removed, and when a component this one asked
  // about is destroyed.
  virtual void Notification(TComponent* component, TOperation operation);
  // The designing flag changed (SetDesigning): what is shown or laid out may differ.
  virtual void DesigningChanged();

 private:
  void MarkDesigning(bool designing, std::vector<TComponent*>& changed);
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  static void Unlink(std::vector<TComponent*>& list, const TComponent* c);
  // Throws EComponentError when name would clash with a sibling or with the owner.
  void CheckNameIsFree(const std::string& name) const;

  // Owned components by name, without regard to case; unnamed ones are not in it.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const;
    std::size_t operator()(const TComponent* c) const { return (*this)(c->name_); }
  };
  struct NameEqual {
    using is_transparent = void;
    static std::string_view Of(std::string_view name) { return name; }
    static std::string_view Of(const TComponent* c) { return c->name_; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return SameComponentName(Of(a), Of(b));
    }
  };

  std::string name_;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::unordered_set<TComponent*, NameHash, NameEqual> byName_;
  std::vector<TComponent*> freeNotifies_;  // both directions: observers and observed
  TComponentState state_ = 0;
  int updateDepth_ = 0;

  // Holds a component's update bracket (Updating ... Updated) for a scope.
  using ComponentUpdateGuard =
      ScopedBracket<TComponent, &TComponent::Updating, &TComponent::Updated>;
};

// True when name is empty or an identifier: a letter or '_', then letters, digits or '_'.
bool IsValidIdent(std::string_view name);

}  // namespace tk
