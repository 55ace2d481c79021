#pragma once

#include "core/text/String.h"
#include "ui/draw/Font.h"
#include "ui/window/DialogBases.h"

#include <utility>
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
    // A row's two places: the field's name in the left third, its value in
    // the two thirds left.
    static std::pair<platform::Rect, platform::Rect> RowColumns(const platform::Rect& row);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    Sheet& sheet;
    bool DrawRow(const platform::DRAWITEMSTRUCT& item);

    std::vector<const char*> fields;
    String text;
    Font nameFont{String("MS Sans Serif"), 8, FontStyleBold};
    Font valueFont{String("MS Sans Serif"), 8, 0};
};
