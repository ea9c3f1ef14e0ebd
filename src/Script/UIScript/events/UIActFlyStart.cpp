#include "src/Script/UIScript/events/UIActFlyStart.h"

