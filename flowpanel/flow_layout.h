// Version 1.0's path of the pass, its items and the incremental pass,
// now in the engine's folder flow/.
#pragma once

#include "flow/pass.h"
#include "flow/reflow.h"
