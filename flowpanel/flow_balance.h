// Version 1.0's path of the balanced-row planner,
// now in the engine's folder flow/.
#pragma once

#include "flow/balance.h"
