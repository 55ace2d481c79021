#pragma once

#include "dialogs/database/DatabaseSheet.h"
#include "survey/Question.h"

#include <string>
#include <vector>

// The observations as a table ("Observations", 33080): one row per shown
// observation, one column per answer position of each shown question. An
// editable page stores typed values, appends observations in its last row
// and deletes them; every change is kept until the page closes, when the
// user saves the study or undoes them all.
class DBaseRecordsPage : public DBasePage
{
public:
    // One change, with the observation's values before it.
    class UndoItem
    {
    public:
        int observation = -1;
        bool deleted = false;
        bool inserted = false;
        String values;
    };

    DBaseRecordsPage(Study& study, bool editable, const String& selection = String());

    void ApplyColumns();
    void Refresh() override;
    void FillVisibleRows();
    // The shown text of the question's answer; position -1 for every answer.
    String GetCellText(const Question& question, int observation, int position) const;
    // True when observations are selected; unless testOnly, asks and deletes them.
    bool DeleteSelected(bool testOnly);
    void UndoAll();
    // The edit of a cell ended with that text; false refuses it (the cell
    // keeps its value and the reason was shown).
    bool StoreCellText(int row, int column, const String& typed);
    bool GetText(String& text) override;

    bool IsModified() const { return modified; }
    int GetUndoCount() const { return static_cast<int>(undo.size()); }
    // The observation of a grid row (-1 for the header and the new-observation row).
    int GetRowObservation(int row) const;
    int GetNewRow() const { return newRow; }
    // The observation numbers as runs: "3-5, 9".
    static String DescribeRuns(const std::vector<int>& numbers, const char* separator);

protected:
    bool OnInitDialog() override;
    void ApplyOffset() override;
    bool OnApply() override;
    void OnReset() override;

private:
    struct Column
    {
        Question* question;
        int position;
    };
    bool ShowsNumbers() const;
    void SetRowTexts(int row);
    void ClearRowTexts(int row);
    void Remember(int observation, bool deleted, bool inserted);
    void EndChanges();
    void AskUndo();
    void ChooseQuestions();
    void ReplaceValues();
    void AfterDataChange();

    String selection;
    Questions shown;
    bool editable;
    bool modified = false;
    std::vector<UndoItem> undo;
    std::vector<Column> columns;
    std::vector<int> observations;
    int newRow = -1;
    int filledFirst = -1;
    int filledLast = -1;
};

// The categories of a closed question as a grid cell's drop-down list: an
// empty entry first.
std::vector<std::string> DatabaseCategoryOptions(const Question& question);
// The shown text of an answer (position -1: every answer), closed answers as
// category numbers or labels.
String DatabaseCellText(const Study& study, const Question& question, int observation, int position, bool numbers);
// A number typed for a closed question: 0 (or nothing) clears, 1 to the
// number of categories gives that category's label; other texts stay.
String DatabaseNumberToLabel(const Question& question, const String& typed);
// Whether the text may be stored: a required answer may not be emptied, and
// the study's checks must accept it; message says why not.
bool DatabaseCheckAnswer(Study& study, const Question& question, int observation, const String& text, int position,
                         String& message);
