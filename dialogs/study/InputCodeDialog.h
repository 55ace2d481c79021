#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Dictionary;
class DictionaryEntry;

// The chooser of one code of a code dictionary, filtered by a category: OK
// writes the code of the selected row (the empty text when none is
// selected); Cancel leaves the code as it was.
class InputCodeDialog : public Dialog
{
public:
    InputCodeDialog(Dictionary& dictionary, String& code);

    // The rows shown, as indexes in the dictionary's file order.
    const std::vector<int>& GetShownEntries() const { return shown; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void FillColumns();
    void ApplyCategory();
    void FillRows();
    String GetValue(int entry, int column) const;

    Dictionary& dictionary;
    String& code;
    Strings columns;
    std::vector<const DictionaryEntry*> entries;
    std::vector<int> shown;
};
