#pragma once

// Installs what the script language provides to the layers below it: the
// formula engine and the script hooks (samples, conditions) of the statistics,
// and the computation of questions from their scripts for the survey
// database, after the script tables are built. Each program calls it first at start-up.
void InstallScriptServices();
