#include "src/Script/UIScript/events/UIBrelmPlant.h"

