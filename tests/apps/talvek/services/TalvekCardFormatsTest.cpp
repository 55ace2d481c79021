/*
 * Runs a death test that drives the program's property sheet and its formats dialog without a
 * screen, then checks the painted card pixel by pixel. The child process starts the application on
 * copied study files, derives a condition from the counts the card shows, and queues dialog steps
 * that enter it. The card is then recomputed, laid out and painted, and the fill of each table
 * cell is compared with what the cell shows. Success and failure both leave through _Exit, so the
 * parent judges by the exit code and the line on stderr.
 */
#include "apps/talvek/TalvekServices.h"

#include "core/Service.h"
#include "core/text/NumberText.h"
#include "dialogs/objects/results/ResultsFormatsDialog.h"
#include "dialogs/objects/variable/VariableTablePage.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/results/cells/Cells.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/WindowBase.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "shell/app/WinApp.h"
#include "shell/settings/Setup.h"
#include "shell/view/ViewObjectProperties.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "tests/support/TestOutput.h"
#include "ui/draw/DC.h"
#include "ui/draw/Images.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

// Imitates the notification a control sends its parent: the id in the low word, the code in the
// high word, the control's handle in lParam. SendMessage returns only once the message is handled,
// so a click that opens a modal dialog comes back after that dialog has closed.
void Command(platform::HWND window, int id, unsigned code)
{
    (void)platform::SendMessage(window, platform::WM_COMMAND, platform::MAKEWPARAM(static_cast<unsigned>(id), code),
                                reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(window, id)));
}

// Null when the active window is no property sheet or the sheet has no active page; the caller
// turns that into exit code 6.
platform::HWND ActivePage()
{
    auto* sheet = dynamic_cast<platform::PropertySheetBase*>(platform::WindowBase::FromHandle(platform::GetActiveWindow()));
    return sheet != nullptr && sheet->GetActivePage() != nullptr ? sheet->GetActivePage()->GetHandle() : nullptr;
}

// The count a table cell shows, -1 for another text.
double CountOf(const Cell& cell)
{
    std::string text = cell.GetText().ToUTF8().GetText();
    // Bold markup would stop the text from parsing as a number: "<B>4</B>" becomes "4". Only the
    // first of each tag is removed.
    for (const char* tag : {"<B>", "</B>"})
        if (const std::size_t at = text.find(tag); at != std::string::npos)
            text.erase(at, std::strlen(tag));
    double value = -1;
    return ParseNumber(text.c_str(), value) ? value : -1;
}

// Turns a colour with red in its low byte into an opaque one with blue there, by swapping the
// outer bytes and keeping green: 0x112233 gives 0xFF332211.
std::uint32_t Pixel(int bgr)
{
    return 0xFF000000U | (static_cast<std::uint32_t>(bgr & 0xFF) << 16) | static_cast<std::uint32_t>(bgr & 0xFF00) |
           ((static_cast<std::uint32_t>(bgr) >> 16) & 0xFF);
}

// The whole start-up in this process on a copy of the sample study; a table
// view of its first closed question, the card's properties opened by the
// view's service on "Tableau", a conditional format "effectif > <smallest
// count - 1>" with the new rule's light yellow fill, OK; the card painted to
// card.png. Exits 0 when the fill shows on every count and on no label, else
// with the code of the step that failed.
[[noreturn]] void FormatACardOfTheSample(const fs::path& folder)
{
    // Needed on a second run, since copy_file fails when its target exists.
    fs::remove_all(folder);
    fs::create_directories(folder / "study");
    for (const char* name : {"enquete.hyp", "enquete.que", "enquete.rep", "enquete.ouv"})
        fs::copy_file(fs::path(SUITE_SOURCE_DIR) / "data/samples" / name, folder / "study" / name);
    const fs::path config = folder / "config";
    fs::create_directories(config / "Quorin");
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the start-up below. French goes with the words "Tableau" and "effectif" used later.
    std::ofstream(config / "Quorin" / "talvek.ini") << "[Langue]\r\nRessources=FR\r\n";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    InstallTalvekServices();
    static ::Setup setup;
    InstallTalvekSetupServices(setup);
    static WinApp app(std::vector<std::string>{(folder / "study" / "enquete.hyp").string(), "-stade1"}, setup);
    app.SetAllowHeadless(true);
    InstallTalvekDesktopServices(app);
    if (!app.InitInstance() || GetStudies().GetCount() != 1)
        std::_Exit(3);
    Study* study = GetStudies().GetAt(0);
    Survey* survey = study != nullptr ? study->GetSurvey() : nullptr;
    if (survey == nullptr)
        std::_Exit(4);
    // The first closed question's card (the sample's twelve answers fall
    // evenly on its codes); the rule keeps the counts above the smallest but
    // one, so every count and no label.
    const Question* closed = survey->FindFirstQuestion(TypeClosed);
    if (closed == nullptr)
        std::_Exit(5);
    Sheet* view = study->CreateSheet(1, 1, String(), 0, closed->GetName(), String(), true, false);
    auto* card = view != nullptr ? dynamic_cast<VariableObject*>(view->FindObject(KindVariableCard, false, false)) : nullptr;
    if (card == nullptr)
        std::_Exit(5);
    // Counts without percentages, so that column 1 holds the numbers the loops below look for.
    card->parts[ResultsObject::TablePart] = 1;
    card->showCounts = 1;
    card->showPercents = 0;
    card->Recompute();
    card->BuildChildren();
    // -1 means no count found yet; it stays so when the table is missing or holds only labels.
    double smallest = -1;
    for (int i = 0; card->table != nullptr && i < card->table->GetCellCount(); ++i)
        if (const Cell& cell = *card->table->GetCell(i); cell.column == 1 && CountOf(cell) >= 0)
            smallest = smallest < 0 || CountOf(cell) < smallest ? CountOf(cell) : smallest;
    // Stops for a missing count and for a zero alike. A smallest count of 3 gives "effectif > 2",
    // which 3 and anything larger meet.
    if (smallest < 1)
        std::_Exit(5);
    // Static, so the inner step can read it without a capture.
    static std::string condition;
    condition = "effectif > " + std::to_string(static_cast<int>(smallest) - 1);

    // The cast relies on the test having installed a HeadlessDisplay before this function runs.
    auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Queued before Open, because the sheet has to be worked while that call is still running. The
    // inner step is likewise queued before the click that brings up the formats dialog.
    screen.QueueStep([&screen] {
        const platform::HWND page = ActivePage();
        if (page == nullptr)
            std::_Exit(6);
        screen.QueueStep([] {
            const platform::HWND formats = platform::GetActiveWindow();
            (void)platform::SendMessage(platform::GetDlgItem(formats, ResultsFormatsDialog::ModeId), platform::CB_SETCURSEL,
                                        FormatCondition, 0);
            // CB_SETCURSEL does not itself send CBN_SELCHANGE, so the dialog is told of the new
            // mode by hand.
            Command(formats, ResultsFormatsDialog::ModeId, platform::CBN_SELCHANGE);
            (void)platform::SetWindowText(platform::GetDlgItem(formats, ResultsFormatsDialog::ConditionId), condition.c_str());
            Command(formats, ResultsFormatsDialog::ConditionId, platform::EN_CHANGE);
            Command(formats, platform::IDOK, platform::BN_CLICKED);
        });
        Command(page, VariableTablePage::FormatsId, platform::BN_CLICKED);
        // By now the formats dialog has closed and the sheet is the active window again; its OK
        // ends Open.
        dynamic_cast<platform::PropertySheetBase*>(platform::WindowBase::FromHandle(platform::GetActiveWindow()))
            ->PressButton(platform::IDOK);
    });
    (void)Service<ViewObjectProperties>::Get().Open(*view, KindVariableCard, Literal("Tableau"));
    // Exactly one rule, with the text unchanged, must have reached the card before painting is
    // worth checking.
    if (card->formats.GetCount() != 1 || card->formats.GetAt(0)->condition != String(condition.c_str()))
        std::_Exit(7);

    card->Recompute();
    card->BuildChildren();
    DC dc(800, 600);
    // Gives every pixel a known white, so a cell that paints no background cannot be read as
    // filled by chance.
    dc.FillRectangle({0, 0, 800, 600}, 0xFFFFFF);
    card->rect = {10, 10, 500, 10};
    // Layout comes before painting and before the loop below, which uses the cell rectangles as
    // positions in the image.
    card->Layout(dc);
    card->PaintFor(dc, 0);
    const std::shared_ptr<platform::Bitmap> image = dc.GetBitmap();
    if (image == nullptr || SavePng(image.get(), (folder / "card.png").string()) != platform::ImageError::None)
        std::_Exit(8);
    if (card->table == nullptr)
        std::_Exit(9);
    int counts = 0;
    int labels = 0;
    for (int i = 0; i < card->table->GetCellCount(); ++i)
    {
        const Cell& cell = *card->table->GetCell(i);
        const bool isCount = cell.column == 1 && CountOf(cell) >= 0;
        // Samples one pixel inside the top left corner of the cell.
        const bool filled = image->GetPixel(cell.rect.left + 1, cell.rect.top + 1) == Pixel(ResultsFormatsDialog::NewFillColour);
        // Fails both ways: a count without the fill, or another cell with it.
        if (filled != isCount)
            std::_Exit(10);
        ++(isCount ? counts : labels);
    }
    std::fprintf(stderr, "%s: %d counts filled, %d labels clear\n", condition.c_str(), counts, labels);
    // Both totals must be above zero, otherwise an empty table would pass.
    std::_Exit(counts > 0 && labels > 0 ? 0 : 11);
}

TEST(TalvekCardFormatsTest, AConditionalFormatChosenOnTheSamplesCardFillsTheCountsItPicks)
{
    // In this style the child runs the test again from its start, so it installs its own display
    // before reaching the statement in EXPECT_EXIT.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto display = std::make_unique<platform::HeadlessDisplay>();
    display->SetStallLimit(20000);
    platform::SetDisplay(std::move(display));
    platform::SetMessageBoxEcho(false);
    // The pattern asks for totals that begin with a nonzero digit, in step with the exit code.
    EXPECT_EXIT(FormatACardOfTheSample(testsupport::PerTestOutput("talvek-card-formats")), ::testing::ExitedWithCode(0),
                "effectif > [0-9]+: [1-9][0-9]* counts filled, [1-9][0-9]* labels clear");
    platform::SetMessageBoxEcho(true);
}

} // namespace
