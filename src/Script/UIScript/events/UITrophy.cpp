#include "src/Script/UIScript/events/UITrophy.h"

