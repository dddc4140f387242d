// Stand-in until stored definitions can be read: the program carries no form resources.
#include "toolkit/form.h"

namespace tk {

bool ReadFormResource(TCustomForm&, const std::string&) { return false; }

}  // namespace tk
