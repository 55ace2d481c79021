/*
 * Checks what a study's sheet list does when making sheets: choosing a style, setting option bits,
 * reading settings and form descriptions, and collecting and applying translations. The styles
 * live in one list reached through GetSheetStyles(), shared between tests, so the fixture empties
 * it before and after each. Tests append a sheet to the list of the fixture's study, run one list
 * operation on it and compare its fields and default objects. Two card kinds are registered with
 * objects that keep numbered properties, so that settings made on default cards can be read back.
 */
#include "tests/sheets/SheetFilesTestSupport.h"

#include "sheets/Sheet.h"
#include "sheets/making/SheetStyles.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/Survey.h"

using namespace sheetfiles;

namespace
{

// Default result and group cards that keep their numbered properties.
std::unique_ptr<Object> MakeKeptCard(ObjectSheet* sheet)
{
    return std::make_unique<sheettest::PageObject>(sheet, KindVariableCard);
}

std::unique_ptr<Object> MakeKeptGroup(ObjectSheet* sheet)
{
    return std::make_unique<sheettest::PageObject>(sheet, KindGroupCard);
}

// Two languages, French first, so that a translation has somewhere to go.
class TwoLanguageSettings : public FilesSettings
{
public:
    int GetLanguageCount() const override { return 2; }
    // Index 0 is the language that texts are matched by; an index past the second gives an empty
    // code.
    String GetLanguageCode(int index) const override { return index == 0 ? "FR" : index == 1 ? "EN" : ""; }
};

class SheetListMakingTest : public SheetFilesTest
{
protected:
    void SetUp() override
    {
        SheetFilesTest::SetUp();
        RegisterObjectKind(KindVariableCard, &MakeKeptCard);
        RegisterObjectKind(KindGroupCard, &MakeKeptGroup);
        GetSheetStyles().DeleteAll();
    }
    void TearDown() override
    {
        // Undoes SetUp before the base fixture goes: the styles and the two registered kinds would
        // otherwise reach later tests.
        GetSheetStyles().DeleteAll();
        RegisterObjectKind(KindVariableCard, nullptr);
        RegisterObjectKind(KindGroupCard, nullptr);
        SheetFilesTest::TearDown();
    }
    // The style list owns the sheet, so the returned pointer is good until the next DeleteAll().
    Sheet* AddStyle(int kind, const char* name, int colour)
    {
        Sheet* style = GetSheetStyles().Add(std::make_unique<Sheet>(nullptr));
        style->kind = kind;
        SetLanguageText(style->names, Literal(name));
        style->backgroundColour = colour;
        return style;
    }
    // The study holds its sheets under a more general type; the cast requires that the object
    // really is a SheetList.
    SheetList& List() { return static_cast<SheetList&>(*study.sheets); }

    Study study;
};

} // namespace

TEST_F(SheetListMakingTest, TheStyleNumberIsAnIndexWithTheSecondAndThenTheFirstAsFallbacks)
{
    struct Case
    {
        int styles; // styles of the kind, coloured 1, 2, 3...
        int number;
        int colour; // 0: no style taken
    };
    // The number counts from 0: with three styles, 2 takes the third, coloured 3. Numbers 7 and -1
    // are out of range and take the second, coloured 2. With a single style, 1 and 5 fall back to
    // the first. With none, the sheet keeps its colour.
    const Case cases[] = {
        {3, 0, 1}, {3, 2, 3}, {3, 7, 2}, {3, -1, 2}, {1, 1, 1}, {1, 5, 1}, {0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.styles << " styles, number " << c.number);
        GetSheetStyles().DeleteAll();
        // A style of another kind stands first in the list, so a number counted over the whole
        // list would give 99.
        AddStyle(2, "Autre genre", 99);
        for (int i = 1; i <= c.styles; ++i)
            AddStyle(1, (std::string("Style ") + std::to_string(i)).c_str(), i);
        Sheet* sheet = List().Add(std::make_unique<Sheet>(&study));
        sheet->kind = 1;
        // Starts at 0, a colour no style has, so that an untouched background can be told apart.
        sheet->backgroundColour = 0;
        List().ApplyStyle(*sheet, c.number, 0);
        EXPECT_EQ(sheet->backgroundColour, c.colour);
        if (c.colour != 0)
        {
            EXPECT_EQ(Text(sheet->styleName), "Style " + std::to_string(c.colour));
        }
        List().RemoveSheet(sheet);
    }
}

TEST_F(SheetListMakingTest, OptionBitsShowTablesAndChartsOfTheDefaultCards)
{
    struct Case
    {
        int bits;
        int table;
        int chart;
    };
    // Bit 1 stands for property 145 and bit 2 for 146. The bit that is missing is written as 0,
    // not left out: 1 gives 1 and 0, 3 gives 1 and 1.
    for (const Case& c : {Case{1, 1, 0}, Case{2, 0, 1}, Case{3, 1, 1}})
    {
        SCOPED_TRACE(c.bits);
        Sheet* sheet = List().AppendSheet(1);
        List().ApplyStyle(*sheet, 1, c.bits);
        for (unsigned kind : {static_cast<unsigned>(KindVariableCard), static_cast<unsigned>(KindGroupCard)})
        {
            ASSERT_NE(sheet->GetDefaultObject(kind), nullptr);
            EXPECT_EQ(sheet->GetDefaultObject(kind)->GetProperty(145).ToInt(), c.table);
            EXPECT_EQ(sheet->GetDefaultObject(kind)->GetProperty(146).ToInt(), c.chart);
        }
    }
    // With no bits the properties stay empty, which differs from the 0 written for a missing bit
    // above.
    Sheet* plain = List().AppendSheet(1);
    List().ApplyStyle(*plain, 1, 0);
    EXPECT_TRUE(plain->GetDefaultObject(KindVariableCard)->GetProperty(145).IsEmpty()) << "no bits, nothing set";
}

TEST_F(SheetListMakingTest, StyleNumbersAreFoundByNameWithOneForAnUnknownName)
{
    AddStyle(1, "Standard", 1);
    AddStyle(2, "Graphe clair", 2);
    AddStyle(1, "Sombre", 3);
    EXPECT_EQ(List().FindStyleNumber(1, "Standard"), 0);
    // The number counts within the kind: "Sombre" is third in the list but second among the styles
    // of kind 1, hence 1. Case does not matter.
    EXPECT_EQ(List().FindStyleNumber(1, "SOMBRE"), 1);
    AddStyle(1, "Thème été", 4);
    EXPECT_EQ(List().FindStyleNumber(1, "THEME ETE"), 2) << "accents ignored too";
    EXPECT_EQ(List().FindStyleNumber(2, "Graphe clair"), 0);
    EXPECT_EQ(List().FindStyleNumber(1, "Graphe clair"), 1) << "a style of another kind";
    EXPECT_EQ(List().FindStyleNumber(1, "absent"), 1);
}

TEST_F(SheetListMakingTest, ASettingsTextGivesSettingsAndDefaultStylesButNoObjectsKindOrIdentifier)
{
    Sheet source(&study);
    // Differs from the kind 1 of the sheets read into below, so a kind taken over from the text
    // would show.
    source.kind = 2;
    source.backgroundColour = 0x123456;
    source.placementColumns = 7;
    ASSERT_NE(source.GetDefaultObject(KindTextBox), nullptr);
    source.GetDefaultObject(KindTextBox)->SetProperty(6, Variant(20));
    AddText(source, "Bandeau", {10, 10, 90, 30});
    const std::string xml = XMLOf(source);

    struct Case
    {
        const char* name;
        std::string text;
    };
    // The same settings as loose elements, without the sheet element around them.
    const std::size_t open = xml.find("<view");
    ASSERT_NE(open, std::string::npos);
    // Skips to just after the end of the opening tag. The loose text is then what precedes the
    // element joined to what lies between its tags.
    const std::size_t body = xml.find('>', open) + 1;
    const Case cases[] = {
        {"sheet element", xml},
        {"loose elements", xml.substr(0, open) + xml.substr(body, xml.rfind("</view>") - body)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sheet* sheet = List().AppendSheet(1);
        // Remembered before reading, because the text carries settings of another sheet and this
        // one must keep its own identifier.
        const std::string identifier = Text(sheet->identifier);
        List().ReadSettingsXML(*sheet, String(c.text.c_str()));
        EXPECT_EQ(sheet->kind, 1);
        EXPECT_EQ(Text(sheet->identifier), identifier);
        EXPECT_EQ(sheet->backgroundColour, 0x123456);
        EXPECT_EQ(sheet->placementColumns, 7);
        EXPECT_EQ(sheet->GetDefaultObject(KindTextBox)->GetProperty(6).ToInt(), 20);
        EXPECT_TRUE(sheet->GetObjects().empty()) << "a settings text brings no object";
    }

    // A text that is no XML changes nothing.
    Sheet* other = List().AppendSheet(1);
    // Refused as a whole: the answer is false and the background keeps the white of a new sheet.
    EXPECT_FALSE(other->ReadElementsXML("Fond=1 255", false));
    EXPECT_EQ(other->backgroundColour, 0xFFFFFF);
}

TEST_F(SheetListMakingTest, AFormReadsTheQuestionnairesFormDescription)
{
    auto database = std::make_unique<DBase>(File("making.que"), "test");
    // Taken before the database moves into the study, to reach the header afterwards.
    Survey* survey = database.get();
    study.SetDatabase(std::move(database));
    Sheet description(&study);
    description.kind = 5;
    description.backgroundColour = 0x00AA00;
    AddText(description, "Merci de votre participation", {10, 10, 200, 40});
    // The description is a whole sheet written as XML and kept in the survey header.
    survey->GetHeader().Style.Set(String(XMLOf(description).c_str()));

    Sheet* form = List().AppendSheet(5);
    List().ReadFormDescription(*form);
    EXPECT_EQ(form->backgroundColour, 0x00AA00);
    // Unlike a settings text, a form description brings its objects along.
    EXPECT_EQ(form->GetObjects().size(), 1u);

    // A description that is not XML leaves the new form white and empty.
    survey->GetHeader().Style.Set("Police=Arial");
    Sheet* plain = List().AppendSheet(5);
    List().ReadFormDescription(*plain);
    EXPECT_EQ(plain->backgroundColour, 0xFFFFFF);
    EXPECT_TRUE(plain->GetObjects().empty());
}

TEST_F(SheetListMakingTest, TranslatableTextsGoOutAndComeBackByTheirFirstLanguage)
{
    TwoLanguageSettings languages;
    // Replaces the language settings for this test only: it is destroyed before the settings it
    // points to.
    ScopedService<StudySettings> languagesService{&languages};
    Sheet* page = List().AppendSheet(0);
    SetLanguageText(page->names, "Accueil");
    LegendObject* box = AddText(*page, "Bonjour", {10, 10, 90, 30});
    page->profile.SetName("Jeunes");
    Sheet* other = List().AppendSheet(0);
    SetLanguageText(other->names, "Suite");
    AddText(*other, "Bonjour", {10, 10, 90, 30});

    // One list per language, in the order of the language indexes.
    std::vector<Strings> lists(2);
    List().AddTranslatableTexts(lists);
    std::vector<std::string> french;
    for (int i = 0; i < lists[0].GetCount(); ++i)
        french.push_back(Text(lists[0].GetAt(i)));
    // Sheet by sheet come the name, the text of the object and the profile's name. Five texts are
    // present, but the second "Bonjour" adds no entry, which leaves four.
    EXPECT_EQ(french, (std::vector<std::string>{"Accueil", "Bonjour", "Jeunes", "Suite"}))
        << "a text already listed is listed once";
    // The lists run in parallel: entry 1 pairs "Bonjour" with "Hello" and entry 3 "Suite" with
    // "Next", while 0 and 2 are left untranslated.
    ASSERT_EQ(lists[1].GetCount(), 4);

    *lists[1][1] = "Hello";
    *lists[1][3] = "Next";
    // Cleared so that the flag checked below can only come from applying the translations.
    box->needsLayout = false;
    List().ApplyTranslations(lists);
    EXPECT_EQ(Text(box->texts.GetAt(1)), "Hello");
    EXPECT_EQ(Text(other->names.GetAt(1)), "Next");
    ASSERT_FALSE(other->GetObjects().empty());
    // The single "Hello" also reaches the box on the second sheet, since texts are matched by
    // their French.
    EXPECT_EQ(Text(dynamic_cast<LegendObject&>(*other->GetObjects()[0]).texts.GetAt(1)), "Hello");
    EXPECT_TRUE(box->needsLayout) << "a translated object is laid out again";
    EXPECT_EQ(Text(box->texts.GetAt(0)), "Bonjour");
}
