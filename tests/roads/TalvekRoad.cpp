#include "tests/roads/TalvekRoad.h"

#include "core/text/StdString.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"
#include "tests/roads/RoadGuard.h"
#include "tests/support/ProcessStacks.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace roads
{

void TalvekRoad::SetUp()
{
    PrepareRoad("study");
    // A settings file of the road's own: otherwise the program's folder holds
    // the one every run shares (recent studies, tips already shown).
    std::ofstream(root + "/home/config/Quorin/talvek.ini");
}

void TalvekRoad::TearDown() { EndRoad(talvek); }

unsigned long TalvekRoad::OpenEntryForm()
{
    // "Saisir" in the study window.
    constexpr int EnterX = 136, EnterY = 165;
    if (!StartTalvek({"enquete.hyp"}))
    {
        ADD_FAILURE() << "talvek not started";
        return 0;
    }
    const unsigned long study = WaitForStudyWindow();
    if (study == 0 || !ClickIn(study, EnterX, EnterY))
    {
        ADD_FAILURE() << "no study window; " << ReadWholeFile(root + "/talvek.log");
        return 0;
    }
    DismissTips();
    const unsigned long entry = session->FindWindow(SampleSheetDialogTitle);
    if (entry == 0)
        ADD_FAILURE() << "no entry form";
    // Mapped is not yet ready: its page answers once the dialog runs its loop and has painted.
    (void)session->WaitScreenStill();
    return entry;
}

void TalvekRoad::QuitAfterEntry()
{
    // A point of the forms stage's work area above the page; "Définir les
    // formulaires" in the study window.
    constexpr int WorkAreaX = 700, WorkAreaY = 100, DefineFormsX = 136, DefineFormsY = 135;
    unsigned long frame = session->FindWindow("^talvek");
    ASSERT_NE(frame, 0u);
    ASSERT_TRUE(ClickIn(frame, WorkAreaX, WorkAreaY));
    ASSERT_TRUE(session->Keys("F3"));
    const unsigned long again = WaitForStudyWindow();
    ASSERT_NE(again, 0u) << "no study window after F3";
    Shoot("study-window-again");
    ASSERT_TRUE(ClickToLeaveStudyWindow(again, DefineFormsX, DefineFormsY));
    frame = session->FindWindow("^talvek");
    ASSERT_NE(frame, 0u);
    QuitByFileMenu(frame);
    // The new observation changed the sheets' results: the study asks to be
    // saved, and "Non" (Tab, then Enter) leaves its file as it was.
    Shoot("save-question");
    ASSERT_TRUE(talvek.IsRunning()) << "quit without asking";
    ASSERT_TRUE(session->Keys("Tab"));
    ASSERT_TRUE(session->Keys("Return"));
}

int TalvekRoad::OpenWithTheAddedObservation(DBase& survey)
{
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "enquete.ouv changed; enquete.rep changed; ");
    DBase sample(File(SUITE_SOURCE_DIR "/data/samples/enquete.que"), "enquete");
    if (!survey.Open(0, false, nullptr) || !sample.Open(0, false, nullptr) ||
        survey.GetRecordCount() != sample.GetRecordCount() + 1)
    {
        ADD_FAILURE() << "not one observation more than the sample";
        return -1;
    }
    return survey.GetRecordCount() - 1;
}

void TalvekRoad::UseStandardStyles()
{
    const std::string styles = root + "/home/standard.hys";
    std::ofstream(styles, std::ios::binary) << "Version=6.1.0.0\r\n";
    std::ofstream(root + "/home/config/Quorin/talvek.ini", std::ios::app) << "[Fichiers]\nStyles=" << styles << "\n";
}

bool TalvekRoad::StartTalvek(const std::vector<std::string>& arguments)
{
    return Launch(talvek, TALVEK_PROGRAM, arguments, "talvek.log", variables);
}

unsigned long TalvekRoad::WaitForStudyWindow()
{
    const unsigned long window = session->FindWindow("^Etude", 30000);
    // Mapped is not yet ready: its buttons answer once the dialog runs its loop and has painted.
    if (window != 0)
        (void)session->WaitScreenStill();
    return window;
}

void TalvekRoad::ExpectCleanExit(int milliseconds)
{
    const pid_t pid = talvek.GetPid();
    const int code = talvek.WaitForExit(RoadWait(milliseconds));
    EXPECT_EQ(code, 0) << "talvek's exit; " << ReadWholeFile(root + "/talvek.log")
                       << (code == -1 ? testsupport::ProcessStacks(pid) : std::string());
    EXPECT_FALSE(std::filesystem::exists(studyFolder + "/enquete.lck"));
}

void TalvekRoad::Shoot(const std::string& step)
{
    // A window just mapped paints at the program's next pass.
    (void)session->WaitScreenStill();
    EXPECT_TRUE(session->Screenshot(CurrentTestName() + "." + step)) << step;
}

bool TalvekRoad::ClickIn(unsigned long window, int x, int y)
{
    return session->ClickInWindowAndAnswer(window, x, y);
}

void TalvekRoad::QuitByFileMenu(unsigned long frame)
{
    // "Fichier" on the menu bar, then its last item "Quitter".
    constexpr int FileMenuX = 30, FileMenuY = 31;
    // Its items are 20 pixels high, its separators 7: exports, printing
    // and the recent studies come before "Quitter".
    constexpr int QuitItemX = 46, QuitItemY = 341;
    ASSERT_TRUE(ClickIn(frame, FileMenuX, FileMenuY));
    Shoot("file-menu");
    ASSERT_TRUE(ClickIn(frame, QuitItemX, QuitItemY));
}

bool TalvekRoad::ClickToLeaveStudyWindow(unsigned long study, int x, int y)
{
    // Under load a click on a dialog that has only just started its loop is lost: it is given again.
    bool gone = false;
    for (int attempt = 0; attempt < 3 && !gone; ++attempt)
    {
        // No window to click: the earlier click was taken late.
        if (!ClickIn(study, x, y))
            gone = session->WaitWindowGone("^Etude$", 5000);
        else
            gone = session->WaitWindowGone("^Etude$", attempt < 2 ? 5000 : 10000);
    }
    return gone;
}

unsigned long TalvekRoad::OpenFormsStage()
{
    // "Définir les formulaires" in the study window.
    constexpr int DefineFormsX = 136, DefineFormsY = 135;
    if (!StartTalvek({"enquete.hyp"}))
        return 0;
    const unsigned long study = WaitForStudyWindow();
    EXPECT_NE(study, 0u) << ReadWholeFile(root + "/talvek.log");
    if (study == 0)
        return 0;
    const bool gone = ClickToLeaveStudyWindow(study, DefineFormsX, DefineFormsY);
    if (!gone)
        return 0;
    DismissTips();
    return session->FindWindow("^talvek");
}

void TalvekRoad::DismissTips()
{
    const unsigned long tips = session->FindWindow("^Le saviez-vous", 3000);
    if (tips == 0)
        return;
    EXPECT_TRUE(session->Activate(tips));
    EXPECT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone("^Le saviez-vous"));
}

bool TalvekRoad::ClickAndWait(int x, int y, int button)
{
    return session->ClickAndAnswer(x, y, button);
}

bool TalvekRoad::ClickInDialogAndWait(const std::string& titlePattern, int x, int y)
{
    const unsigned long dialog = session->FindWindow(titlePattern);
    return dialog != 0 && ClickIn(dialog, x, y);
}

bool TalvekRoad::DoubleClickAt(int x, int y)
{
    std::string output;
    return session->XdoTool({"mousemove", std::to_string(x), std::to_string(y)}, output) &&
           session->XdoTool({"click", "--repeat", "2", "--delay", "80", "1"}, output);
}

unsigned long TalvekRoad::EnterViews(unsigned long study)
{
    // "Voir les résultats" in the study window; the results window's check
    // button that leads to the views (1600 x 1000, no window manager).
    constexpr int ResultsX = 136, ResultsY = 299;
    constexpr int LeaveResultsX = 1568, LeaveResultsY = 50;
    if (!ClickIn(study, ResultsX, ResultsY))
    {
        ADD_FAILURE() << "no click on \"Voir les résultats\"";
        return 0;
    }
    DismissTips();
    if (session->FindWindow(SampleSheetDialogTitle) == 0)
    {
        ADD_FAILURE() << "no results window; " << ReadWholeFile(root + "/talvek.log");
        return 0;
    }
    (void)session->WaitScreenStill();
    if (!ClickAndWait(LeaveResultsX, LeaveResultsY) || !session->WaitWindowGone(SampleSheetDialogTitle))
    {
        ADD_FAILURE() << "the results window does not lead to the views";
        return 0;
    }
    const unsigned long frame = session->FindWindow("^talvek");
    if (frame == 0)
        ADD_FAILURE() << "no views' frame; " << ReadWholeFile(root + "/talvek.log");
    return frame;
}

unsigned long TalvekRoad::OpenViewsStage()
{
    if (!StartTalvek({"enquete.hyp"}))
    {
        ADD_FAILURE() << "talvek not started";
        return 0;
    }
    const unsigned long study = WaitForStudyWindow();
    if (study == 0)
    {
        ADD_FAILURE() << "no study window; " << ReadWholeFile(root + "/talvek.log");
        return 0;
    }
    return EnterViews(study);
}

void TalvekRoad::QuitViewsAnswering(bool save)
{
    // "Fichier" and its "Quitter" in the views' frame.
    constexpr int FileMenuX = 30, FileMenuY = 31, QuitItemX = 46, QuitItemY = 420;
    ASSERT_TRUE(ClickAndWait(FileMenuX, FileMenuY));
    ASSERT_TRUE(ClickAndWait(QuitItemX, QuitItemY));
    Shoot("save-question");
    ASSERT_TRUE(talvek.IsRunning()) << "quit without asking";
    // "Oui" has the focus, "Non" comes after it.
    if (!save)
    {
        ASSERT_TRUE(session->Keys("Tab"));
    }
    ASSERT_TRUE(session->Keys("Return"));
}

void TalvekRoad::ExpectTheAddedAnswers(const std::vector<std::pair<const char*, const char*>>& expected, double income)
{
    DBase survey(File((studyFolder + "/enquete.que").c_str()), "enquete");
    const int added = OpenWithTheAddedObservation(survey);
    ASSERT_GE(added, 0);
    const auto find = [&](const char* name) -> const Question* {
        for (int q = 0; q < survey.GetQuestionCount(); ++q)
            if (ToStdString(survey.GetQuestion(q)->GetName()) == name)
                return survey.GetQuestion(q);
        return nullptr;
    };
    for (const auto& [name, value] : expected)
    {
        const Question* question = find(name);
        EXPECT_EQ(question ? ToStdString(question->GetValueText(added, -1)) : std::string("(none)"), value) << name;
    }
    const Question* revenue = find("revenu");
    ASSERT_NE(revenue, nullptr);
    EXPECT_DOUBLE_EQ(revenue->GetNumericValue(added, -1), income);
}

} // namespace roads
