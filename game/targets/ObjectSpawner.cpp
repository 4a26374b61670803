// Nothing to do in play: the type exists so that scenes naming it still load.
#include "game/targets/ObjectSpawner.h"
