// Text measuring with the screen's font metrics, for the layout logic.
#pragma once

// Installs the screen's font metrics as the program's text measuring.
void InstallTextMetricsUi();
