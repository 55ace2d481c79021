/*
 * Drives the chart dialogs as real windows on a headless display. Each test puts values into a
 * table or the shared settings behind Barometer() and Charts(), opens a dialog, reads its
 * controls, edits them and sends the command a click would send. It then checks what IDOK wrote
 * back, or that another ending left the values alone. A dialog gets the address of its state as
 * the LPARAM at creation, so that state has to stay alive while the dialog is in use. Barometer()
 * outlives a test, so the tests that change it keep a copy and put it back.
 */
#include "tests/analysis/analyses/charts/ChartTestSupport.h"

#include "analysis/analyses/charts/BarometerOptions.h"
#include "analysis/analyses/charts/BarometerOptionsDialog.h"
#include "analysis/analyses/charts/ChartDialogWindows.h"
#include "analysis/analyses/charts/ChartDialogs.h"
#include "analysis/analyses/charts/NumbersValuesDialog.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace quorin;

namespace
{

class ChartDialogWindowsTest : public charts_test::ChartTest
{
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on to open a
        // dialog without its control classes. TearDown still runs.
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
    }
    // The dialogs opened here point at this fixture's state: they go with it
    // (ending a modeless dialog only hides it).
    void TearDown() override
    {
        // Open lists a handle before the test has checked it, so the list can hold a null.
        // IsWindow filters that out, along with windows already destroyed.
        for (platform::HWND dialog : opened)
            if (platform::IsWindow(dialog))
                (void)platform::DestroyWindow(dialog);
        ChartTest::TearDown();
    }
    // Passes the address of the fixture's state as the creation parameter, so it suits only the
    // procedures that expect a ChartDialogState. The barometer and numbers dialogs take other
    // types and are created directly in their tests.
    platform::HWND Open(const char* name, platform::DLGPROC proc)
    {
        platform::HWND dialog = CreateModelessDialog(name, proc, reinterpret_cast<platform::LPARAM>(&state));
        opened.push_back(dialog);
        return dialog;
    }
    // Imitates a click: the id fills the low word of WPARAM, and the zero high word is the code
    // BN_CLICKED. SendMessage returns only after the dialog has handled the command, so the caller
    // can check the outcome on its next line.
    static void Command(platform::HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    // Reads at most 256 characters. The result of the call is dropped, so a failed read can only
    // show up as a mismatch in the caller's comparison.
    static std::string Text(platform::HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 256);
        return text;
    }
    // Tests the control's own WS_VISIBLE bit. Unlike IsWindowVisible, this does not depend on
    // whether the dialog around it is shown.
    static bool Visible(platform::HWND dialog, int id)
    {
        return (static_cast<unsigned long>(GetDlgItemStyle(dialog, id)) & platform::WS_VISIBLE) != 0;
    }

    // Stands before state, which holds its address: members are built in this order and destroyed
    // in reverse, so the table outlives the state.
    ResultTable table;
    ChartDialogState state{&table, false};
    std::vector<platform::HWND> opened;
};

} // namespace

// The boxes show the flags; OK stores what the user changed and Cancel nothing.
TEST_F(ChartDialogWindowsTest, OptionsShowTheFlagsAndStoreWhatIsChanged)
{
    table.Kind = 2;
    table.ChartType() = RadarChart;
    table.ChartOptions() = GraphShowPercentages | GraphOnColumns;
    table.subtitle = "Avant";
    platform::HWND dialog = Open(ChartOptionsTemplate, ChartOptionsProc);
    ASSERT_NE(dialog, nullptr);
    // Ticked although only the percentages flag is set: showing percentages is enough to count as
    // showing values.
    EXPECT_EQ(IsDlgItemChecked(dialog, OptionShowValues), 1);
    EXPECT_EQ(IsDlgItemChecked(dialog, OptionPercentages), 1);
    EXPECT_EQ(IsDlgItemChecked(dialog, OptionColumns), 1);
    EXPECT_EQ(Text(dialog, OptionTitleText), "Avant");
    // The radar's styles come from the string table, the current one selected.
    ASSERT_EQ(GetComboCount(dialog, OptionRadarStyle), 3);
    std::string style;
    GetComboItemText(dialog, OptionRadarStyle, 1, &style);
    EXPECT_EQ(style, "Ferm\xE9"); // controls hold cp1252
    EXPECT_EQ(IsDlgItemEnabled(dialog, OptionRadarStyle), 1);
    // A radar has neither equal nor touching bars, nor 3D.
    EXPECT_EQ(IsDlgItemEnabled(dialog, OptionEqualBars), 0);
    EXPECT_EQ(IsDlgItemEnabled(dialog, Option3D), 0);
    // The limit follows "Valeurs fixées" while the dialog is open.
    EXPECT_EQ(IsDlgItemEnabled(dialog, OptionLimit), 0);
    (void)CheckDlgItem(dialog, OptionFixedValues, 1);
    // Setting the tick alone does not run the dialog's handler, so the click is sent as well. The
    // limit becomes enabled only through it.
    Command(dialog, OptionFixedValues);
    EXPECT_EQ(IsDlgItemEnabled(dialog, OptionLimit), 1);
    SetDlgItemString(dialog, OptionLimit, "80");
    (void)CheckDlgItem(dialog, OptionColumns, 0);
    (void)CheckDlgItem(dialog, OptionRows, 1);
    (void)SetComboSelection(dialog, OptionRadarStyle, 2);
    SetDlgItemString(dialog, OptionTitleText, "Après");
    Command(dialog, platform::IDOK);
    // Unticking the columns box removed GraphOnColumns, the rows box added no flag of its own, and
    // the fixed values box added GraphFixedScale. The percentages flag came through untouched.
    EXPECT_EQ(table.ChartOptions(), GraphShowPercentages | GraphFixedScale);
    EXPECT_EQ(table.GraphLimit(), 80);
    // The limit is kept twice, as a whole number in the table and as a double in Charts(). OK has
    // to update both.
    EXPECT_DOUBLE_EQ(Charts().upperLimit, 80.0);
    EXPECT_EQ(Charts().radarStyle, 2);
    EXPECT_EQ(table.subtitle, "Après");

    // The colours and fonts buttons must leave the stored options alone just as Cancel does. Each
    // pass reopens the dialog and first finds the values of the OK above, which also shows that
    // the pass before it stored nothing.
    for (int ending : {static_cast<int>(platform::IDCANCEL), ChartColoursButton, ChartFontsButton})
    {
        dialog = Open(ChartOptionsTemplate, ChartOptionsProc);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(IsDlgItemChecked(dialog, OptionRows), 1);
        EXPECT_EQ(Text(dialog, OptionLimit), "80");
        (void)CheckDlgItem(dialog, OptionShowValues, 0);
        SetDlgItemString(dialog, OptionTitleText, "Jamais");
        Command(dialog, ending);
        EXPECT_EQ(table.ChartOptions(), GraphShowPercentages | GraphFixedScale) << ending;
        EXPECT_EQ(table.subtitle, "Après") << ending;
    }
}

// Only the fields of the chart type are shown; OK reads every edit back,
// negative text as 0, and Cancel keeps the fields.
TEST_F(ChartDialogWindowsTest, DimensionsShowTheFieldsOfTheChartType)
{
    struct Case
    {
        int type;
        std::vector<int> shown;
    };
    // Pairs a chart type with the ids of the edits it uses. Type 14 has an empty list, so for it
    // each of the eight edits must be hidden.
    const Case cases[] = {{BarsChart, {7, 9}}, {PieChart, {11}}, {RadarChart, {11, 13}}, {14, {}}};
    for (const Case& c : cases)
    {
        table.ChartType() = c.type;
        platform::HWND dialog = Open(ChartDimensionsTemplate, ChartDimensionsProc);
        ASSERT_NE(dialog, nullptr);
        // Edits have the odd ids 7 to 21. Each belongs with a label one below it and a text naming
        // its keys 20 above it, and the three show or hide together: for the pie these are 10, 11
        // and 31.
        for (int edit = 7; edit <= 21; edit += 2)
        {
            const bool shown = std::find(c.shown.begin(), c.shown.end(), edit) != c.shown.end();
            for (int id : {edit - 1, edit, edit + 20})
                EXPECT_EQ(Visible(dialog, id), shown) << c.type << " " << id;
        }
        Command(dialog, platform::IDCANCEL);
    }
    table.ChartType() = PieChart;
    table.GraphDiameter() = 200;
    // A pie does not show the bar thickness. It starts at 12 so that the change to 0 further down
    // proves OK reads the hidden edits too.
    table.BarThickness() = 12;
    platform::HWND dialog = Open(ChartDimensionsTemplate, ChartDimensionsProc);
    ASSERT_NE(dialog, nullptr);
    // Each dimension named by the field it edits; the pie's diameter with its keys.
    const std::pair<int, const char*> labels[] = {
        {6, "Epaisseur d'une barre :"}, {8, "Hauteur du graphique :"},  {10, "Diamètre du graphique :"},
        {12, "Taille des repères :"},   {14, "La&rgeur des barres :"}, {16, "Espacement des lignes :"},
        {18, "L&argeur des titres :"},  {20, "La&rgeur des barres :"}, {31, "F5 (Maj. + F5)"}};
    // Reads the labels the pie hides as well, since a hidden control keeps its text. The ampersand
    // marking an access key is part of that text and must match.
    for (const auto& [id, text] : labels)
        EXPECT_EQ(Text(dialog, id), FrenchText(text)) << id;
    EXPECT_EQ(Text(dialog, 11), "200");
    SetDlgItemString(dialog, 11, "240");
    // Edits 7 and 17 are hidden for a pie, yet OK stores them: "-3" becomes a bar thickness of 0
    // and "9" a line spacing of 9.
    SetDlgItemString(dialog, 7, "-3");
    SetDlgItemString(dialog, 17, "9");
    Command(dialog, platform::IDOK);
    EXPECT_EQ(table.GraphDiameter(), 240);
    EXPECT_EQ(table.BarThickness(), 0);
    EXPECT_EQ(table.LineSpacing(), 9);
    dialog = Open(ChartDimensionsTemplate, ChartDimensionsProc);
    ASSERT_NE(dialog, nullptr);
    SetDlgItemString(dialog, 11, "10");
    Command(dialog, platform::IDCANCEL);
    EXPECT_EQ(table.GraphDiameter(), 240);
}

// The barometer options: the boxes show the options, OK reads them back
// (the radios of a box off give 0) and Cancel keeps them.
TEST_F(ChartDialogWindowsTest, BarometerOptionsShowAndStoreTheOptions)
{
    // A copy by value, because Barometer() returns the shared options themselves and the lines
    // below write into them.
    const BarometerOptions saved = Barometer();
    Barometer().valuesShown = 1;
    Barometer().lighten = 2;
    Barometer().leftMinusRight = 1;
    table.Kind = 4;
    table.ChartType() = BarometerChart;
    table.LineSpacing() = 14;
    BarometerDialogState barometer{&table, nullptr, {}};
    platform::HWND dialog = CreateModelessDialog(BarometerOptionsTemplate, BarometerOptionsDialogProc,
                                                 reinterpret_cast<platform::LPARAM>(&barometer));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(IsDlgItemChecked(dialog, 51), 1);
    EXPECT_EQ(IsDlgItemChecked(dialog, 22), 1);
    EXPECT_EQ(IsDlgItemChecked(dialog, 19), 1);
    EXPECT_EQ(IsDlgItemChecked(dialog, 34), 1);
    // The test does not set the left columns: "1" is what Barometer() held on entry, so a change
    // left behind by another test would break this check.
    EXPECT_EQ(Text(dialog, 14), "1");
    EXPECT_EQ(Text(dialog, 15), "3;4");
    EXPECT_EQ(Text(dialog, 28), "14");
    // A juxtaposed table has no column numbers, and its own options enabled.
    EXPECT_FALSE(Visible(dialog, 29));
    EXPECT_EQ(IsDlgItemEnabled(dialog, 3), 1);
    (void)CheckDlgItem(dialog, 52, 0);
    // The handler of box 52 enables or disables control 19, so the click has to follow the change
    // of the tick.
    Command(dialog, 52);
    EXPECT_EQ(IsDlgItemEnabled(dialog, 19), 0);
    (void)CheckDlgItem(dialog, 22, 0);
    (void)CheckDlgItem(dialog, 23, 1);
    (void)CheckDlgItem(dialog, 34, 0);
    (void)CheckDlgItem(dialog, 33, 1);
    (void)CheckDlgItem(dialog, 54, 1);
    SetDlgItemString(dialog, 14, "1;2");
    SetDlgItemString(dialog, 28, "-2");
    Command(dialog, platform::IDOK);
    EXPECT_EQ(Barometer().valuesShown, 2);
    EXPECT_EQ(Barometer().lighten, 0);
    EXPECT_EQ(Barometer().leftMinusRight, 0);
    EXPECT_EQ(Barometer().left, "1;2");
    EXPECT_EQ(table.ThreeD(), 1);
    // The "-2" typed into edit 28 is stored as 0, the same rule for negative text as in the
    // dimensions dialog.
    EXPECT_EQ(table.LineSpacing(), 0);

    // The same state is used again with another table kind, which reverses both checks: control 29
    // was hidden for kind 4 and is now visible, and control 3 was enabled and is now disabled.
    table.Kind = 2;
    dialog = CreateModelessDialog(BarometerOptionsTemplate, BarometerOptionsDialogProc,
                                  reinterpret_cast<platform::LPARAM>(&barometer));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Visible(dialog, 29));
    EXPECT_EQ(IsDlgItemEnabled(dialog, 3), 0);
    SetDlgItemString(dialog, 14, "9");
    Command(dialog, platform::IDCANCEL);
    EXPECT_EQ(Barometer().left, "1;2");
    Barometer() = saved;
}

// The barometer dialog's caption and the labels of its three dimensions.
TEST_F(ChartDialogWindowsTest, BarometerOptionsNameTheirDimensions)
{
    table.ChartType() = BarometerChart;
    BarometerDialogState barometer{&table, nullptr, {}};
    platform::HWND dialog = CreateModelessDialog(BarometerOptionsTemplate, BarometerOptionsDialogProc,
                                                 reinterpret_cast<platform::LPARAM>(&barometer));
    ASSERT_NE(dialog, nullptr);
    // This dialog was not created through Open, so it is listed by hand for TearDown to destroy.
    opened.push_back(dialog);
    char caption[64] = {};
    (void)platform::GetWindowText(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Options d'affichage");
    const std::pair<int, const char*> labels[] = {
        {64, "Lar&geur de la zone de titre :"}, {65, "Largeur de la &zone des barres :"}, {66, "Espacement des lignes :"}};
    for (const auto& [id, text] : labels)
        EXPECT_EQ(Text(dialog, id), FrenchText(text)) << id;
    Command(dialog, platform::IDCANCEL);
}

// An empty heading of the difference column shows, and is stored as, "Index".
TEST_F(ChartDialogWindowsTest, BarometerIndexLabelLeftEmptyIsIndex)
{
    const BarometerOptions saved = Barometer();
    table.ChartType() = BarometerChart;
    BarometerDialogState barometer{&table, nullptr, {}};
    // The first pass shows an empty heading replaced on display, the second a heading of the
    // user's shown as it is. Both then clear the edit, so the "Index" stored by OK comes from the
    // rule for empty text.
    for (const char* stored : {"", "écart"})
    {
        Barometer().indexLabel = stored;
        platform::HWND dialog = CreateModelessDialog(BarometerOptionsTemplate, BarometerOptionsDialogProc,
                                                     reinterpret_cast<platform::LPARAM>(&barometer));
        ASSERT_NE(dialog, nullptr);
        opened.push_back(dialog);
        EXPECT_EQ(Text(dialog, 35), *stored ? stored : "Index");
        SetDlgItemString(dialog, 35, "");
        Command(dialog, platform::IDOK);
        EXPECT_EQ(Barometer().indexLabel, "Index") << stored;
    }
    Barometer() = saved;
}

// "Valeurs du tableau": the radio of the statistic, the non-responses; OK
// stores both ("&Valeur 0" unless "&Ignorer"), Cancel neither.
TEST_F(ChartDialogWindowsTest, NumbersValuesStoreTheStatisticAndTheNonResponses)
{
    table.Kind = 21;
    // In both cases checked here the radio's id is the mode plus 2: mode 6 ticks radio 8, and
    // radio 3 stores mode 1.
    table.CellContentMode() = 6;
    table.NonResponsesAsZero() = 0;
    // The creation parameter is the table itself, with no state structure around it.
    platform::HWND dialog = CreateModelessDialog(NumbersValuesTemplate, NumbersValuesDialogProc,
                                                 reinterpret_cast<platform::LPARAM>(&table));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(IsDlgItemChecked(dialog, 8), 1);
    EXPECT_EQ(IsDlgItemChecked(dialog, 20), 1);
    (void)CheckDlgItem(dialog, 8, 0);
    (void)CheckDlgItem(dialog, 3, 1);
    (void)CheckDlgItem(dialog, 20, 0);
    (void)CheckDlgItem(dialog, 21, 1);
    Command(dialog, platform::IDOK);
    EXPECT_EQ(table.CellContentMode(), 1);
    EXPECT_EQ(table.NonResponsesAsZero(), 1);
    // A second dialog on the same table must open on the values just stored, which checks the
    // reading and the writing against each other.
    dialog = CreateModelessDialog(NumbersValuesTemplate, NumbersValuesDialogProc,
                                  reinterpret_cast<platform::LPARAM>(&table));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(IsDlgItemChecked(dialog, 3), 1);
    EXPECT_EQ(IsDlgItemChecked(dialog, 21), 1);
    (void)CheckDlgItem(dialog, 3, 0);
    (void)CheckDlgItem(dialog, 9, 1);
    Command(dialog, platform::IDCANCEL);
    EXPECT_EQ(table.CellContentMode(), 1);
}
