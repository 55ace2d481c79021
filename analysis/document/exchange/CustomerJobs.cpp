/*
 * Runs a handful of special-purpose jobs on the open survey and on the program's folder.
 * InstallCustomerJobs places them behind the hooks of the specific-functions command, and
 * RunCustomerJob picks a job by keyword. The template job edits question attributes and styles in
 * memory, then saves the survey from its dialog. The item selection loads the answers matrix,
 * fills the output columns from the input columns and saves the matrix. The macro job closes the
 * survey before the merge program runs, so callers must not count on an open survey afterwards.
 */
#include "analysis/document/exchange/CustomerJobs.h"

#include "analysis/document/answers/AnswersMatrix.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/exchange/SplitJob.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/app/LanguageChoice.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/ListViewText.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/dialogs/OptionsDialog.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/system/Companions.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <strings.h>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorin
{

namespace
{

namespace fs = std::filesystem;

// The order is that of the columns in the header line of BuildTemplateAttributeText; a bit moved
// here without its heading would put the marks under the wrong column.
constexpr int TemplateBits[] = {TemplateLabelBit,  TemplateCategoriesBit, TemplateVariableBit,
                                TemplateRemoveBit, TemplateDefaultBit,    TemplateOptionalBit};

constexpr const char* TemplateStyleA = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><question><f>3 0 0 1 2 2 12 0 "
                                       "16777215</f></question>";
constexpr const char* TemplateStyleB = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><question><f>0 0 6 1 2 2 12 0 "
                                       "16777215</f></question>";

// Replaces the whole style of the question. A name the questionnaire does not hold is passed over
// in silence, so the fixed list of names can be applied to a survey that has just some of them.
void SetTemplateStyle(SurveyDocument& doc, const char* name, const char* style)
{
    const int q = FindQuestionByName(doc, name);
    if (q >= 0)
        doc.questions[static_cast<std::size_t>(q)]->Style = String(style);
}

// Adds to the bits already there and clears none, so AdjustTemplateAttributes has to do its
// clearing before it calls this.
void SetTemplateBits(SurveyDocument& doc, const char* name, int bits)
{
    const int q = FindQuestionByName(doc, name);
    if (q >= 0)
        doc.questions[static_cast<std::size_t>(q)]->Attributs |= bits;
}

// Reaches the dialog procedure through the LPARAM of WM_INITDIALOG. It lives on the stack of
// RunTemplatePreparation, which is enough because the modal call does not return before the dialog
// has ended.
struct TemplatePreparationState
{
    SurveyDocument* doc = nullptr;
};

void FillTemplateAttributeList(platform::HWND dialog, const SurveyDocument& doc)
{
    (void)FillListViewFromText(nullptr, platform::GetDlgItem(dialog, TemplateAttributeList),
                               BuildTemplateAttributeText(doc), nullptr, 0, true);
}

platform::INT_PTR TemplatePreparationProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                          platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Kept in the dialog itself, because later messages carry other values in lParam.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        FillTemplateAttributeList(dialog, *reinterpret_cast<TemplatePreparationState*>(lParam)->doc);
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {TemplateAdjustButton}, GetPaletteColor(-1));
    if (message != platform::WM_COMMAND)
        return 0;
    auto* state = reinterpret_cast<TemplatePreparationState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // Null for a command that comes before WM_INITDIALOG has stored the state.
    if (state == nullptr)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case TemplateAdjustButton:
        (void)AdjustTemplateAttributes(*state->doc);
        state->doc->modified = true;
        (void)SaveSurvey(*state->doc);
        // The list holds text built earlier, so it is filled again from the document to show the
        // changed bits.
        FillTemplateAttributeList(dialog, *state->doc);
        return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    default: return 0;
    }
}

// A draw supplied by the caller takes over entirely, which makes a run repeatable. Otherwise one
// generator, seeded at its first use, serves the whole process; seeding it at each call would give
// the same number again and again within one second.
int DrawSelectionNumber(const SelectionDraw& draw, int low, int high)
{
    if (draw)
        return draw(low, high);
    static std::mt19937 generator(static_cast<unsigned>(std::time(nullptr)));
    return std::uniform_int_distribution<int>(low, high)(generator);
}

// Counted from 0. These items are not drawn: RunItemSelectionJob copies their input to their
// output, and they count towards the three items sought for an observation.
bool IsForcedSelectionItem(int k) { return k == 3 || k == 4 || k == 6 || k == 7 || k == 8; }

// Positions from 0: the input, output and count columns of the matrix.
constexpr int SelectionInput = 16;
// The ranges touch: inputs 16 to 50, outputs 51 to 85 (51 = 16 + 35), then the count at 86. A
// change of SelectionItemCount would move the last two.
constexpr int SelectionOutput = 51;
constexpr int SelectionCount = 86;

// A view by item number over a matrix it does not own, unusable once FreeAnswersMatrix has run. In
// and Out do not check their indexes: i must be below Rows() and k below SelectionItemCount.
struct ItemSelectionTable
{
    AnswersMatrix& matrix;
    double& In(int i, int k) { return matrix.rows[static_cast<std::size_t>(i)][SelectionInput + k].number; }
    double& Out(int i, int k) { return matrix.rows[static_cast<std::size_t>(i)][SelectionOutput + k].number; }
    int Rows() const { return static_cast<int>(matrix.rows.size()); }
    int OnesInColumn(int k)
    {
        int ones = 0;
        for (int i = 0; i < Rows(); i++)
            ones += In(i, k) == 1.0 ? 1 : 0;
        return ones;
    }
    // Reads the outputs, forced items included, so it gives the starting count before the draw and
    // the final one after it.
    int SelectedItems(int i)
    {
        int ones = 0;
        for (int k = 0; k < SelectionItemCount; k++)
            ones += Out(i, k) == 1.0 ? 1 : 0;
        return ones;
    }
};

// Works in two passes. The first walks the items in random order and holds back those that many
// observations have; the second tops up to three from whatever inputs are left. It expects the
// outputs to be prepared already: the forced items copied and the rest at 0.
void SelectItemsOfObservation(ItemSelectionTable& table, int i, const std::vector<int>& ones, const SelectionDraw& draw)
{
    std::array<int, SelectionItemCount> order{};
    int n = table.SelectedItems(i);
    ShuffleItemOrder(order, draw);
    for (int k : order)
    {
        if (IsForcedSelectionItem(k))
            continue;
        // Integer division, so the weight moves by steps of 100 observations: 799 ones give 7 - 2
        // = 5 and no draw, 800 give 8 - 2 = 6 and a draw. The draw also needs two items already
        // chosen, so a frequent item can still be one of the first two.
        const int t = ones[static_cast<std::size_t>(k)] / 100 - 2;
        const bool drawn = n >= 2 && t >= 6;
        // With n = 2 and t = 6 the range is 0 to 18, so a frequent item passes one time in 19, and
        // less often as t grows. Passing is not enough: the next test still requires its input to
        // be 1.
        if (drawn && DrawSelectionNumber(draw, 0, (n + 1) * t) != 1)
            table.Out(i, k) = 0;
        else if (table.In(i, k) == 1.0)
        {
            table.Out(i, k) = 1;
            n++;
        }
        else
            table.Out(i, k) = 0;
        if (n == 3)
            break;
    }
    // Items refused by the draw still have output 0 and can be taken here, now without any
    // weighting. Each turn either adds an item or leaves the loop, so an observation with too few
    // inputs at 1 ends with fewer than three.
    while (n < 3)
    {
        ShuffleItemOrder(order, draw);
        const auto next = std::find_if(order.begin(), order.end(),
                                       [&](int k) { return table.Out(i, k) == 0.0 && table.In(i, k) == 1.0; });
        if (next == order.end())
            break;
        table.Out(i, *next) = 1;
        n++;
    }
    // Counted again from the outputs rather than taken from n, so the stored number agrees with
    // the columns beside it.
    table.matrix.rows[static_cast<std::size_t>(i)][SelectionCount].number = table.SelectedItems(i);
}

// Year first and zero-padded, so that comparing the text compares the dates;
// BuildProgramFilesListing sorts on this. A file whose status cannot be read gets zeros and falls
// to the end of the newest-first list.
std::string ListingFileDate(const fs::path& path)
{
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0)
        return "0000-00-00 00:00";
    const std::time_t seconds = status.st_mtime;
    std::tm local{};
    (void)localtime_r(&seconds, &local);
    char text[64]; // room for any int the fields could hold
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    return text;
}

// The root is handed down unchanged through the recursion, which keeps every path relative to the
// folder first asked for. A folder that cannot be opened adds no lines and does not stop its
// neighbours, each call having its own error code.
void ListProgramFolderFiles(const fs::path& folder, const fs::path& root, bool includeAll, std::vector<std::string>& lines)
{
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        // Links are not followed: a link to a folder could loop or leave the program's folder.
        if (it->is_symlink(error))
            continue;
        if (it->is_directory(error))
        {
            // Folders whose name starts with a dot are left out with all they contain; files named
            // that way still go through IsListedFile.
            if (!name.empty() && name[0] != '.')
                ListProgramFolderFiles(it->path(), root, includeAll, lines);
        }
        else if (IsListedFile(name, includeAll))
            lines.push_back(ListingFileDate(it->path()) + "\t" + it->path().lexically_relative(root).string() + "\r\n");
    }
}

// Uses the error-code form, so a failed copy comes back as false instead of an exception.
bool CopyStudyFileOver(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
}

} // namespace

std::string BuildTemplateAttributeText(const SurveyDocument& doc)
{
    std::string text = "LIB\tMOD\tVAR\tSUP\tSDEF\tMOP\tVAR\r\n";
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const QuestionRecord& r = doc.Question(q);
        for (int bit : TemplateBits)
            text += (r.Attributs & bit) != 0 ? "x\t" : "-\t";
        text += r.Variable.Get();
        text += "\r\n";
    }
    return text;
}

bool AdjustTemplateAttributes(SurveyDocument& doc)
{
    bool found = false;
    // Looks before anything is written, which is what lets a false result leave the survey
    // untouched. The search is for a substring in capitals or in small letters; a mixed-case
    // "Velmo" does not match.
    for (int q = 0; q < doc.QuestionCount() && !found; q++)
    {
        const std::string label = doc.Question(q).Libelle.Get();
        found = label.find(CustomerJobs.customerCodeUpper) != std::string::npos ||
                label.find(CustomerJobs.customerCodeLower) != std::string::npos;
    }
    if (!found)
        return false;
    if (FindQuestionByName(doc, "country") >= 0)
        doc.questionnaire.GroupesActifs = 0;
    // Every question starts from the same four cleared and two set bits, so running the job twice
    // gives the same result. Attributs 0x1200 becomes 0x2800, and "country" then gets 0x4000 on
    // top: 0x6800. Bits outside these six are kept.
    for (auto& question : doc.questions)
    {
        question->Attributs &= ~(TemplateLabelBit | TemplateCategoriesBit | TemplateRemoveBit | TemplateOptionalBit);
        question->Attributs |= TemplateVariableBit | TemplateDefaultBit;
    }
    SetTemplateBits(doc, "country", TemplateOptionalBit);
    SetTemplateBits(doc, "business unit", TemplateOptionalBit);
    for (const char* name : {"country", "business unit", "Profile Management - method", "Country level Scope"})
        SetTemplateStyle(doc, name, TemplateStyleA);
    SetTemplateStyle(doc, "Number business trips", TemplateStyleB);
    doc.modified = true;
    return true;
}

void CloseQuestionnaireListing()
{
    // Without a views service there is no view to close, and the job goes on.
    if (SurveyViews* views = Service<SurveyViews>::Find())
        views->CloseView(ViewKind::Questionnaire);
}

int RunTemplatePreparation(SurveyDocument& doc)
{
    CloseQuestionnaireListing();
    TemplatePreparationState state{&doc};
    // Any non-negative result counts as success, including the IDCANCEL with which the dialog
    // closes.
    return RunModalDialog(TemplatePreparationTemplate, TemplatePreparationProc, reinterpret_cast<platform::LPARAM>(&state))
                   >= 0
               ? 1
               : 0;
}

// Swapping keeps each item exactly once, even when both positions are the same. A call uses 200
// draws, a before b, which matters to a supplied draw that replays a fixed sequence.
void ShuffleItemOrder(std::array<int, SelectionItemCount>& order, const SelectionDraw& draw)
{
    for (int k = 0; k < SelectionItemCount; k++)
        order[static_cast<std::size_t>(k)] = k;
    for (int swap = 0; swap < 100; swap++)
    {
        const int a = DrawSelectionNumber(draw, 0, SelectionItemCount - 1);
        const int b = DrawSelectionNumber(draw, 0, SelectionItemCount - 1);
        std::swap(order[static_cast<std::size_t>(a)], order[static_cast<std::size_t>(b)]);
    }
}

int RunItemSelectionJob(SurveyDocument& doc, const SelectionDraw& draw)
{
    // The count is tested first and the loop stops as soon as layout is false, so a short
    // questionnaire is never indexed beyond its end.
    bool layout = doc.QuestionCount() >= SelectionQuestionsNeeded;
    for (int q = SelectionInput; layout && q <= SelectionCount; q++)
        layout = doc.Question(q).Type == 4;
    if (!layout)
    {
        MessageBuffer() = "Cette enqu\xEAte n'a pas la structure attendue : 87 questions au moins, num\xE9riques "
                          "de la 17e \xE0 la 87e.";
        (void)ShowMessage(0, 1);
        return 0;
    }
    AnswersMatrix& matrix = TheAnswersMatrix();
    AllocAnswersMatrix(doc, matrix);
    LoadAnswersMatrix(doc, matrix, false);
    ItemSelectionTable table{matrix};
    // Clears what an earlier run left in the outputs and seeds the forced items, before
    // SelectItemsOfObservation takes its starting count from them.
    for (int i = 0; i < table.Rows(); i++)
        for (int k = 0; k < SelectionItemCount; k++)
            table.Out(i, k) = IsForcedSelectionItem(k) ? table.In(i, k) : 0;
    // Counted from the inputs, which the selection does not alter, so every observation is weighed
    // against the same totals.
    std::vector<int> ones(SelectionItemCount);
    for (int k = 0; k < SelectionItemCount; k++)
        ones[static_cast<std::size_t>(k)] = table.OnesInColumn(k);
    for (int i = 0; i < table.Rows(); i++)
        SelectItemsOfObservation(table, i, ones, draw);
    // The result is held back so that the matrix is freed whether or not the save worked.
    const bool saved = SaveAnswersMatrix(doc, matrix, false);
    FreeAnswersMatrix(doc, matrix);
    return saved ? 1 : 0;
}

// Extensions are taken after the last dot and compared without regard to case: "Run.LOG" is
// refused, "a.ini.bak" counts as "bak". A name without a dot has an empty extension and matches
// neither list.
bool IsListedFile(const std::string& name, bool includeAll)
{
    if (name.find("debug") != std::string::npos)
        return false;
    const std::size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    for (const char* never : {"db", "log", "ilk"})
        if (strcasecmp(extension.c_str(), never) == 0)
            return false;
    if (includeAll)
        return true;
    for (const char* kept : {"ini", "hys", "que", "rep", "ouv", "hyp"})
        if (strcasecmp(extension.c_str(), kept) == 0)
            return false;
    return true;
}

std::string BuildProgramFilesListing(const std::string& folder, bool includeAll)
{
    std::vector<std::string> lines;
    ListProgramFolderFiles(fs::path(folder), fs::path(folder), includeAll, lines);
    // Each line begins with its date, so descending text order is newest first; files of the same
    // minute come in descending order of path.
    std::sort(lines.begin(), lines.end(), std::greater<>());
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

int ListProgramFiles()
{
    MessageBuffer() = "Ignorer les ini, que, ...";
    const int answer = AskYesNoCancel(0);
    // 1 leaves out the settings and survey files, 2 lists them too, and any other answer gives up.
    if (answer != 1 && answer != 2)
        return 0;
    const std::string text = BuildProgramFilesListing(Paths().programFolder, answer == 2);
    // The process number keeps two running copies of the program from writing over each other's
    // listing.
    const fs::path file = fs::temp_directory_path() / ("quorin-files-" + std::to_string(::getpid()) + ".txt");
    {
        // The inner block closes the stream, so the text is completely on disk before the editor
        // opens it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    const int shown = RunTextFileEditor(file.string());
    std::error_code error;
    fs::remove(file, error);
    return shown;
}

int RunRepeatedMacroJob(SurveyDocument& doc)
{
    std::string program;
    if (FindProgramFile(MergeProgram, "exe", &program, false) != 1)
    {
        // The literal is cut after \xE2 because the "c" that follows is a hexadecimal digit and
        // would be read as part of the escape.
        MessageBuffer() = "Le programme de fusion est absent : la t\xE2" "che n'est pas faite.";
        (void)ShowMessage(0, 1);
        return 0;
    }
    const std::string settings = SpecificSettingsPath();
    MessageBuffer() = ReadIniString("QUORIN", "message", "xxx", settings);
    if (ConfirmYesNo(0) != 1)
        return 0;
    // Worked out into a path of its own before the survey is closed, so nothing below depends on
    // the document's file name.
    const fs::path folder = fs::path(doc.surveyFileName).parent_path();
    (void)CloseSurvey(doc);
    const fs::path study = folder / CustomerJobs.studyFile;
    const fs::path copy = folder / CustomerJobs.studyCopy;
    (void)CopyStudyFileOver(study, copy);
    // The numbering must have no gap: with macro1, macro2 and macro4 set, the run ends after
    // macro2. A name whose file is not in the survey's folder ends it too.
    for (int n = 1;; n++)
    {
        const std::string key = "macro" + std::to_string(n);
        const std::string macro = ReadIniString("QUORIN", key.c_str(), "", settings);
        std::error_code error;
        if (macro.empty() || !fs::is_regular_file(folder / macro, error))
            break;
        (void)RunMergeProgram({(folder / macro).string()}, true);
    }
    (void)CopyStudyFileOver(copy, study);
    return 1;
}

// True means that the keyword was recognised, not that the job succeeded: the jobs' own results
// are dropped. Keywords must match exactly, case included, and without an open survey none is
// accepted.
bool RunCustomerJob(SurveyDocument& doc, const std::string& keyword)
{
    if (!doc.surveyOpen)
        return false;
    if (keyword == CustomerJobs.templateKeyword)
    {
        (void)RunTemplatePreparation(doc);
        return true;
    }
    if (keyword == CustomerJobs.repeatedMacroKeyword)
    {
        (void)RunRepeatedMacroJob(doc);
        return true;
    }
    if (keyword == SplitJob.keyword)
    {
        (void)RunSplitJob(doc);
        return true;
    }
    return false;
}

// The hooks ask for TheSurvey() when they are called and capture nothing, so they can be installed
// before any survey is open. The item selection has no keyword; it is reached through
// developerFunction and uses the built-in generator.
void InstallCustomerJobs()
{
    SpecificFunctionHooks& hooks = SpecificFunctions();
    hooks.runCustomerJob = [](const std::string& keyword) { return RunCustomerJob(TheSurvey(), keyword); };
    hooks.developerFunction = [] { (void)RunItemSelectionJob(TheSurvey()); };
    hooks.listFolderFiles = [] { (void)ListProgramFiles(); };
    hooks.prepareQuickSurveyModels = [] { (void)PrepareLanguageTemplates(TheSurvey()); };
}

} // namespace quorin
