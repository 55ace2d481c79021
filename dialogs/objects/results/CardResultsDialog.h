#pragma once

#include "core/text/String.h"
#include "ui/window/DialogBases.h"

class StatisticXXX;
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

protected:
    bool OnInitDialog() override;

private:
    void OnTransfer();

    const Study& study;
    String report;
};
