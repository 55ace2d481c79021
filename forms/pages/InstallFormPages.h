#pragma once

class Setup;

// Installs what the form pages and the questionnaire view need of the
// program: their settings over the program's settings, the factory of
// the questionnaire view that the shell's frames use, and the view's form
// analysis. The settings object
// must outlive the run.
void InstallFormPages(Setup& setup);
