#pragma once

class Setup;

// Installs the view's form analysis (Service<ViewFormAnalysis>) over the
// form analysis dialog; the setup must outlive the run.
void InstallFormAnalysisCommand(Setup& setup);
