#pragma once

#include "core/text/String.h"
#include "platform/gdi/Geometry.h"
#include "ui/draw/Font.h"
#include "ui/window/DialogBases.h"

#include <functional>
#include <vector>

class StatisticXXX;
struct OwnerDrawItem;
class Study;

// "Coordonnées factorielles": the report of a card's factorial analysis (or
// its one-line message) in a list, saved as text, printed or copied by
// "Transférer". The report is built once, when the dialog is made.
class CardResultsDialog : public Dialog
{
public:
    CardResultsDialog(const StatisticXXX* analysis, const Study& study);

    const String& GetReport() const { return report; }
    // The three transfers of the "Transférer" menu.
    void SaveReport();
    bool PrintReport();
    void CopyReport();

    // The widths the list's columns take from the report: the largest field of
    // each column from the second on for all of them; the first column's own,
    // or the client width when nothing is in it.
    static std::vector<int> ColumnWidths(const String& report, int clientWidth,
                                         int (*measure)(const String& text));

    // One text of a drawn row: what shows, where it starts, in bold or not.
    struct Cell
    {
        String text;
        int x = 0;
        bool bold = false;
    };
    // The texts of a row as they are drawn: a title ("* ...") from its third
    // character in bold across the row; another field inside its column,
    // left-aligned in the first, centred when it starts with a letter, else
    // right-aligned; shortened from the end until it fits.
    using Measure = std::function<int(const String& text, bool bold)>;
    static std::vector<Cell> LayoutRow(const std::vector<String>& fields, const std::vector<int>& widths,
                                       const platform::Rect& row, const Measure& measure);

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void OnTransfer();
    void DrawRow(const OwnerDrawItem& item);

    const Study& study;
    String report;
    std::vector<std::vector<String>> rows;
    std::vector<int> widths;
    ::Font font{String("MS Sans Serif"), 8, 0};
    ::Font boldFont{String("MS Sans Serif"), 8, 1};
};
