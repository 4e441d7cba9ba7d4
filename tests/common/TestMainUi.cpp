// The test main of the window programs: the same main under a QApplication.
#define LUMETRA_WIDGET_TESTS
#include "TestMain.cpp"
