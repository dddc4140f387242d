// Version 1.0's path of the flow settings,
// now in the engine's folder flow/.
#pragma once

#include "flow/settings.h"
