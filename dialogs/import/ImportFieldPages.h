#pragma once

#include "dialogs/import/ImportText.h"

class PropSheet;

// The second import wizard of a data source: the table ("Table", only when
// the source has several), the fields to import ("Champs", browsing the
// records) and the name, type and categories of each ("Type des
// variables"). True when finished. An ODBC source's data source is chosen
// in a dialog of the driver manager's names.
class TextImportPages : public TextImportWizard
{
public:
    bool ChooseFields(TextImporter& importer) override;
    ImportODBC::Chooser GetOdbcChooser() override;
    // The downloads of a web source show in their own window.
    ImportNet::WaitMaker GetNetWaitMaker() override;
    bool ChooseTextFormat(DBase& database) override;
    // Not interactive (the "-a" start): no page shows and no engine asks.
    void SetInteractive(bool shown) { interactive = shown; }
    bool IsInteractive() const { return interactive; }

protected:
    // The modal run of the assembled wizard (tests drive it).
    virtual int RunWizard(PropSheet& wizard);

private:
    bool interactive = true;
};
