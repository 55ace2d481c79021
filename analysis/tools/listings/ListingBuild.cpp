/*
 * Builds the observation listing in a temporary file and hands its text on to the clipboard, the
 * report or a destination file. Two static objects hold the shared state: the user's choice, and
 * the open listing with its file, title and positions. BuildListing sets the separators, makes a
 * new file, then goes group by group through WriteListing or ListVariableByVariable, and leaves
 * the positions in the pipeline. The functions that give out the titled text go through
 * WriteListingText, which builds the listing first when it has no file. CloseListing deletes the
 * file and frees the result record.
 */
#include "analysis/tools/listings/ListingBuild.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/shell/util/Words.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/io/FileHandle.h"
#include "core/que/QuestionnaireRecords.h"

#include <fstream>
#include <sstream>

namespace quorin::tools
{

namespace
{

// Fills the rank array before a build, so an observation that no group lists keeps this value
// instead of a place in the list.
constexpr std::int32_t NotListed = 32767;

// Divides by ten until one digit is left: 120 becomes 12, then 1, which gives 3. Zero and negative
// numbers skip the loop and give 1.
int Digits(long long n)
{
    int d = 1;
    for (; n >= 10; n /= 10)
        d++;
    return d;
}

bool AppendText(const std::string& path, const std::string& text)
{
    // Empty text succeeds before the file is opened, so the empty heading of group 0 does not
    // count as a failed write.
    if (text.empty())
        return true;
    FileHandle out;
    if (!out.OpenReadWrite(path.c_str()))
        return false;
    // The end is measured on each call and the seek must land exactly there, so a block goes after
    // the earlier ones and not over them.
    const std::int64_t end = out.GetSize();
    return out.Seek(end) == end && out.WriteAll(text.data(), text.size());
}

std::string ReadWhole(const std::string& path)
{
    // Binary mode keeps the CR LF pairs as they stand. A file that cannot be opened gives an empty
    // string, as an empty file does.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string HeadingName(const SurveyDocument& doc, const ListingSettings& settings, int q)
{
    const QuestionRecord& record = doc.Question(q);
    return settings.showLabels ? record.Libelle.Get() : record.Variable.Get();
}

// Also turns down -1, the index the structure dialog stores for no group question, so test it
// before calling doc.Question.
bool ValidQuestion(const SurveyDocument& doc, int q) { return q >= 0 && q < doc.QuestionCount(); }

// A temporary file holding the listing text; empty when none could be made.
std::string ListingTextFile(SurveyDocument& doc)
{
    // The caller owns the file returned and deletes it after use.
    std::string path;
    if (MakeTempFileName(&path) == 0 || !WriteListingText(doc, path))
        return std::string();
    return path;
}

} // namespace

ListingChoice& Listing()
{
    static ListingChoice choice;
    return choice;
}

// A reference into the shared settings, not a copy: changing it changes what the next build lists.
std::vector<int>& SelectedQuestions() { return Listing().settings.questions; }

OpenListingState& CurrentListing()
{
    static OpenListingState state;
    return state;
}

std::string ListingFormatText(int format, const std::string& customFormat)
{
    static const char* const Texts[] = {
        "Format table (numéro des modalités)",        "Format table (modalités en clair)",
        "Format liste (une observation par ligne)",   "Format fiche (sans noms de variable)",
        "Format fiche (avec noms de variable)",       "Format personnalisé (#)",
    };
    if (format < 0 || format > 5)
        return std::string();
    std::string text = FrenchText(Texts[format]);
    // The mark is replaced in place, so the custom format "A;B" shows as "Format personnalisé
    // (A;B)".
    if (format == 5)
        text.replace(text.find('#'), 1, customFormat);
    return text;
}

void SetListingSeparators(ListingSettings& settings)
{
    switch (settings.format)
    {
    case 0:
    case 1: settings.fieldSeparator = "\t"; settings.observationSeparator = "\r\n"; break;
    case 2: settings.fieldSeparator = " ; "; settings.observationSeparator = "\r\n"; break;
    // Fields already stand on separate lines here, so observations need a blank line between them
    // to stay distinct.
    case 3:
    case 4: settings.fieldSeparator = "\r\n"; settings.observationSeparator = "\r\n\r\n"; break;
    default: settings.fieldSeparator = "\r\n"; settings.observationSeparator = "\r\n"; break;
    }
    // Only format 0 lists closed answers by category number.
    settings.closedMode = settings.format == 0 ? 0 : 1;
}

std::string GroupHeading(SurveyDocument& doc, const ListingSettings& settings, int g)
{
    // Group 0 stands before the first category and has no label to show, so it gets no heading.
    if (g <= 0 || !ValidQuestion(doc, settings.groupQuestion))
        return std::string();
    return "\r\n\r\n" + HeadingName(doc, settings, settings.groupQuestion) + "=" +
           GetCategoryLabel(doc, settings.groupQuestion, g) + " :\r\n\r\n";
}

bool ListVariableByVariable(SurveyDocument& doc, const ListingSettings& settings, int g, const std::string& file)
{
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    // Categories run from 1 and group 0 comes before them: three categories make four groups. The
    // count serves only as the total of the progress display.
    const int groups = settings.grouped && ValidQuestion(doc, settings.groupQuestion)
                           ? doc.Question(settings.groupQuestion).NbModalites + 1
                           : 1;
    const std::size_t limit = SurveyDocument::AnswerBufferBytes - 2;
    const int width = Digits(doc.observationCount > 0 ? doc.observationCount : 1);
    const bool numbered = settings.format == 2 || settings.format == 4;
    bool written = true;
    std::string block;
    for (std::size_t k = 0; k < settings.questions.size(); k++)
    {
        // q finds the question's heading, while k, its place in the list, is what
        // FormatListingAnswer expects.
        const int q = settings.questions[k];
        if (!ValidQuestion(doc, q))
            continue;
        block += (k > 0 ? "\r\n\r\n" : "") + HeadingName(doc, settings, q) + " :\r\n\r\n";
        // Progress counts observations over the groups: with 100 observations and 4 groups, i = 5
        // in group 2 shows 205 of 400. It starts again from the group's first step for each
        // variable.
        for (int i = 0; i < doc.observationCount; i++)
        {
            (void)StepWaitDialog(doc.observationCount * g + i, groups * doc.observationCount);
            // The group test and the formatting both work on this copy of the whole record.
            const std::vector<unsigned char> record(GetAnswerField(doc, -1, i), GetAnswerField(doc, -1, i) + doc.recordSize);
            if (!IsObservationInGroup(doc, settings, i, record.data(), g))
                continue;
            const std::string value = FormatListingAnswer(doc, settings, record.data(), i, static_cast<int>(k));
            // An answer without a word character gets no line, so a variable can end up with its
            // heading alone.
            if (!HasWordChar(value.c_str()))
                continue;
            std::string line;
            if (numbered)
            {
                const std::string number = std::to_string(i + 1);
                // Numbers are padded on the left so that the colons line up: among 120
                // observations the width is 3, and number 7 gets two spaces before it.
                line = "n\xB0" + std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(number.size()))), ' ') +
                       number + " : ";
            }
            line += value + "\r\n";
            // Written out before the line that would pass the limit, so a line is not split
            // between two writes.
            if (block.size() + line.size() > limit)
            {
                // AppendText comes first in the test, so later blocks are still tried after a
                // failure while the result stays false.
                written = AppendText(file, block) && written;
                block.clear();
            }
            block += line;
        }
    }
    return AppendText(file, block) && written;
}

bool BuildListing(SurveyDocument& doc)
{
    ListingChoice& choice = Listing();
    ListingSettings& settings = choice.settings;
    OpenListingState& open = CurrentListing();
    // Membership is worked out before the groups are gone through, so the listing follows the
    // filter as it stands now.
    if (settings.onlyFiltered)
        (void)ComputeFilterMembership(doc);
    MessageBuffer() = FrenchText("Construction de la liste...");
    SetListingSeparators(settings);
    if (!open.file.empty())
        (void)DeleteNamedFile(open.file);
    // Cleared before a new name is asked for; if none can be made, the deleted file's name does
    // not stay behind.
    open.file.clear();
    if (MakeTempFileName(&open.file) == 0)
        return false;
    // WriteListing receives no path of its own, only these settings.
    settings.file = open.file;
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    open.state = ListingState{};
    open.state.ranks.assign(static_cast<std::size_t>(std::max(0, doc.observationCount)), NotListed);
    const bool grouped = settings.grouped && ValidQuestion(doc, settings.groupQuestion);
    const int groups = grouped ? doc.Question(settings.groupQuestion).NbModalites + 1 : 1;
    bool written = true;
    OpenWaitDialog(0, 0);
    // Stops at the first group that could not be written; the wait dialog is closed after the loop
    // either way.
    for (int g = 0; g < groups && written; g++)
    {
        if (grouped)
            written = AppendText(open.file, GroupHeading(doc, settings, g));
        if (choice.variableByVariable)
            written = written && ListVariableByVariable(doc, settings, g, open.file);
        else
            written = written && WriteListing(doc, settings, open.state, g);
    }
    CloseWaitDialog();
    // An observation can appear under several variables in this layout, so it has no single
    // position.
    if (choice.variableByVariable)
        open.state.ranks.assign(open.state.ranks.size(), NotListed);
    Pipeline().observationClassNumbers = open.state.ranks;
    return written;
}

int RebuildListing(SurveyDocument& doc)
{
    OpenListingState& open = CurrentListing();
    if (!open.file.empty())
        (void)DeleteNamedFile(open.file);
    open.file.clear();
    ResultTable& table = NewResultTable(0);
    // Set before the build, so that CloseListing frees the new result record if the build fails.
    open.open = true;
    if (!BuildListing(doc))
    {
        CloseListing();
        return 0;
    }
    open.title = BuildListingTitle(doc, Listing().settings, open.state);
    table.Title = open.title;
    return 1;
}

void CloseListing()
{
    OpenListingState& open = CurrentListing();
    // The flag keeps a second close from freeing a result record again. The positions stay in the
    // state and can still be read afterwards.
    if (open.open)
        FreeResultTable();
    if (!open.file.empty())
        (void)DeleteNamedFile(open.file);
    open.file.clear();
    open.open = false;
    Listing().settings.onlyFiltered = false;
}

bool WriteListingText(SurveyDocument& doc, const std::string& destination)
{
    OpenListingState& open = CurrentListing();
    if (open.file.empty() && !BuildListing(doc))
        return false;
    if (open.title.empty())
        open.title = BuildListingTitle(doc, Listing().settings, open.state);
    std::ofstream out(destination, std::ios::binary | std::ios::trunc);
    out << open.title << "\r\n \r\n" << ReadWhole(open.file);
    // Closing flushes the last bytes, so the stream is tested only afterwards and a failed flush
    // is reported too.
    out.close();
    return static_cast<bool>(out);
}

std::string ListingTextOf(SurveyDocument& doc)
{
    const std::string path = ListingTextFile(doc);
    std::string text;
    // A failed read may leave part of the text, which is dropped.
    if (path.empty() || !ReadWholeFile(path, text))
        text.clear();
    if (!path.empty())
        (void)DeleteNamedFile(path);
    return text;
}

bool CopyListingTextToClipboard(SurveyDocument& doc)
{
    const std::string path = ListingTextFile(doc);
    if (path.empty())
        return false;
    CopyFileToClipboard(path, 0);
    (void)DeleteNamedFile(path);
    return true;
}

bool SendListingToReport(SurveyDocument& doc)
{
    const std::string path = ListingTextFile(doc);
    if (path.empty())
        return false;
    // The result is kept aside so that the temporary file is deleted whether or not the transfer
    // worked.
    const int sent = TransferTextFileToReport(path);
    (void)DeleteNamedFile(path);
    return sent != 0;
}

void CopyListingFileToClipboard()
{
    // Copies the listing file itself, without the title that WriteListingText puts in front.
    if (!CurrentListing().file.empty())
        CopyFileToClipboard(CurrentListing().file, 0);
}

std::vector<std::int32_t> ListedPositions(const SurveyDocument& doc)
{
    std::vector<std::int32_t> positions = CurrentListing().state.ranks;
    // Fits the positions to the present number of observations: added ones count as not listed,
    // surplus ones are dropped.
    positions.resize(static_cast<std::size_t>(std::max(0, doc.observationCount)), NotListed);
    if (Listing().variableByVariable)
        positions.assign(positions.size(), NotListed);
    return positions;
}

int RecodeListedObservations(SurveyDocument& doc)
{
    QuestionRecord& t = doc.questionTemplate;
    // Starts from a fresh question, so nothing from an earlier use of the shared template remains.
    CopyQuestion(*InitQuestion(), t);
    const std::string label = FrenchText("Observations listées");
    t.Libelle.Set(label.c_str());
    t.Variable.Set(label.c_str());
    // Comes after the name is set, since it is that name which must differ from the existing ones.
    MakeQuestionNameUnique(doc, t);
    t.Type = 4;
    t.TypeNombre = 2;
    // The values and the kind go into the pipeline before AppendNewVariable runs on them.
    Pipeline().observationClassNumbers = ListedPositions(doc);
    Pipeline().combinationKind = ClassNumbersKind;
    return tools::AppendNewVariable(doc, ComputeWait);
}

void PrepareTextAnswersListing(SurveyDocument& doc)
{
    ListingChoice& choice = Listing();
    choice.settings.questions.clear();
    // Stops at 255 variables; further open-text questions are left out without a message. The list
    // built here replaces the run's selected questions.
    for (int q = 0; q < doc.QuestionCount() && choice.settings.questions.size() < MostListedVariables; q++)
        if (doc.Question(q).Type == 6)
            choice.settings.questions.push_back(q);
    choice.variableByVariable = true;
    // Format 3 is not a numbered one, so ListVariableByVariable writes the answers without
    // observation numbers.
    choice.settings.format = 3;
}

} // namespace quorin::tools
