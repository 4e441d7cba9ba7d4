#include "editor/Kept.h"
