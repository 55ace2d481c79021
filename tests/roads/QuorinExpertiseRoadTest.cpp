#include "tests/roads/QuorinRoad.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace roads
{
namespace
{

// The home panel's "Expertise méthodologique" button of the questionnaire
// stage, in the panel's template units.
constexpr int ReviewButtonX = 107, ReviewButtonY = 171;

// The files under the folder, by name.
// The files of the road's temporary folder (its home) but for the program's
// settings folder (home/config), which the program rewrites whenever it
// likes, through temporary files of its own.
std::vector<std::string> FilesUnder(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    const std::filesystem::path settings = std::filesystem::path(folder) / "config";
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
    {
        if (it->is_directory(ignored) && it->path() == settings)
        {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ignored))
            names.push_back(it->path().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// The sample survey with its key variables stored and no study objective: the
// home panel's expertise asks for the context, shows the questionnaire's
// section, then the data set's and the advice, and stores the context in the
// survey's settings file; the section files go with the report.
TEST_P(QuorinRoad, TheExpertiseAsksTheContextAndShowsItsThreeSections)
{
    {
        std::ofstream settings(surveyFolder + "/enquete.v50", std::ios::binary);
        settings << "[quorin]\r\ncontexteenquete=-1 -1 -1 -1 0 0 0 0 1 2 \r\n";
    }
    WindowBox panel;
    ASSERT_NE(StartAtHomePanel(panel), 0u);
    const std::vector<std::string> filesBefore = FilesUnder(root + "/home");
    ASSERT_TRUE(ClickInPanel(panel, ReviewButtonX, ReviewButtonY));
    ASSERT_NE(ActivateWhenShown("^Contexte de l"), 0u);
    // A window manager's activation comes after the focus the road set and
    // may take keys typed at once (seen on a loaded machine).
    (void)session->WaitScreenStill();
    // The four lists of the study's context take their first choice.
    ASSERT_TRUE(session->KeysAndAnswer("Down Tab Down Tab Down Tab Down"));
    Shoot("context");
    // "Aide à l'échantillonnage..." (after the edit, the checked radio and the
    // quota box; "Définir les quotas..." is greyed) opens the sampling aid,
    // which closes back onto the context; then OK, from the quota box.
    ASSERT_TRUE(session->KeysAndAnswer("Tab Tab Tab Tab"));
    ASSERT_TRUE(session->Keys("space"));
    ASSERT_NE(ActivateWhenShown("^Aide .*chantillonnage$"), 0u) << "the context's sampling help";
    Shoot("sampling-aid");
    ASSERT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone("^Aide .*chantillonnage$"));
    ASSERT_NE(ActivateWhenShown("^Contexte de l"), 0u);
    // Back from the aid, the focus returns to its button a moment later; keys
    // typed before it are lost (seen on a loaded machine), so OK is asked
    // again while the dialog stays.
    (void)session->WaitScreenStill();
    bool closed = false;
    for (int attempt = 0; attempt < 3 && !closed; attempt++)
    {
        ASSERT_TRUE(session->Keys("shift+Tab Return"));
        closed = session->WaitWindowGone("^Contexte de l", 5000);
    }
    EXPECT_TRUE(closed);
    ASSERT_NE(ActivateWhenShown("^Expertise m"), 0u);
    Shoot("questionnaire-section");
    // From the first section button: the data set's, then the advice.
    ASSERT_TRUE(session->KeysAndAnswer("Tab space"));
    Shoot("data-set-section");
    ASSERT_TRUE(session->KeysAndAnswer("Tab space"));
    Shoot("advice-section");
    EXPECT_EQ(session->FindWindow("^Contexte de l", 1000), 0u) << "the key variables were stored: no question asked";
    ASSERT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone("^Expertise m"));
    std::string stored;
    (void)WaitUntil(
        [&]
        {
            stored = ReadWholeFile(surveyFolder + "/enquete.v50");
            return stored.find("contexteenquete=0 0 0 0 ") != std::string::npos;
        },
        "the study's context in enquete.v50", 5000);
    EXPECT_NE(stored.find("contexteenquete=0 0 0 0 0 0 0 0 1 2 \r\n"), std::string::npos) << stored;
    EXPECT_EQ(FilesUnder(root + "/home"), filesBefore) << "no file left in the temporary folder";
}

} // namespace roads
