#include "tests/roads/TalvekRoad.h"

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

bool TalvekRoad::StartTalvek(const std::vector<std::string>& arguments)
{
    return Launch(talvek, TALVEK_PROGRAM, arguments, "talvek.log", variables);
}

unsigned long TalvekRoad::WaitForStudyWindow()
{
    const unsigned long window = session->FindWindow("^Etude", 30000);
    // Mapped is not yet ready: its buttons answer once the dialog runs its loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    return window;
}

void TalvekRoad::ExpectCleanExit(int milliseconds)
{
    EXPECT_EQ(talvek.WaitForExit(milliseconds), 0) << ReadWholeFile(root + "/talvek.log");
    EXPECT_FALSE(std::filesystem::exists(studyFolder + "/enquete.lck"));
}

void TalvekRoad::Shoot(const std::string& step)
{
    // A window just mapped paints at the program's next pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_TRUE(session->Screenshot(CurrentTestName() + "." + step)) << step;
}

bool TalvekRoad::ClickIn(unsigned long window, int x, int y)
{
    const bool clicked = session->ClickInWindow(window, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return clicked;
}

void TalvekRoad::QuitByFileMenu(unsigned long frame)
{
    // "Fichier" on the menu bar, then its last item "Quitter".
    constexpr int FileMenuX = 30, FileMenuY = 31;
    constexpr int QuitItemX = 46, QuitItemY = 167;
    ASSERT_TRUE(ClickIn(frame, FileMenuX, FileMenuY));
    Shoot("file-menu");
    ASSERT_TRUE(ClickIn(frame, QuitItemX, QuitItemY));
}

unsigned long TalvekRoad::OpenFormsStage()
{
    // "Définir les formulaires" in the study window.
    constexpr int DefineFormsX = 136, DefineFormsY = 135;
    if (!StartTalvek({"enquete.hyp"}))
        return 0;
    const unsigned long study = WaitForStudyWindow();
    EXPECT_NE(study, 0u) << ReadWholeFile(root + "/talvek.log");
    if (study == 0 || !ClickIn(study, DefineFormsX, DefineFormsY) || !session->WaitWindowGone("^Etude$"))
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

} // namespace roads
