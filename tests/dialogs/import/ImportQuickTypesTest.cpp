#include <gtest/gtest.h>

#include "tests/dialogs/DialogsTestSupport.h"
#include "core/Service.h"
#include "dialogs/import/ImportFieldPages.h"
#include "dialogs/import/ImportText.h"
#include "dialogs/import/SurveyImport.h"
#include "dialogs/study/StudyOwnDialogs.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/app/ProgramValues.h"
#include "SuiteResources.h"
#include "study/StudyShellValues.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "tests/support/TestOutput.h"
#include "ui/window/DialogBases.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int QuickRecords = 10000;
constexpr int TypesAnalyseButton = 6;
constexpr int TypesTypeCombo = 5;

// A clock that jumps past the quick analysis's four seconds once the importer
// reaches that record.
std::function<std::int64_t()> ClockPassingAt(const TextImporter& importer, int record)
{
    return [&importer, record] { return importer.GetCurrentRecord() + 1 >= record ? 4001 : 0; };
}

class ImportQuickTypesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::PerTestOutput("importquick");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::string text = "Ville\tAge\n";
        for (int i = 0; i < QuickRecords; i++)
            text += std::string(i % 2 == 0 ? "Paris" : "Lyon") + "\t" + std::to_string(1 + i % 5) + "\n";
        const std::filesystem::path file = folder / "grand.txt";
        std::ofstream(file, std::ios::binary) << text;
        path = String(file.string().c_str());
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
    }
    void TearDown() override { platform::SetMessageBoxEcho(true); }

    std::filesystem::path folder;
    String path;
    dialogtest::QuietShellValues values;
    ScopedService<StudyShellValues> valuesService{&values};
};

TEST_F(ImportQuickTypesTest, TheQuickAnalysisGivesUpOnlyOnASlowFirstFifth)
{
    struct Case
    {
        int passingAt;
        bool quick;
        bool settled;
    };
    const Case cases[] = {
        {1000, true, false}, // below the fifth (2,000): gives up
        {3000, true, true},  // past the fifth: runs to the end
        {1000, false, true}, // the full analysis never gives up
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.passingAt);
        DBase database{File(path), String()};
        TextImporter importer;
        ASSERT_TRUE(importer.Open(database));
        ASSERT_EQ(importer.GetRecordCount(), QuickRecords);
        importer.selected = {0, 1};
        importer.SetClock(ClockPassingAt(importer, c.passingAt));
        EXPECT_EQ(importer.AnalyseTypes(c.quick), c.settled);
        const unsigned expected = c.settled ? static_cast<unsigned>(TypeClosed) : static_cast<unsigned>(TypeNumeric);
        EXPECT_EQ(importer.GetFieldType(0), expected);
        EXPECT_EQ(importer.GetFieldCategories(0).GetCount(), c.settled ? 2 : 0);
        EXPECT_EQ(importer.GetFieldType(1), static_cast<unsigned>(c.settled ? TypeScale : TypeNumeric))
            << importer.GetFieldType(1);
    }
}

// The wizard's pages on a slow clock, its steps run inside its modal loop.
class SlowImportPages : public TextImportPages
{
public:
    std::vector<std::function<void(PropSheet&)>> steps;
    bool shown = false;

    bool ChooseFields(TextImporter& importer) override
    {
        importer.SetClock(ClockPassingAt(importer, 1000));
        return TextImportPages::ChooseFields(importer);
    }

protected:
    int RunWizard(PropSheet& wizard) override
    {
        shown = true;
        auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        for (auto& step : steps)
            screen.QueueStep([&wizard, &step] { step(wizard); });
        return static_cast<int>(wizard.DoModal(nullptr));
    }
};

void ImportCommand(Window& page, int id, unsigned code)
{
    (void)platform::SendMessage(page.GetHandle(), platform::WM_COMMAND,
                                platform::MAKEWPARAM(static_cast<unsigned>(id), code),
                                reinterpret_cast<platform::LPARAM>(page.GetItem(id).GetHandle()));
}

bool ImportShown(Window& page, int id)
{
    return (platform::GetWindowLong(page.GetItem(id).GetHandle(), platform::GWL_STYLE) & platform::WS_VISIBLE) != 0;
}

TEST_F(ImportQuickTypesTest, TheTypesPageOffersTheFullAnalysisWhenTheQuickOneGaveUp)
{
    DBase database{File(path), String()};
    SlowImportPages pages;
    pages.steps = {
        [](PropSheet& w) {
            Window page(w.GetActivePage()->GetHandle());
            ImportCommand(page, 10, platform::BN_CLICKED); // every field
            w.PressButton(platform::ID_WIZNEXT);
        },
        [](PropSheet& w) {
            Window page(w.GetActivePage()->GetHandle());
            ASSERT_NE(page.GetHandle(), nullptr);
            EXPECT_TRUE(ImportShown(page, TypesAnalyseButton));
            ImportCommand(page, TypesAnalyseButton, platform::BN_CLICKED);
            EXPECT_FALSE(ImportShown(page, TypesAnalyseButton));
            // A type chosen by hand and a name typed in.
            page.SetComboSelection(TypesTypeCombo, 3);
            ImportCommand(page, TypesTypeCombo, platform::CBN_SELCHANGE);
            page.SetItemText(4, "Commune");
            ImportCommand(page, 4, platform::EN_CHANGE);
            w.PressButton(platform::ID_WIZBACK);
        },
        [](PropSheet& w) { w.PressButton(platform::ID_WIZNEXT); },
        [](PropSheet& w) {
            // Forward again: the quick look again, the typed name kept.
            Window page(w.GetActivePage()->GetHandle());
            EXPECT_TRUE(ImportShown(page, TypesAnalyseButton));
            EXPECT_STREQ(page.GetItemText(4).GetText(), "Commune");
            w.PressButton(platform::ID_WIZFINISH);
        },
    };
    bool imported = false;
    ASSERT_TRUE(OpenSurveyDatabase(database, false, nullptr, &imported, &pages));
    ASSERT_EQ(database.GetQuestionCount(), 2);
    EXPECT_STREQ(database.GetQuestion(0)->GetName().GetText(), "Commune");
    EXPECT_EQ(database.GetQuestion(0)->GetType(), static_cast<unsigned>(TypeNumeric));
}

TEST_F(ImportQuickTypesTest, WithoutTheUserEveryFieldIsImportedWithTheFullAnalysis)
{
    DBase database{File(path), String()};
    SlowImportPages pages;
    pages.SetInteractive(false);
    EXPECT_FALSE(pages.GetOdbcChooser());
    bool imported = false;
    ASSERT_TRUE(OpenSurveyDatabase(database, false, nullptr, &imported, &pages));
    EXPECT_FALSE(pages.shown);
    ASSERT_EQ(database.GetQuestionCount(), 2);
    EXPECT_EQ(database.GetQuestion(0)->GetType(), static_cast<unsigned>(TypeClosed));
    EXPECT_EQ(database.GetRecordCount(), QuickRecords);
}

TEST_F(ImportQuickTypesTest, TheStartOptionMakesOneImportSilentThenTheWizardAsksAgain)
{
    GetProgramValues().interactiveImport = false;
    DBase database{File(path), String()};
    database.SetDatabaseFile(File());
    StudyOwnDialogs dialogs;
    EXPECT_TRUE(dialogs.RunImportWizard(database, nullptr, false, false, true));
    EXPECT_TRUE(GetProgramValues().interactiveImport);
    EXPECT_EQ(database.GetQuestionCount(), 2);
}

TEST_F(ImportQuickTypesTest, OpeningAStudyOnTheWayLeavesTheStartOptionToTheNextNewStudy)
{
    // A questionnaire to open, from a silent import first.
    const std::filesystem::path kept = folder / "grand.que";
    std::filesystem::remove(kept);
    StudyOwnDialogs dialogs;
    GetProgramValues().interactiveImport = false;
    DBase made{File(path), String()};
    made.SetDatabaseFile(File());
    ASSERT_TRUE(dialogs.RunImportWizard(made, nullptr, false, true, true));
    ASSERT_TRUE(std::filesystem::exists(kept));

    // A keyed study opened on it, then one attached again: the option stays.
    GetProgramValues().interactiveImport = false;
    for (const bool newSourceChoice : {true, false})
    {
        SCOPED_TRACE(newSourceChoice);
        DBase opened{File(kept.string().c_str()), String()};
        opened.SetDatabaseFile(File(kept.string().c_str()));
        EXPECT_TRUE(dialogs.RunImportWizard(opened, nullptr, newSourceChoice, newSourceChoice, false));
        EXPECT_EQ(opened.GetQuestionCount(), 2);
        EXPECT_FALSE(GetProgramValues().interactiveImport);
    }
    GetProgramValues().interactiveImport = true;
}

TEST_F(ImportQuickTypesTest, TheSilentImportKeepsTheSurveyUnderTheSourcesNameWithoutAsking)
{
    const std::filesystem::path kept = folder / "grand.que";
    std::filesystem::remove(kept);
    dialogtest::AnsweringChooser chooser;
    ScopedService<FileChooser> chooserService{&chooser};
    GetProgramValues().interactiveImport = false;
    DBase database{File(path), String()};
    database.SetDatabaseFile(File());
    StudyOwnDialogs dialogs;
    EXPECT_TRUE(dialogs.RunImportWizard(database, nullptr, false, true, true));
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_TRUE(chooser.asked.title.IsEmpty()) << "nothing asked";

    // A file of that name already there is not overwritten unasked.
    GetProgramValues().interactiveImport = false;
    chooser.answer = (folder / "autre.que").string();
    DBase again{File(path), String()};
    again.SetDatabaseFile(File());
    EXPECT_TRUE(dialogs.RunImportWizard(again, nullptr, false, true, true));
    EXPECT_FALSE(chooser.asked.title.IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(folder / "autre.que"));
}

} // namespace
