/*
 * Reads a questionnaire file as a library of questions, filters its entries for display, and
 * copies questions between it and the open survey. ReadLibraryFile comes first: it fills the
 * description and resets the inserted flags and the current entry that InsertCurrentEntry relies
 * on. Copies in either direction go through PortableCopy, so a question arrives without links to
 * its former questionnaire. The inserted flags run parallel to the entries, so code that adds or
 * removes an entry must do the same to the flags.
 */
#include "analysis/design/library/QuestionLibrary.h"

#include "analysis/design/model/DesignerPrompts.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/Groups.h"
#include "analysis/design/model/QuestionRows.h"
#include "analysis/design/model/References.h"
#include "analysis/design/view/QuestionnaireView.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/shell/texts/ScreenTexts.h"

#include <algorithm>
#include <cctype>

namespace quorin
{

namespace
{

constexpr int ThemeLength = 19;

// Linear search that keeps the order of first appearance. The comparison is exact, so themes
// differing just in case stay separate although ThemeListText shows them alike.
void AddOnce(std::vector<std::string>& values, const std::string& value)
{
    if (std::find(values.begin(), values.end(), value) == values.end())
        values.push_back(value);
}

// A copy of a question as the library keeps it and gives it back: no
// translations, formula or restrictions, which name other questions.
QuestionRecord PortableCopy(const QuestionRecord& source)
{
    QuestionRecord copy = source;
    copy.Traductions.clear();
    copy.Basic.reset();
    copy.Restriction.reset();
    copy.RestrictionMod.reset();
    return copy;
}

} // namespace

std::string ThemeListText(const std::string& theme)
{
    if (theme.empty())
        return TranslateScreenText(FrenchText("INDEFINI"));
    std::string upper = theme;
    // Works byte by byte; the cast to unsigned char is needed because toupper is undefined for
    // negative char values other than EOF.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool IsHiddenLibraryEntry(const QuestionRecord& entry)
{
    const std::string label = entry.Libelle.Get();
    return label.empty() || label == "x" || label == "X";
}

// Scans back from the end, so digits inside the name stay: "Q2B15" becomes "Q2B" and gives 15. A
// name made of digits alone becomes empty.
int StripTrailingNumber(std::string& name)
{
    std::size_t start = name.size();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
        start--;
    const std::string digits = name.substr(start);
    name.resize(start);
    // Long runs of digits saturate rather than overflow.
    int value = 0;
    // The test comes before the multiplication: 214748363 followed by 9 still gives 2147483639,
    // while a larger value jumps to 2147483647 and stays there for the remaining digits.
    for (const char c : digits)
        value = value > 214748363 ? 2147483647 : value * 10 + (c - '0');
    return value;
}

void LibraryEntryToQuestion(QuestionRecord& destination, const QuestionRecord& entry)
{
    // The assignment below overwrites the whole record, so the destination's own place in its
    // questionnaire is saved and put back.
    const int index = destination.index;
    destination = PortableCopy(entry);
    destination.index = index;
    std::string name = destination.Variable.Get();
    (void)StripTrailingNumber(name);
    destination.Variable.Set(name.c_str());
}

// The filters that are on must all match, and exactly. A theme filter with an empty theme
// therefore lists the entries filed under no theme.
bool IsListedEntry(const QuestionRecord& entry, const LibraryFilters& f)
{
    if (IsHiddenLibraryEntry(entry))
        return false;
    if (f.byTheme && f.theme != entry.Theme.Get())
        return false;
    if (f.bySubTheme && f.subTheme != entry.SousTheme.Get())
        return false;
    return !f.byType || entry.Type == f.type;
}

// The results are indexes into the library, not list positions, so a row of a filtered list must
// be mapped through this vector.
std::vector<int> ListedEntries(const QuestionLibrary& library)
{
    std::vector<int> listed;
    for (int i = 0; i < library.EntryCount(); i++)
        if (IsListedEntry(library.Entry(i), library.filters))
            listed.push_back(i);
    return listed;
}

std::vector<std::string> LibraryThemes(const QuestionLibrary& library)
{
    std::vector<std::string> themes;
    for (int i = 0; i < library.EntryCount(); i++)
        if (!IsHiddenLibraryEntry(library.Entry(i)))
            AddOnce(themes, library.Entry(i).Theme.Get());
    return themes;
}

// The theme argument counts only while the theme filter is on; otherwise the sub-themes of all
// visible entries are gathered. The sub-theme and type filters play no part.
std::vector<std::string> LibrarySubThemes(const QuestionLibrary& library, const std::string& theme)
{
    std::vector<std::string> subThemes;
    for (int i = 0; i < library.EntryCount(); i++)
        if (!IsHiddenLibraryEntry(library.Entry(i)) && (!library.filters.byTheme || theme == library.Entry(i).Theme.Get()))
            AddOnce(subThemes, library.Entry(i).SousTheme.Get());
    return subThemes;
}

int ReadLibraryFile(QuestionLibrary& library, const std::string& path)
{
    library.description.Clear();
    library.description.filePath = path.c_str();
    DescriptionLayout layout;
    const int error = ReadSurveyFile(library.description, 0, layout);
    // Sized after the read because the entry count comes from it. The former flags and current
    // index referred to the previous content; the filters are left as they were.
    library.inserted.assign(static_cast<std::size_t>(library.EntryCount()), 0);
    library.current = -1;
    return error;
}

bool WriteLibraryFile(QuestionLibrary& library)
{
    return WriteSurveyFile(library.description, OlderSaveFlags{}, ProgramVersionNumber()) != 0;
}

int InsertFromLibrary(SurveyDocument& doc, const QuestionRecord& entry)
{
    if (doc.QuestionCount() >= MaxSurveyQuestions)
    {
        ShowDesignerMessage("Le nombre maximum de questions est atteint.");
        return 0;
    }
    // For a selected part title this is the first question after it. Without a usable question the
    // result is -1 and the entry goes to the end.
    const int selected = GetSelectedRowIndex(1);
    const int position = selected >= 0 ? selected : doc.QuestionCount();
    InsertQuestion(doc, position);
    InsertRow(doc, position, QuestionRowKind);
    RemapQuestionReferences(doc);
    // Fetched after the insertion, when this position holds the new record and no longer the
    // selected question.
    QuestionRecord& inserted = doc.Question(position);
    LibraryEntryToQuestion(inserted, entry);
    // Must follow the copy, which brings in the entry's name without its number and may so match a
    // name already in the survey.
    MakeQuestionNameUnique(doc, inserted);
    RebuildQuestionGroups(doc);
    RebuildQuestionnaireRows(doc);
    ClearSelection();
    // Further insertions go before the same question.
    if (selected >= 0)
        SelectRow(position + 1, 1, 0);
    return 1;
}

int InsertCurrentEntry(SurveyDocument& doc, QuestionLibrary& library)
{
    const int entry = library.current;
    if (entry < 0 || entry >= library.EntryCount())
        return 0;
    if (library.inserted[static_cast<std::size_t>(entry)] != 0 &&
        !AskDesignerYesNo("Cette question a déjà été insérée dans le questionnaire. Voulez-vous l'insérer à nouveau ?"))
        return 0;
    if (doc.observationCount > 0)
    {
        ShowDesignerMessage(
            "Des réponses ont déjà été saisies. Cette modification est impossible à ce stade. Effectuer un recodage.");
        return 0;
    }
    if (InsertFromLibrary(doc, library.Entry(entry)) == 0)
        return 0;
    doc.modified = true;
    // Set after a successful insertion only, so a refused attempt does not cause the repeat
    // question next time.
    library.inserted[static_cast<std::size_t>(entry)] = 1;
    return 1;
}

// Appends the copy in memory first, because WriteLibraryFile writes the whole description, and
// takes it back if the write fails. Theme and sub-theme are cut to ThemeLength bytes.
bool AddQuestionToLibrary(QuestionLibrary& library, const SurveyDocument& doc, int q, const std::string& theme,
                          const std::string& subTheme)
{
    if (q < 0 || q >= doc.QuestionCount())
        return false;
    QuestionRecord* added = library.description.AddOwnedQuestion();
    *added = PortableCopy(doc.Question(q));
    added->Theme.Set(theme.substr(0, ThemeLength).c_str());
    added->SousTheme.Set(subTheme.substr(0, ThemeLength).c_str());
    // The new record is already counted: added to 10 entries, it gets index 10.
    added->index = library.EntryCount() - 1;
    ComputeFieldWidth(*added);
    library.inserted.push_back(0);
    if (WriteLibraryFile(library))
        return true;
    // The file keeps what it had: so does the library in memory.
    library.description.questions.pop_back();
    delete added;
    library.inserted.pop_back();
    return false;
}

} // namespace quorin
