/*
 * Checks two file dialog helpers against small tables of cases: the name derived from a picked
 * file type, and the frame centred on a desktop.
 */
#include "analysis/analyses/output/FileDialogHook.h"

#include <gtest/gtest.h>

using namespace quorin;

TEST(FileDialogHookTest, ThePickedTypeGivesTheNameItsFirstExtension)
{
    struct Case
    {
        const char* name;
        const char* type;
        const char* expected;
    };
    // The name is cut at its first dot after any leading ones, then takes the first listed
    // extension, or none for "*.*" or a type without a pattern. Names with nothing but dots, an
    // empty type and a type that opens with its parenthesis leave the name as it is.
    const Case cases[] = {
        {"rapport.final.txt", "Fichiers MS-Word(*.doc)", "rapport.doc"},
        {"rapport.txt", "Fichiers MS-Word(*.doc)", "rapport.doc"},
        {"..notes", "Fichiers MS-Word(*.doc)", "notes.doc"},
        {"x", "Fichiers Texte(*.dic;*.txt)", "x.dic"},
        {"x.txt", "Tous (*.*)", "x"},
        {"x.txt", "Questionnaire Quorin", "x"},
        {"", "Fichiers MS-Word(*.doc)", ""},
        {"...", "Fichiers MS-Word(*.doc)", "..."},
        {"x.txt", "", "x.txt"},
        {"x.txt", "(*.*)", "x.txt"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " / " + c.type);
        EXPECT_EQ(c.expected, NameForFileType(c.name, c.type));
    }
}

TEST(FileDialogHookTest, TheDialogIsCentredOnTheDesktopEvenWhenLarger)
{
    struct Case
    {
        platform::Rect frame;
        platform::Rect expected;
    };
    const platform::Rect desktop{0, 0, 800, 600};
    // Halves round down, not towards zero: a width of 1001 gives (800 - 1001) / 2 = -100.5, so
    // left is -101, where plain integer division would give -100.
    const Case cases[] = {
        {{10, 20, 410, 320}, {200, 150, 600, 450}},
        {{0, 0, 1001, 701}, {-101, -51, 900, 650}},
        {{5, 5, 806, 606}, {-1, -1, 800, 600}},
    };
    for (const Case& c : cases)
    {
        const platform::Rect moved = CentredFrame(c.frame, desktop);
        EXPECT_EQ(c.expected.left, moved.left);
        EXPECT_EQ(c.expected.top, moved.top);
        EXPECT_EQ(c.frame.Width(), moved.Width());
        EXPECT_EQ(c.frame.Height(), moved.Height());
    }
}
