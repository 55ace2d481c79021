#pragma once

// The services the analysis program's libraries reach from above, installed
// once by the program's start-up before anything else runs.
void InstallQuorinServices();
// The handler tables of the shell, filled with what the program has.
void FillShellHandlers();
