#include "player/Bridge.h"
