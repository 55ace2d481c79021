/*
 * Tests the chart page of the variable cards' property sheet by driving its controls and reading
 * the cards back afterwards. The tests go through RunGraphic, which opens the sheet on
 * "Graphique", runs a step on the live page, ends the sheet with a button and notes whether the
 * page asked for the card options. The chart models, the library entries and the numeric flag are
 * shared by the whole process. The fixture therefore prepares the models and the flag before a
 * test, and afterwards empties the entries and puts the models back.
 */
#include "tests/dialogs/objects/ResultCardFixture.h"

#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/variable/VariableContentPage.h"
#include "dialogs/objects/variable/VariableDialog.h"
#include "dialogs/objects/variable/VariableGraphicPage.h"
#include "objects/charts/ChartLibrary.h"
#include "objects/results/ChartModels.h"
#include "platform/sys/KnownFolders.h"
#include "tests/support/TestOutput.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using Graphic = VariableGraphicPage;
using Click = dialogtest::Driven<Dialog>;
using dialogtest::IsShown;
using objectsheettest::SteppedPropertySheet;

// The library's parameter entry: appends to the options it is given.
// What the library's parameter entry was given last: the model and its
// buffer's size, the options' buffer size.
struct LibraryCall
{
    std::string model;
    std::size_t modelSize = 0;
    std::size_t optionsSize = 0;
};
// The entry is a plain function without a context argument, so what it was given reaches the test
// through this variable.
LibraryCall lastLibraryCall;

// Returns 1 after changing both buffers, or 0 with both left as they were when the options have no
// room. The call is recorded in either case.
int AppendingParameters(char* model, std::size_t modelSize, const char* data, char* options, std::size_t size)
{
    (void)data;
    // The name is copied into a std::string before the strncpy below overwrites the buffer, so the
    // test can still see the incoming "lib0".
    lastLibraryCall = {model, modelSize, size};
    const std::size_t used = std::strlen(options);
    const char added[] = ";edited";
    // sizeof counts the terminating zero: ";edited" takes 8 bytes, so after "a=1" the buffer must
    // hold 3 + 8 = 11. The memcpy then writes the new terminator along with the text.
    if (used + sizeof(added) > size)
        return 0;
    std::memcpy(options + used, added, sizeof(added));
    // The library may choose another model of its own.
    std::strncpy(model, "lib1", modelSize - 1);
    return 1;
}

class VariableGraphicPageTest : public objectsheettest::ResultCardTest
{
protected:
    void SetUp() override
    {
        ResultCardTest::SetUp();
        // The flag outlives a sheet and one test turns it on; without this reset, the picker a
        // test sees would depend on the tests run before it.
        VariableDialog::NumericShown() = false;
        // Saved before the table is replaced. "lib0" is appended to a copy, so the models already
        // known stay available beside it.
        savedModels = GetChartModels();
        GraphicModel drawn;
        drawn.mask = ChartModelsVariables;
        drawn.name = "lib0";
        drawn.type = 13;
        std::vector<GraphicModel> models = savedModels;
        models.push_back(drawn);
        SetChartModels(std::move(models));
    }
    // Neither AppendingParameters nor "lib0" may stay installed for the next test, so both tables
    // are put back before the base class tears down.
    void TearDown() override
    {
        SetChartLibrary(ChartLibraryEntries());
        SetChartModels(savedModels);
        ResultCardTest::TearDown();
    }
    // The sheet on "Graphique" with the step on its page object and window.
    int RunGraphic(const std::function<void(Graphic&, Window&)>& step, unsigned button = platform::IDOK)
    {
        SteppedPropertySheet propertySheet(sheet, KindVariableCard, Literal("Graphique"));
        const int index = propertySheet.GetStartPage();
        auto* page = dynamic_cast<Graphic*>(&propertySheet.GetPage(index));
        EXPECT_NE(page, nullptr);
        // EXPECT_NE reports but does not stop, and the ASSERT forms need a void function, so this
        // return keeps the null page from being used below.
        if (page == nullptr)
            return -1;
        lastCardOptions = false;
        const int result = RunOn(propertySheet, index, [&](Window& window) { step(*page, window); }, button);
        // The page is reached through the local propertySheet, so its answer is copied out before
        // that sheet is destroyed.
        lastCardOptions = page->WantsCardOptions();
        return result;
    }
    std::vector<GraphicModel> savedModels;
    bool lastCardOptions = false;
};

TEST_F(VariableGraphicPageTest, AChangeOnTheChartPageTurnsTheChartOnWithoutVisitingTheContent)
{
    VariableObject* card = AddCard("SEXE");
    card->SetProperty(146, Variant(0));
    // Looking only changes nothing.
    EXPECT_EQ(RunGraphic([](Graphic&, Window&) {}), platform::IDOK);
    EXPECT_EQ(card->GetProperty(146).ToInt(), 0);
    EXPECT_EQ(RunGraphic([](Graphic&, Window& page) {
                  // The state is set first and 243 is expected to end at 1, so the click is there
                  // to tell the page of the change, not to flip the box.
                  page.CheckItem(Graphic::LegendId, true);
                  Click::Click(page, Graphic::LegendId);
              }),
              platform::IDOK);
    EXPECT_EQ(card->GetProperty(146).ToInt(), 1);
    EXPECT_EQ(card->GetProperty(243).ToInt(), 1);
    // Cancel writes nothing.
    card->SetProperty(146, Variant(0));
    // The click alone counts as a change that would turn the chart on, as in the run above;
    // leaving with Cancel must still keep 146 at 0.
    EXPECT_EQ(RunGraphic([](Graphic&, Window& page) { Click::Click(page, Graphic::LegendId); }, platform::IDCANCEL),
              platform::IDCANCEL);
    EXPECT_EQ(card->GetProperty(146).ToInt(), 0);
}

TEST_F(VariableGraphicPageTest, ANumericCardOpensOnTheNumericPickerAndTheChoiceStaysForTheNextCard)
{
    VariableObject* age = AddCard("AGE");
    // The rest of the test builds on this value of a new AGE card, so the test stops here if it
    // differs.
    ASSERT_EQ(age->GetProperty(250).ToInt(), 16);
    EXPECT_EQ(RunGraphic([](Graphic&, Window& page) {
                  EXPECT_TRUE(IsShown(page, Graphic::NumericChartId));
                  EXPECT_FALSE(IsShown(page, Graphic::NominalChartId));
                  EXPECT_EQ(page.GetComboSelection(Graphic::FamilyId), 1);
              }),
              platform::IDOK);
    // SetUp cleared the flag, so it was the opening on a numeric card that set it.
    EXPECT_TRUE(VariableDialog::NumericShown());
    // Choosing the family by hand shows the other picker and is kept.
    EXPECT_EQ(RunGraphic([](Graphic&, Window& page) {
                  Choose(page, Graphic::FamilyId, 0);
                  EXPECT_TRUE(IsShown(page, Graphic::NominalChartId));
                  EXPECT_FALSE(IsShown(page, Graphic::NumericChartId));
              }),
              platform::IDOK);
    EXPECT_FALSE(VariableDialog::NumericShown());
    VariableObject* sex = AddCard("SEXE");
    // With AGE gone the sheet opens on SEXE alone, after a run that left the flag false.
    sheet.RemoveObject(age);
    EXPECT_EQ(RunGraphic([](Graphic&, Window& page) { EXPECT_TRUE(IsShown(page, Graphic::NominalChartId)); }),
              platform::IDOK);
    (void)sex;
}

TEST_F(VariableGraphicPageTest, TheChartKindDecidesWhichOptionsShow)
{
    // One row for each chart name with the option groups expected to show. "colimg0", for example,
    // keeps the display options and adds the picture, while "boxplot0" replaces them with the
    // quartiles.
    struct Case
    {
        const char* chart;
        bool display;
        bool box;
        bool map;
        bool picture;
        bool filled;
    };
    const Case cases[] = {
        {"", false, false, false, false, false},        {"col0", true, false, false, false, false},
        {"boxplot0", false, true, false, false, false}, {"mapping0", false, false, true, false, false},
        {"colimg0", true, false, false, true, false},   {"radar0", true, false, false, false, true},
    };
    VariableObject* card = AddCard("SEXE");
    for (const Case& c : cases)
    {
        // The name is written on the card before the sheet opens, so the page has to work out what
        // to show while loading.
        card->nominalChart = c.chart;
        EXPECT_EQ(RunGraphic([&](Graphic&, Window& page) {
                      EXPECT_EQ(IsShown(page, Graphic::NamesId), c.display) << c.chart;
                      EXPECT_EQ(IsShown(page, Graphic::LegendId), c.display) << c.chart;
                      EXPECT_EQ(IsShown(page, Graphic::QuartilesId), c.box) << c.chart;
                      EXPECT_EQ(IsShown(page, Graphic::MapId), c.map) << c.chart;
                      EXPECT_EQ(IsShown(page, Graphic::PictureId), c.picture) << c.chart;
                      EXPECT_EQ(IsShown(page, Graphic::FilledId), c.filled) << c.chart;
                      // This box belongs to two groups: it is hidden for the empty name and
                      // "mapping0" and shown for the other four.
                      EXPECT_EQ(IsShown(page, Graphic::ShowLabelId), c.display || c.box) << c.chart;
                  }),
                  platform::IDOK);
    }
    // Choosing a box plot shows its options at once; the standard deviations follow their box.
    card->nominalChart = "col0";
    card->SetProperty(247, Variant(0));
    EXPECT_EQ(RunGraphic([](Graphic& graphic, Window& page) {
                  graphic.ChooseChart(Graphic::NominalChartId, String("boxplot0"));
                  EXPECT_TRUE(IsShown(page, Graphic::MeanId));
                  EXPECT_FALSE(IsShown(page, Graphic::NamesId));
                  // 247 was 0 when the page loaded, so the mean is unticked and the deviations
                  // start disabled. Ticking the mean must enable them at once, before OK.
                  EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(Graphic::DeviationsId).GetHandle()));
                  page.CheckItem(Graphic::MeanId, true);
                  Click::Click(page, Graphic::MeanId);
                  EXPECT_TRUE(platform::IsWindowEnabled(page.GetItem(Graphic::DeviationsId).GetHandle()));
              }),
              platform::IDOK);
    EXPECT_EQ(card->nominalChart, String("boxplot0"));
    EXPECT_EQ(card->GetProperty(247).ToInt(), 1);
}

TEST_F(VariableGraphicPageTest, TheMapButtonClosesTheSheetAsOkAndAsksForTheCardOptions)
{
    VariableObject* card = AddCard("SEXE");
    card->nominalChart = "mapping0";
    card->SetProperty(60, Variant(0));
    // The harness cancels after the step: the sheet was applied by the button before that.
    (void)RunGraphic(
        [](Graphic&, Window& page) {
            EXPECT_TRUE(IsShown(page, Graphic::MapId));
            page.CheckItem(Graphic::BesideId, false);
            page.CheckItem(Graphic::BelowId, true);
            Click::Click(page, Graphic::MapId);
        },
        platform::IDCANCEL);
    EXPECT_TRUE(lastCardOptions);
    EXPECT_EQ(card->GetProperty(60).ToInt(), 1);
    EXPECT_EQ(RunGraphic([](Graphic&, Window&) {}), platform::IDOK);
    // The request belongs to one run of the sheet: a run closed without the map button must not
    // report it again.
    EXPECT_FALSE(lastCardOptions);
}

TEST_F(VariableGraphicPageTest, TheLibraryButtonEditsTheOptionsOnlyWhenTheLibraryOffersItsEntry)
{
    VariableObject* card = AddCard("SEXE");
    card->nominalChart = "lib0";
    card->SetProperty(80, Variant(String("a=1")));
    // The card already uses the library's model, but no parameter entry is installed, so the
    // button has nothing to call and stays hidden.
    EXPECT_EQ(RunGraphic([](Graphic&, Window& page) { EXPECT_FALSE(IsShown(page, Graphic::LibraryId)); }),
              platform::IDOK);
    ChartLibraryEntries entries;
    entries.getParameters = AppendingParameters;
    SetChartLibrary(entries);
    EXPECT_EQ(RunGraphic([](Graphic&, Window& page) {
                  EXPECT_TRUE(IsShown(page, Graphic::LibraryId));
                  Click::Click(page, Graphic::LibraryId);
              }),
              platform::IDOK);
    EXPECT_EQ(card->GetProperty(80).ToString(), String("a=1;edited"));
    EXPECT_EQ(lastLibraryCall.model, "lib0") << "the model shown on the button";
    // The entry limits its writes by the two sizes it receives, so they must match the buffers the
    // page really passes.
    EXPECT_EQ(lastLibraryCall.modelSize, 255u);
    EXPECT_EQ(lastLibraryCall.optionsSize, 32768u);
    EXPECT_EQ(card->nominalChart, String("lib1")) << "the library's model is taken on the button";
    // The animated models' entry does not serve the drawn ones.
    entries.getParameters = nullptr;
    entries.getFlashParameters = AppendingParameters;
    SetChartLibrary(entries);
    EXPECT_EQ(RunGraphic([](Graphic&, Window& page) { EXPECT_FALSE(IsShown(page, Graphic::LibraryId)); }),
              platform::IDOK);
}

// The library loaded from the program's Modules folder: its parameter entry
// found by name edits the options; without the file "..." is hidden.
TEST_F(VariableGraphicPageTest, TheChartLibraryOfTheModulesFolderServesTheLibraryButton)
{
    const std::filesystem::path folder = testsupport::PerTestOutput("charts-program");
    // A library file left by an earlier run would be found in the pass that expects none.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Modules");
    platform::SetProgramFolder(folder.string());
    VariableObject* card = AddCard("SEXE");
    card->nominalChart = "lib0";
    // The order matters: the file copied in the second pass stays in the folder, so the pass
    // without it has to come first.
    for (bool present : {false, true})
    {
        SCOPED_TRACE(present);
        if (present)
            std::filesystem::copy_file(TEST_CHARTS_PLUGIN, folder / "Modules" / "QvnCharts.so",
                                       std::filesystem::copy_options::overwrite_existing);
        // Loading comes after the copy, since the file must be in place by then, and the unload at
        // the end of the pass lets the next one start afresh.
        LoadChartLibrary();
        EXPECT_EQ(GetChartLibrary().getParameters != nullptr, present);
        card->SetProperty(80, Variant(String("a=1")));
        // Starts as the opposite of what is expected, so the check after the run fails if the step
        // was not executed.
        bool shown = !present;
        EXPECT_EQ(RunGraphic([&](Graphic&, Window& page) {
                      shown = IsShown(page, Graphic::LibraryId);
                      if (shown)
                          Click::Click(page, Graphic::LibraryId);
                  }),
                  platform::IDOK);
        EXPECT_EQ(shown, present);
        EXPECT_EQ(card->GetProperty(80).ToString(), String(present ? "a=1;stub" : "a=1"));
        UnloadChartLibrary();
    }
    // The fixture does not look after the program folder, so the test resets it itself.
    platform::SetProgramFolder("");
}

} // namespace
