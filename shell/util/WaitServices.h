#pragma once

class WaitDisplay;

// Installs the shell's waiting for the lower layers: the wait cursor
// (Service<BusyCursor>) and the progress dialog of their long work
// (Service<ProgressDialogs>, a WaitDialog shown through the display; counted
// only while the program has no window to show it, display null).
void InstallWaitServices(WaitDisplay* display = nullptr);
