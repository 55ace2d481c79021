#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadClipboard.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace roads
{
namespace
{

// The analysis window's "Légende" button.
constexpr int LegendX = 219, LegendY = 58;

class QuorinResultKeysRoad : public QuorinRoad
{
protected:
    // A key held until the program has read it: the function keys are read
    // from the keyboard's state when their press arrives.
    [[nodiscard]] bool HoldKeys(const std::vector<std::string>& keys)
    {
        std::string output;
        const std::size_t mark = session->MarkScreen();
        for (const std::string& key : keys)
            if (!session->XdoTool({"keydown", key}, output))
                return false;
        (void)session->WaitScreenAnswer(mark);
        bool released = true;
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            released = session->XdoTool({"keyup", *key}, output) && released;
        (void)session->WaitScreenStill();
        return released;
    }

    // "Copier en texte" on the table, the title and the table chosen the
    // first time (the choice is kept for the next copies): the clipboard's text.
    std::string CopyTableText(unsigned long table)
    {
        if (!session->Activate(table) || !session->Keys("ctrl+shift+c"))
            return "";
        const unsigned long choice = session->FindWindow("^El.*ments .* transf.*rer$", 10000);
        if (choice == 0 || !session->Activate(choice))
            return "";
        if (!elementsChosen)
        {
            // "Titre de l'analyse" has the focus; "T&ableau" by its letter.
            if (!session->Keys("space alt+a"))
                return "";
            Shoot("elements");
            elementsChosen = true;
        }
        if (!session->Keys("Return") || !session->WaitWindowGone("^El.*ments .* transf.*rer$"))
            return "";
        (void)session->WaitScreenStill();
        return ReadClipboardText(session->GetDisplayName());
    }
    bool elementsChosen = false;

    void Keep(const std::string& name, const std::string& text)
    {
        std::ofstream out(root + "/" + name, std::ios::binary);
        out << text;
    }

    std::string Screen(const std::string& step)
    {
        Shoot(step);
        const std::string path = root + "/" + CurrentTestName() + "." + step + ".png";
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

} // namespace

// The sample survey: Ctrl+K on its first question (closed) shows the flat
// table; F12 twice changes what its cells show, Ctrl+F5 widens its columns,
// "Légende" with a typed title puts the title under the table. The table's
// text is read back from the clipboard after each step, and the screens are
// kept under the road's output. Only the survey's own files change on disk
// (the table is kept in its history).
TEST_P(QuorinResultKeysRoad, TheFunctionKeysAndTheLegendChangeTheFlatTable)
{
    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    const unsigned long table = ShowFirstFlatTable(main);
    ASSERT_NE(table, 0u);
    const std::string firstScreen = Screen("flat-table");
    const std::string first = CopyTableText(table);
    Keep("table-first.txt", first);
    ASSERT_NE(first.find('\t'), std::string::npos) << "no table text on the clipboard";

    // F12 on the frequencies shows their confidence intervals, F12 again
    // the frequencies.
    // A loaded machine may lose a key: each F12 is pressed again while the
    // table's text has not changed (a key taken twice would show in the checks).
    std::string cycledScreen, cycled;
    for (int attempt = 0; attempt < 3 && (attempt == 0 || cycled == first); ++attempt)
    {
        ASSERT_TRUE(session->Activate(table));
        ASSERT_TRUE(HoldKeys({"F12"}));
        cycledScreen = Screen("f12");
        cycled = CopyTableText(table);
    }
    Keep("table-f12.txt", cycled);
    EXPECT_NE(cycled, first) << "F12 changes what the cells show";
    EXPECT_NE(cycled.find(" < "), std::string::npos) << "intervals";
    EXPECT_NE(cycledScreen, firstScreen);
    std::string back;
    for (int attempt = 0; attempt < 3 && (attempt == 0 || back == cycled); ++attempt)
    {
        ASSERT_TRUE(session->Activate(table));
        ASSERT_TRUE(HoldKeys({"F12"}));
        back = CopyTableText(table);
    }
    Keep("table-f12-twice.txt", back);
    EXPECT_EQ(back, first) << "F12 twice: the frequencies again";
    const std::string beforeWider = Screen("f12-twice");

    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(HoldKeys({"ctrl", "F5"}));
    const std::string widerScreen = Screen("ctrl-f5");
    EXPECT_NE(widerScreen, beforeWider) << "Ctrl+F5 widens the columns";
    EXPECT_EQ(CopyTableText(table), back) << "the widths change nothing of the text";

    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(session->ClickInWindow(table, LegendX, LegendY));
    const unsigned long legend = session->FindWindow("^Titre et commentaire$", 10000);
    ASSERT_NE(legend, 0u) << "no legend dialog";
    ASSERT_TRUE(session->Activate(legend));
    ASSERT_TRUE(session->Keys("ctrl+a BackSpace"));
    ASSERT_TRUE(session->Type("Titre de la route"));
    Shoot("legend-dialog");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Titre et commentaire$"));
    const std::string titledScreen = Screen("legend");
    const std::string titled = CopyTableText(table);
    Keep("table-legend.txt", titled);
    EXPECT_EQ(titled.rfind("Titre de la route\r\n", 0), 0u) << titled;
    EXPECT_NE(titledScreen, widerScreen) << "the title under the table";

    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone("^TABLEAU A PLAT"));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEndAfterASave();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinResultKeysRoad, ::testing::Bool(), RoadName);

} // namespace roads
