/*
 * Copying by double dispatch: the target's Assign hands over to the source's AssignTo, and when
 * neither is overridden, the call ends in an EConvertError naming both classes.
 */
#include "toolkit/core/persistent.h"

#include "toolkit/core/exceptions.h"

namespace tk {

void TPersistent::Assign(const TPersistent* source) {
  if (source != nullptr) {
    source->AssignTo(this);
    return;
  }
  AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) const {
  dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* source) const {
  const std::string from = source ? source->ClassName() : std::string("nil");
  throw EConvertError("Cannot assign a " + from + " to a " + ClassName() + ".");
}

}  // namespace tk
