#pragma once

// Installs what the script language provides to the layers below it: the
// pattern matching of the survey and the formula engine of the statistics,
// after the script tables are built. Each program calls it first at start-up.
void InstallScriptServices();
