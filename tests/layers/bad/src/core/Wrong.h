#include "shell/Editor.h"
