#pragma once

#include "core/text/String.h"

// Program-wide values of the insertion and property commands, shared with
// the property pages that read them.
struct ViewInsertState
{
    // The compound-table definition the next compound table's property page
    // opens with (read once, then cleared by the page); empty for none.
    String pendingCompoundDefinition;
    // Set before the property sheet of a new external object opens.
    bool newExternalObject = false;
    // How many times the relation tool was armed in this run.
    int relationToolArmings = 0;
    // Set by "Tests" on variable cards: their table page shows the tests.
    bool showTests = false;
};

ViewInsertState& GetViewInsertState();
