#include "ui/common/DialogFrame.h"
#include "commands/time/Cross.h"
#include "ui/shell/MainForm.h"
