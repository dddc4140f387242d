#pragma once
// One stored object: a component with its class, name, stored properties and stored children.

#include "toolkit/persistence/stream/stored_value.h"

#include <string>
#include <string_view>
#include <vector>

namespace tk::stream {

struct StoredObject {
  std::string className;
  std::string name;  // may be empty
  std::vector<StoredProperty> properties;
  std::vector<StoredObject> children;
  Origin origin;  // ignored by ==

  const StoredProperty* findProperty(std::string_view propertyName) const;
  const StoredObject* findChild(std::string_view objectName) const;

  bool operator==(const StoredObject& other) const;
};

}  // namespace tk::stream
