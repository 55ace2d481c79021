#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"

#include <memory>

class DBase;
class PropPage;
class PropSheet;

// The text format page on the database's source. backPage (the page's
// index plus 1, as Back returns it) is where Back goes; 0 offers no Back.
std::unique_ptr<PropPage> MakeImportTextPage(DBase& database, int backPage);

// The format of a delimited text source ("Format des données"): the first
// line, the names and labels lines, the separators and the missing-value
// characters, checked against the field names they give. Finish stores the
// options in the database's source; true then.
class TextFormatChooser
{
public:
    virtual ~TextFormatChooser() = default;
    bool Choose(DBase& database);

protected:
    // The modal run of the assembled wizard (tests drive it).
    virtual int RunWizard(PropSheet& wizard);
};

// One of the driver manager's data sources, picked in a list: false when the
// dialog is cancelled or nothing is picked.
bool ChooseOdbcDataSource(const Strings& names, String& chosen);
