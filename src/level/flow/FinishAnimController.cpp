#include "src/level/flow/FinishAnimController.h"
