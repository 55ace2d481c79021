#pragma once

class Setup;
class WinApp;

// The study application's start-up wiring, shared by its main and by the tests
// that start the program in process.

// Every service that the libraries reach from above (core/Service.h), installed
// before anything else runs.
void InstallTalvekServices();

// The services that read the program's settings, before the application object.
void InstallTalvekSetupServices(Setup& setup);

// The desktop's windows once the main frame exists.
void InstallTalvekDesktopServices(WinApp& app);
