// Version 1.0's path of the break rule,
// now in the engine's folder flow/.
#pragma once

#include "flow/break_rule.h"
