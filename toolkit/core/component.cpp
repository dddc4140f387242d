#include "toolkit/core/component.h"

#include <algorithm>

#include "toolkit/core/exceptions.h"

namespace tk {

bool IsValidIdent(std::string_view name) {
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (name.empty()) return true;
  if (!alpha(name[0])) return false;
  return std::all_of(name.begin() + 1, name.end(),
                     [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

TComponent::TComponent(TComponent* owner) {
  if (owner != nullptr) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  // Observers forget us; components we observed forget us as an observer.
  while (!freeNotifies_.empty()) {
    TComponent* other = freeNotifies_.back();
    freeNotifies_.pop_back();
    Unlink(other->freeNotifies_, this);
    other->Notification(this, TOperation::opRemove);
  }
  DestroyComponents();
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

void TComponent::Unlink(std::vector<TComponent*>& list, const TComponent* c) {
  // From the back: components mostly leave in the reverse order of joining (an owner frees
  // the last created first), which keeps tearing down many components linear.
  auto it = std::find(list.rbegin(), list.rend(), c);
  if (it != list.rend()) list.erase(std::next(it).base());
}

namespace {
char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

bool SameComponentName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

std::size_t TComponent::NameHash::operator()(std::string_view name) const {
  // FNV-1a over the lower-cased bytes, so that names equal without regard to case meet.
  std::size_t h = 14695981039346656037ull;
  for (char c : name) {
    h ^= static_cast<unsigned char>(LowerAscii(c));
    h *= 1099511628211ull;
  }
  return h;
}

void TComponent::CheckNameIsFree(const std::string& name) const {
  if (name.empty()) return;
  const auto clash = [&name]() {
    return EComponentError("A component named " + name + " already exists");
  };
  if (owner_ != nullptr) {
    const TComponent* other = owner_->FindComponent(name);
    if ((other != nullptr && other != this) || SameComponentName(owner_->name_, name))
      throw clash();
  }
  // An owner may not take the name of a component it owns: references by name would be
  // ambiguous between the two.
  if (FindComponent(name) != nullptr) throw clash();
}

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  if (name.size() > kMaxNameLength)
    throw EComponentError("\"" + name.substr(0, 32) + "...\" (" + std::to_string(name.size()) +
                          " characters) is not a valid component name: a name has at most " +
                          std::to_string(kMaxNameLength) + " characters");
  if (!IsValidIdent(name)) throw EComponentError("\"" + name + "\" is not a valid component name");
  if (!SameComponentName(name, name_)) CheckNameIsFree(name);
  if (owner_ != nullptr && !name_.empty()) owner_->byName_.erase(this);
  name_ = name;
  if (owner_ != nullptr && !name_.empty()) owner_->byName_.insert(this);
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return components_[static_cast<size_t>(index)];
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  const auto it = byName_.find(name);
  return it != byName_.end() ? *it : nullptr;
}

void TComponent::Loaded() {
  state_ &= static_cast<TComponentState>(~csLoading);
}

void TComponent::Updating() {
  ++updateDepth_;
  state_ |= csUpdating;
}

void TComponent::Updated() {
  if (updateDepth_ > 0 && --updateDepth_ == 0) state_ &= static_cast<TComponentState>(~csUpdating);
}

void TComponent::SetDesigning(bool designing) {
  std::vector<TComponent*> changed;
  MarkDesigning(designing, changed);
  // Told after every flag is set, so that a container laying itself out finds its children
  // (owned by the same form) in the new state too.
  for (TComponent* c : changed) c->DesigningChanged();
}

void TComponent::MarkDesigning(bool designing, std::vector<TComponent*>& changed) {
  if (IsDesigning() != designing) changed.push_back(this);
  if (designing)
    state_ |= csDesigning;
  else
    state_ &= static_cast<TComponentState>(~csDesigning);
  for (TComponent* c : components_) c->MarkDesigning(designing, changed);
}

void TComponent::DesigningChanged() {}

void TComponent::FreeNotification(TComponent* observer) {
  if (observer == nullptr || observer == this) return;
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), observer) == freeNotifies_.end()) {
    freeNotifies_.push_back(observer);
    observer->freeNotifies_.push_back(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* observer) {
  if (observer == nullptr) return;
  Unlink(freeNotifies_, observer);
  Unlink(observer->freeNotifies_, this);
}

void TComponent::DestroyComponents() {
  // Mark first, so that components freed early do not make their still-living siblings
  // re-arrange themselves for nothing.
  for (TComponent* c : components_) c->Destroying();
  // Names of components that are all going away are not looked up; dropping the index at once
  // spares an erase per component.
  byName_.clear();
  while (!components_.empty()) delete components_.back();  // each removes itself
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::InsertComponent(TComponent* component) {
  const std::string& name = component->name_;
  if (!name.empty() && (FindComponent(name) != nullptr || SameComponentName(name, name_)))
    throw EComponentError("A component named " + name + " already exists");
  components_.push_back(component);
  if (!name.empty()) byName_.insert(component);
  component->owner_ = this;
  Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  Notification(component, TOperation::opRemove);
  Unlink(components_, component);
  if (!component->name_.empty() && !byName_.empty()) byName_.erase(component);
  component->owner_ = nullptr;
}

}  // namespace tk
