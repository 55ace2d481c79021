#pragma once

#include <array>
#include <string>
#include <vector>

// The category list editor of one closed question ("Modalités de réponse
// de '#'") and the change of a question's number of answer positions, with
// the stored answers following through the variable pipeline (kind 33).
namespace quorin
{

struct SurveyDocument;

namespace tools
{

inline constexpr int AnswerCountKind = 33;
inline constexpr int MaxCategoryLines = 255;

// One line of the editor: its label, the category's number before editing
// (0 for an added one) and its marks.
struct CategoryLine
{
    std::string label;
    int oldNumber = 0;
    bool exclusive = false;
    bool fixed = false;
    // The label in each of the survey's other languages (the question's translations, in order).
    std::vector<std::string> translated = {};
};

// The editor's working state, from its opening to the end of the rewrite
// that uses it.
struct CategoryEditState
{
    std::array<int, 256> categoryMap = {}; // old category -> new (0 = dropped)
    bool answersChange = false;
    bool renumbering = false;
    int answerCount = 1; // the number typed in "réponse(s) possible(s)"
    std::vector<CategoryLine> lines;
    int addedCount = 0;  // the count at opening plus the lines added since
    // The question's old field, read by the kind-33 computation.
    int oldOffset = 0;
    int oldPositions = 0;
};
CategoryEditState& CategoryEditing();

// The lines of question q as the editor opens them (flags and map reset).
void OpenCategoryLines(SurveyDocument& doc, int q);
// The editor's buttons; false when the button does nothing.
bool AddCategoryLine();
bool DeleteCategoryLine(int line);
bool MoveCategoryLine(int line, int delta);
// The line's text in the list: label, TAB, 17 TABs, TAB, "%2d", TAB, "E"/"F".
std::string CategoryLineText(const CategoryLine& line);
// The line of the translations' list: one column per other language, TAB-separated.
std::string TranslatedLineText(const CategoryLine& line);

// After OK: asks "Des réponses vont être modifiées. Continuer cependant ?"
// when answers change, stores the categories, clamps the number of possible
// answers and rewrites the answers when needed. True when applied.
bool ApplyCategoryEdit(SurveyDocument& doc, int q);
// Runs IDD_300_DECMOD on question q and applies it; NameConfirmed tells
// whether it was confirmed. True when applied.
bool EditQuestionCategories(SurveyDocument& doc, int q);

// The plain category text edited by the questionnaire design
// ("Modalités de réponse", IDD_300_DECMOD1): its lines on opening (an empty
// text gives "Modalité n° 1"), and the text they make on OK.
std::vector<std::string> CategoryListLines(const std::string& text);
std::string CategoryListText(const std::vector<std::string>& lines);
// Runs IDD_300_DECMOD1 on the text; true, the text rewritten, on OK.
bool EditCategoryList(std::string& text);

// Changes the number of answer positions of closed question q by delta and
// rewrites the answers (positions copied, or renumbered through the
// category map while the renumbering flag is set). False when the new
// number is outside the limits (nothing changes) or the rewrite failed.
bool ChangeAnswerCount(SurveyDocument& doc, int q, int delta);
// Kind 33's computation, registered with the pipeline's kinds.
void RegisterAnswerCountKind();

} // namespace tools

} // namespace quorin
