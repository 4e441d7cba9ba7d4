#include "effects/Pairs.h"
