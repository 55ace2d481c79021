#pragma once

#include <string>
#include <vector>

struct QuestionRecord;

// How the designer makes question groups: the whole questionnaire grouped
// by kind, a selection of the view grouped, and the questions of a new group
// made from its shape.
namespace quorin
{

struct SurveyDocument;

// Mode 0: every question starts a group of its own (ungroups all). Mode 1:
// after the designer agreed, runs of similar questions are grouped; the
// editor opens on the first group when there is one.
void GroupQuestionsAutomatically(SurveyDocument& doc, int mode);
// 0 when question j may join question i's group, else the reason (1 not
// closed or numeric, 4 another type, 5 other categories, 6 too many).
int CheckQuestionsGroupable(const SurveyDocument& doc, int i, int j);
// The refusal shown for a reason (-1 a part title, 2 a gap, then as above).
std::string GroupRefusalText(int reason);
// "Nouveau groupe de questions..." on the view's selection: its reason, 0
// when the selected questions were grouped.
int GroupSelectionCommand(SurveyDocument& doc);
// The break bits of one group over first..last, the groups rebuilt.
void GroupSelectedQuestions(SurveyDocument& doc, int first, int last);

// The shape of a new group and the lines it starts with (label TAB... name).
struct NewGroupShape
{
    bool battery = true;
    int rows = 4;
    int columns = 1;
};
std::vector<std::string> NewGroupLines(const SurveyDocument& doc, const NewGroupShape& shape);
// The questions of a new group appended from its lines, each a copy of the
// template with the line's label and name (made unique); the first breaks.
// The number appended.
int CreateGroupQuestions(SurveyDocument& doc, const QuestionRecord& model, const std::vector<std::string>& lines);

} // namespace quorin
