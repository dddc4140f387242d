// Reads a stored definition into live components. The root (usually a form) exists already;
// every child object is created with the root as owner and the enclosing object as parent.
// While reading, the root and every created component are loading; references to components
// by name are resolved once all components exist; then each is told it is loaded (root first,
// then in read order). On any error every component created so far is freed again.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "toolkit/controls/form.h"
#include "toolkit/core/component.h"
#include "toolkit/persistence/stream/stored_object.h"

namespace tk {

struct ReadProblem {
  stream::Origin where;  // unknown (0) for problems of the tree as a whole
  std::string message;
  // "line 3, column 5: unknown property 'Colour' of TButton"
  std::string Describe() const;
};

// Reads tree into root and returns the created components in read order. Throws EReadError
// naming the first problem and where it was read.
std::vector<TComponent*> ReadComponent(const stream::StoredObject& tree, TComponent& root);

// Reads as far as it can and returns every problem found; when there is any, the created
// components are freed (as ReadComponent would). created receives the components otherwise.
std::vector<ReadProblem> CheckComponent(const stream::StoredObject& tree, TComponent& root,
                                        std::vector<TComponent*>* created = nullptr);

// Reads a definition held as bytes (binary stream, or text form) into root. Stream faults
// become EReadError too, with the byte offset or line.
std::vector<TComponent*> ReadComponentFrom(std::span<const uint8_t> bytes, TComponent& root);

// Reads the named stored definition into form (loading state, references, Loaded). Returns
// false when the program carries no resource of that name.
bool ReadFormResource(TCustomForm& form, const std::string& resourceName);

// Makes forms read their definitions through ReadFormResource. Done when the class registry is
// first used, since a definition can only be read once its classes are known.
void InstallFormReader();

}  // namespace tk
