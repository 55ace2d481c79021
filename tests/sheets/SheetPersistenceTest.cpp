/*
 * Tests that a sheet survives being written and read back in two syntaxes, XML and a keyed text
 * with French section names. The round trips fill a sheet, write it, read the text into a fresh
 * sheet and write that again; equal texts mean that what was written also came back. Other tests
 * read hand-made text of older versions, where the version line decides how sections, names and
 * positions are converted. The rest covers partial writing, as a style or as the selection only,
 * along with pasting and files that cannot be read or written.
 */
#include "tests/sheets/SheetFilesTestSupport.h"

#include "sheets/Sheet.h"

using namespace sheetfiles;

namespace
{

// A sheet of the kind with a value in every group that both syntaxes carry.
void Fill(Sheet& sheet, int kind)
{
    sheet.kind = kind;
    sheet.identifier = "S1";
    SetLanguageText(sheet.names, Literal("Résultats"));
    sheet.folder = "Dossier A";
    sheet.commentary = "Deux\nlignes";
    sheet.paper = 5;
    sheet.width = 2000;
    sheet.height = 2800;
    sheet.orientation = 2;
    sheet.antiAliasing = true;
    sheet.headerHeight = 30;
    sheet.trailerHeight = 40;
    sheet.margins = {100, 100, 200, 200};
    sheet.zoom[0] = 2;
    sheet.zoom[1] = 75;
    sheet.backgroundMode = 2;
    sheet.backgroundColour = 0x102030;
    sheet.backgroundImage = File("fond.png");
    sheet.toolbar = 1;
    sheet.progress = 3;
    sheet.placementMethod = 2;
    sheet.placementColumns = 4;
    sheet.placementQuestionnaireOrder = false;
    sheet.organiseMode = 1;
    sheet.treeDirection = 2;
    sheet.showRelationCounts = true;
    sheet.colourRelationsBy = 3;
    sheet.styleName = "Sobre";
    sheet.thresholds = "5 1";
    // Entry and link settings go with kinds 4 and up, profile and weighting with the others. The
    // tests rely on this split: for kind 0 a copy must still have enableChecks true and linkAction
    // -1.
    if (kind >= 4)
    {
        sheet.tickMode = 1;
        sheet.twoCharacterCodes = true;
        sheet.enableRouting = false;
        sheet.autoCancelSeconds = 90;
        sheet.enableChecks = false;
        sheet.skinName = "Bleu";
        sheet.inputLibrary = "saisie";
        sheet.inputLibraryOptions = "-v";
        sheet.linkAction = 3;
        sheet.linkParam1 = 2;
        sheet.linkURL = "http://exemple/";
        sheet.linkShowKey = true;
    }
    else
    {
        sheet.profile.active = 1;
        sheet.profile.expression = "Age > 30";
        sheet.weightingVariable = "Poids";
        // False differs from a new sheet's value, which shows as true in the copies of forms. A
        // value equal to the default would come back even if it were never written.
        sheet.weightingRounded = false;
    }
    if (kind == 4)
    {
        sheet.scanner = true;
        sheet.scannerMargins = {50, 60, 70, 80};
        sheet.scannerCodes = false;
        sheet.scannerVariable = "Num";
        sheet.scannerId = 7;
        sheet.scannerFrame = {1, 2, 300, 400};
        sheet.scannerCode1 = {5, 6, 25, 16};
    }
}

struct KindCase
{
    const char* name;
    int kind;
};
const KindCase RoundTripKinds[] = {{"page", 0}, {"screen form", 5}, {"printed form with scanner", 4}};

} // namespace

TEST_F(SheetFilesTest, EverySheetReadsBackTheSameInXML)
{
    for (const KindCase& c : RoundTripKinds)
    {
        SCOPED_TRACE(c.name);
        Sheet source(nullptr);
        Fill(source, c.kind);
        AddText(source, "Bonjour", {10, 20, 110, 60});
        AddShape(source, {200, 20, 260, 80})->mask = 1;
        const std::string written = XMLOf(source);

        Sheet copy(nullptr);
        ASSERT_TRUE(copy.ReadFromString(String(written.c_str())));
        // Writing the copy again compares everything written at once. A field missing from both
        // texts would go unnoticed, which is why single members are checked as well.
        EXPECT_EQ(XMLOf(copy), written);
        EXPECT_EQ(copy.kind, c.kind);
        EXPECT_EQ(Text(copy.GetNameText()), Text(Literal("Résultats")));
        EXPECT_EQ(Text(copy.commentary), "Deux\nlignes");
        EXPECT_EQ(copy.margins, (platform::Rect{100, 100, 200, 200}));
        EXPECT_EQ(copy.backgroundColour, 0x102030);
        EXPECT_FALSE(copy.placementQuestionnaireOrder);
        ASSERT_EQ(copy.GetObjects().size(), 2u);
        EXPECT_EQ(copy.GetObjects()[0]->GetKind(), KindTextBox);
        EXPECT_EQ(copy.GetObjects()[0]->rect, (platform::Rect{10, 20, 110, 60}));
        EXPECT_EQ(copy.GetObjects()[1]->mask, 1);
        EXPECT_EQ(copy.enableChecks, c.kind < 4);
        EXPECT_EQ(copy.scannerId, c.kind == 4 ? 7 : 0);
        EXPECT_EQ(copy.weightingRounded, c.kind >= 4);
    }
}

TEST_F(SheetFilesTest, EverySheetReadsBackTheSameInKeyedText)
{
    for (const KindCase& c : RoundTripKinds)
    {
        SCOPED_TRACE(c.name);
        Sheet source(nullptr);
        Fill(source, c.kind);
        AddText(source, "Bonjour", {10, 20, 110, 60});
        const std::string written = KeyedOf(source);

        Sheet copy(nullptr);
        // KeyedOf gives the section without a version line, while the reader's conversions depend
        // on one, so it is put in front.
        ASSERT_TRUE(ReadKeyed(copy, "Version=5.0.0.99\r\n" + written));
        EXPECT_EQ(KeyedOf(copy), written);
        EXPECT_EQ(copy.kind, c.kind);
        EXPECT_EQ(Text(copy.inputLibrary), c.kind >= 4 ? "saisie" : "");
        EXPECT_EQ(copy.linkAction, c.kind >= 4 ? 3 : -1);
        EXPECT_EQ(copy.scannerFrame, c.kind == 4 ? (platform::Rect{1, 2, 300, 400}) : platform::Rect{});
        EXPECT_EQ(copy.profile.active, c.kind < 4 ? 1 : 0);
        ASSERT_EQ(copy.GetObjects().size(), 1u);
        EXPECT_EQ(copy.GetObjects()[0]->rect, (platform::Rect{10, 20, 110, 60}));
    }
}

TEST_F(SheetFilesTest, MarginsAreStoredInTenthsAtTheReferenceResolution)
{
    Sheet sheet(nullptr);
    sheet.margins = {100, 100, 100, 100};
    const std::string xml = XMLOf(sheet);
    // 100 pixels are 100 * 254 / 96 = 264.6, stored as 265. XML writes the margins as position and
    // size, and since right equals left and bottom equals top, w and h are 0; the keyed text
    // writes the four edges.
    EXPECT_NE(xml.find("<margins x=\"265\" y=\"265\" w=\"0\" h=\"0\"/>"), std::string::npos) << xml;
    const std::string keyed = KeyedOf(sheet);
    EXPECT_NE(keyed.find("Marges=265 265 265 265\r\n"), std::string::npos) << keyed;
    // This spelling of the key is part of the file format, and the hand-made files below use it
    // too; correcting it on one side would leave the value unread.
    EXPECT_NE(keyed.find("Progresion=1\r\n"), std::string::npos);

    Sheet fromXML(nullptr);
    ASSERT_TRUE(fromXML.ReadFromString(String(xml.c_str())));
    // Back again, 265 * 96 / 254 = 100.2, which rounds to the 100 it started from.
    EXPECT_EQ(fromXML.margins, (platform::Rect{100, 100, 100, 100}));
    Sheet fromKeyed(nullptr);
    ASSERT_TRUE(ReadKeyed(fromKeyed, "Version=5.0.0.99\r\n" + keyed));
    EXPECT_EQ(fromKeyed.margins, (platform::Rect{100, 100, 100, 100}));
}

TEST_F(SheetFilesTest, AStyleCarriesOnlyMaskObjectsDefaultStylesAndScannerLayout)
{
    Sheet sheet(nullptr);
    Fill(sheet, 4);
    AddText(sheet, "Entête", {10, 10, 100, 40})->mask = 1;
    AddText(sheet, "Corps", {10, 100, 100, 140});
    const std::string xml = XMLOf(sheet, true);
    EXPECT_EQ(xml.find("<form"), std::string::npos);
    EXPECT_NE(xml.find("<style type=\"printedform\""), std::string::npos);
    // The one caption with an id is the mask object, as the body text is left out. The caption
    // with a style attribute is the default style, counted apart.
    EXPECT_EQ(Occurrences(xml, "<caption id="), 1);
    EXPECT_EQ(Occurrences(xml, "<caption style=\"1\""), 1);
    EXPECT_EQ(xml.find("Corps"), std::string::npos);
    const std::size_t scanner = xml.find("<scanner>");
    ASSERT_NE(scanner, std::string::npos);
    // The scanner element is cut out first, since the sheet has margins of its own and a search in
    // the whole text could find those.
    const std::string inside = xml.substr(scanner, xml.find("</scanner>") - scanner);
    EXPECT_NE(inside.find("<margins"), std::string::npos);
    EXPECT_NE(inside.find("<codes>0</codes>"), std::string::npos);
    EXPECT_EQ(inside.find("<variable>"), std::string::npos);
    EXPECT_EQ(inside.find("<frame"), std::string::npos);

    const std::string keyed = KeyedOf(sheet, true);
    EXPECT_EQ(Occurrences(keyed, Text(Literal("\tLégende\r\n"))), 1);
    EXPECT_EQ(keyed.find("Corps"), std::string::npos);
    EXPECT_EQ(keyed.find("Cadre="), std::string::npos);
    EXPECT_EQ(keyed.find("Pond"), std::string::npos);
}

TEST_F(SheetFilesTest, HandMadeKeyedFilesOfOlderVersions)
{
    struct Case
    {
        const char* version;
        const char* section;
        const char* lines;
        int kind; // -1: no sheet
        const char* library;
        int linkAction;
    };
    const Case cases[] = {
        {"1.3.0.20", "FormulaireScanner", "", 4, "", -1},
        {"1.3.0.20", "FormulaireInternet", "", 5, "", -1},
        {"1.3.0.21", "FormulaireScanner", "", -1, "", -1},
        {"1.4.0.0", "FormulairePapier", "", 4, "", -1},
        {"5.0.0.20", "FormulaireEcran", "\tDLLSaisie=x\r\n", 5, "x.dll", -1},
        {"5.0.0.21", "FormulaireEcran", "\tDLLSaisie=x\r\n", 5, "x", -1},
        {"5.0.0.90", "FormulaireEcran", "\tLien\r\n\t\tType=nothing\r\n\tFin\r\n", 5, "", 1},
        {"5.0.0.90", "FormulaireEcran", "\tLien\r\n\t\tType=SCRIPT\r\n\tFin\r\n", 5, "", 5},
        {"5.0.0.90", "Inconnu", "", -1, "", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.version) + " " + c.section + " " + c.lines);
        Sheet sheet(nullptr);
        // Progresion comes after the case's own lines, so reading 0 there shows that the reader
        // found its way out of a nested block such as Lien. A new sheet has 1, so the 0 must come
        // from the text.
        const std::string text = std::string("Version=") + c.version + "\r\n" + c.section + "\r\n\tID=A\r\n" + c.lines +
                                 "\tProgresion=0\r\nFin\r\n";
        ASSERT_EQ(ReadKeyed(sheet, text), c.kind >= 0);
        if (c.kind < 0)
        {
            // A refused section must not leave its identifier in the sheet.
            EXPECT_NE(Text(sheet.identifier), "A");
            continue;
        }
        EXPECT_EQ(sheet.kind, c.kind);
        EXPECT_EQ(Text(sheet.identifier), "A");
        EXPECT_EQ(Text(sheet.inputLibrary), c.library);
        EXPECT_EQ(sheet.linkAction, c.linkAction);
        EXPECT_EQ(sheet.progress, 0);
    }
}

TEST_F(SheetFilesTest, OldPageNamesBackgroundsAndScreenPapers)
{
    Sheet sheet(nullptr);
    // Fond holds the colour number and the picture path in one value, parted by a space; Titre is
    // read as the sheet's name.
    ASSERT_TRUE(ReadKeyed(sheet, "Version=1.3.0.20\r\nFeuille\r\n\tTitre=Ancienne\r\n\tFond=255 c:\\fond.bmp\r\n"
                                 "\tTaille=70 0 0 1 0 0 0\r\n\tMarges=0 0 0 0\r\nFin\r\n"));
    EXPECT_EQ(Text(sheet.GetNameText()), "Ancienne");
    EXPECT_EQ(sheet.backgroundColour, 255);
    EXPECT_EQ(Text(sheet.backgroundImage), "c:\\fond.bmp");
    // A 640 x 480 window of an old screen sheet becomes custom paper with wider margins.
    EXPECT_EQ(sheet.paper, 74);
    // 640 pixels are 640 * 254 / 96 = 1693 tenths of a millimetre and 480 are 1270, from which the
    // conversion takes 280. The margins of 0 in the file become 60.
    EXPECT_EQ(sheet.width, 1693);
    EXPECT_EQ(sheet.height, 1270 - 280);
    EXPECT_EQ(sheet.margins, (platform::Rect{60, 60, 60, 60}));
    EXPECT_FALSE(sheet.exactLayout);
}

TEST_F(SheetFilesTest, ObjectsBelowTheFirstPageOfOldFilesMoveToTodaysPages)
{
    // The same section read as a file of 1.3.2.0 and of 1.3.1.0, whose pages
    // were one body high and followed each other without gaps.
    Sheet source(nullptr);
    const int contentBottom = source.GetContentRect(0).bottom;
    const int body = source.GetBodyRect(0).Height();
    AddShape(source, {10, 10, 50, 50});
    // Old pages followed on at one body height, so contentBottom + body is the top of the third
    // page and this shape starts 20 pixels into it.
    AddShape(source, {10, contentBottom + body + 20, 50, contentBottom + body + 60});
    const std::string keyed = KeyedOf(source);
    Sheet today(nullptr);
    ASSERT_TRUE(ReadKeyed(today, "Version=1.3.2.0\r\n" + keyed));
    Sheet old(nullptr);
    ASSERT_TRUE(ReadKeyed(old, "Version=1.3.1.0\r\n" + keyed));
    ASSERT_EQ(old.GetObjects().size(), 2u);
    ASSERT_FALSE(today.GetObjects().empty());
    EXPECT_EQ(old.GetObjects()[0]->rect, today.GetObjects()[0]->rect);
    // Measured on the copy that was not moved, so any rounding of the coordinate in the file
    // cancels out.
    const int offsetInOldPage = today.GetObjects()[1]->rect.top - (contentBottom + body);
    // The move is made with the page layout as read, before the margins of older files widen.
    EXPECT_EQ(old.GetObjects()[1]->rect.top, source.GetBodyRect(2).top + offsetInOldPage);
    EXPECT_EQ(source.PageOfY(old.GetObjects()[1]->rect.top), 2);
}

TEST_F(SheetFilesTest, AnXMLLinkOfAnUnknownTypeReadsAsMessage)
{
    Sheet sheet(nullptr);
    ASSERT_TRUE(sheet.ReadFromString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<form type=\"screenform\" id=\"F\">"
                                     "<link type=\"nothing\" param1=\"4\"/><progress>2</progress></form>"));
    EXPECT_EQ(sheet.kind, 5);
    // An unknown type falls back to 1 and keeps its parameter, and reading goes on to the progress
    // element after it.
    EXPECT_EQ(sheet.linkAction, 1);
    EXPECT_EQ(sheet.linkParam1, 4);
    EXPECT_EQ(sheet.progress, 2);
    EXPECT_EQ(PageActionIndex("Url"), 3);
    EXPECT_EQ(Text(PageActionName(6)), "scriptpost");
    EXPECT_EQ(Text(PageActionName(7)), "");
    Sheet notSheet(nullptr);
    EXPECT_FALSE(notSheet.ReadFromString("<?xml version=\"1.0\"?>\r\n<page/>"));
    // Keyed text is refused here, even though Feuille is a valid section for the keyed reader.
    EXPECT_FALSE(notSheet.ReadFromString("Feuille\r\nFin\r\n"));
}

TEST_F(SheetFilesTest, ASelectedOnlyCopyKeepsRelationsWhoseEndsAreBothSelected)
{
    Sheet sheet(nullptr);
    ShapeObject* a = AddShape(sheet, {0, 0, 40, 40});
    ShapeObject* b = AddShape(sheet, {100, 0, 140, 40});
    ShapeObject* c = AddShape(sheet, {200, 0, 240, 40});
    Relate(sheet, a, b);
    a->selected = b->selected = 1;
    EXPECT_EQ(Occurrences(XMLOf(sheet, false, true), "<relation id="), 1);
    EXPECT_EQ(Occurrences(XMLOf(sheet, false, true), "<shape id="), 2);
    b->selected = 0;
    c->selected = 1;
    // a and c are selected now, but the relation joins a and b, so it drops out with b.
    EXPECT_EQ(Occurrences(XMLOf(sheet, false, true), "<relation id="), 0);
}

TEST_F(SheetFilesTest, PastedObjectsGetNewIdentifiersAndKeepTheirRelation)
{
    Sheet sheet(nullptr);
    ShapeObject* a = AddShape(sheet, {0, 0, 40, 40});
    ShapeObject* b = AddShape(sheet, {100, 0, 140, 40});
    Relate(sheet, a, b);
    sheet.SelectObjects(0, true, true);
    String copy;
    sheet.WriteToString(copy, false, true);
    sheet.PasteObjects(copy, true);
    const auto& objects = sheet.GetObjects();
    // Two shapes and their relation are copied, so 3 + 3 = 6: the originals at 0 to 2 and the
    // copies in the same order at 3 to 5.
    ASSERT_EQ(objects.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(objects[i]->selected);
        EXPECT_TRUE(objects[i + 3]->selected);
        for (std::size_t j = 0; j < 3; ++j)
            EXPECT_NE(Text(objects[i]->id), Text(objects[j + 3]->id));
    }
    // The pasted relation must join the pasted shapes, not the originals, although every
    // identifier has changed.
    EXPECT_EQ(roles.GetRelationEnd(*objects[5], 1), objects[3].get());
    EXPECT_EQ(roles.GetRelationEnd(*objects[5], 2), objects[4].get());
}

TEST_F(SheetFilesTest, SnapshotFilesAnswerWhetherTheyWereWritten)
{
    const std::string folder = Folder("snapshots");
    Sheet sheet(nullptr);
    Fill(sheet, 0);
    AddText(sheet, "Bonjour", {10, 20, 110, 60});
    EXPECT_FALSE(sheet.WriteToFile((folder + "/absent/vue.xml").c_str(), false));
    EXPECT_FALSE(std::filesystem::exists(folder + "/absent"));
    const std::string path = folder + "/vue.xml";
    ASSERT_TRUE(sheet.WriteToFile(path.c_str(), false));
    // These three bytes are the UTF-8 byte order mark.
    EXPECT_EQ(studytest::ReadFileBytes(path).substr(0, 3), "\xEF\xBB\xBF");
    Sheet back(nullptr);
    ASSERT_TRUE(back.ReadFromFile(path.c_str()));
    EXPECT_EQ(XMLOf(back), XMLOf(sheet));
    Sheet untouched(nullptr);
    untouched.folder = "garde";
    EXPECT_FALSE(untouched.ReadFromFile((folder + "/absent.xml").c_str()));
    // A failed read leaves this value as it was instead of resetting the sheet first.
    EXPECT_EQ(Text(untouched.folder), "garde");
}

TEST_F(SheetFilesTest, AnEmbeddedObjectIsWrittenBackAsRead)
{
    // The size of 3 matches the three bytes in codes, and 26 tenths of a millimetre are 10 pixels.
    // The closing tag is left off here and added on insertion.
    const std::string object = "\t<object id=\"OLE1\">\r\n\t\t<data>\r\n\t\t\t<size>3</size>\r\n"
                               "\t\t\t<codes>0A0B0C</codes>\r\n\t\t</data>\r\n"
                               "\t\t<rect x=\"0\" y=\"0\" w=\"26\" h=\"26\"/>\r\n";
    Sheet sheet(nullptr);
    String text;
    sheet.WriteToString(text, false, false);
    std::string source = Text(text);
    // Searching from the end finds the last closing tag of the view. Tabs and line ends must match
    // the writer's exactly, as the final check compares the whole text.
    source.insert(source.rfind("</view>"), object + "\t</object>\r\n");
    Sheet read(nullptr);
    ASSERT_TRUE(read.ReadFromString(String(source.c_str())));
    ASSERT_EQ(read.GetObjects().size(), 1u);
    EXPECT_EQ(read.GetObjects()[0]->GetKind(), KindOLE);
    EXPECT_EQ(XMLOf(read), source);
}
