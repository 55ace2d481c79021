#pragma once

// The structural edits of the questionnaire on the view's selection: each
// changes the question table (ending with RemapQuestionReferences), then
// rebuilds the rows and the groups, then has the view shown again.
namespace quorin
{

struct SurveyDocument;

inline constexpr int MoveToTop = -2;
inline constexpr int MoveToEnd = -1;
inline constexpr int MoveNowhere = -3;

// Rows, then groups, then the view: what every edit ends with.
void RefreshAfterEdit(SurveyDocument& doc);
// Moves the selected rows before the target row (-2 top, -1 end, -3 nothing).
void MoveSelectedRows(SurveyDocument& doc, int target, bool ask);
void DeleteSelectedRows(SurveyDocument& doc, bool ask);
// Commits the deletion of the questions marked 4 (their pending change) in
// the answer files, asking first when ask is set; a no clears the marks.
// False when nothing was deleted.
bool DeleteMarkedQuestions(SurveyDocument& doc, bool ask);
void DuplicateSelectedRows(SurveyDocument& doc);
void CopySelectedQuestions(SurveyDocument& doc);
void PasteQuestions(SurveyDocument& doc);
void CutQuestions(SurveyDocument& doc);
// A new question at the row (the end for -1 or the row count), edited in the question dialog.
void InsertQuestionAtRow(SurveyDocument& doc, int row);
// A question made in the question dialog and appended; 1 when one was added.
int CreateQuestionAtEnd(SurveyDocument& doc);
// A new part title before the row, edited in the part dialog; removed when cancelled.
void InsertPartTitleAtRow(SurveyDocument& doc, int row);

} // namespace quorin
