/*
 * Finds the first property or direct child whose name matches byte for byte, returned as a pointer
 * into the object's own vector or nullptr, and compares whole trees recursively without looking at
 * origin.
 */
#include "toolkit/persistence/stream/stored_object.h"

namespace tk::stream {

const StoredProperty* StoredObject::findProperty(std::string_view propertyName) const {
  for (const StoredProperty& p : properties)
    if (p.name == propertyName) return &p;
  return nullptr;
}

const StoredObject* StoredObject::findChild(std::string_view objectName) const {
  for (const StoredObject& c : children)
    if (c.name == objectName) return &c;
  return nullptr;
}

bool StoredObject::operator==(const StoredObject& other) const {
  return className == other.className && name == other.name && properties == other.properties &&
         children == other.children;
}

}  // namespace tk::stream
