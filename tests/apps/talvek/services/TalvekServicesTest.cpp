#include "apps/talvek/TalvekServices.h"

#include "core/text/String.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/framework/DocumentTemplate.h"
#include "platform/framework/FrameWindow.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/WindowBase.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Windows.h"
#include "shell/app/WinApp.h"
#include "shell/frame/FrameWnd.h"
#include "shell/settings/Setup.h"
#include "study/Study.h"
#include "study/StudyServices.h"
#include "core/Service.h"
#include "study/document/Document.h"
#include "survey/QuestionTypes.h"
#include "survey/files/DBase.h"
#include "tests/support/TestOutput.h"
#include "ui/sys/SettingsFiles.h"
#include "dialogs/study/computation/ComputationWizard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The computed variable's formula as a French-speaking user typed it.
constexpr const char* FrenchFormula = "si [sexe]=1 alors\r\nresultat=2\r\nfinsi";

// The sample study copied into folder, its numeric question "note" computed
// by the formula; the name of that question.
std::string WriteStudyWithFormula(const fs::path& folder)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : {"enquete.hyp", "enquete.que", "enquete.rep", "enquete.ouv"})
        fs::copy_file(fs::path(SUITE_SOURCE_DIR) / "data/samples" / name, folder / name);
    DBase survey(File((folder / "enquete.que").c_str()), "enquete");
    EXPECT_TRUE(survey.Open(0, false, nullptr));
    for (int i = 0; i < survey.GetQuestionCount(); i++)
    {
        Question* q = survey.GetQuestion(i);
        if (q->GetType() == TypeNumeric)
        {
            q->GetRecord().Basic = String(FrenchFormula);
            EXPECT_TRUE(survey.Save());
            return q->GetName().GetText();
        }
    }
    ADD_FAILURE() << "the sample has no numeric question";
    return std::string();
}

platform::PropertySheetBase* ActiveSheet()
{
    return dynamic_cast<platform::PropertySheetBase*>(platform::WindowBase::FromHandle(platform::GetActiveWindow()));
}

void Command(platform::HWND page, int id, unsigned code)
{
    (void)platform::SendMessage(page, platform::WM_COMMAND, platform::MAKEWPARAM(static_cast<unsigned>(id), code),
                                reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(page, id)));
}

std::string ItemText(platform::HWND page, int id)
{
    char text[2048] = {};
    (void)platform::GetWindowText(platform::GetDlgItem(page, id), text, static_cast<int>(sizeof text));
    return text;
}

// The program started in process as its main starts it, on the headless
// display (which the test keeps: no X display is opened).
class TalvekStartUpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(20000);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
    }
    void TearDown() override { platform::SetMessageBoxEcho(true); }
};

// What the script source page shows of the formula once checked ("Syntaxe").
std::string FormattedFormula(Document& document, int questionIndex)
{
    std::string shown;
    ComputationWizard::RememberedKind() = ComputationRecompute;
    auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    screen.QueueStep([] {
        platform::PropertySheetBase* wizard = ActiveSheet();
        ASSERT_NE(wizard, nullptr);
        wizard->PressButton(platform::ID_WIZNEXT);
    });
    screen.QueueStep([&shown, questionIndex] {
        platform::PropertySheetBase* wizard = ActiveSheet();
        ASSERT_NE(wizard, nullptr);
        ASSERT_NE(wizard->GetActivePage(), nullptr);
        const platform::HWND page = wizard->GetActivePage()->GetHandle();
        (void)platform::SendMessage(platform::GetDlgItem(page, 4), platform::CB_SETCURSEL,
                                    static_cast<platform::WPARAM>(questionIndex), 0);
        Command(page, 4, platform::CBN_SELCHANGE);
        Command(page, 10, platform::BN_CLICKED);
        shown = ItemText(page, 8);
        wizard->PressButton(platform::IDCANCEL);
    });
    document.RunComputation();
    return shown;
}

// The whole start-up in this process, as far as the formula's page: exits 0
// with the page's text on stderr, or with the code of the step that failed.
// Each start runs in a process of its own: the program's state is process-wide.
[[noreturn]] void StartAndShowTheFormula(const fs::path& folder, const char* resources)
{
    const std::string computed = WriteStudyWithFormula(folder / "study");
    const fs::path config = folder / "config";
    fs::create_directories(config / "Quorin");
    std::ofstream(config / "Quorin" / "talvek.ini") << "[Langue]\r\nRessources=" << resources << "\r\n";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    InstallTalvekServices();
    static ::Setup setup;
    InstallTalvekSetupServices(setup);
    const std::string study = (folder / "study" / "enquete.hyp").string();
    static WinApp app(std::vector<std::string>{study, "-stade1"}, setup);
    app.SetAllowHeadless(true);
    InstallTalvekDesktopServices(app);
    if (computed.empty() || !app.InitInstance() || GetStudies().GetCount() != 1)
        std::_Exit(3);
    auto* document = dynamic_cast<Document*>(GetStudies().GetAt(0));
    if (document == nullptr || document->GetSurvey() == nullptr)
        std::_Exit(4);
    int index = -1;
    for (int i = 0; i < document->GetSurvey()->GetQuestionCount(); i++)
        if (document->GetSurvey()->GetQuestion(i)->GetName().GetText() == computed)
            index = i;
    if (index < 0)
        std::_Exit(5);
    const std::string shown = FormattedFormula(*document, index);
    std::fprintf(stderr, "page: %s\n", shown.c_str());
    std::_Exit(shown.empty() ? 6 : 0);
}

TEST_F(TalvekStartUpTest, TheFormulaOfTheSourcePageIsShownInTheInterfaceLanguage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        const char* resources;
        const char* page; // the formula as the page shows it once checked
    } cases[] = {
        {"EN", "page: If sexe = 1 Then\r?\n    resultat = 2\r?\nEndIf"},
        {"DE", "page: If sexe = 1 Then\r?\n    resultat = 2\r?\nEndIf"}, // no script words of its own
        {"FR", "page: Si sexe = 1 Alors\r?\n    resultat = 2\r?\nFinSi"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.resources);
        const fs::path folder = testsupport::PerTestOutput(std::string("talvek-startup-") + c.resources);
        EXPECT_EXIT(StartAndShowTheFormula(folder, c.resources), ::testing::ExitedWithCode(0), c.page);
    }
}

// The reports' "Imprimer" reaches the sheets' printer: before it was
// installed, a real run stopped on the missing service.
TEST_F(TalvekStartUpTest, TheStartUpInstallsThePrinterOfTheReports)
{
    InstallTalvekServices();
    EXPECT_NE(Service<SheetPrinter>::Find(), nullptr);
}

} // namespace
