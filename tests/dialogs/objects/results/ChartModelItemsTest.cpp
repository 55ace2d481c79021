/*
 * Checks the picture menus that offer chart models and table styles, using the catalogue and
 * styles installed in the build tree. The fixture points the program folder there, loads the
 * settings and provides the result settings through which the pictures are found. The tests then
 * build the menu items and compare their names, rows and pictures with the chart names the card
 * classes give and with the program's own styles. The program folder and the chart models are
 * shared by the process, so they are reset after each test.
 */
#include "dialogs/objects/results/ChartModelItems.h"
#include "dialogs/objects/results/TableStyleDialog.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "objects/cards/compound/CompoundObject.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/results/ChartModels.h"
#include "platform/image/Bitmap.h"
#include "platform/sys/KnownFolders.h"
#include "shell/settings/SetupResultSettings.h"
#include "shell/settings/Setup.h"
#include "objects/results/ResultSettings.h"
#include "ui/sys/SettingsFiles.h"
#include "SuiteResources.h"
#include "ui/draw/PlatformObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace {

// The catalogue as the program installed in the build tree finds it: its
// program folder, its data folder "Fichiers", the pictures by the media search.
class InstalledChartModelsTest : public ::testing::Test
{
protected:
    // The folder is set before the settings are loaded, so that loading already works with the
    // program folder of the build tree.
    void SetUp() override
    {
        platform::SetProgramFolder(TALVEK_PROGRAM_FOLDER);
        setup.LoadContents();
    }
    void TearDown() override
    {
        // Drops the models of this catalogue so that a later test in the same process does not
        // find them.
        SetChartModels({});
        platform::SetProgramFolder("");
    }

    // Returns the names offered for a card kind and checks each picture on the way: present, 32
    // pixels wide and not blank. The set merges equal names while rows gets one entry per item, so
    // a caller can compare the two sizes to detect a name offered twice.
    static std::set<std::string> Offered(unsigned kind, std::vector<int>* rows = nullptr)
    {
        std::set<std::string> names;
        for (const SelectMenuIcon::Item& item : BuildChartModelItems(kind))
        {
            EXPECT_NE(item.image, nullptr) << item.name.GetText();
            if (item.image)
            {
                EXPECT_EQ(item.image->Width(), 32) << item.name.GetText();
                // Something is drawn: not every pixel is the white background.
                bool drawn = false;
                // Both loops stop at the first pixel that is not white. The mask leaves the alpha
                // byte out, so white counts as background whatever its opacity.
                for (int y = 0; y < item.image->Height() && !drawn; ++y)
                    for (int x = 0; x < item.image->Width() && !drawn; ++x)
                        drawn = (item.image->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
                EXPECT_TRUE(drawn) << item.name.GetText();
            }
            names.insert(item.name.GetText());
            if (rows)
                rows->push_back(item.row);
        }
        return names;
    }

    ::Setup setup;
    // The pictures are found by the settings' media search.
    SetupResultSettings resultSettings{setup};
    // Declared after the settings it points to, so it is removed before they are destroyed.
    ScopedService<ResultSettings> resultService{&resultSettings};
};

// The names expected come from the card classes themselves, for the types numbered 1 to last.
// Comparing whole sets catches both a chart without a menu item and an item that no card draws.
TEST_F(InstalledChartModelsTest, EveryCardKindIsOfferedEachChartItsCardsDraw)
{
    struct Case
    {
        unsigned kind;
        int last;
        String (*name)(int);
    };
    const Case cases[] = {
        {KindVariableCard, 12, &VariableObject::ChartNameOfType},
        {KindGroupCard, 12, &GroupObject::ChartModelName},
        {KindCompoundTable, 11, &CompoundObject::ChartNameOfKind},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        std::set<std::string> expected;
        for (int kind = 1; kind <= c.last; ++kind)
            expected.insert(c.name(kind).GetText());
        EXPECT_EQ(Offered(c.kind), expected);
    }
}

TEST_F(InstalledChartModelsTest, TheGroupMapStandsForItsKindInTheThirdRow)
{
    std::vector<int> rows;
    const std::set<std::string> names = Offered(KindGroupCard, &rows);
    // Equal sizes mean that no name is offered twice for the group card.
    ASSERT_EQ(rows.size(), names.size());
    // The same model name has a different type number in each card kind: 11, 10 and 12. A number
    // is therefore meaningful only together with its kind.
    EXPECT_EQ(FindModelType(KindGroupCard, "mapping0"), 11);
    EXPECT_EQ(FindModelType(KindCompoundTable, "mapping0"), 10);
    EXPECT_EQ(FindModelType(KindVariableCard, "mapping0"), 12);
    EXPECT_EQ(GroupObject::ChartKind("mapping0"), 11);
    const std::vector<SelectMenuIcon::Item> items = BuildChartModelItems(KindGroupCard);
    const auto map = std::find_if(items.begin(), items.end(), [](const auto& item) { return item.name == "mapping0"; });
    ASSERT_NE(map, items.end());
    // Rows count from 0, so 2 is the third one.
    EXPECT_EQ(map->row, 2);
    EXPECT_EQ(items.front().row, 0);
    // No kind without a section (characteristics cards choose no model).
    EXPECT_TRUE(BuildChartModelItems(KindCharacteristics).empty());
}

// The program's own table styles: each offered after "no style" with a
// picture drawn in its colours, as large as the picture for no style.
TEST_F(InstalledChartModelsTest, TheInstalledTableStylesAreOfferedWithTheirPictures)
{
    // The style pictures are drawn by the program, not read as they are, so the resources and
    // drawing objects must be ready before the items are built.
    resources::RegisterSuiteResources();
    StartDrawingObjects(96);
    const std::vector<SelectMenuIcon::Item> items = BuildTableStyleItems();
    std::vector<std::string> names;
    std::vector<int> rows;
    for (const SelectMenuIcon::Item& item : items)
    {
        names.push_back(item.name.GetText());
        rows.push_back(item.row);
        // ASSERT because the sizes below are read through the pointer. Item 0, the "no style"
        // entry, is checked first and then serves as the reference for the others.
        ASSERT_NE(item.image, nullptr) << item.name.GetText();
        EXPECT_EQ(item.image->Width(), items[0].image->Width()) << item.name.GetText();
        EXPECT_EQ(item.image->Height(), items[0].image->Height()) << item.name.GetText();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"", "Bleu", "Vert", "Gris", "Orange", "Quadrillage"}));
    EXPECT_EQ(rows, (std::vector<int>{0, 0, 0, 0, 0, 1})) << "the rows of the styles' lines";
    // The blue style's titles are blue (#1F4E79) in its picture.
    bool blue = false;
    const platform::Bitmap& picture = *items[1].image;
    for (int y = 0; y < picture.Height() && !blue; ++y)
        for (int x = 0; x < picture.Width() && !blue; ++x)
        {
            const std::uint32_t argb = picture.GetPixel(x, y);
            // All three channels of one pixel must be within 23 of the colour, which allows for
            // smoothed edges: red 8 to 54, green 55 to 101, blue 98 to 144. The casts to int
            // matter, since an unsigned difference below zero would wrap to a huge value.
            blue = std::abs(static_cast<int>(argb >> 16 & 0xFF) - 0x1F) < 24 &&
                   std::abs(static_cast<int>(argb >> 8 & 0xFF) - 0x4E) < 24 &&
                   std::abs(static_cast<int>(argb & 0xFF) - 0x79) < 24;
        }
    EXPECT_TRUE(blue);
    StopDrawingObjects();
}

} // namespace
