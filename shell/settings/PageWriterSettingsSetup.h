#pragma once

class Setup;

// Installs the page writers' settings ("SéparateurHTTP", the applet's
// archive and the form skins) over the program's settings as
// Service<PageWriterSettings>, for the run.
void InstallPageWriterSettings(Setup& setup);
