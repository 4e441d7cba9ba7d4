#include "core/Document.h"
