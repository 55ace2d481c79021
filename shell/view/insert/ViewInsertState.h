#pragma once

#include "core/text/String.h"

// Program-wide values of the insertion and property commands, shared with
// the property pages that read them.
struct ViewInsertState
{
    // The type of the next compound table inserted through the assistant
    // ("*" the assistant alone, "ImpPerf1" the importance / performance
    // table), read once by its "Tableau" page's timer, then emptied; empty
    // for the plain insertion.
    String pendingCompoundDefinition;
    // Set before the property sheet of a new external object opens.
    bool newExternalObject = false;
    // How many times the relation tool was armed in this run.
    int relationToolArmings = 0;
    // Set by "Tests" on variable cards: their table page shows the tests.
    bool showTests = false;
};

ViewInsertState& GetViewInsertState();
