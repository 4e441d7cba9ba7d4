#include "ui/time/TimeForm.h"
