/*
 * Checks texts that carry one entry for each of five languages plus a neutral sixth: which entry
 * is shown, how a text is stored, and how the entries travel through keyed and XML files. The
 * language settings in StudyEnvironment steer showing and storing, so those tests set them before
 * the call. The last test covers translation lists, one per language, where the same row number
 * must mean the same text in each list.
 */
#include "study/LanguageTexts.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/StdString.h"
#include "study/files/BoldToggles.h"
#include "tests/study/StudyTestSupport.h"

#include <gtest/gtest.h>

using namespace studytest;

namespace
{

// FR EN DE PO ES, then the neutral entry.
LanguageTexts Texts(std::vector<const char*> entries)
{
    LanguageTexts list;
    for (const char* entry : entries)
        list.Add(entry);
    // Pads a short list to six entries, so that the neutral one sits at index 5 even when a case
    // gives a single text.
    FitLanguageTexts(list);
    return list;
}

class LanguageTextsTest : public ::testing::Test
{
protected:
    StudyEnvironment environment;
};

} // namespace

TEST_F(LanguageTextsTest, DisplayFallsBackInOrder)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> entries;
        int current;
        bool useDefault;
        int defaultIndex;
        const char* shown;
    } cases[] = {
        {"only English in a French interface", {"", "Men"}, 0, false, -1, "Men"},
        {"the interface language wins", {"Hommes", "Men"}, 1, false, -1, "Men"},
        {"neutral before other languages", {"", "Men", "", "", "", "Neutre"}, 0, false, -1, "Neutre"},
        {"default language when asked", {"", "Men", "Männer"}, 3, true, 2, "Männer"},
        {"default language not asked", {"", "Men", "Männer"}, 3, false, 2, "Männer"},
        {"nothing", {}, 0, true, 1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        environment.settings.current = c.current;
        environment.settings.useDefault = c.useDefault;
        environment.settings.defaultIndex = c.defaultIndex;
        LanguageTexts list = Texts(c.entries);
        EXPECT_EQ(ToStdString(GetLanguageText(list, nullptr)), c.shown);
    }
}

TEST_F(LanguageTextsTest, DefaultLanguageStepComesBeforeTheScan)
{
    // The row "default language when asked" above cannot prove this step alone, because the row
    // after it reaches "Männer" without a default. Here the default is entry 0 while entry 2 is
    // filled too, so the two steps can be told apart.
    environment.settings.current = 4;
    environment.settings.useDefault = true;
    environment.settings.defaultIndex = 0;
    LanguageTexts list = Texts({"Hommes", "", "Männer"});
    EXPECT_EQ(ToStdString(GetLanguageText(list, nullptr)), "Hommes");
}

TEST_F(LanguageTextsTest, SetStoresInterfaceAndNeutralEntriesAndEmptyClearsAll)
{
    environment.settings.current = 1;
    LanguageTexts list = Texts({"Hommes", "", "Männer"});
    // Fills entry 1, the current language, and the neutral entry 5; the French entry keeps its
    // text.
    SetLanguageText(list, "Men");
    EXPECT_EQ(ToStdString(list.GetAt(1)), "Men");
    EXPECT_EQ(ToStdString(list.GetAt(5)), "Men");
    EXPECT_EQ(ToStdString(list.GetAt(0)), "Hommes");
    // An empty text does more than blank the current language: it empties the other languages and
    // the neutral entry too, but the list keeps its six places.
    SetLanguageText(list, "");
    ASSERT_EQ(list.GetCount(), 6);
    for (int i = 0; i < list.GetCount(); i++)
        EXPECT_TRUE(list.GetAt(i).IsEmpty()) << i;
}

TEST(BoldToggles, AlternateOpeningAndClosing)
{
    // The literals hold a backslash followed by the letter b, not a backspace. Toggles open and
    // close in turn, so an odd number leaves the last tag open. A lone backslash is kept, and in
    // the first case the final b is ordinary text after the second toggle.
    struct Case
    {
        const char* text;
        const char* converted;
    } cases[] = {
        {"a\\bX\\bb", "a<B>X</B>b"}, {"\\bone", "<B>one"}, {"no toggle", "no toggle"},
        {"\\b\\b\\b", "<B></B><B>"}, {"ends \\", "ends \\"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToStdString(ConvertBoldToggles(c.text)), c.converted);
    }
}

TEST_F(LanguageTextsTest, KeyedTextsOfOlderFilesConvertBoldToggles)
{
    struct Case
    {
        const char* version;
        const char* read;
    } cases[] = {{"1.4.2.22", "a<B>X</B>b"}, {"1.4.2.23", "a\\bX\\bb"}, {"5.0.0.1", "a\\bX\\bb"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        String text = String("Version=") + c.version + "\r\nNomEN=a\\bX\\bb\r\nNom=plain\r\nAutre=1\r\n";
        BufferInputStream input(text);
        PropertyInputStream stream(input);
        String version;
        // The version comes before the texts because it decides whether toggles are converted.
        // After that, each NextLine brings up one property for the reader.
        ASSERT_TRUE(stream.ReadVersion(version));
        LanguageTexts list;
        stream.NextLine();
        EXPECT_TRUE(ReadLanguageTextsProperties(stream, "Nom", list));
        stream.NextLine();
        EXPECT_TRUE(ReadLanguageTextsProperties(stream, "Nom", list));
        stream.NextLine();
        // False tells the caller that the line, here Autre, belongs to some other property.
        EXPECT_FALSE(ReadLanguageTextsProperties(stream, "Nom", list));
        EXPECT_EQ(ToStdString(list.GetAt(1)), c.read);
        EXPECT_EQ(ToStdString(list.GetAt(5)), "plain");
    }
}

TEST_F(LanguageTextsTest, KeyedWriterListsLanguagesThenNeutral)
{
    LanguageTexts list = Texts({"Hommes", "", "Männer", "", "", "Neutre"});
    String bytes;
    {
        BufferOutputStream output(bytes);
        PropertyOutputStream stream(output);
        String version;
        stream.WriteVersion(version);
        WriteLanguageTextsProperties(stream, "Nom", list);
        // Unlike the call before it, this one leaves out the neutral entry, so no "Titre=" line is
        // expected. Both calls skip empty entries.
        WriteLanguageEntriesProperties(stream, "Titre", list);
    }
    EXPECT_EQ(KeyedBody(bytes), "NomFR=Hommes\r\nNomDE=Männer\r\nNom=Neutre\r\nTitreFR=Hommes\r\nTitreDE=Männer\r\n");
}

TEST_F(LanguageTextsTest, XMLNamesTheEnglishEntryInLowerCaseAndReadsItBack)
{
    LanguageTexts list = Texts({"", "Men", "", "", "", "Hommes"});
    String bytes;
    {
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, false);
        writer.BeginElement("p");
        WriteLanguageTextsXML(writer, "name", list);
        writer.EndElement();
    }
    const std::string body = XMLBody(bytes);
    EXPECT_NE(body.find("<nameen>Men</nameen>"), std::string::npos) << body;
    EXPECT_NE(body.find("<name>Hommes</name>"), std::string::npos) << body;

    BufferInputStream input(bytes);
    XMLPropertyReader reader(input);
    LanguageTexts read;
    // Each node is offered to the reading function, the enclosing p included, and it picks out
    // those that carry the property's name.
    while (reader.ReadNode())
        ReadLanguageTextsXML(reader, "name", read);
    EXPECT_EQ(ToStdString(read.GetAt(1)), "Men");
    EXPECT_EQ(ToStdString(read.GetAt(5)), "Hommes");
}

TEST_F(LanguageTextsTest, CDataFormRoundTrips)
{
    // Angle brackets and ampersands are markup to XML, so these texts show whether they come back
    // unchanged.
    LanguageTexts list = Texts({"<b>Oui</b>", "", "", "", "", "x & y"});
    String bytes;
    {
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, false);
        writer.BeginElement("p");
        WriteLanguageTextsCDataXML(writer, "title", list);
        writer.EndElement();
    }
    BufferInputStream input(bytes);
    XMLPropertyReader reader(input);
    LanguageTexts read;
    while (reader.ReadNode())
        ReadLanguageTextsCDataXML(reader, "title", read);
    EXPECT_EQ(ToStdString(read.GetAt(0)), "<b>Oui</b>");
    EXPECT_EQ(ToStdString(read.GetAt(5)), "x & y");
}

TEST_F(LanguageTextsTest, TranslationListsStayAlignedAndMatchRows)
{
    // There are five lists, one per language, and none for the neutral entry.
    LanguageTextLists lists(5);
    AddLanguageTextToLists(Texts({"Oui", "Yes"}), lists);
    AddLanguageTextToLists(Texts({"Oui", "Yes"}), lists); // already listed
    AddLanguageTextToLists(Texts({"Non"}), lists);
    ASSERT_FALSE(lists.empty());
    ASSERT_EQ(lists[0].GetCount(), 2);
    ASSERT_EQ(lists[1].GetCount(), 2);
    ASSERT_EQ(lists[4].GetCount(), 2);
    // "Non" has no English text, so an empty string holds its place; without it the rows of the
    // lists would drift apart.
    EXPECT_EQ(ToStdString(lists[1].GetAt(1)), "");

    *lists[2][1] = "Nein";
    // Only the French entry is known. The match finds row 1 through it and fills the German entry
    // from row 1 of list 2.
    LanguageTexts no = Texts({"Non"});
    EXPECT_TRUE(MatchLanguageTextInLists(no, lists));
    EXPECT_EQ(ToStdString(no.GetAt(2)), "Nein");
    LanguageTexts unknown = Texts({"Peut-être"});
    // Without a matching row the text stays as it was.
    EXPECT_FALSE(MatchLanguageTextInLists(unknown, lists));
    EXPECT_EQ(ToStdString(unknown.GetAt(0)), "Peut-être");
}
