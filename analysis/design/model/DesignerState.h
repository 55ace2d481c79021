#pragma once

#include "core/que/QuestionnaireRecords.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the questionnaire designer holds beside the open survey: the
// questionnaire order of part titles and questions (rows) with the view's
// selection, the question clipboard, and the state of the editing chain.
// Everything runs on the one user-interface thread.
namespace quorin
{

struct SurveyDocument;

inline constexpr int QuestionRowKind = 1;
inline constexpr int PartRowKind = 2;

struct QuestionRow
{
    int kind = QuestionRowKind;
    int index = -1;          // question index (kind 1) or part index (kind 2)
    int questionAtRow = -1;  // a part title: the first question after it
    int part = -1;           // the part the row belongs to, -1 before the first
    bool moveMark = false;   // taken along by the last move
    int deletionMark = 0;    // 4 while being deleted
};

// What the question and part dialogs ask the view's editing chain to do next.
enum QuestionEditAction : int
{
    EditCurrent = 0,
    NewQuestionAtEnd = 1,
    NewPartAtEnd = 2,
    EditNext = 3,
    EditPrevious = 4,
    EditConfirmed = 5,
    EditCancelled = 6,
    NewQuestionBefore = 7,
    NewPartBefore = 8,
    NewQuestionAfter = 9,
    NewPartAfter = 10,
    PreviousPartTitle = 11,
    NextPartTitle = 12,
};

// The neighbours of the designer that come with their own dialogs; an
// empty entry leaves its menu items greyed.
struct DesignerNeighbours
{
    // The question definition dialog on question q (inserted: a new question); true on OK.
    std::function<bool(int q, bool inserted)> openQuestionDialog;
    // A new question built in the question dialog (append mode) into the template; true on OK.
    std::function<bool()> editNewQuestion;
    std::function<void()> editQuestionGroups;       // "&Modifier les groupes..."
    std::function<void()> groupSelection;           // "Nouveau &groupe de questions..."
    std::function<void(int group)> editGroupLoop;   // the group editor (-1 a new group)
    std::function<void()> openQuestionLibrary;      // "&Utiliser la bibliothèque..."
    std::function<bool(const std::string& path)> writeQuestionnaireText;
    std::function<void()> editConditionsOfSelection;
    std::function<void(int q)> openFormulasDialog;
    std::function<void()> copyCharacteristics;
    std::function<void()> includeQuestionnaireInReport;
    std::function<int()> checkSpelling;              // non-zero when it ran
    // The profile dialog on the current filter (the skip rules' conditions).
    std::function<void()> editSelectionProfile;
    // The question dialog's neighbours: the library filling the question
    // template (true when it did), the categories of a question with answers
    // (true when changed), the category list editor on a text (true when
    // changed), the automatic scores of the working question (the question
    // template; true when chosen).
    std::function<bool()> fillQuestionFromLibrary;
    // In a question library the same button sets the working question's theme; true on OK.
    std::function<bool()> editQuestionTheme;
    std::function<bool(int q)> modifyCategoriesWithAnswers;
    std::function<bool(std::string& text)> editCategoryList;
    std::function<bool()> chooseAutomaticScores;
    // Every question's scores flag and the survey's recomputed (a group
    // edit changes the members' categories).
    std::function<void()> refreshScoreFlags;
};

// What the designer needs of the text analysis: the dictionary manager on
// the name buffer of the current dictionary (a glossary or a code list), and
// the lemmatiser run on an input file into a result file with an option set
// (true when it ran; empty while the lemmatiser is not available).
struct DesignerTextServices
{
    std::function<void(std::string& path)> manageDictionaries;
    std::function<bool(const std::string& input, const std::string& output, int options)> lemmatise;
};
DesignerTextServices& TextServices();

struct DesignerState
{
    std::vector<QuestionRow> rows;
    // One flag per row: the view's selection (kept by the list while it is open).
    std::vector<char> selected;
    int currentRow = -1;
    // Full question copies of the last copy, owned here.
    std::vector<std::unique_ptr<QuestionRecord>> clipboard;
    QuestionEditAction editAction = EditCancelled;
    bool lastDialogConfirmed = false;
    int lastQuestionType = 1;
    // What a question confirmed in append mode carries beside the template
    // record, for the caller that appends it: its automatic kind and date
    // format index.
    int appendedAutomaticKind = 0;
    int appendedDateFormatKind = 1;
    // The view, when open, shows the rows and selection again after an edit.
    std::function<void()> refreshView;
    std::function<void(int row)> showRow;
    // The part dialog on a part (the view's IDD_128_INTERTITRE); true on OK.
    std::function<bool(int part)> editPart;
    DesignerNeighbours neighbours;
};

DesignerState& Designer();

// Row selection helpers over the designer's rows.
bool IsRowSelected(int row);
// 3 the row index, 1 its question index, 2 its part index of the first selected row; -1 none.
int GetSelectedRowIndex(int mode);
// 3 all selected rows, 1 selected question rows, 2 selected part-title rows.
int CountSelectedRows(int mode);
// kind 3: index is a row; 1 or 2: the row of that question or part. Mode 0
// alone, 1 adds, 2 removes, 3 toggles.
void SelectRow(int index, int kind, int mode);
void ClearSelection();
bool IsPartTitleRow(int row);
int RowCount();

// The question clipboard.
void FreeQuestionClipboard();

} // namespace quorin
