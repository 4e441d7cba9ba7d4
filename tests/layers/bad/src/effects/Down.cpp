#include "bilingual/Model.h"
