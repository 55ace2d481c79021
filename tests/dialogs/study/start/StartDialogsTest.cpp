/*
 * Runs the start screen, the about box and the tips dialog modally and checks their results, the
 * controls they show, what they draw and the setting they store. The fixture forgets which
 * situation tips were shown and gives each test its own folder. The tips tests write a tips file
 * there, seed the three-part setting in a Setup, run a dialog on both, and compare the text seen
 * and the setting left afterwards. That setting holds the start-up choice, the choice for tips in
 * a situation and the index of the last tip.
 */
#include "tests/dialogs/DrivenDialog.h"

#include "dialogs/study/start/AboutDialog.h"
#include "dialogs/study/start/OwnerButtons.h"
#include "dialogs/study/start/TipsDialog.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "platform/win/MessageBox.h"
#include "shell/settings/Setup.h"
#include "SuiteResources.h"
#include "tests/support/TestOutput.h"
#include "ui/draw/DC.h"
#include "ui/draw/Images.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using dialogtest::Driven;
using dialogtest::IsShown;

class StartDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        // These keys are shared by all tips dialogs and would carry over from one test to the
        // next, making a tip count as already shown.
        TipsDialog::ShownKeys().clear();
        folder = testsupport::PerTestOutput("dialogs");
        std::filesystem::create_directories(folder);
    }

    // Writes the text byte for byte, binary mode keeping both kinds of line ending as given. The
    // stream is a temporary, so the file is flushed and closed before its path is returned. A
    // second call in the same test replaces the first file.
    File WriteTips(const char* text)
    {
        const std::filesystem::path path = folder / "Conseils.txt";
        std::ofstream(path, std::ios::binary) << text;
        return File(path.string().c_str());
    }

    std::filesystem::path folder;
};

// Sets the recent list alone. The other options keep their defaults, which give a start screen
// with the new study button; a test that needs something else changes the result before passing it
// on.
AboutDialog::Options StartOptions(std::vector<String> recent)
{
    AboutDialog::Options options;
    options.recentStudies = std::move(recent);
    return options;
}

TEST_F(StartDialogsTest, StartScreenButtonsGiveTheirResults)
{
    struct Case
    {
        int button;
        int expected;
    };
    // Each of these buttons ends the dialog with its own id. Button 6 resumes a study, so it alone
    // fills in the chosen study, and with no row clicked that is the first in the list.
    const Case cases[] = {{3, 3}, {4, 4}, {5, 5}, {6, 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        Driven<AboutDialog> dialog(StartOptions({"/etudes/a.hyp", "/etudes/b.hyp"}));
        dialog.press = c.button;
        EXPECT_EQ(dialog.DoModal(nullptr), c.expected);
        EXPECT_STREQ(dialog.GetChosenStudy().GetText(), c.expected == 6 ? "/etudes/a.hyp" : "");
    }
}

TEST_F(StartDialogsTest, RecentRowsFollowTheList)
{
    Driven<AboutDialog> dialog(StartOptions({"/etudes/vente.hyp", "/etudes/clients.hyp"}));
    // Rows have ids 8 to 11, one for each recent study, and the unused ones are hidden. A row
    // gives the file name without folder or extension; item 12 gives the selected row's path, also
    // without extension.
    dialog.step = [](Window& w) {
        EXPECT_TRUE(IsShown(w, 8));
        EXPECT_TRUE(IsShown(w, 9));
        EXPECT_FALSE(IsShown(w, 10));
        EXPECT_FALSE(IsShown(w, 11));
        EXPECT_STREQ(w.GetItemText(8).GetText(), "vente");
        EXPECT_STREQ(w.GetItemText(12).GetText(), "/etudes/vente");
        // A hidden row cannot be selected; a double click on the second resumes it.
        Driven<AboutDialog>::Click(w, 10);
        EXPECT_STREQ(w.GetItemText(12).GetText(), "/etudes/vente");
        // Resuming by double click gives the same result as button 6, and the chosen study is the
        // full path with its extension.
        Driven<AboutDialog>::Click(w, 9, platform::BN_DOUBLECLICKED);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), 6);
    EXPECT_STREQ(dialog.GetChosenStudy().GetText(), "/etudes/clients.hyp");
}

// Studies of the same name are told apart by their folder on their rows;
// a name met once keeps its row to itself.
TEST_F(StartDialogsTest, RecentRowsOfTheSameNameShowTheirFolder)
{
    // Three of the four share a name, so each of those gets its innermost folder:
    // /etudes/2025/enquete.hyp becomes "enquete (2025)". The rows keep the order of the list.
    Driven<AboutDialog> dialog(
        StartOptions({"/etudes/2025/enquete.hyp", "/clients/enquete.hyp", "/etudes/vente.hyp", "/etudes/enquete.hyp"}));
    dialog.step = [](Window& w) {
        EXPECT_STREQ(w.GetItemText(8).GetText(), "enquete (2025)");
        EXPECT_STREQ(w.GetItemText(9).GetText(), "enquete (clients)");
        EXPECT_STREQ(w.GetItemText(10).GetText(), "vente");
        EXPECT_STREQ(w.GetItemText(11).GetText(), "enquete (etudes)");
        Driven<AboutDialog>::Click(w, 3);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), 3);
}

// The start screen draws its own buttons over its painted background, with a
// picture before each shown row; the pictures are the program's own.
// A picture button over a dark background: the picture's near-white parts
// let the background through, the rest is drawn, the text in black.
TEST_F(StartDialogsTest, APictureButtonLeavesItsNearWhiteOut)
{
    const std::shared_ptr<platform::Bitmap> picture = LoadPngResource(SmartButton::BackgroundPicture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 83);
    EXPECT_EQ(picture->Height(), 38);
    const platform::Rect place{0, 0, 83, 38};
    const int dark = 0x401010;               // RGB(16, 16, 64)
    // The same colour in the bitmap's layout. The fill colour has blue in its high byte and red in
    // its low one, while a pixel is alpha, red, green, blue; 0x401010 therefore reads back as
    // 0xFF101040.
    const std::uint32_t darkPixel = 0xFF101040u;
    struct Case
    {
        const char* text;
        bool black;
    };
    // The empty text checks the picture alone, and the second case checks that letters are added
    // over it.
    for (const Case& c : {Case{"", false}, Case{"Etude", true}})
    {
        SCOPED_TRACE(c.text);
        SmartButton button;
        DC target(83, 38);
        target.FillRectangle(place, dark);
        button.Paint(target, place, String(c.text));
        const std::shared_ptr<platform::Bitmap> drawn = target.GetBitmap();
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(picture->GetPixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu) << "the picture's corner is white";
        EXPECT_EQ(drawn->GetPixel(0, 0), darkPixel) << "and lets the background through";
        // Looks for letters in rows 10 to 27, the middle band of the 38. In the case without text
        // the same scan proves that nothing else there is dark enough to pass for a letter.
        bool black = false;
        for (int x = 0; x < 83; ++x)
            for (int y = 10; y < 28; ++y)
            {
                // Smoothed letters: their middle is near black.
                const std::uint32_t p = drawn->GetPixel(x, y);
                // All three channels must be under 60. The background's blue is 64, so background
                // showing through is not taken for black.
                black = black || ((p >> 16 & 0xFF) < 60 && (p >> 8 & 0xFF) < 60 && (p & 0xFF) < 60);
            }
        EXPECT_EQ(black, c.black);
        // The centre of an 83 by 38 picture must be the picture's own pixel. It is compared only
        // without text, since a letter may cover it, and alpha is forced to full on both sides so
        // that only colour counts.
        if (!c.black)
            EXPECT_EQ(drawn->GetPixel(41, 19) | 0xFF000000u, picture->GetPixel(41, 19) | 0xFF000000u);
    }
}

TEST_F(StartDialogsTest, StartScreenButtonsAndPicturesAreDrawnByTheProgram)
{
    for (const unsigned picture : {AboutDialog::StartBackground, AboutDialog::AboutBackground, AboutDialog::LogoPicture,
                                   AboutDialog::RowIcon})
        EXPECT_NE(LoadPngResource(picture), nullptr) << picture;
    EXPECT_EQ(LoadPngResource(AboutDialog::RowIcon)->Width(), AboutDialog::RowIconSize);
    Driven<AboutDialog> dialog(StartOptions({"/etudes/vente.hyp", "/etudes/clients.hyp"}));
    dialog.step = [&dialog](Window& w) {
        // Rows 10 and 11 are included although two studies leave them hidden: the style belongs to
        // the button, not to its being shown.
        for (const int id : {3, 4, 5, 6, 8, 9, 10, 11})
        {
            const auto style = static_cast<platform::DWORD>(platform::GetWindowLong(w.GetItem(id).GetHandle(),
                                                                                    platform::GWL_STYLE));
            // The button type is a number in the low bits of the style and not a set of flags, so
            // it is masked out and compared whole.
            EXPECT_EQ(style & platform::BS_TYPEMASK, static_cast<platform::DWORD>(platform::BS_OWNERDRAW)) << id;
        }
        for (const int row : {0, 1})
        {
            const platform::Rect place = w.GetItemRect(AboutDialog::FirstRowId + row);
            const platform::Rect icon = dialog.RowIconPlace(row);
            // An icon 16 wide that starts 20 to the left of its row leaves a gap of 4.
            EXPECT_EQ(icon.left, place.left - 20);
            EXPECT_EQ(icon.Width(), 16);
            EXPECT_EQ(icon.Height(), 16);
            // Top plus bottom is twice the middle, which avoids halves. A difference of 1 allows
            // for an odd row height: a row from 100 to 121 gives 221, and an icon from 102 to 118
            // gives 220.
            EXPECT_LE(std::abs((icon.top + icon.bottom) - (place.top + place.bottom)), 1);
        }
        Driven<AboutDialog>::Click(w, 3);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), 3);
}

TEST_F(StartDialogsTest, EmptyListAndEnterOpensAStudy)
{
    AboutDialog::Options options = StartOptions({});
    // Takes away button 4. The empty list by itself hides the resume button and the rows, which
    // leaves opening a study as what Enter does.
    options.offerNewStudy = false;
    Driven<AboutDialog> dialog(options);
    dialog.step = [](Window& w) {
        EXPECT_FALSE(IsShown(w, 6));
        EXPECT_FALSE(IsShown(w, 8));
        EXPECT_FALSE(IsShown(w, 4));
        EXPECT_TRUE(IsShown(w, 5));
        // Escape is no choice on the start screen.
        Driven<AboutDialog>::Click(w, platform::IDCANCEL);
        EXPECT_FALSE(platform::IsDialogEnded(w.GetHandle()));
    };
    // Enter arrives as IDOK, which the start screen turns into the result of button 5.
    dialog.press = platform::IDOK;
    EXPECT_EQ(dialog.DoModal(nullptr), 5);
}

TEST_F(StartDialogsTest, ClosingTheStartScreenIsNoChoice)
{
    AboutDialog::Options options = StartOptions({"/etudes/a.hyp"});
    options.offerTips = true;
    Driven<AboutDialog> dialog(options);
    dialog.step = [](Window& w) {
        EXPECT_TRUE(IsShown(w, 14));
        EXPECT_TRUE(w.IsItemChecked(14));
        w.CheckItem(14, false);
        (void)platform::SendMessage(w.GetHandle(), platform::WM_CLOSE, 0, 0);
    };
    // The close message ends the dialog with 2, the value of IDCANCEL, although the IDCANCEL
    // command itself does not end it. The box cleared before closing is still reported.
    EXPECT_EQ(dialog.DoModal(nullptr), 2);
    EXPECT_FALSE(dialog.GetTipsAtStartup());
}

TEST_F(StartDialogsTest, AboutBoxShowsTheShortVersion)
{
    EXPECT_STREQ(FormatShortVersion("5.0.0.97").GetText(), "5.0.0");
    EXPECT_STREQ(FormatShortVersion("5.1").GetText(), "5.1");
    AboutDialog::Options options;
    options.startMode = false;
    Driven<AboutDialog> dialog(options);
    dialog.step = [](Window& w) {
        // Cleared just before the click, so the single entry expected below comes from button 7.
        platform::ClearMessageBoxLog();
        Driven<AboutDialog>::Click(w, 7);
        const auto log = platform::GetMessageBoxLog();
        // A failed assertion leaves only this lambda, which is enough to keep log[0] from being
        // read when the log is empty.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].text.find("Nom de l'ex"), std::string::npos);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
}

TEST_F(StartDialogsTest, FirstStartUpShowsTheFirstTip)
{
    // Holds a comment line, a tip with a line break written as @, a tip with a key and a plain
    // one. The comment is skipped and the keyed tip counts with the others, hence three tips.
    const File tips = WriteTips("# commentaire\r\nPremier conseil@seconde ligne\r\nFermerVues=Fermez les vues\r\nDernier\r\n");
    ::Setup setup;
    // An index of -1 means that no tip has been seen yet. Start-up moves on by one, so tip 0 is
    // shown and the setting becomes 1;1;0.
    setup.SetSetting("Fichiers", "Conseils", "1;1;-1");
    String shown;
    {
        Driven<TipsDialog> dialog(setup, tips);
        dialog.step = [&](Window& w) {
            shown = w.GetItemText(3);
            EXPECT_TRUE(IsShown(w, 5));
        };
        dialog.ShowAtStartup();
        EXPECT_EQ(dialog.GetTips().size(), 3u);
    }
    EXPECT_STREQ(shown.GetText(), "Premier conseil\r\nseconde ligne");
    EXPECT_STREQ(setup.GetSetting("Fichiers", "Conseils").GetText(), "1;1;0");
}

TEST_F(StartDialogsTest, SituationTipOncePerRun)
{
    const File tips = WriteTips("Premier\nFermerVues=Fermez les vues\nDernier\n");
    ::Setup setup;
    setup.SetSetting("Fichiers", "Conseils", "1;1;-1");
    int runs = 0;
    String shown;
    for (int i = 0; i < 2; ++i)
    {
        // Each pass builds a new dialog, so the second can stay silent only because the shown key
        // is remembered outside the object.
        Driven<TipsDialog> dialog(setup, tips);
        dialog.step = [&](Window& w) {
            ++runs;
            shown = w.GetItemText(3);
            // A tip for a situation stands alone, so the button to the previous tip is hidden.
            EXPECT_FALSE(IsShown(w, 4));
        };
        dialog.ShowTip("FermerVues");
    }
    EXPECT_EQ(runs, 1);
    EXPECT_STREQ(shown.GetText(), "Fermez les vues");
    // Tips in situation turned off: nothing, even for a new key.
    setup.SetSetting("Fichiers", "Conseils", "1;0;-1");
    Driven<TipsDialog> off(setup, tips);
    off.step = [&](Window&) { ++runs; };
    off.ShowTip("ImageTropGrande");
    EXPECT_EQ(runs, 1);
}

TEST_F(StartDialogsTest, MissingTipsFileTurnsTipsOff)
{
    ::Setup setup;
    setup.SetSetting("Fichiers", "Conseils", "1;1;4");
    String shown;
    {
        // The file is never written. Show still opens its window to say that there is no tip, and
        // both choices are turned off for later runs.
        Driven<TipsDialog> dialog(setup, File((folder / "absent.txt").string().c_str()));
        dialog.step = [&](Window& w) { shown = w.GetItemText(3); };
        dialog.Show();
    }
    EXPECT_STREQ(shown.GetText(), "Aucun conseil.");
    const String setting = setup.GetSetting("Fichiers", "Conseils");
    // Compares the two choices only; the index in the third part is left open.
    EXPECT_EQ(setting.Left(4), String("0;0;"));
}

// The tip is black on white; the dialog's other texts keep their colours.
TEST_F(StartDialogsTest, TheTipIsWrittenOnWhite)
{
    const File tips = WriteTips("Un conseil.\n");
    ::Setup setup;
    Driven<TipsDialog> dialog(setup, tips);
    dialog.step = [](Window& w) {
        EXPECT_STREQ(w.GetItemText(3).GetText(), "Un conseil.");
        for (const int id : {3, 6})
        {
            // A new context for each control, filled with a marker colour, so that the white set
            // for the tip cannot carry over to item 6. An unchanged marker there shows that the
            // dialog left that control's colours alone.
            auto dc = platform::DeviceContext::CreateForBitmap(platform::Bitmap::Create(2, 2));
            (void)dc->SetBkColor(0x123456);
            const platform::LRESULT answered =
                platform::SendMessage(w.GetHandle(), platform::WM_CTLCOLORSTATIC,
                                      reinterpret_cast<platform::WPARAM>(dc.get()),
                                      reinterpret_cast<platform::LPARAM>(w.GetItem(id).GetHandle()));
            if (id == 3)
            {
                // The answer to this message is the background brush, and zero would mean none was
                // given.
                EXPECT_NE(answered, 0);
                EXPECT_EQ(dc->GetBkColor(), 0xFFFFFFu);
                EXPECT_EQ(dc->GetTextColor(), 0x000000u);
            }
            else
                EXPECT_EQ(dc->GetBkColor(), 0x123456u) << id;
        }
    };
    dialog.Show();
}

// A file that opens but holds only comments and blank lines shows no window,
// at start-up or in a situation.
TEST_F(StartDialogsTest, ATipsFileWithoutTipsShowsNoWindow)
{
    for (const char* text : {"", "# only a comment\n\n"})
    {
        SCOPED_TRACE(text);
        const File tips = WriteTips(text);
        ::Setup setup;
        setup.SetSetting("Fichiers", "Conseils", "1;1;-1");
        int runs = 0;
        {
            Driven<TipsDialog> dialog(setup, tips);
            dialog.step = [&](Window&) { ++runs; };
            // Both ways of showing a tip are tried on the same dialog; the step would count a
            // window opened by either.
            dialog.ShowAtStartup();
            dialog.ShowTip("ImageTropGrande");
        }
        EXPECT_EQ(runs, 0);
    }
}

TEST_F(StartDialogsTest, NextWrapsAndCloseKeepsTheBoxes)
{
    const File tips = WriteTips("Un\nDeux\nTrois\n");
    ::Setup setup;
    // The last tip seen is number 1, Deux, so Show moves on to number 2, Trois.
    setup.SetSetting("Fichiers", "Conseils", "1;1;1");
    {
        Driven<TipsDialog> dialog(setup, tips);
        dialog.step = [](Window& w) {
            EXPECT_STREQ(w.GetItemText(3).GetText(), "Trois");
            // Next goes from index 2 round to 0. The two steps back then go from 0 round to 2 and
            // on to 1, which is the index stored at the end.
            Driven<TipsDialog>::Click(w, 5);
            EXPECT_STREQ(w.GetItemText(3).GetText(), "Un");
            Driven<TipsDialog>::Click(w, 4);
            Driven<TipsDialog>::Click(w, 4);
            EXPECT_STREQ(w.GetItemText(3).GetText(), "Deux");
            w.CheckItem(6, false);
        };
        // Leaving by Cancel stores the choices all the same: the cleared start-up box turns 1;1;1
        // into 0;1;1.
        dialog.press = platform::IDCANCEL;
        dialog.Show();
    }
    EXPECT_STREQ(setup.GetSetting("Fichiers", "Conseils").GetText(), "0;1;1");
}

} // namespace
