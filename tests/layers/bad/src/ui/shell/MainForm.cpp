#include "ui/time/TimeForm.h"
#include "ui/common/DialogFrame.h"
