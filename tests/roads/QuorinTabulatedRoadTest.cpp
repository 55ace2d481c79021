#include "tests/roads/QuorinRoad.h"

#include "survey/files/DBase.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace roads
{
namespace
{

// In the main window: the "Fichier" menu and its item "Ouvrir un fichier de
// données..."; in the analysis window: its button "Autre".
constexpr int FileMenuX = 28, FileMenuY = 31;
constexpr int OpenDataFileX = 100, OpenDataFileY = 152;
constexpr int AnotherX = 528, AnotherY = 58;

// An export as a spreadsheet writes it: a title line, the names line, six
// observations, TAB between fields and CR LF after each line.
constexpr const char* ExportText = "Export du 12/05/2020\r\n"
                                   "SEXE\tNOTE\tQ1\tQ2\r\n"
                                   "Homme\t1\tOui\tNon\r\n"
                                   "Femme\t2\tNon\tNon\r\n"
                                   "Homme\t3\tOui\tOui\r\n"
                                   "Femme\t4\tNon\tOui\r\n"
                                   "Homme\t5\tOui\tNon\r\n"
                                   "Femme\t5\tNon\tOui\r\n";

class QuorinTabulatedRoad : public QuorinRoad
{
protected:
    // OK of the data-kind dialog with Ctrl held: a data text, not a file for the merging program.
    [[nodiscard]] bool ConfirmWithControlHeld() const
    {
        std::string output;
        if (!session->XdoTool({"keydown", "ctrl"}, output))
            return false;
        // The program reads the key's state when OK comes: it has to have seen the press.
        RoadPause(300);
        const bool pressed = session->Keys("Return");
        return session->XdoTool({"keyup", "ctrl"}, output) && pressed;
    }

    // The flat table of NOTE, the second question, from the chooser.
    unsigned long OpenNoteTable()
    {
        if (ActivateWhenShown("^Analyser une variable$") == 0)
            return 0;
        Shoot("chooser");
        if (!session->Keys("Down Return"))
            return 0;
        return session->FindWindow("^TABLEAU A PLAT : NOTE$");
    }
};

} // namespace

// A tabulated export opened as a new survey through the data-file command:
// its kind (Ctrl at OK), the file typed in the file dialog, the form of the
// data, the options (start line 2, names and grouping) and the confirmation
// of the detected questions. The new survey opens with 3 questions and 6
// observations; Ctrl+K on NOTE shows its flat table, "Autre" closes it and
// reopens the chooser, Ctrl+W on the table keeps it open; the automatic
// analysis goes to the report, whose saved file is read back; Ctrl+Q ends the
// program with 0, the sample it had open unchanged and no lock left.
TEST_P(QuorinTabulatedRoad, ATabulatedExportBecomesASurveyWhoseFlatTableIsReported)
{
    const std::string folder = root + "/import";
    const std::string exportFile = folder + "/export.txt";
    ASSERT_TRUE(WriteAloneInFolder(exportFile, ExportText));
    const unsigned long main = StartAtHomePanel();
    ASSERT_NE(main, 0u);

    ASSERT_TRUE(session->ClickInWindow(main, FileMenuX, FileMenuY));
    ASSERT_TRUE(session->ClickInWindow(main, OpenDataFileX, OpenDataFileY));
    // The data-kind dialog alone: the options dialog's title goes on with " tabulées".
    ASSERT_NE(ActivateWhenShown("^Ouvrir un fichier de donn[^ ]*es$"), 0u);
    Shoot("data-kind");
    ASSERT_TRUE(ConfirmWithControlHeld());
    ASSERT_NE(ActivateWhenShown("^S.*lectionner le fichier de donn"), 0u);
    ASSERT_TRUE(session->Type(exportFile));
    Shoot("file-dialog");
    ASSERT_TRUE(session->Keys("Return"));
    // "Les données sont tabulées" is chosen: the file holds a TAB.
    ASSERT_NE(ActivateWhenShown("^Texte de donn"), 0u);
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("tabul"), 0u);
    ASSERT_TRUE(session->Keys("alt+c ctrl+a BackSpace"));
    ASSERT_TRUE(session->Type("2"));
    ASSERT_TRUE(session->Keys("alt+g"));
    Shoot("tabulated-options");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Confirmer la d"), 0u);
    Shoot("confirmation");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Confirmer la d"));
    // The new survey is open once its lock is taken.
    ASSERT_TRUE(WaitForFile(folder + "/export.lck")) << "the new survey is not open";
    Shoot("new-survey");

    ASSERT_TRUE(std::filesystem::exists(folder + "/export.que"));
    ASSERT_TRUE(std::filesystem::exists(folder + "/export.rep"));
    {
        DBase survey(File((folder + "/export.que").c_str()), "export");
        ASSERT_TRUE(survey.Open(0, false, nullptr));
        EXPECT_EQ(survey.GetQuestionCount(), 3);
        EXPECT_EQ(survey.GetRecordCount(), 6);
    }

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+k"));
    unsigned long table = OpenNoteTable();
    ASSERT_NE(table, 0u) << "no flat table of NOTE";
    Shoot("flat-table");
    ASSERT_TRUE(session->ClickInWindow(table, AnotherX, AnotherY));
    EXPECT_TRUE(session->WaitWindowGone("^TABLEAU A PLAT"));
    table = OpenNoteTable();
    ASSERT_NE(table, 0u) << "\"Autre\" does not reopen the chooser";
    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(session->Keys("ctrl+w"));
    // On the table Ctrl+W is the report command, not "Fermer l'enquête": it
    // asks for the report's target and elements, then the table and the
    // survey stay open.
    ASSERT_NE(ActivateWhenShown("^Inclure dans le rapport$"), 0u);
    Shoot("reported");
    ASSERT_TRUE(session->Keys("Return"));
    // Then which elements of the table: the table itself.
    ASSERT_NE(ActivateWhenShown("^El.*ments .* transf.*rer$"), 0u);
    ASSERT_TRUE(session->Keys("alt+a Return"));
    EXPECT_TRUE(session->WaitWindowGone("^El.*ments .* transf.*rer$"));
    // The report's file is asked at once; not now: the report stays in memory.
    ASSERT_NE(ActivateWhenShown("^Enregistrer le d.*pouillement$"), 0u);
    ASSERT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone("^Enregistrer le d.*pouillement$"));
    EXPECT_NE(session->FindWindow("^TABLEAU A PLAT : NOTE$", 2000), 0u);
    EXPECT_TRUE(std::filesystem::exists(folder + "/export.lck"));

    // The automatic analysis into the report: its target (the first, RTF,
    // tables as text), then the report's file, saved when the run ends and
    // read back by a real reader: the plan run's heading, then the flat
    // table of NOTE with its rows.
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+d"));
    ASSERT_NE(ActivateWhenShown("^D.*pouillement automatique"), 0u);
    ASSERT_TRUE(session->Keys("alt+r"));
    Shoot("automatic-report");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Inclure dans le rapport$"), 0u);
    Shoot("report-target");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Enregistrer le d.*pouillement$"), 0u);
    const std::string report = folder + "/rapport.rtf";
    ASSERT_TRUE(session->Type(report));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(WaitForSettledFile(report)) << "the report is not saved";
    ASSERT_TRUE(session->WaitWindowGone("^Enregistrer le d.*pouillement$"));
    Shoot("reported-to-file");
    const std::string text = root + "/rapport.txt";
    ASSERT_EQ(0, std::system(("unrtf --text '" + report + "' > '" + text + "' 2>/dev/null").c_str()));
    const std::string read = ReadWholeFile(text);
    // It runs as a temporary analysis plan: the plan's heading comes first.
    const std::size_t heading = read.find("logiciel Le Quorin.");
    ASSERT_NE(std::string::npos, heading) << read;
    std::size_t at = read.find("NOTE", heading);
    ASSERT_NE(std::string::npos, at) << read;
    for (const char* cell : {"1", "2", "3", "4", "5", "TOTAL"})
    {
        at = read.find(cell, at + 1);
        ASSERT_NE(std::string::npos, at) << cell << " in\n" << read;
    }

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEnd();
    EXPECT_FALSE(std::filesystem::exists(folder + "/export.lck"));
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinTabulatedRoad, ::testing::Bool(), RoadName);

} // namespace roads
