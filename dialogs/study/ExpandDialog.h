#pragma once

#include "core/text/String.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Sheet;

// "Légende automatique": the automatic fields with their current values for
// the sheet; OK gives the chosen fields' codes, one a line, and whether the
// legend goes into the sheet's mask (remembered for the run).
class ExpandDialog : public Dialog
{
public:
    explicit ExpandDialog(Sheet& sheet);

    const String& GetText() const { return text; }
    static bool& RememberedInMask();
    // The field names offered for the sheet, in their order.
    const std::vector<const char*>& GetFields() const { return fields; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    Sheet& sheet;
    std::vector<const char*> fields;
    String text;
};
