#pragma once

#include "platform/controls/lists/ImageList.h"
#include "platform/framework/WindowBase.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/WinTypes.h"
#include "shell/explorer/QuestionnaireOutline.h"

#include <functional>
#include <vector>

class Question;
class Setup;
class Sheet;
class Survey;

namespace platform
{
class ReportControl;
}

// What the variables tree asks of the view of the sheet it was last filled
// for; the real one reaches the sheet's View (tests give a double).
class ExplorerViewActions
{
public:
    virtual ~ExplorerViewActions() = default;
    virtual bool FindQuestionObjects(Sheet& sheet, const std::vector<const Question*>& questions) = 0;
    virtual void DropVariables(Sheet& sheet, const std::vector<Question*>& questions, bool asTool) = 0;
};

// The questionnaire as an outline of parts, titles, groups and questions in
// a report control (the child filling this window), grouped by part; from it
// variables are dropped, carried or searched on the active sheet. A refresh
// with the same outline keeps the rows, the expansion and the selection.
class ExplorerVariablesTree : public platform::WindowBase
{
public:
    // The columns of a row's items.
    enum Column
    {
        NumberColumn,
        TypeColumn,
        NameColumn,
        LabelColumn,
        PartColumn, // the hidden grouping column
        ColumnCount
    };

    explicit ExplorerVariablesTree(const Setup& setup);
    ~ExplorerVariablesTree() override;

    [[nodiscard]] bool Create(platform::HWND parent, int id, const platform::Rect& rect);
    platform::ReportControl* GetReport() const;
    platform::HWND GetReportWindow() const { return report; }

    // Refills the rows from the survey's outline; the sheet is the one the
    // view actions act on (none: they do nothing).
    void Refresh(Survey* survey, Sheet* sheet);
    bool AnyRowExpanded() const;
    // No sheet to act on any more (it went); the rows stay.
    void ForgetSheet() { sheet = nullptr; }
    // Expands the top-level rows ("Etendre"); collapses every row ("Réduire").
    void ExpandTopRows();
    void CollapseAllRows();

    // The selected rows as outline items; with wholePart, a selected part row
    // gives the questions of the part.
    void GetSelection(std::vector<const titrerec*>& titles, std::vector<const grouperec*>& groups,
                      std::vector<Question*>& questions, bool wholePart) const;
    std::vector<Question*> GetSelectedQuestions(bool wholePart) const;
    // The sheet's objects that use the selected questions; false when none.
    bool FindOnSheet();

    // A typed character: digits select a question by its number.
    void TypeCharacter(unsigned character);
    // The double click on the focused row (control: Ctrl was held).
    void OnDoubleClick(bool control);
    // The selection carried off as the view's insertion tool.
    void OnBeginDrag();

    // The tick count that times the typed digits (platform::GetTickCount by default).
    void SetTickSource(std::function<platform::DWORD()> source) { ticks = std::move(source); }
    // The view actions (null: the sheet's own view).
    void SetViewActions(ExplorerViewActions* actions) { viewActions = actions; }

    int GetQuestionCount() const { return questionCount; }

protected:
    bool PreTranslateMessage(platform::MSG& msg) override;
    void OnSize(platform::UINT kind, int cx, int cy) override;
    bool OnNotify(const platform::NMHDR& header, platform::LRESULT& result) override;

private:
    void Rebuild();
    void FitColumns();
    int FindQuestionRow(int number) const;
    const OutlineEntry* EntryOfRecord(const void* record) const;
    ExplorerViewActions& Actions();
    // Whether what the outline is made of (questions and their names, parts,
    // groups) is as at the last fill; the last fill's state is updated.
    bool SameOutlineSources(const Survey& shown);

    const Setup& setup;
    platform::HWND report = nullptr;
    platform::HIMAGELIST images = nullptr;
    platform::FontHandle font;
    std::vector<OutlineEntry> outline;
    // What the last outline was made of, to skip walking an unchanged survey.
    std::vector<const void*> sourceItems;
    std::vector<String> sourceTexts;
    std::vector<int> sourceNumbers;
    Survey* survey = nullptr;
    Sheet* sheet = nullptr;
    int questionCount = 0;
    int typedNumber = 0;
    platform::DWORD lastTyped = 0;
    bool anyTyped = false;
    std::function<platform::DWORD()> ticks;
    ExplorerViewActions* viewActions = nullptr;
};
