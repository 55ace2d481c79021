#pragma once

#include "dialogs/ImportText.h"

class PropSheet;

// The second import wizard of a text source: the fields to import ("Champs",
// browsing the records) and the name and type of each ("Type des
// variables"). True when finished.
class TextImportPages : public TextImportWizard
{
public:
    bool ChooseFields(TextImporter& importer) override;

protected:
    // The modal run of the assembled wizard (tests drive it).
    virtual int RunWizard(PropSheet& wizard);
};
