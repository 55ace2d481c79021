#pragma once

class Setup;

// Installs what the form pages and the questionnaire view need of the
// program: their settings over the program's settings, and the factory of
// the questionnaire view that the shell's frames use. The settings object
// must outlive the run.
void InstallFormPages(Setup& setup);
