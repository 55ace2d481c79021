/*
 * Feeds small literal texts and scratch files to the readers of the program's data files and
 * compares the parsed result with hand-worked values. The text tests need no disk: language rows,
 * colour lists, lengths, percents and a contents catalogue go in as strings and come back as
 * structures, and several are written out and read again. The file lookups take a DataFolders
 * filled by the test, and most of them run over a ScratchFolder that holds the files to find. The
 * decimal separators are shared between tests, so the fixture for lengths sets them again when it
 * goes.
 */
#include "shell/datafiles/ColourTables.h"
#include "shell/datafiles/ContentsCatalogue.h"
#include "shell/datafiles/FileLookups.h"
#include "shell/datafiles/Languages.h"
#include "shell/datafiles/LengthsAndPercents.h"

#include "core/MissingValue.h"
#include "core/io/InputStream.h"
#include "core/text/NumberText.h"
#include "core/text/StdString.h"
#include "tests/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

namespace
{

// Six rows go in and four stay. "ENG" falls because its code has three letters, and "fr" because
// FR is already there, case being ignored. DE, PO and ES then come from the built-in languages; EN
// is not added a second time, since the text has already given it.
TEST(LanguagesTest, RowsKeptOnlyWithTwoLetterNewCodesAndBuiltInsLast)
{
    // The literal is cut after \xE7 because a hexadecimal escape takes as many hex digits as
    // follow it, and the "a" of "ais" would be swallowed. The US row stops after its first name,
    // so a row with missing later fields is still kept.
    const std::vector<LangParams> rows = ReadLanguageList(
        "FR=000=windows-1252=FR=Fran\xE7" "ais=French=Franz=Frances=Frances\r\n"
        "ENG=000=windows-1252=EN=Anglais\r\n"
        "fr=000=windows-1252=FR=Doublon\r\n"
        "AR=178=windows-1256=AR=Arabe=Arabic=Arabisch=Arabe=Arabe=Culture arabe\r\n"
        "US=000=windows-1252=US=Am\xE9ricain\r\n"
        "EN=000=windows-1252=EN=Anglais=English=English=Ingles=Ingles\r\n");
    std::vector<std::string> codes;
    for (const LangParams& row : rows)
        codes.push_back(ToStdString(row.code));
    ASSERT_EQ(codes, (std::vector<std::string>{"FR", "AR", "US", "EN", "DE", "PO", "ES"}));
    EXPECT_EQ(ToStdString(rows[0].names[0]), "Fran\xE7" "ais");
    EXPECT_EQ(rows[1].charset, 178);
    // The culture is the field after the five names, which is why only the AR row, with all ten
    // fields, can show one here.
    EXPECT_EQ(ToStdString(rows[1].culture), "Culture arabe");
    EXPECT_EQ(ToStdString(rows.back().names[4]), "Espa\xF1ol");
    // Decimal character by resource code.
    EXPECT_EQ(rows[0].decimalChar, ',');
    // US and EN take the point while FR and AR take the comma.
    EXPECT_EQ(rows[2].decimalChar, '.');
    EXPECT_EQ(rows[3].decimalChar, '.');
    EXPECT_EQ(rows[1].decimalChar, ',');
    EXPECT_EQ(ToStdString(RightToLeftAttributes("AR")), "dir=\"RTL\" lang=\"AR\"");
    EXPECT_EQ(ToStdString(RightToLeftAttributes("HE")), "dir=\"RTL\" lang=\"HE\"");
    EXPECT_EQ(ToStdString(RightToLeftAttributes("FR")), "");
}

TEST(LanguagesTest, CulturesSkipTheirMarkAndSetTheTitle)
{
    // An empty text leaves the built-in languages alone in the list, so the rows below do not
    // depend on any input.
    std::vector<LangParams> rows = ReadLanguageList("");
    String title;
    // The three leading bytes are the UTF-8 byte order mark. Unless they are skipped, the first
    // key would not compare equal to TITRE and the title would stay empty. XX has no row in the
    // list, and its line is passed over without adding one.
    ApplyCultures("\xEF\xBB\xBFTITRE=Cultures\r\nEN=Anglo-saxonne\r\nXX=personne\r\n", rows, title);
    EXPECT_EQ(ToStdString(title), "Cultures");
    EXPECT_EQ(ToStdString(rows[static_cast<std::size_t>(FindLanguageRow(rows, "en"))].culture), "Anglo-saxonne");
    ASSERT_FALSE(rows.empty());
    // A language the text does not mention keeps its empty culture.
    EXPECT_EQ(ToStdString(rows[0].culture), "");
}

TEST(ColourTablesTest, ParsedTablesAlwaysHold56Entries)
{
    // Two colours are given and the other 54 places are filled from the built-in table at the same
    // index, so places 2 and 55 show built-in values.
    ColourTable two = ParseColourTable("FF0000,00FF00");
    ASSERT_EQ(two.size(), 56u);
    EXPECT_EQ(two[0], 0xFF0000u);
    EXPECT_EQ(two[1], 0x00FF00u);
    EXPECT_EQ(two[2], 0xC0FFFFu);
    EXPECT_EQ(two[55], 0x808080u);
    // Sixty entries are four too many; the table is cut at 56, so code that indexes up to 55 can
    // rely on the size either way.
    std::string sixty;
    for (int i = 0; i < 60; ++i)
        sixty += (i ? "," : "") + std::string("000001");
    EXPECT_EQ(ParseColourTable(sixty.c_str()).size(), 56u);
    // An entry that is not hexadecimal keeps the built-in colour of its place.
    const ColourTable bad = ParseColourTable("zz,12345G, 0000FF ");
    // "zz" has no hex digit and "12345G" goes wrong at its last character, yet both fall back
    // whole: no part of a bad entry is used. The third entry is good once the spaces around it are
    // dropped.
    EXPECT_EQ(bad[0], 0xFF8080u);
    EXPECT_EQ(bad[1], 0x602080u);
    EXPECT_EQ(bad[2], 0x0000FFu);
    // Fourteen characters are two entries of six digits, each with its comma.
    EXPECT_EQ(ToStdString(FormatColourTable(GetBuiltInColours())).substr(0, 14), "FF8080,602080,");
}

TEST(ColourTablesTest, CycledEntries)
{
    struct Case
    {
        long long index;
        std::size_t entry;
    };
    const ColourTable& table = GetBuiltInColours();
    // Entry 0 is used for index 0 alone; beyond 55 the cycle runs over entries 1 to 55, as (index
    // - 1) % 55 + 1. So 56 gives 55 % 55 + 1 = 1, 110 gives 54 + 1 = 55, and 111 gives 1 again. A
    // negative index counts by its size: -3 gives 3.
    const Case cases[] = {{0, 0}, {55, 55}, {56, 1}, {110, 55}, {111, 1}, {-3, 3}, {-2147483648LL, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        // The smallest 32-bit integer has no positive counterpart in 32 bits, so its entry is
        // worked out here in long long: 2147483647 % 55 is 12, which gives entry 13. The 0 in its
        // table row is not used.
        const std::size_t expected = c.index == -2147483648LL ? (2147483648LL - 1) % 55 + 1 : c.entry;
        EXPECT_EQ(GetCycledEntry(table, c.index), table[expected]);
    }
    // A table of one colour gives that colour for an index far past its end, and an empty table
    // gives 0 instead of being read.
    EXPECT_EQ(GetCycledEntry(ColourTable{0x123456}, 40), 0x123456u);
    EXPECT_EQ(GetCycledEntry(ColourTable{}, 4), 0u);
    // The fixed colours cycle over 1 to 15 in the same manner: 16 and 31 come back to 1, while 30
    // and -15 both land on 15.
    EXPECT_EQ(GetFixedColour(16), GetFixedColour(1));
    EXPECT_EQ(GetFixedColour(30), 0xC0C0C0u);
    EXPECT_EQ(GetFixedColour(31), GetFixedColour(1));
    EXPECT_EQ(GetFixedColour(-15), 0xC0C0C0u);
}

class LengthsTest : public ::testing::Test
{
protected:
    // The separators set by a test outlive it. Doing this in the destructor covers a test that
    // stops early on a failed assertion too.
    ~LengthsTest() override { SetDecimalChars('*', '.'); }
};

TEST_F(LengthsTest, ParseLengths)
{
    struct Case
    {
        const char* text;
        int length;
    };
    // Lengths are whole hundredths of a centimetre: 2.5 cm is 250, 3 mm is 30 and 1 m is 10000. A
    // number without a unit counts as centimetres, comma and point are both read, the minus sign
    // is dropped, and a text without a number gives 0.
    const Case cases[] = {
        {"2.5cm", 250}, {"2.5", 250}, {"-3mm", 30}, {"1m", 10000}, {"2,5 cm", 250}, {"", 0}, {"abc", 0}, {"0,05 cm", 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseLength(c.text), c.length);
    }
}

TEST_F(LengthsTest, FormattedTextsReadBack)
{
    for (char decimal : {',', '.'})
    {
        SCOPED_TRACE(decimal);
        // Formatting follows this setting, so each text is checked and read back under both
        // separators.
        SetDecimalChars(decimal, '.');
        const std::string mark(1, decimal);
        EXPECT_EQ(ToStdString(FormatPercent(26.4071, 1)), "26" + mark + "4%");
        EXPECT_EQ(ToStdString(FormatLength(250)), "2" + mark + "5 cm");
        EXPECT_EQ(ParseLength(FormatLength(250)), 250);
        EXPECT_DOUBLE_EQ(ParsePercent(FormatPercent(0.1, 1)), 0.1);
        EXPECT_DOUBLE_EQ(ParsePercent(FormatPercent(1234.5, 1)), 1234.5);
    }
    // A missing value is written as an empty text, not as a number.
    EXPECT_EQ(ToStdString(FormatPercent(MissingValue, 1)), "");
    EXPECT_EQ(ParsePercent("pas un nombre"), 0);
    // The loop has left the point as decimal character, yet the comma is still read as one, and
    // the space between the thousands is skipped.
    EXPECT_DOUBLE_EQ(ParsePercent("1 234,5 %"), 1234.5);
}

TEST(ContentsCatalogueTest, ReadsEverySection)
{
    // Beside the sections to read, the text holds things to pass over: the older <graphs> section,
    // a <skin> inside an unknown section, and unknown elements within a skin and a pictogram. Any
    // of them let through would upset the counts below.
    const String xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n"
        "<palettes><palette><name><EN>Sea</EN><FR>Mer</FR></name><colors>010203,040506</colors></palette></palettes>\n"
        "<multimedia><rep name=\"Images\"><FR>Les images</FR></rep></multimedia>\n"
        "<graphs><variables><graph name=\"old\"/></variables></graphs>\n"
        "<xgraphs><variables><graph name=\"Barres\" img=\"b.png\" oldvalue=\"3\"/></variables>"
        "<compounds><graph name=\"Mix\" line=\"4\"/></compounds></xgraphs>\n"
        "<unknown><skin name=\"hidden\"/></unknown>\n"
        "<skins><skin name=\"Bleu\" img=\"bleu.png\" css=\"b.css\" offsetbkg=\"12\">"
        "<codehtml><![CDATA[<div class=\"x\">&</div>]]></codehtml><other>x</other></skin></skins>\n"
        "<pictograms><p name=\"Etoiles\" img=\"e.png\" nc=\"e0.png\"><x/></p></pictograms>\n"
        "</root>\n";
    BufferInputStream input(xml);
    ContentsCatalogue catalogue;
    ASSERT_TRUE(ReadContentsCatalogue(input, "FR", catalogue));
    ASSERT_EQ(catalogue.palettes.size(), 1u);
    // The name is picked by the language code passed in, so "FR" takes "Mer" although <EN> stands
    // first.
    EXPECT_EQ(ToStdString(catalogue.palettes[0].name), "Mer");
    EXPECT_EQ(catalogue.palettes[0].colours[1], 0x040506u);
    // The palette lists two colours; the third comes from the built-in table, as with
    // ParseColourTable.
    EXPECT_EQ(catalogue.palettes[0].colours[2], 0xC0FFFFu);
    ASSERT_EQ(catalogue.mediaPaths.size(), 1u);
    EXPECT_EQ(ToStdString(catalogue.mediaPaths[0].folder), "Images");
    EXPECT_EQ(ToStdString(catalogue.mediaPaths[0].title), "Les images");
    ASSERT_EQ(catalogue.graphicModels.size(), 2u);
    // The mask tells which group a model came from: 24 under <variables>, 64 under <compounds>.
    // The type is read from oldvalue, and a model without a line attribute gets 1.
    EXPECT_EQ(catalogue.graphicModels[0].mask, 24u);
    EXPECT_EQ(ToStdString(catalogue.graphicModels[0].name), "Barres");
    EXPECT_EQ(catalogue.graphicModels[0].type, 3);
    EXPECT_EQ(catalogue.graphicModels[0].line, 1);
    EXPECT_EQ(catalogue.graphicModels[1].mask, 64u);
    EXPECT_EQ(catalogue.graphicModels[1].line, 4);
    ASSERT_EQ(catalogue.skins.size(), 1u);
    // CDATA keeps the markup and the bare & as they stand, with no entity decoding.
    EXPECT_EQ(ToStdString(catalogue.skins[0].html), "<div class=\"x\">&</div>");
    EXPECT_EQ(catalogue.skins[0].backgroundOffset, 12);
    EXPECT_EQ(ToStdString(catalogue.skins[0].css), "b.css");
    ASSERT_EQ(catalogue.pictos.size(), 1u);
    EXPECT_EQ(ToStdString(catalogue.pictos[0].noChoice), "e0.png");
    const std::vector<String> names = catalogue.pictos[0].GetImageNames();
    // The numbered images, named after the pictogram, come first and the no-choice image closes
    // the list, so its index is the last one.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(ToStdString(names[0]), "Etoiles1.png");
    EXPECT_EQ(ToStdString(names[5]), "e0.png");
}

TEST(ContentsCatalogueTest, InlineSkinsRoundTrip)
{
    FormSkin skin;
    skin.image = "fond.png";
    // The & has to survive both ways: it must come back as one character, not as an entity.
    skin.css = "a&b.css";
    skin.backgroundOffset = -4;
    skin.html = "<p class=\"x\">texte</p>";
    const String text = skin.ToText();
    ASSERT_TRUE(IsInlineSkin(text));
    FormSkin read;
    ASSERT_TRUE(read.ReadInline(text));
    EXPECT_EQ(ToStdString(read.image), "fond.png");
    EXPECT_EQ(ToStdString(read.css), "a&b.css");
    EXPECT_EQ(read.backgroundOffset, -4);
    EXPECT_EQ(ToStdString(read.html), ToStdString(skin.html));
    EXPECT_EQ(ToStdString(read.model), "");

    // Once a skin has a name, its text is that name alone and the other fields are not written.
    // Such a text is not an inline skin, so ReadInline refuses it below.
    FormSkin named;
    named.name = "Bleu";
    named.image = "ignored.png";
    EXPECT_EQ(ToStdString(named.ToText()), "Bleu");
    EXPECT_EQ(ToStdString(FormSkin().ToText()), "");
    EXPECT_FALSE(read.ReadInline("Bleu"));
}

TEST(ContentsCatalogueTest, IgnoredWithoutDeclarationOrRoot)
{
    // The first text lacks the XML declaration, the second has a root other than <root>, and the
    // third is empty. The pictogram in the first two must not reach the catalogue.
    for (const char* xml : {"<root><pictograms><p name=\"a\"/></pictograms></root>",
                            "<?xml version=\"1.0\"?><catalogue><pictograms><p name=\"a\"/></pictograms></catalogue>", ""})
    {
        SCOPED_TRACE(xml);
        const String text(xml); // the stream reads it in place
        BufferInputStream input(text);
        ContentsCatalogue catalogue;
        EXPECT_FALSE(ReadContentsCatalogue(input, "FR", catalogue));
        EXPECT_TRUE(catalogue.pictos.empty());
    }
}

TEST(FileLookupsTest, LanguageFilesInOrder)
{
    ScratchFolder folder;
    DataFolders folders;
    folders.programFolder = folder.CorePath("");
    folders.dataFolder = folder.CorePath("Fichiers/");
    folders.interfaceCode = "EN";
    struct Step
    {
        const char* created;
        const char* found;
    };
    // Each file made beats the ones made before it.
    const Step steps[] = {
        {nullptr, "Fichiers/x.txt"}, {"x.txt", "x.txt"}, {"Fichiers/x.txt", "Fichiers/x.txt"},
        {"Fichiers/FR/x.txt", "Fichiers/FR/x.txt"}, {"Fichiers/EN/x.txt", "Fichiers/EN/x.txt"},
    };
    for (const Step& step : steps)
    {
        if (step.created)
            folder.Write(step.created, "x");
        SCOPED_TRACE(step.found);
        EXPECT_EQ(ToNativePath(FindLanguageFile(folders, "x.txt")), folder.Path(step.found));
    }
    // A rooted name comes back as it is, and so does an empty one.
    EXPECT_EQ(ToStdString(FindLanguageFile(folders, "/abs/x.txt")), "/abs/x.txt");
    EXPECT_EQ(ToStdString(FindLanguageFile(folders, "")), "");
}

TEST(FileLookupsTest, MediaFilesAndTheirShortestForm)
{
    ScratchFolder folder;
    DataFolders folders;
    folders.programFolder = folder.CorePath("");
    folders.dataFolder = folder.CorePath("Fichiers/");
    folder.Write("etude/multimedia/photo.jpg", "x");
    folder.Write("Internet/sons/son.wav", "x");
    folder.Write("logo.png", "x");
    folders.mediaFolders = BuildMediaFolders(folders.programFolder, {}, {"Catalogue"});
    const String study = folder.CorePath("etude");
    // A rooted name missing at its place is found by its bare name.
    EXPECT_EQ(ToNativePath(FindMediaFile(folders, "/ailleurs/photo.jpg", study)), folder.Path("etude/multimedia/photo.jpg"));
    // Without a study folder there is nowhere to find the photo by its bare name, and the name
    // given comes back unchanged.
    EXPECT_EQ(ToStdString(FindMediaFile(folders, "/ailleurs/photo.jpg", "")), "/ailleurs/photo.jpg");
    EXPECT_EQ(ToNativePath(FindMediaFile(folders, "son.wav", "")), folder.Path("Internet/sons/son.wav"));
    EXPECT_EQ(ToNativePath(FindMediaFile(folders, "logo.png", study)), folder.Path("logo.png"));
    EXPECT_EQ(ToStdString(FindMediaFile(folders, "absent.png", study)), "absent.png");

    // The path is written relative to whichever base gives the shortest text, here the multimedia
    // folder of the study. A name that is already relative is left alone.
    EXPECT_EQ(ToStdString(MakeMediaPathRelative(folders, folder.CorePath("etude/multimedia/photo.jpg"), study)), "photo.jpg");
    EXPECT_EQ(ToStdString(MakeMediaPathRelative(folders, folder.CorePath("Internet/sons/son.wav"), study)), "son.wav");
    EXPECT_EQ(ToStdString(MakeMediaPathRelative(folders, "relatif/x.png", study)), "relatif/x.png");
    // Equally short forms: the earliest base wins (Internet before the program folder).
    EXPECT_EQ(ToStdString(MakeMediaPathRelative(folders, folder.CorePath("Internet/a.png"), study)), "a.png");
    EXPECT_EQ(ToStdString(MakeDataPathRelative(folders, folder.CorePath("Fichiers/FR/Styles.hys"))), "Styles.hys");
}

TEST(FileLookupsTest, EarliestOfEquallyShortFormsWins)
{
    DataFolders folders;
    folders.programFolder = "/p/";
    // Both forms have 11 characters: "../ab/f.png" and "../../f.png".
    folders.mediaFolders = {File("/s/z")};
    // The media folder /s/z gives "../ab/f.png" and the study gives "../../f.png". The media
    // folder is tried first and keeps the tie. The next check swaps the two folders, and the other
    // form wins, so the order decides and not the text. From /p/ the form has 13 characters and
    // cannot win.
    EXPECT_EQ(ToStdString(MakeMediaPathRelative(folders, "/s/ab/f.png", "/s/ab/q/r")), "../ab/f.png");
    folders.mediaFolders = {File("/s/ab/q/r")};
    EXPECT_EQ(ToStdString(MakeMediaPathRelative(folders, "/s/ab/f.png", "/s/z")), "../../f.png");
    // A strictly shorter later form replaces an earlier one.
    EXPECT_EQ(ToStdString(MakeMediaPathRelative(folders, "/s/ab/f.png", "/s/ab")), "f.png");
}

TEST(FileLookupsTest, RootedMediaNameFoundByItsBareNameBesideTheStudy)
{
    ScratchFolder folder;
    DataFolders folders;
    folders.programFolder = folder.CorePath("");
    // Both places hold the name, and the file directly beside the study is taken before the one in
    // multimedia. The bare name has to be split off at a backslash here.
    folder.Write("etude/son.wav", "x");
    folder.Write("etude/multimedia/son.wav", "y");
    EXPECT_EQ(ToNativePath(FindMediaFile(folders, "C:\\ancien\\son.wav", folder.CorePath("etude"))),
              folder.Path("etude/son.wav"));
}

} // namespace
