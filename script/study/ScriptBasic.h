#pragma once

#include "script/study/QuorinBasic.h"

// The program class of script files run at start-up (option "script"): the
// study language with five commands, OuvrirEtude/OpenStudy (71) and
// NouvelleEtude/NewStudy with one to four arguments (72 to 75). Files are
// opened through Service<ScriptDocumentOpener> (script/ScriptDocuments.h).
class ScriptBasic : public QuorinBasic
{
public:
    ScriptBasic();

    int NumberOfFunctions() const override;

    // Runs the file's statements on a new plain table. A run error is shown
    // in a stop message ("Script \"path\".", CR LF, the error text, ".") and
    // the studies opened before it stay open. False only when the file cannot
    // be opened (then nothing is shown).
    [[nodiscard]] bool RunFile(const String& path);

    // Registers the five commands once; safe to call any number of times.
    static void InitializeTables();
};

// The number of built-ins that script files see.
constexpr int ScriptFunctionCount = 76;
