#include "src/Script/UIScript/events/UITrophyDetails.h"

