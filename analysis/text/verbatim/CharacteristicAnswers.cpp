/*
 * Lists the answers most typical of each category of the lexical table's criterion and can keep
 * their ranks as a new numeric variable. RunCharacteristicAnswers first computes the table, then
 * asks for the selection, writes the listing to a file, shows it and deletes the file. The work
 * borrows shared state, namely the verbatim settings and the lexicon's marks, so both are saved
 * beforehand and put back at the end.
 */
#include "analysis/text/verbatim/CharacteristicAnswers.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/results/DocumentSources.h"
#include "analysis/text/tables/LexicalTable.h"
#include "analysis/text/verbatim/FullSelection.h"
#include "analysis/text/verbatim/VerbatimListing.h"
#include "analysis/text/verbatim/VerbatimSettings.h"
#include "analysis/text/verbatim/VerbatimWindow.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "core/que/QuestionnaireRecords.h"

namespace quorin
{

namespace
{

// The closed question the table views cross the text with.
int WorkshopCriterion(const SurveyDocument& doc, LexicalTableSource& table)
{
    // The source fills the table and its criterion name, and the question is then found by
    // comparing that name with the closed questions. The result is -1 when the source has no table
    // or no closed question bears the name.
    WorkshopSession& w = Workshop();
    if (!w.source.criterionTable || !w.source.criterionTable(table))
        return -1;
    for (const int q : ClosedQuestions(doc))
        if (GetQuestionName(doc, q) == table.criterionName)
            return q;
    return -1;
}

// One entry per lexicon word, in lexicon order; RestoreMarks relies on that order.
std::vector<char> MarksOf(const TextLexicon& lexicon)
{
    std::vector<char> marks;
    marks.reserve(lexicon.words.size());
    for (const LexiconWord& word : lexicon.words)
        marks.push_back(word.marked ? 1 : 0);
    return marks;
}

// Stops at the shorter of the two lists, and goes through SetMarked instead of writing the word's
// field directly.
void RestoreMarks(TextLexicon& lexicon, const std::vector<char>& marks)
{
    for (std::size_t w = 0; w < marks.size() && w < lexicon.words.size(); w++)
        lexicon.SetMarked(static_cast<int>(w), marks[w] != 0);
}

} // namespace

void MarkGroupsBySpecificWords(VerbatimSource& source, TextLexicon& lexicon)
{
    // The lexicon is captured by reference and must outlive the source's use of this function. The
    // current table is looked up at each call, not when the function is installed.
    source.markGroupWords = [&lexicon](int category)
    { return MarkShownWordsInLexicon(CurrentLexicalTable(), lexicon, LexicalTableOptions(), category); };
}

bool AppendCharacteristicAnswersVariable(SurveyDocument& doc, const std::vector<int>& ranks)
{
    // The new variable is described in the document's question template, because AppendNewVariable
    // receives no question record. The name is made unique after it is set.
    QuestionRecord& t = doc.questionTemplate;
    CopyQuestion(*InitQuestion(), t);
    const std::string label = FrenchText("Réponses caractéristiques");
    t.Libelle.Set(label.c_str());
    t.Variable.Set(label.c_str());
    MakeQuestionNameUnique(doc, t);
    t.Type = 4;
    t.TypeNombre = 2; // 4-byte whole numbers
    t.MaxReponses = 1;
    t.NbModalites = 1;
    t.NbDecimales = 0;
    // The ranks are captured by copy, so the computation doesn't depend on the caller's vector.
    // With ranks {3, 1}, observation 0 gets 3 and observation 2 gets 32767.
    return AppendNewVariable(doc, CharacteristicRanksComputation,
                             [ranks](const unsigned char*, int observation)
                             {
                                 const auto i = static_cast<std::size_t>(observation);
                                 return observation >= 0 && i < ranks.size() ? ranks[i] : NotListedRank;
                             });
}

int RunCharacteristicAnswers(SurveyDocument& doc)
{
    WorkshopSession& w = Workshop();
    LexicalTableSource source;
    const int criterion = w.expressionMode ? -1 : WorkshopCriterion(doc, source);
    if (criterion < 0)
        return 0;
    // The scores read the specificities of the table of this criterion.
    LexicalTable& table = CurrentLexicalTable();
    // Counts made for another criterion must not be reused, so they are declared invalid before
    // the table is computed.
    if (table.criterionName != source.criterionName)
        table.countsValid = false;
    table.criterion = criterion;
    ComputeLexicalTable(table, w.lexicon, source, LexicalTableOptions());

    VerbatimSettings& v = Verbatim();
    // Taken before the preset changes the settings; the flags are restored from this copy whether
    // the dialog is confirmed or cancelled.
    const VerbatimSettings before = v;
    const std::vector<char> marks = MarksOf(w.lexicon);
    PresetCharacteristicAnswers(v, criterion);
    int listed = 0;
    if (AskVerbatimSelection(CharacteristicSelectionContext, {false, w.lexicon.markedCount, 0}))
    {
        VerbatimListing listing;
        std::string file = WriteWorkshopListing(doc, listing);
        if (!file.empty())
        {
            if (ShowVerbatimWindow(doc, file, listing) == VerbatimRecode)
                (void)AppendCharacteristicAnswersVariable(doc, listing.ranks);
            (void)DeleteNamedFile(file);
            // Set once the file was written and shown, whichever way the window was closed.
            listed = 1;
        }
        // Each category marked its own words: the user's marks and the table's words come back.
        RestoreMarks(w.lexicon, marks);
        // Runs after the marks are restored, since the row selection is given the lexicon.
        SelectTableRows(table, w.lexicon, LexicalTableOptions());
    }
    // Three fields are put back one by one; other choices confirmed in the dialog, such as the
    // answer limit, stay in the settings.
    v.flags = before.flags;
    v.confirmedFlags = before.confirmedFlags;
    v.characteristicAnswers = before.characteristicAnswers;
    if (TextWorkshopWindow() != nullptr)
        RefreshLexiconPane();
    return listed;
}

} // namespace quorin
