/*
 * Checks the reading of table styles from XML and the result settings service laid over a Setup.
 * The first test feeds text through an in-memory stream; the second fills a Setup, installs the
 * services and compares what they hand out with the Setup's own data.
 */
#include "shell/settings/SetupResultSettings.h"

#include "core/Service.h"
#include "core/io/InputStream.h"
#include "shell/settings/SettingsServices.h"
#include "shell/settings/Setup.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Copies by length and not up to a zero byte, so an embedded zero would show in a comparison.
std::string Text(const String& text)
{
    return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

TEST(SetupResultSettings, ReadsTheStylesWithAnIdOfEveryTablesElement)
{
    String source("<?xml version=\"1.0\"?>\r\n<root><palettes/>"
                  "<tableaux><style id=\"A\" color1=\"#0000FF\"><name><EN>Blue</EN><FR>Bleu</FR></name>"
                  "<title><row background-color=\"#1\"/></title></style>"
                  "<style img=\"x.png\"/><style id=\"B\"/></tableaux></root>");
    BufferInputStream input(source);
    std::vector<TableStyle> styles;
    ASSERT_TRUE(ReadTableStyles(input, "EN", styles));
    // Three styles are in the source; the one without an id is skipped.
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_EQ(Text(styles[0].id), "A");
    EXPECT_EQ(Text(styles[0].name), "Blue");
    // The text gives red, green, blue, while the number holds blue in its high byte: "#0000FF"
    // becomes 0xFF0000.
    EXPECT_EQ(styles[0].colours[0], 0xFF0000);
    ASSERT_TRUE(styles[0].title.row);
    // "#1" is a marker and no colour value; it is read as TableColourUnit.
    EXPECT_EQ(styles[0].title.row->background, TableColourUnit);
    EXPECT_EQ(Text(styles[1].id), "B");

    String notXml("tableaux");
    BufferInputStream bad(notXml);
    std::vector<TableStyle> none;
    EXPECT_FALSE(ReadTableStyles(bad, "FR", none));
    EXPECT_TRUE(none.empty());
}

TEST(SetupResultSettings, InstalledOverTheSettingsColoursAndPalettes)
{
    ::Setup setup;
    setup.colours = {0x111111, 0x222222};
    setup.catalogue.palettes.push_back(Palette{"P", {0x333333}});
    InstallSettingsServices(setup);
    ResultSettings* settings = Service<ResultSettings>::Find();
    ASSERT_NE(settings, nullptr);
    // Comparing addresses shows that the list is the Setup's own and not a copy.
    EXPECT_EQ(&settings->GetColourList(), &setup.colours);
    EXPECT_EQ(settings->GetPaletteCount(), 1);
    EXPECT_EQ(settings->GetPaletteColours(0), (std::vector<std::uint32_t>{0x333333}));
    // An index past the last palette gives an empty list.
    EXPECT_TRUE(settings->GetPaletteColours(1).empty());
    EXPECT_EQ(settings->GetBuiltInColour(3), Setup::GetColour(3));
    EXPECT_EQ(Text(settings->GetLanguageCode()), "FR");
    EXPECT_TRUE(settings->FindMediaFile("").IsEmpty());
    // The service refers to the local Setup, so it has to go first.
    Service<ResultSettings>::Install(nullptr);
}

} // namespace
