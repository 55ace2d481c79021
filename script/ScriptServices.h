#pragma once

// Installs what the script language provides to the layers below it (the
// process-wide keyword and function tables today; the formula engine and the
// statistics' script hooks as they land), so that each program's start-up
// lists one call for the whole script. Call it before any other thread runs a
// script; calling it again is harmless.
void InstallScriptServices();
