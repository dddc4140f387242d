// Writes live components as a stored definition: what the component reader reads back. Values
// at their stored default are omitted; properties go in the class's write order (geometry
// first, then by name). Children are the components the root owns, nested by parent.
#pragma once

#include "toolkit/core/component.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/persistence/stream/stored_object.h"

namespace tk {

// A component that cannot be written (its class is not registered).
class EWriteError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EWriteError"; }
};

stream::StoredObject WriteComponent(const TComponent& root);

}  // namespace tk
