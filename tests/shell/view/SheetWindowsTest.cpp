/*
 * Exercises how sheets get windows, titles, context menus and tooltips, and how they are printed,
 * by calling the shell functions on real Sheet objects. State flows both ways: a test sets fields
 * such as viewRect, kind or scannerId, calls ShowSheet, PrintSheet or CloseSheetView, then reads
 * back the sheet, the active sheet or the PDF. Without a main frame the sheet windows stand alone,
 * while tests that build MainFrameWithClient get them as children of a multiple-document client.
 * Dialogs are replaced by installed services that count their calls. A sheet's view has to be
 * closed before the sheet itself is destroyed.
 */
#include "tests/shell/view/ViewTestSupport.h"

#include "platform/controls/bars/MdiClient.h"
#include "platform/controls/StandardControls.h"
#include "platform/framework/DocumentBase.h"
#include "platform/framework/Application.h"
#include "platform/framework/FrameWindow.h"
#include "platform/win/Messages.h"
#include "platform/win/Menus.h"
#include "platform/win/Windows.h"
#include "shell/sheetwin/SheetContextMenus.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/ViewPrint.h"
#include "sheets/SheetList.h"
#include "shell/view/ViewTooltips.h"
#include "study/Study.h"
#include "study/StudyServices.h"
#include "ui/sys/RichTextPrinter.h"
#include "survey/Question.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace viewtest;

namespace
{

// Answers the questions put while a form prints, without any dialog. A test sets answer and check
// beforehand and reads asked afterwards, so it can also prove that no question was put.
class FakeFormPrintQuestions : public FormPrintQuestions
{
public:
    Identity AskIdentity(Sheet&) override
    {
        ++asked;
        return answer;
    }
    bool CheckForm(Sheet&) override { return check; }
    Identity answer = Identity::Replace;
    bool check = true;
    int asked = 0;
};

// Creates the folder on first use; create_directories accepts one that already exists, so each
// print test can call this without caring which ran first.
std::string PrintFolder()
{
    const auto folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "sheetwindows";
    std::filesystem::create_directories(folder);
    return folder.string();
}

// Counts page objects by searching the raw bytes, so it relies on the PDF writing its page
// dictionaries uncompressed and with exactly one space after /Type. A file that can't be opened
// reads as empty and gives 0.
int CountPdfPages(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int count = 0;
    // The search text is also the start of "/Type /Pages", the page tree node, so a 12-character
    // compare drops those hits. With one tree node and three pages there are four hits and the
    // result is 3.
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        count += bytes.compare(at, 12, "/Type /Pages") == 0 ? 0 : 1;
    return count;
}

} // namespace

// Adds a second sheet and a study with a path to the base fixture. The sheet called other belongs
// to no study, so a test that needs the link builds its own Sheet on &study.
class SheetWindowsTest : public ViewTest
{
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        study.path = File("/enquetes/Satisfaction.hyp");
    }
    void TearDown() override
    {
        // Views go before the base fixture is torn down and before the member sheets are
        // destroyed. Several tests have already closed these sheets, so CloseSheetView must accept
        // a sheet that has no window.
        CloseSheetView(&sheet);
        CloseSheetView(&other);
        ViewTest::TearDown();
    }
    Study study;
    Sheet other{nullptr};
};

TEST_F(SheetWindowsTest, TitlesNameTheStudyFolderAndSheet)
{
    Sheet named(&study);
    SetLanguageText(named.names, Literal("Résultats"));
    named.folder = Literal("Enquête");
    named.modified = true;
    // The first part is the study path's file name without folder or extension:
    // /enquetes/Satisfaction.hyp gives Satisfaction. The star follows the modified flag, and an
    // empty folder drops out together with its separator.
    EXPECT_STREQ(MakeSheetTitle(named).GetText(), Literal("Satisfaction - Enquête - Résultats *").GetText());
    named.folder.Clear();
    EXPECT_STREQ(MakeSheetTitle(named).GetText(), Literal("Satisfaction - Résultats *").GetText());
    named.modified = false;
    EXPECT_STREQ(MakeSheetTitle(named).GetText(), Literal("Satisfaction - Résultats").GetText());
    EXPECT_EQ(UpdateSheetTitle(&named), 0); // no window
}

TEST_F(SheetWindowsTest, ShowSheetMakesOneWindowAndActivatesIt)
{
    ASSERT_TRUE(ShowSheet(&sheet));
    View* shown = FindSheetView(&sheet);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(sheet.view, shown);
    EXPECT_EQ(GetActiveSheet(), &sheet);
    ASSERT_TRUE(ShowSheet(&other));
    EXPECT_EQ(GetActiveSheet(), &other);
    ASSERT_TRUE(ShowSheet(&sheet));
    EXPECT_EQ(FindSheetView(&sheet), shown); // no second window
    EXPECT_EQ(GetActiveSheet(), &sheet);
    EXPECT_EQ(UpdateSheetTitle(&sheet), 1);
    CloseSheetView(&sheet);
    EXPECT_EQ(sheet.view, nullptr);
    // The window of other is still open here, yet no sheet is active: standalone windows do not
    // hand activation on when one closes. Inside a multiple-document client the remaining window
    // does take over, as SheetWindowsLiveInTheMainFramesClient checks.
    EXPECT_EQ(GetActiveSheet(), nullptr);
}

TEST_F(SheetWindowsTest, SavedPlacementsReopen)
{
    sheet.viewRect = {0, 0, 0, 0}; // saved maximised
    ASSERT_TRUE(ShowSheet(&sheet));
    EXPECT_TRUE(platform::IsZoomed(platform::GetParent(FindSheetView(&sheet)->GetHandle())));
    EXPECT_TRUE(FindSheetView(&sheet)->GetFrameRect(sheet.viewRect).IsEmpty());
    CloseSheetView(&sheet);
    EXPECT_TRUE(sheet.viewRect.IsEmpty());
    // Both special placements count as empty rectangles: all zeros means maximised, all -1 means
    // never shown. IsEmpty alone can't tell them apart, so left is checked as well; a mix-up would
    // reopen a maximised sheet at the default place.
    EXPECT_NE(sheet.viewRect.left, -1);

    other.viewRect = {-1, -1, -1, -1}; // never shown
    ASSERT_TRUE(ShowSheet(&other));
    const platform::Rect placed = FindSheetView(&other)->GetFrameRect(other.viewRect);
    EXPECT_EQ(placed, DefaultSheetWindowRect);
    EXPECT_FALSE(platform::IsZoomed(platform::GetParent(FindSheetView(&other)->GetHandle())));
}

TEST_F(SheetWindowsTest, ContextMenusByTarget)
{
    sheet.kind = 5;
    EXPECT_EQ(ChooseContextMenu(sheet, nullptr), 33037);
    sheet.kind = 1;
    EXPECT_EQ(ChooseContextMenu(sheet, nullptr), 33048);
    Object* shape = AddShape({100, 100, 200, 200});
    // The kind is still 1, which gave 33048 just above, so an object under the click takes
    // precedence over the sheet's own menu.
    EXPECT_EQ(ChooseContextMenu(sheet, shape), 33045);
    // The two texts take different arguments for "toutes": the drawing item still has it at 1 and
    // has lost it at 2, while the deleting item has it at 0 and not at 3.
    EXPECT_STREQ(DrawRelationsItemText(1).GetText(), "Tracer toutes les relations");
    EXPECT_STREQ(DrawRelationsItemText(2).GetText(), "Tracer les relations");
    EXPECT_STREQ(DeleteRelationsItemText(0).GetText(), "Supprimer toutes les relations");
    EXPECT_STREQ(DeleteRelationsItemText(3).GetText(), "Supprimer les relations");

    // A context object deleted since the click falls back to the sheet's menu.
    Object* gone = shape;
    sheet.RemoveObject(shape);
    // The pointer is passed by reference and comes back null. It no longer points to a live
    // object, so the function has to look it up among the sheet's objects before using it.
    EXPECT_EQ(ShowSheetContextMenu(sheet, gone, 10, 10), 33048);
    EXPECT_EQ(gone, nullptr);
}

TEST_F(SheetWindowsTest, InputTooltipsNameTwoQuestions)
{
    Question first(nullptr);
    first.SetNameText("Age");
    Question second(nullptr);
    second.SetNameText("Sexe");
    Question third(nullptr);
    third.SetNameText("Region");
    // At most two names are spelled out; a third question adds only the dots, and its own name
    // never appears.
    EXPECT_STREQ(MakeInputTooltip({&first, &second, &third}).GetText(), "Age, Sexe, ...");
    EXPECT_STREQ(MakeInputTooltip({&first}).GetText(), "Age");
    EXPECT_TRUE(MakeInputTooltip({}).IsEmpty());
}

TEST_F(SheetWindowsTest, PrintSheetPrintsOnePageAndRestoresTheWindows)
{
    const std::string pdf = PrintFolder() + "/page2.pdf";
    // Removing the file first keeps a PDF left by an earlier run from satisfying the page count
    // when nothing was printed.
    std::filesystem::remove(pdf);
    SetDirectPrintFile(pdf);
    AddShape({100, 100, 200, 200});
    // Pages are 1123 units high, so a top of 2 * 1123 + 100 = 2346 lies on the third page. The
    // sheet therefore has three pages, and the count of 1 below shows that asking for page 1 does
    // not print the others.
    AddShape({100, 2 * 1123 + 100, 200, 2 * 1123 + 200});
    // Another sheet is active before printing, so the test can see that activation returns to it
    // once the temporary window is gone.
    ASSERT_TRUE(ShowSheet(&other));
    EXPECT_TRUE(PrintSheet(&sheet, -1, 1, true));
    SetDirectPrintFile("");
    EXPECT_EQ(CountPdfPages(pdf), 1);
    EXPECT_EQ(sheet.view, nullptr); // the window it opened is closed again
    EXPECT_EQ(GetActiveSheet(), &other);
    EXPECT_FALSE(PrintingStopped());

    // A sheet that had its window keeps it.
    ASSERT_TRUE(ShowSheet(&sheet));
    SetDirectPrintFile(pdf);
    EXPECT_TRUE(PrintSheet(&sheet, -1, 0, true));
    SetDirectPrintFile("");
    EXPECT_NE(sheet.view, nullptr);
}

TEST_F(SheetWindowsTest, ASheetWhoseObjectsEndOnPageZeroPrintsOnePage)
{
    const std::string pdf = PrintFolder() + "/all.pdf";
    std::filesystem::remove(pdf);
    AddShape({100, 100, 200, 200});
    SetDirectPrintFile(pdf);
    EXPECT_TRUE(PrintSheet(&sheet, -1, -1, true));
    SetDirectPrintFile("");
    EXPECT_EQ(CountPdfPages(pdf), 1) << "the blank page shown below it is not printed";
    EXPECT_EQ(sheet.pageCount, 1);
}

TEST_F(SheetWindowsTest, CancellingTheIdentityQuestionStopsThePrint)
{
    FakeFormPrintQuestions questions;
    // Declared after the fake, so it is destroyed first and the fake outlives its registration.
    ScopedService<FormPrintQuestions> installed{&questions};
    sheet.kind = 4;
    sheet.scanner = true;
    sheet.scannerId = 200;
    questions.answer = FormPrintQuestions::Identity::Cancel;
    SetDirectPrintFile(PrintFolder() + "/form.pdf");
    EXPECT_FALSE(PrintSheet(&sheet, -1, 0, true));
    SetDirectPrintFile("");
    EXPECT_EQ(questions.asked, 1);
    // Cancelling leaves the old identity in place, and the print reports failure as well as
    // raising the stopped flag.
    EXPECT_EQ(sheet.scannerId, 200);
    EXPECT_TRUE(PrintingStopped());
}

TEST_F(SheetWindowsTest, TheIdentityAnswerDecidesTheFormsIdentityAfterThePrint)
{
    using Identity = FormPrintQuestions::Identity;
    // One row gives the identity before the print and the answer, then the expected number of
    // questions, the sheet's identity afterwards, the settings counter and the modified flag. The
    // first row answers Cancel on purpose: had the question been put, the print would have failed.
    struct Case
    {
        int identity;
        Identity answer;
        int asked;
        int kept;
        int counter;
        bool modified;
    };
    // settings.number starts at 128, the counter's next identity.
    const Case cases[] = {
        {0, Identity::Cancel, 0, 128, 129, true},   // no identity yet: one is given without a question
        {200, Identity::Replace, 1, 128, 129, true}, // replaced: the new identity stays
        {200, Identity::Retain, 1, 200, 129, false}, // retained: the next number for this print only
    };
    for (const Case& c : cases)
    {
        FakeFormPrintQuestions questions;
        ScopedService<FormPrintQuestions> installed{&questions};
        // The fixture's sheet and settings are shared by all rows, so each pass sets them again.
        // After the first row the identity would otherwise be 128 and the counter 129.
        settings.number = 128;
        sheet.kind = 4;
        sheet.scanner = true;
        sheet.scannerId = c.identity;
        sheet.scannerFrame = {0, 0, 1, 1}; // the reading geometry changed since
        sheet.modified = false;
        questions.answer = c.answer;
        SetDirectPrintFile(PrintFolder() + "/identity.pdf");
        EXPECT_TRUE(PrintSheet(&sheet, -1, 0, true)) << c.identity;
        SetDirectPrintFile("");
        EXPECT_EQ(questions.asked, c.asked) << c.identity;
        EXPECT_EQ(sheet.scannerId, c.kept) << c.identity;
        EXPECT_EQ(settings.number, c.counter) << c.identity;
        EXPECT_EQ(sheet.modified, c.modified) << c.identity;
        EXPECT_FALSE(PrintingStopped()) << c.identity;
    }
}

namespace
{

// The print question of a report: answered by the test, counted.
class ReportPrintDialog : public PrintDialog
{
public:
    bool Ask(PrintQuestion&) override
    {
        ++asked;
        return answer;
    }
    bool answer = true;
    int asked = 0;
};

} // namespace

TEST_F(SheetWindowsTest, AReportsViewsPrintAsOneJobWithOneQuestion)
{
    AddShape({100, 100, 200, 200});
    AddShape({100, 2 * 1123 + 100, 200, 2 * 1123 + 200});
    // AddShape puts its objects on the fixture's sheet, so the shape for other is built by hand;
    // AttachObject then takes over its ownership.
    std::unique_ptr<Object> shape = MakeObject(KindShape, &other);
    shape->rect = {100, 100, 200, 200};
    other.AttachObject(std::move(shape));
    ReportPrintDialog dialog;
    ScopedService<PrintDialog> asking{&dialog};
    // Installing the report printer replaces the registered one, so the previous one is kept and
    // put back at the end. The checks in between are EXPECTs, which do not leave the function, so
    // a failed one does not skip the restore.
    SheetPrinter* const previous = Service<SheetPrinter>::Find();
    InstallReportSheetPrinter();
    SheetPrinter& printer = Service<SheetPrinter>::Get();
    const std::string pdf = PrintFolder() + "/report.pdf";
    std::filesystem::remove(pdf);
    SetDirectPrintFile(pdf);
    EXPECT_TRUE(printer.PrintSheet(sheet, -1, -1, false));
    EXPECT_TRUE(printer.PrintSheet(other, -1, -1, true));
    printer.ResetPageCounter();
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_EQ(sheet.pageCount, 3);
    // Three pages come from the sheet, whose second shape lies on its third page, and one from
    // other: 3 + 1 = 4.
    EXPECT_EQ(CountPdfPages(pdf), 4) << "the two views' pages in one document";

    // Cancelling the question prints nothing and stops the report.
    std::filesystem::remove(pdf);
    dialog.answer = false;
    EXPECT_FALSE(printer.PrintSheet(sheet, -1, -1, false));
    EXPECT_TRUE(PrintingStopped());
    printer.ResetPageCounter();
    SetDirectPrintFile("");
    EXPECT_FALSE(std::filesystem::exists(pdf));
    Service<SheetPrinter>::Install(previous);
}

namespace
{

// An application whose main frame holds a multiple-document client, as the
// program's frame does.
struct MainFrameWithClient
{
    MainFrameWithClient()
    {
        // Googletest's ASSERT macros return from the function and can't be used in a constructor.
        // A failure here is recorded, but construction carries on.
        EXPECT_TRUE(platform::RegisterStandardControls());
        EXPECT_TRUE(frame.Create("Talvek", platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE));
        client = platform::CreateWindowEx(0, platform::MdiClientClassName, "", platform::WS_CHILD | platform::WS_VISIBLE,
                                          0, 0, 900, 650, frame.GetHandle(), nullptr, nullptr, nullptr);
        frame.SetMdiClient(client);
        app.SetMainFrame(&frame);
    }
    // Members are destroyed in reverse order, so the frame goes before the application. Clearing
    // the pointer here keeps the application from holding a destroyed frame.
    ~MainFrameWithClient() { app.SetMainFrame(nullptr); }

    platform::Application app;
    platform::FrameWindow frame;
    platform::HWND client = nullptr;
};

// The view is a child of the frame window that carries the title and placement. The sheet must
// have a view, since the result of FindSheetView is dereferenced unchecked.
platform::HWND FrameOf(const Sheet& sheet) { return platform::GetParent(FindSheetView(&sheet)->GetHandle()); }

} // namespace

TEST_F(SheetWindowsTest, SheetWindowsLiveInTheMainFramesClient)
{
    MainFrameWithClient main;
    sheet.viewRect = {20, 30, 420, 330};
    ASSERT_TRUE(ShowSheet(&sheet));
    ASSERT_TRUE(ShowSheet(&other));
    EXPECT_EQ(platform::GetParent(FrameOf(sheet)), main.client);
    EXPECT_EQ(platform::GetActiveMdiChild(main.client), FrameOf(other));
    EXPECT_EQ(FindSheetView(&sheet)->GetFrameRect(sheet.viewRect), (platform::Rect{20, 30, 420, 330}))
        << "the place in the client's coordinates";

    // The user brings the other window forward: it is the active sheet.
    (void)platform::SendMessage(main.client, platform::WM_MDIACTIVATE, reinterpret_cast<platform::WPARAM>(FrameOf(sheet)), 0);
    EXPECT_EQ(GetActiveSheet(), &sheet);

    // The main frame's commands reach the active sheet's view first.
    platform::CommandState state(35047, nullptr);
    EXPECT_TRUE(main.frame.RouteCommand(35047, &state));
    EXPECT_TRUE(state.WasHandled());

    // Maximised in the client, it is saved as maximised.
    MaximiseSheetWindow(&sheet);
    EXPECT_TRUE(platform::IsZoomed(FrameOf(sheet)));
    EXPECT_TRUE(FindSheetView(&sheet)->GetFrameRect(sheet.viewRect).IsEmpty());
    CloseSheetView(&sheet);
    EXPECT_TRUE(sheet.viewRect.IsEmpty());
    EXPECT_NE(sheet.viewRect.left, -1);
    EXPECT_EQ(GetActiveSheet(), &other) << "the window left becomes the active one";
    // A multiple-document client passes the maximised state on: when a maximised child closes, the
    // next one activated is maximised too.
    EXPECT_TRUE(platform::IsZoomed(FrameOf(other)));

    CloseSheetView(&other);
    EXPECT_EQ(GetActiveSheet(), nullptr);
    platform::CommandState none(35047, nullptr);
    // The same command was handled while a sheet was active. With no sheet window left it finds no
    // taker, which shows that the view had answered it.
    EXPECT_FALSE(main.frame.RouteCommand(35047, &none));
}

TEST_F(SheetWindowsTest, StartSheetIsTheCurrentViewElseTheCurrentFormElseTheFirst)
{
    Study opened;
    auto list = std::make_unique<SheetList>(&opened);
    // The reference is taken before the list is moved into the study. It stays valid because the
    // move hands over the pointer and leaves the SheetList where it is.
    SheetList& sheets = *list;
    opened.sheets = std::move(list);
    EXPECT_FALSE(View::ShowStartSheet(opened)) << "a study without sheets shows none";
    Sheet* page = sheets.Add(std::make_unique<Sheet>(nullptr));
    Sheet* form = sheets.Add(std::make_unique<Sheet>(nullptr));
    Sheet* tables = sheets.Add(std::make_unique<Sheet>(nullptr));
    form->kind = 5;
    tables->kind = 1;
    struct Case
    {
        Sheet* view;
        Sheet* form;
        Sheet* shown;
    };
    // The rows follow the order of precedence: with neither set the first sheet is shown, a
    // current form beats that, and a current view beats the form.
    const Case cases[] = {{nullptr, nullptr, page}, {nullptr, form, form}, {tables, form, tables}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "shown " << (c.shown == page ? "page" : c.shown == form ? "form" : "tables"));
        sheets.activeView = c.view;
        sheets.activeForm = c.form;
        ASSERT_TRUE(View::ShowStartSheet(opened));
        EXPECT_EQ(GetActiveSheet(), c.shown);
        EXPECT_NE(FindSheetView(c.shown), nullptr);
    }
    // These sheets belong to the local study, which is gone by the time TearDown runs, and
    // TearDown closes just the fixture's two sheets. Their views must be closed here.
    for (Sheet* made : {page, form, tables})
        CloseSheetView(made);
}

// The close box (a system close command) and a close message, in the main
// frame's client and as a window of its own: the window and its object go,
// the sheet keeps its placement and no longer names a view, and showing it
// again makes a new window.
TEST_F(SheetWindowsTest, TheCloseBoxLetsTheSheetsWindowGo)
{
    struct Case
    {
        const char* label;
        bool inClient;
        platform::UINT message;
        platform::WPARAM command;
    };
    for (const Case c : {Case{"close box in the client", true, platform::WM_SYSCOMMAND, platform::SC_CLOSE},
                         Case{"close message in the client", true, platform::WM_CLOSE, 0},
                         Case{"close box of its own window", false, platform::WM_SYSCOMMAND, platform::SC_CLOSE}})
    {
        SCOPED_TRACE(c.label);
        std::unique_ptr<MainFrameWithClient> main = c.inClient ? std::make_unique<MainFrameWithClient>() : nullptr;
        sheet.viewRect = {20, 30, 420, 330};
        ASSERT_TRUE(ShowSheet(&other));
        ASSERT_TRUE(ShowSheet(&sheet));
        ASSERT_NE(FindSheetView(&sheet), nullptr);
        // The handle is taken while the view exists; after the close FrameOf has no view to start
        // from, but IsWindow can still be asked about the old handle.
        const platform::HWND frame = FrameOf(sheet);
        (void)platform::MoveWindow(frame, 30, 40, 500, 300, true);
        (void)platform::SendMessage(frame, c.message, c.command, 0);
        EXPECT_FALSE(platform::IsWindow(frame));
        EXPECT_EQ(FindSheetView(&sheet), nullptr);
        EXPECT_EQ(sheet.view, nullptr);
        EXPECT_NE(GetActiveSheet(), &sheet);
        // MoveWindow takes a width and height, so 30, 40, 500, 300 becomes right 530 and bottom
        // 340. This differs from the rectangle set before showing, which proves that the placement
        // is read when the window closes.
        EXPECT_EQ(sheet.viewRect, (platform::Rect{30, 40, 530, 340})) << "the placement is kept";
        EXPECT_EQ(UpdateSheetTitle(&sheet), 0);
        ASSERT_TRUE(ShowSheet(&sheet));
        ASSERT_NE(FindSheetView(&sheet), nullptr);
        EXPECT_TRUE(platform::IsWindow(FrameOf(sheet)));
        EXPECT_EQ(GetActiveSheet(), &sheet);
        // Both windows are closed before the main frame of this pass is destroyed, and the next
        // pass starts with none open.
        CloseSheetView(&sheet);
        CloseSheetView(&other);
        EXPECT_EQ(sheet.view, nullptr);
    }
}

namespace
{

// A study that is a document with its own commands, as an opened study is.
struct StudyDocument : platform::DocumentBase, Study
{
    // Registers a single command whose handler just counts, so a test can tell a command that ran
    // from one that was merely found.
    explicit StudyDocument(platform::UINT command) { MapCommand(command, [this] { ++ran; }); }
    int ran = 0;
};

} // namespace

// The study's own commands (the stage chooser of F3 and "Outils > Stades...")
// reach it from the window of one of its sheets: the menu item is enabled and
// the command runs; what neither the view nor the study handles stays greyed.
TEST_F(SheetWindowsTest, TheStudysCommandsReachItFromItsSheetsWindow)
{
    constexpr platform::UINT StageChooser = 35238, Unhandled = 35999;
    MainFrameWithClient main;
    StudyDocument document(StageChooser);
    // Declared after the document it points to, so it is destroyed first. It is not a fixture
    // sheet, so the test closes its view itself.
    Sheet shown(&document);
    ASSERT_TRUE(ShowSheet(&shown));
    ASSERT_NE(FindSheetView(&shown), nullptr);
    const platform::HMENU popup = platform::CreatePopupMenu();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(platform::AppendMenu(popup, platform::MF_STRING, StageChooser, "Stades..."));
    ASSERT_TRUE(platform::AppendMenu(popup, platform::MF_STRING, Unhandled, "Autre"));
    main.frame.UpdateMenu(popup);
    EXPECT_EQ(platform::GetMenuState(popup, StageChooser, platform::MF_BYCOMMAND) & platform::MF_GRAYED, 0u);
    EXPECT_NE(platform::GetMenuState(popup, Unhandled, platform::MF_BYCOMMAND) & platform::MF_GRAYED, 0u);
    (void)platform::SendMessage(main.frame.GetHandle(), platform::WM_COMMAND, StageChooser, 0);
    // Exactly one run, from the WM_COMMAND message: updating the menu asks whether the command is
    // available and must not carry it out.
    EXPECT_EQ(document.ran, 1);
    (void)platform::DestroyMenu(popup);
    CloseSheetView(&shown);
}
