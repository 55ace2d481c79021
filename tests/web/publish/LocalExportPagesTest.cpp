// The pages step of a local export: the sheet's pages written by the page
// writers, framed, and copied into the export's folder.
#include "web/publish/PublisherSession.h"

#include "core/Service.h"
#include "core/io/FileSystem.h"
#include "core/text/StdString.h"
#include "objects/drawn/TextBox.h"
#include "platform/win/MessageBox.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/Sheet.h"
#include "sheets/SheetServices.h"
#include "sheets/SheetList.h"
#include "shell/settings/Setup.h"
#include "study/LanguageTexts.h"
#include "study/profiles/Report.h"
#include "study/Study.h"
#include "study/StudyServices.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/support/TestOutput.h"
#include "tests/web/publish/PublishTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

// Binary mode keeps the CR LF pairs of the page as they were written, which the search for
// "<table>\r\n<tr><td>" in the report test depends on. A file that cannot be opened gives an empty
// string, so a missing page shows up as an empty one.
std::string LocalExportRead(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fixed answers for the sheet code. SetLastFormNumber drops its value, so the number stays 128
// however many forms a test makes, and no test can change what the next one sees.
class LocalExportSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 80; }
};

// A study of one closed question with a screen form "Saisie" and a view
// "Vue" holding a text box, exported into a folder of the test's own.
class LocalExportPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallSheetPartsFactory();
        // The message log belongs to the platform layer and not to the fixture. Two tests below
        // expect exactly one message, so messages left by an earlier test have to go first.
        platform::ClearMessageBoxLog();
        platform::SetMessageBoxEcho(false);
        folder = testsupport::PerTestOutput("local_export");
        // A page left by an earlier run would make the checks that etude.htm does not exist fail,
        // and would let the others read an old file.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "study");
        // The study takes its sheet list from the factory when it is made.
        owned = std::make_unique<Study>();
        Study& study = *owned;
        study.path = FromNativePath((folder / "study" / "etude.hyp").c_str());
        auto database = std::make_unique<DBase>(FromNativePath((folder / "study" / "etude.que").c_str()), String());
        studytest::AddQuestion(*database, TypeClosed, "Q1", "oui;non");
        database->GetHeader().Titre.Set("Satisfaction");
        study.SetDatabase(std::move(database));
        study.id = "ID7";
        SetLanguageText(owned->sheets->AppendSheet(5)->names, "Saisie");
        // The view is appended after the form, and a test below asks for it with GetAt(1), so the
        // order of these two calls matters.
        Sheet* view = owned->sheets->AppendSheet(3);
        SetLanguageText(view->names, "Vue");
        auto text = std::make_unique<LegendObject>(view, KindTextBox);
        text->SetText("Bienvenue aux resultats");
        // The object is built with the view as its owner, then moved into it; the text pointer is
        // empty afterwards, so the text has to be set before this line.
        view->AttachObject(std::move(text));
        setup.SetSetting("Publication", "Omvex", "http://host/cgi/omvex");
    }
    void TearDown() override { platform::SetMessageBoxEcho(true); }

    // Steps 2, 3 and 8 of the export as the study runs them.
    bool Export(Publisher& publisher, Sheet* sheet, Report* report = nullptr)
    {
        // The results land in "html" beside the "study" folder, and the page name becomes the file
        // name: "etude" gives html/etude.htm, the file the tests read back.
        publisher.copyTo = FromNativePath((folder / "html").c_str());
        publisher.pageName = "etude";
        publisher.studyName = "etude web";
        PublisherSession session(publisher, nullptr);
        // The steps are chained with &&, so the first one that fails ends the export and the later
        // ones are not run. That is why a WritePages without anything to write leaves no etude.htm
        // in the export folder.
        return session.Prepare("ID7", "C1", 1, false) && session.WritePages(*owned, sheet, report) && session.Connect() &&
               session.PrepareFolders() && session.SendApplet() && session.SendPages();
    }

    // Members are destroyed from the last to the first: the study goes while the services are
    // still installed, and each slot goes before the object it points to. Keep each service above
    // its slot and the study at the end.
    PlainStudySettings settings;
    ScopedService<StudySettings> settingsSlot{&settings};
    LocalExportSheetSettings sheetSettings;
    ScopedService<SheetSettings> sheetSettingsSlot{&sheetSettings};
    DrawnObjectRoles roles;
    ScopedService<SheetObjectRoles> rolesSlot{&roles};
    MemorySettingsStore store;
    ::Setup setup;
    std::filesystem::path folder;
    std::unique_ptr<Study> owned;
};

} // namespace

TEST_F(LocalExportPagesTest, AFormIsWrittenAsAPagePostingToTheServerScript)
{
    // The second flag decides what a null sheet stands for: with true the export takes the form,
    // with false, as in the next test, it takes the view.
    Publisher publisher(true, true, setup, store);
    ASSERT_TRUE(Export(publisher, nullptr)) << platform::GetMessageBoxLog().size();
    const std::string page = LocalExportRead(folder / "html" / "etude.htm");
    // Checked first, because every search in an empty page would fail as well and hide the real
    // cause.
    ASSERT_FALSE(page.empty());
    // The form posts to the server script; the names of the survey go as fields.
    EXPECT_NE(page.find("action=\"http://host/cgi/omvex\""), std::string::npos) << page;
    EXPECT_NE(page.find("name=\"survey\" value=\"etude web\""), std::string::npos);
    EXPECT_NE(page.find("name=\"id\" value=\"ID7\""), std::string::npos);
    EXPECT_NE(page.find("name=\"query\" value=\"save\""), std::string::npos);
    EXPECT_NE(page.find("href=\"/talvek.css\""), std::string::npos) << "the server's page frame";
    EXPECT_NE(page.find("<title>Satisfaction</title>"), std::string::npos);
    EXPECT_EQ(page.find("Bienvenue"), std::string::npos) << "the view is not the form";
    // The working copy of the page is gone once copied.
    EXPECT_FALSE(std::filesystem::exists(ToNativePath(publisher.homePage)));
}

TEST_F(LocalExportPagesTest, AViewIsWrittenWithItsObjectsAndASecondExportReplacesTheFirst)
{
    Publisher publisher(true, false, setup, store);
    ASSERT_TRUE(Export(publisher, nullptr));
    std::string page = LocalExportRead(folder / "html" / "etude.htm");
    EXPECT_NE(page.find("Bienvenue aux resultats"), std::string::npos) << page;
    // The script's address contains "omvex", so its absence shows that a view is written without
    // the form that posts to the server.
    EXPECT_EQ(page.find("omvex"), std::string::npos);

    // Only the title changes between the two exports. Both write html/etude.htm, so finding the
    // new title proves that the second export wrote over the first page.
    owned->database->GetHeader().Titre.Set("Deuxieme version");
    Publisher again(true, false, setup, store);
    ASSERT_TRUE(Export(again, owned->sheets->GetAt(1)));
    page = LocalExportRead(folder / "html" / "etude.htm");
    EXPECT_NE(page.find("<title>Deuxieme version</title>"), std::string::npos) << page;
}

TEST_F(LocalExportPagesTest, NoSheetOfTheKindStopsWithAMessage)
{
    // With no sheets left, the null sheet passed below cannot be resolved to a form, and
    // WritePages has to stop the export.
    owned->sheets->DeleteAll();
    Publisher publisher(true, true, setup, store);
    EXPECT_FALSE(Export(publisher, nullptr));
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "html" / "etude.htm"));
}

TEST_F(LocalExportPagesTest, AReportWritesEachOfItsViewsAndARowPerStratum)
{
    Sheet* second = owned->sheets->AppendSheet(3);
    SetLanguageText(second->names, "Suite");
    auto text = std::make_unique<LegendObject>(second, KindTextBox);
    text->SetText("Deuxieme vue du rapport");
    second->AttachObject(std::move(text));
    // The report is added once both views exist and picks them up by itself: of the three sheets
    // (form, view, view) it holds two. Adding it before the second view would not test that.
    Report* report = owned->AddReport(); // the views, not the form
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->views.GetCount(), 2);
    struct Case
    {
        const char* name;
        int samplesMode;
        bool rows;
    };
    // Both cases export the same report to the same file. Mode 0 must give no table row and mode 1
    // must give one, so a page left over from the first case would fail the second.
    const Case cases[] = {{"one sample", 0, false}, {"strata", 1, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        report->samplesMode = c.samplesMode;
        Publisher publisher(true, false, setup, store);
        // The sheet passed is the form at index 0, yet the page must hold the two views and no
        // form, so the report takes precedence over the sheet.
        ASSERT_TRUE(Export(publisher, owned->sheets->GetAt(0), report));
        const std::string page = LocalExportRead(folder / "html" / "etude.htm");
        EXPECT_NE(page.find("Bienvenue aux resultats"), std::string::npos) << page;
        EXPECT_NE(page.find("Deuxieme vue du rapport"), std::string::npos);
        EXPECT_EQ(page.find("omvex"), std::string::npos) << "a report writes no form";
        EXPECT_NE(page.find("href=\"/talvek.css\""), std::string::npos) << "the server's page frame";
        EXPECT_NE(page.find("<title>Satisfaction</title>"), std::string::npos);
        // The comparison works both ways: rows must be present for the strata and absent for the
        // single sample.
        EXPECT_EQ(page.find("<table>\r\n<tr><td>") != std::string::npos, c.rows);
    }
}

TEST_F(LocalExportPagesTest, AReportWithoutViewsStopsWithAMessage)
{
    Report* report = owned->AddReport();
    ASSERT_NE(report, nullptr);
    (void)report->views.SetCount(0);
    // The sheet list still holds a view, but the emptied report does not fall back on it: the
    // export fails with one message and writes no page.
    Publisher publisher(true, false, setup, store);
    EXPECT_FALSE(Export(publisher, nullptr, report));
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "html" / "etude.htm"));
}
