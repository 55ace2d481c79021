/*
 * Decides which questions a list or combo shows, how they are written there, and how names are
 * kept unique. The switches are one object shared by the whole program: the filters, labels and
 * lists read it at each call, so a list position means the same question only while the switches
 * and the questionnaire stay unchanged. Lists are built by passing each index through
 * IsQuestionListed and then labelling it. Type filters can be changed for a while between a save
 * and a restore. The last part works out the columns and header line of the entry grid.
 */
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionCombo.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <strings.h>

namespace quorin
{

namespace
{

// Type 0 stands for an index outside the questionnaire. It matches no predicate, which is why the
// predicates need no range check of their own.
int TypeOf(const SurveyDocument& doc, int q) { return IsValidQuestionIndex(doc, q) ? doc.Question(q).Type : 0; }

// A stack of at most three saved states; the last one saved is the first restored.
std::vector<QuestionListSwitches> savedFilters;

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Strips spaces and tabs only; a text made of nothing else becomes empty.
std::string Trimmed(const std::string& text)
{
    std::size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos)
        return std::string();
    std::size_t b = text.find_last_not_of(" \t");
    return text.substr(a, b - a + 1);
}

// The reserved words of the companion file "keywords.txt", one a line; "key" always.
const std::set<std::string>& ReservedWords()
{
    // Built at the first call and kept until the program ends, so a later change to the file has
    // no effect. If the file is not found or not read, "key" is the only reserved word.
    static std::set<std::string> words = [] {
        std::set<std::string> list = {"key"};
        std::string path;
        std::string text;
        if (FindProgramFile("keywords", "txt", &path, false) == 0 && ReadWholeFile(path, text))
        {
            std::size_t at = 0;
            while (at < text.size())
            {
                // Either line-end character ends a word. A CR LF pair therefore yields an empty
                // piece between the two, which the test for an empty word drops.
                std::size_t end = text.find_first_of("\r\n", at);
                std::string word = Trimmed(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
                if (!word.empty())
                    list.insert(Lower(word));
                at = end == std::string::npos ? text.size() : end + 1;
            }
        }
        return list;
    }();
    return words;
}

// The record is skipped by address, not by name, so a question already in the survey does not
// clash with itself, while a copy not yet stored is compared with every question.
bool NameTaken(const SurveyDocument& doc, const QuestionRecord& record, const std::string& name)
{
    for (const auto& q : doc.questions)
        if (q.get() != &record && CompareWords(q->Variable.Get(), name.c_str()) == 0)
            return true;
    return false;
}

} // namespace

QuestionListSwitches& ListSwitches()
{
    static QuestionListSwitches switches;
    return switches;
}

// A mask of 9 (binary 1001) admits types 1 and 4 only. Flag 0 is cleared because no question type
// uses it.
void SetQuestionTypeFilter(int kind, unsigned mask)
{
    if (kind < 0 || kind > 1)
        return;
    ListSwitches().typeFilter[kind][0] = false;
    for (int n = 1; n <= 8; n++)
        ListSwitches().typeFilter[kind][n] = (mask >> (n - 1)) & 1;
}

void SaveQuestionTypeFilters()
{
    if (savedFilters.size() < 3)
        savedFilters.push_back(ListSwitches());
}

void RestoreQuestionTypeFilters()
{
    if (savedFilters.empty())
        return;
    // Only the type filters come back; the other switches keep the values they have now, although
    // the whole structure was saved.
    std::memcpy(ListSwitches().typeFilter, savedFilters.back().typeFilter, sizeof ListSwitches().typeFilter);
    savedFilters.pop_back();
}

int IsValidQuestionIndex(const SurveyDocument& doc, int q) { return q >= 0 && q < doc.QuestionCount(); }
int IsClosedQuestion(const SurveyDocument& doc, int q)
{
    int t = TypeOf(doc, q);
    return t == 1 || t == 2 || t == 3 || t == 5;
}
int IsSingleOrScaleQuestion(const SurveyDocument& doc, int q) { return TypeOf(doc, q) == 1 || TypeOf(doc, q) == 5; }
int IsScaleQuestion(const SurveyDocument& doc, int q)
{
    return TypeOf(doc, q) == 5 || (TypeOf(doc, q) == 1 && ListSwitches().scaleAsSingle);
}
int IsMultipleQuestion(const SurveyDocument& doc, int q) { return TypeOf(doc, q) == 2 || TypeOf(doc, q) == 3; }
int IsNumericQuestion(const SurveyDocument& doc, int q) { return TypeOf(doc, q) == 4; }
int IsDecimalNumericQuestion(const SurveyDocument& doc, int q)
{
    return IsNumericQuestion(doc, q) && (doc.Question(q).TypeNombre == 3 || doc.Question(q).TypeNombre == 4);
}
int IsTextQuestion(const SurveyDocument& doc, int q) { return TypeOf(doc, q) == 6; }
int IsDateQuestion(const SurveyDocument& doc, int q) { return TypeOf(doc, q) == 8; }
int IsTimeQuestion(const SurveyDocument& doc, int q)
{
    if (!IsDateQuestion(doc, q))
        return 0;
    // The index is already known to be valid here, since IsDateQuestion is 0 for one outside the
    // questionnaire.
    int kind = doc.runtime[static_cast<std::size_t>(q)].dateFormatKind;
    return kind == 3 || kind == 4;
}

const char* QuestionTypeTag(int type)
{
    static const char* const Tags[] = {"FU", "FM", "FO", "ON", "FE", "OT", "OC", "OD"};
    return type >= 1 && type <= 8 ? Tags[type - 1] : "??";
}

// Numbers shown to the user start at 1: index 2 with the name AGE gives "3.AGE" when numbering is
// on.
std::string GetQuestionName(const SurveyDocument& doc, int q)
{
    if (!IsValidQuestionIndex(doc, q))
        return "???";
    std::string name = doc.Question(q).Variable.Get();
    return ListSwitches().questionNumbering ? std::to_string(q + 1) + "." + name : name;
}

std::string GetQuestionListLabel(const SurveyDocument& doc, int q)
{
    if (!IsValidQuestionIndex(doc, q))
        return "???";
    const char* name = doc.Question(q).Variable.Get();
    if (!ListSwitches().listNumbering)
        return name;
    // Index 4, type 1 and name AGE give " 5 (FU). AGE"; the number is padded to two places. A
    // numbered label is cut at 127 bytes, an unnumbered one is the whole name.
    char buffer[128];
    if (ListSwitches().listTypeTags)
        std::snprintf(buffer, sizeof buffer, "%2d (%s). %s", q + 1, QuestionTypeTag(doc.Question(q).Type), name);
    else
        std::snprintf(buffer, sizeof buffer, "%2d. %s", q + 1, name);
    return buffer;
}

int IsQuestionListed(const SurveyDocument& doc, int kind, int q)
{
    if (!IsValidQuestionIndex(doc, q))
        return 0;
    const QuestionListSwitches& s = ListSwitches();
    const QuestionRecord& r = doc.Question(q);
    // An exclusion of 10 hides the question from kind 0 and one of 11 from kind 1, so each value
    // affects a single kind.
    if (doc.runtime[static_cast<std::size_t>(q)].listExclusion == 10 + kind)
        return 0;
    if (s.excludeTimeQuestions && IsTimeQuestion(doc, q))
        return 0;
    // Only single-choice questions with three or more choices drop out here; the other types pass
    // on to the type filter.
    if (kind == 0 && s.dichotomousOnly && r.Type == 1 && r.NbModalites >= 3)
        return 0;
    // Kinds other than 0 and 1 have no type filter. The range test on the type must come before
    // the lookup, which would otherwise read outside the table.
    if ((kind == 0 || kind == 1) && (r.Type < 1 || r.Type > 8 || !s.typeFilter[kind][r.Type]))
        return 0;
    if (r.Cachee && s.hideHiddenQuestions && !s.showHiddenAnyway)
        return 0;
    return 1;
}

std::vector<int> ListedQuestions(const SurveyDocument& doc, int kind)
{
    std::vector<int> listed;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsQuestionListed(doc, kind, q))
            listed.push_back(q);
    return listed;
}

// The mask is put into the shared switches for the length of one call, so the filters must be
// saved before it is set and restored after the list is built.
std::vector<int> ListedQuestionsOfTypes(const SurveyDocument& doc, int kind, unsigned mask)
{
    SaveQuestionTypeFilters();
    SetQuestionTypeFilter(kind, mask);
    std::vector<int> listed = ListedQuestions(doc, kind);
    RestoreQuestionTypeFilters();
    return listed;
}

// Rebuilds the list of kind 0 to translate a row into a question index; -1 for a row outside it.
int QuestionFromListPosition(const SurveyDocument& doc, int position)
{
    std::vector<int> listed = ListedQuestions(doc, 0);
    return position >= 0 && position < static_cast<int>(listed.size()) ? listed[static_cast<std::size_t>(position)] : -1;
}

void FillQuestionList(const SurveyDocument& doc, QuestionList& list)
{
    list.lines.clear();
    for (int q : ListedQuestions(doc, 0))
        list.lines.push_back(GetQuestionListLabel(doc, q));
    list.selected.assign(list.lines.size(), false);
}

int ApplyListSelectionCommand(QuestionList& list, int command)
{
    // Brings the flags to one per line first, so the commands below can index both vectors alike.
    list.selected.resize(list.lines.size(), false);
    switch (command)
    {
    case 1: std::fill(list.selected.begin(), list.selected.end(), true); break;
    case 2: std::fill(list.selected.begin(), list.selected.end(), false); break;
    case 4: list.selected.flip(); break;
    case 8:
    {
        // This command returns the position of the first selected line, not a count.
        auto first = std::find(list.selected.begin(), list.selected.end(), true);
        return first == list.selected.end() ? -1 : static_cast<int>(first - list.selected.begin());
    }
    case 16:
        // Goes from the last line to the first, so erasing one does not move those still to be
        // looked at.
        for (std::size_t i = list.lines.size(); i-- > 0;)
            if (list.selected[i])
            {
                list.lines.erase(list.lines.begin() + static_cast<long>(i));
                list.selected.erase(list.selected.begin() + static_cast<long>(i));
            }
        break;
    default: break;
    }
    return static_cast<int>(std::count(list.selected.begin(), list.selected.end(), true));
}

void SelectQuestionsInList(const SurveyDocument& doc, QuestionList& list, const std::vector<int>& questions,
                           int& count)
{
    std::vector<int> listed = ListedQuestions(doc, 0);
    list.selected.resize(list.lines.size(), false);
    // All questions are checked before the first is marked, so a refusal leaves the selection
    // unchanged. Lines selected earlier stay selected in either case.
    for (int q : questions)
        if (std::find(listed.begin(), listed.end(), q) == listed.end())
        {
            count = 0;
            return;
        }
    for (int q : questions)
    {
        std::size_t position = static_cast<std::size_t>(std::find(listed.begin(), listed.end(), q) - listed.begin());
        // The list may hold fewer lines than are admitted now; positions past its end are passed
        // over.
        if (position < list.selected.size())
            list.selected[position] = true;
    }
    count = static_cast<int>(questions.size());
}

int QuestionComboRows(const SurveyDocument& doc)
{
    return QuestionComboRowsOf(static_cast<int>(ListedQuestions(doc, 1).size()), doc.QuestionCount());
}

// Ignores case and outer blanks on both sides; the first match in questionnaire order wins, -1
// when there is none.
int FindQuestionByName(const SurveyDocument& doc, const std::string& name)
{
    std::string wanted = Trimmed(name);
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (strcasecmp(Trimmed(doc.Question(q).Variable.Get()).c_str(), wanted.c_str()) == 0)
            return q;
    return -1;
}

// With 4 questions this gives VARIABLE_5. That name may already be in use; MakeQuestionNameUnique
// goes on to test it.
std::string MakeDefaultQuestionName(const SurveyDocument& doc)
{
    return "VARIABLE_" + std::to_string(doc.QuestionCount() + 1);
}

void MakeQuestionNameUnique(const SurveyDocument& doc, QuestionRecord& record)
{
    // While the question library is open the record keeps its name as it is.
    if (DocumentHooks* hooks = FindDocumentHooks(); hooks && hooks->IsQuestionLibraryOpen())
        return;
    std::string name = record.Variable.Get();
    if (name.empty())
        name = MakeDefaultQuestionName(doc);
    // A reserved word gets a prefix and a capital: "KEY" becomes "vKey".
    if (ReservedWords().count(Lower(name)))
    {
        std::string lower = Lower(name);
        lower[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(lower[0])));
        name = "v" + lower;
    }
    // The label follows the new name only if it repeated the old one, so this has to be settled
    // before the name is overwritten.
    std::string oldName = record.Variable.Get();
    bool labelIsName = !oldName.empty() && strcasecmp(record.Libelle.Get(), oldName.c_str()) == 0;
    if (NameTaken(doc, record, name))
    {
        // Counting goes on from the digits at the end: "Q12" tries "Q13" next, and "AGE" tries
        // "AGE1". A name made of digits only leaves an empty base. At most 12 digits are read,
        // which keeps the number in range for std::stoll.
        std::size_t digits = name.find_last_not_of("0123456789") + 1;
        std::string base = name.substr(0, digits);
        long long counter = digits < name.size() ? std::stoll(name.substr(digits, 12)) + 1 : 1;
        for (;; counter++)
        {
            // The base is shortened as the counter grows, so base and counter together take at
            // most 40 characters up to 9999 (39 + 1, 38 + 2, 37 + 3, 36 + 4).
            std::size_t keep = counter < 10 ? 39 : counter < 100 ? 38 : counter < 1000 ? 37 : 36;
            std::string candidate = base.substr(0, keep) + std::to_string(counter);
            if (!NameTaken(doc, record, candidate))
            {
                name = candidate;
                break;
            }
        }
    }
    record.Variable.Set(name.c_str());
    if (labelIsName)
        record.Libelle.Set(name.c_str());
}

} // namespace quorin

namespace quorin
{

namespace
{

// 9 gives 1 and 10 gives 2. Zero and negative numbers count as one digit, as they have no usable
// logarithm.
int GridDigits(int n) { return n > 0 ? static_cast<int>(std::floor(std::log10(static_cast<double>(n)))) + 1 : 1; }

} // namespace

int GridColumnWidthOf(const SurveyDocument& doc, int q, const GridHeaderSettings& grid)
{
    const QuestionRecord& r = doc.Question(q);
    int w = 0;
    bool raise = true;
    switch (r.Type)
    {
    case 1:
    case 2:
    case 3:
    case 5:
        // Otherwise there is room for every code with one character between codes: 12 choices and
        // up to 3 answers give (2 + 1) * 3 - 1 = 8. The maximum with 1 keeps the width positive
        // when either number is 0.
        if (grid.fixedClosedWidth)
        {
            w = grid.columnWidth;
            raise = false;
        }
        else
            w = (GridDigits(std::max(r.NbModalites, 1)) + 1) * std::max(r.MaxReponses, 1) - 1;
        break;
    case 4:
        w = IsDecimalNumericQuestion(doc, q) ? 12 : 5;
        break;
    case 6:
        w = grid.columnWidth;
        raise = false;
        break;
    case 7:
        w = 5;
        break;
    case 8:
        w = 10;
        break;
    default:
        break;
    }
    if (raise)
        w = std::max(w, grid.columnWidth);
    // Even a fixed width is raised to hold the highest question number, 3 characters for 120
    // questions.
    return std::max(w, GridDigits(doc.QuestionCount()));
}

std::string BuildGridHeaderLine(const SurveyDocument& doc, const GridHeaderSettings& grid)
{
    if (!grid.allQuestions)
        return IsValidQuestionIndex(doc, grid.currentQuestion) ? GetQuestionListLabel(doc, grid.currentQuestion)
                                                                : std::string();
    // The line fills a buffer of 32,000 characters of the grid.
    constexpr std::size_t GridHeaderLimit = 31980;
    std::string line;
    // The length is tested before a column is added, so the last column is written whole.
    for (int q = 0; q < doc.QuestionCount() && line.size() <= GridHeaderLimit; q++)
    {
        std::string label = GetQuestionListLabel(doc, q);
        PadWithSpaces(label, static_cast<std::size_t>(GridColumnWidthOf(doc, q, grid)));
        line += label + "\t";
    }
    return line;
}

std::string SelectionCountText(int count)
{
    // "singular|plural", the singular for 0 and 1.
    const std::string both = TranslateScreenText(FrenchText("# élément sélectionné|# éléments sélectionnés"));
    // A translation without a bar serves for every count.
    const std::size_t bar = both.find('|');
    const std::string text = bar == std::string::npos ? both : count > 1 ? both.substr(bar + 1) : both.substr(0, bar);
    return FillPlaceholders(text, {std::to_string(count)});
}

} // namespace quorin
