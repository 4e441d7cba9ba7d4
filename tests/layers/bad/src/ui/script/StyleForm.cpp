#include "ui/common/PreviewPlayer.h"
#include "ui/player/PlayTab.h"
