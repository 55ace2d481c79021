// The analysis program's tables of the sample survey: the flat table of its
// first closed question and the cross table of its first two single-answer
// questions, opened as the analysis program opens a survey and counted by its
// counting pass, each printed as tab-separated text (title, cells, notes),
// after the survey's structure report and the first lines of its listing.
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/listing/ObservationListing.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/opening/SurveyPasswordDialogs.h"
#include "analysis/document/SurveyStructure.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/tabulation/tables/CellText.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

using namespace quorin;

// The terminal speaks UTF-8; the program's texts are code-page bytes.
std::string ToTerminal(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes)
    {
        if (c == '\r')
            continue;
        if (c < 0x80)
            out += static_cast<char>(c);
        else
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Nothing to ask and nothing to show: the demonstration answers as a batch run.
class ConsoleServices : public ShellMessages,
                        public SurveyOpeningServices,
                        public DocumentPrompts,
                        public SurveyPasswordDialogs,
                        public SurveyViews
{
public:
    void ShowMessage(const ShellMessage& message) override
    {
        std::fprintf(stderr, "%s\n", ToTerminal(FillPlaceholders(message.frenchText, message.arguments)).c_str());
    }
    bool ChooseFileToOpen(const std::string&, const std::string&, const std::string&, const std::string&,
                          std::string*) override
    {
        return false;
    }
    bool IsLocateKeyHeld() override { return false; }
    bool ChooseSurveyToOpen(const std::string&, std::string&, bool&) override { return false; }
    bool ChooseSaveName(SaveDialogKind, const std::string&, const std::string&, SaveChoice&) override { return false; }
    int AskYesNoCancel(const char*) override { return 0; }
    void SwitchToStage(int) override {}
    int CurrentStage() override { return -1; }
    void AddRecentFile(const std::string&) override {}
    std::string UserName() override { return "demo"; }
    bool AskOpenLockedSurvey() override { return true; }
    bool AskYesNo(int, const char*) override { return false; }
    PasswordSetAnswer AskNewPassword(bool, bool) override { return {}; }
    std::optional<std::string> AskPassword(const std::string&, bool) override { return std::nullopt; }
    bool IsViewOpen(ViewKind) override { return false; }
    void SendToView(ViewKind, unsigned) override {}
    void CloseView(ViewKind) override {}
    void RecomputeAnalysisResult() override {}
    void RecomputeAutomaticAnalysis() override {}
    void SetMainTitle(const std::string&) override {}
    std::string GetMenuItemText(int) override { return ""; }
};

void PrintTable(const char* caption)
{
    const ResultTable& t = *CurrentResult();
    std::printf("\n%s\n%s\n", caption, ToTerminal(t.Title).c_str());
    for (int i = 0; i <= t.RowCount; i++)
    {
        std::string line;
        for (int j = 0; j <= t.ColumnCount; j++)
        {
            std::string cell = ResultCellText(t, i, j);
            for (char& c : cell)
                if (c == '\r' || c == '\n')
                    c = ' ';
            line += (j ? "\t" : "") + cell;
        }
        std::printf("%s\n", ToTerminal(line).c_str());
    }
    std::printf("%s\n", ToTerminal(t.Notes).c_str());
}

// The structure report of the open survey, then the first lines of the
// listing of its observations (card form, labels), as the program writes them.
void PrintStructureAndListing(SurveyDocument& doc, const std::string& folder)
{
    std::printf("Quorin, survey structure:\n%s\n", ToTerminal(BuildSurveyStructure(doc)).c_str());
    ListingSettings settings;
    for (int q = 0; q < doc.QuestionCount(); q++)
        settings.questions.push_back(q);
    settings.file = folder + "/listing.txt";
    ListingState state;
    if (!WriteListing(doc, settings, state, 0))
        return;
    std::ifstream in(settings.file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::istringstream lines(ToTerminal(bytes.str()));
    std::printf("Quorin, listing of the observations (first lines):\n");
    std::string line;
    for (int n = 0; n < 12 && std::getline(lines, line); n++)
        std::printf("%s\n", line.c_str());
}

void Finish(ResultTable& t)
{
    BuildResultLayout();
    ResetResultNotes();
    UpdateResultTitles();
    (void)t;
}

} // namespace

int main()
{
    static ConsoleServices console;
    Service<ShellMessages>::Install(&console);
    Service<SurveyOpeningServices>::Install(&console);
    Service<DocumentPrompts>::Install(&console);
    Service<SurveyPasswordDialogs>::Install(&console);
    Service<SurveyViews>::Install(&console);
    // The survey is opened from a copy: opening writes its lock beside it.
    std::string folder = (std::filesystem::temp_directory_path() / "quorin-demo-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return 1;
    for (const char* extension : {".que", ".rep", ".ouv"})
        std::filesystem::copy_file(std::string(SUITE_SOURCE_DIR "/data/samples/enquete") + extension,
                                   folder + "/enquete" + extension);
    SurveyDocument& doc = TheSurvey();
    doc.surveyFileName = folder + "/enquete.que";
    OpenSurvey(doc, OpenNamed);
    int status = 0;
    if (!doc.surveyOpen)
    {
        std::printf("The analysis program could not open the sample survey.\n");
        status = 1;
    }
    else
    {
        PrintStructureAndListing(doc, folder);
        int flat = -1, pair[2] = {-1, -1};
        for (int q = 0, found = 0; q < doc.QuestionCount(); q++)
        {
            if (flat < 0 && IsClosedQuestion(doc, q))
                flat = q;
            if (doc.Question(q).Type == 1 && found < 2)
                pair[found++] = q;
        }
        if (pair[1] >= 0)
            ProgramCrossPair(pair[0], pair[1]);
        if (flat >= 0)
        {
            ResultTable& t = NewResultTable(1);
            t.Source = QuestionCounts(flat);
            Finish(t);
            PrintTable("Quorin, flat table (tab-separated):");
        }
        if (pair[1] >= 0)
        {
            ResultTable& t = NewResultTable(2);
            t.Source = FindCrossRecord(pair[0], pair[1]);
            t.StatisticsFlags() |= 16 | 2048;
            Finish(t);
            PrintTable("Quorin, cross table with its chi-square (tab-separated):");
        }
        FreeResultTable();
        (void)CloseSurvey(doc);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
