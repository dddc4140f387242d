// Objects that can copy their state from another object of a compatible class.
#pragma once

#include <string>

namespace tk {

class TPersistent {
 public:
  virtual ~TPersistent() = default;
  TPersistent() = default;
  TPersistent(const TPersistent&) = delete;
  TPersistent& operator=(const TPersistent&) = delete;

  virtual std::string ClassName() const { return "TPersistent"; }

  // Copies source's state into this object. The default asks source to do it (AssignTo), and
  // fails with "Cannot assign a <source> to a <this>." when neither side knows how.
  virtual void Assign(const TPersistent* source);

 protected:
  // Copies this object's state into dest; the default raises the assignment error.
  virtual void AssignTo(TPersistent* dest) const;
  [[noreturn]] void AssignError(const TPersistent* source) const;
};

}  // namespace tk
