// Version 1.0's path of the flow's enumerations,
// now in the engine's folder flow/.
#pragma once

#include "flow/types.h"
