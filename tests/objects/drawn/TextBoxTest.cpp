/*
 * Checks LegendObject, the text box, from its text and label through click actions and saving to
 * its HTML and form output. The fixture makes boxes with a common sheet and study and builds their
 * label at once; a test that changes the text later has to build the children again before it
 * looks at the output. Small helpers send a box through in-memory streams and return plain strings
 * to search. Layout has to run before anything that uses the label's cell, such as hit testing and
 * in-place editing. Server mode and the shell opener are set outside the box, so the tests that
 * change them also set them back.
 */
#include "objects/drawn/TextBox.h"
#include "objects/drawn/InPlaceEditor.h"
#include "script/study/QuorinBasic.h"

#include "objects/ObjectFactory.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/labels/Label.h"
#include "tests/objects/MeasuringDC.h"
#include "tests/objects/ObjectTestSupport.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlEscape.h"

#include "core/ServerMode.h"
#include "core/Service.h"
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/xml/XMLWriter.h"
#include "core/io/FileSystem.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "ui/sys/ShellServices.h"
#include "tests/support/LoadStretch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

namespace
{
// Passes the length along, so a zero byte inside the text would not cut the copy short.
std::string Text(const String& text)
{
    return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

// Wraps the body in a version line, a block name and the closing "Fin". Each line of the body must
// bring its own line end. The version matters, since the box reads some keys differently for older
// files. A failed ASSERT leaves only this helper, so the calling test goes on with a box that has
// not been read.
void ReadKeyed(LegendObject& box, const std::string& version, const std::string& body)
{
    const std::string bytes = "Version=" + version + "\r\n" + Text(Literal("Légende")) + "\r\n" + body + "Fin\r\n";
    String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    BufferInputStream input(source);
    PropertyInputStream stream(input);
    String read;
    ASSERT_TRUE(stream.ReadVersion(read));
    stream.NextLine();
    box.ReadProperties(stream);
}

// The style flag picks the block name as well as the way of writing. No version line is written,
// so the result cannot go back to the reader unchanged.
std::string WriteKeyed(LegendObject& box, bool style)
{
    String bytes;
    BufferOutputStream output(bytes);
    PropertyOutputStream stream(output);
    box.WriteProperties(stream, style ? Literal("StyleLégendes") : Literal("Légende"), style, false);
    return Text(bytes);
}

// The counter and the file list are demanded by WriteHTML but dropped here; only the markup is
// returned. By default no record is chosen (-1).
std::string WriteHtml(LegendObject& box, int record = -1)
{
    String bytes;
    BufferOutputStream output(bytes);
    HTMLOutputStream html(output);
    int counter = 0;
    Strings files;
    box.WriteHTML(html, nullptr, String(), record, 0, false, String(), counter, files);
    return Text(bytes);
}

std::string WriteForm(LegendObject& box)
{
    String bytes;
    BufferOutputStream output(bytes);
    XMLWriter writer(output, false, false);
    box.WriteFormXML(writer, -1, 0);
    return Text(bytes);
}

// Keeps no record of its calls. It gives fixed answers and returns queries unchanged, so the links
// in the HTML can be compared word for word.
class RecordingServer : public PageServer
{
public:
    bool UsesParentTarget() const override { return false; }
    String AddConnectionParameters(const String& query, bool) const override { return query; }
    String ViewAddress(int position) const override { return "view=" + Variant(position).ToString(); }
    String StudyQueryAddress(const ObjectStudy&) const override { return "etude.hyp?"; }
};

class TextBoxTest : public ObjectsDrawingTest
{
protected:
    // A null text leaves the box without text of its own. The text is set before the children are
    // built, because the label takes its text then. The reference returned stays valid when more
    // boxes are made, since the vector holds pointers.
    LegendObject& NewBox(const char* text)
    {
        auto made = std::make_unique<LegendObject>(&sheet, KindTextBox);
        made->study = &study;
        // 200 wide and 50 high; the expected link to the legend editor contains these two sizes.
        made->rect = {10, 10, 210, 60};
        if (text)
            made->SetText(Literal(text));
        made->BuildChildren();
        boxes.push_back(std::move(made));
        return *boxes.back();
    }

    // The sheet and the study come before the boxes, so they are destroyed after the boxes that
    // point to them.
    FakeSheet sheet;
    FakeStudy study;
    std::vector<std::unique_ptr<LegendObject>> boxes;
};

// A subclass whose own, automatic and default texts are all empty.
class SilentBox : public LegendObject
{
public:
    explicit SilentBox(ObjectSheet* sheet) : LegendObject(sheet, KindExternal) {}
    void GetDefaultText(String& text) const override { text.Clear(); }
};
} // namespace

TEST_F(TextBoxTest, NewBoxShowsThePromptButHasNoText)
{
    LegendObject& box = NewBox(nullptr);
    EXPECT_EQ(box.GetText(), "");
    ASSERT_NE(box.GetLabel(), nullptr);
    // The prompt exists only in the label. Neither GetText nor the property gives it back, so it
    // cannot be taken for something the user wrote.
    EXPECT_EQ(box.GetLabel()->GetText(), "<taper ici la description>");
    EXPECT_EQ(box.GetProperty(12).ToString(), "");
    EXPECT_EQ(box.GetLabel()->align, AlignTop);
}

TEST_F(TextBoxTest, EmptySubclassShowsEightyDots)
{
    SilentBox box(&sheet);
    box.BuildChildren();
    // With no default text to fall back on, the label gets 80 dots, while the source text stays
    // empty.
    EXPECT_EQ(box.GetLabel()->GetText(), String('.', 80));
    EXPECT_TRUE(box.sourceText.IsEmpty());
}

TEST_F(TextBoxTest, TabsBecomeBlanksAndTextSizeHasAFloor)
{
    LegendObject& box = NewBox("a\tb");
    EXPECT_EQ(box.sourceText, "a b");
    struct Case
    {
        int size;
        int step;
        // The step is added to the size and the sum held at 3 or more: 8 - 10 = -2 becomes 3,
        // while 8 + 2 = 10 stands.
        int expected;
    } cases[] = {{8, -10, 3}, {8, 2, 10}, {4, -1, 3}, {3, 0, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size * 100 + c.step);
        box.font.Copy({box.font.face, c.size, 0});
        box.ChangeTextSize(c.step);
        EXPECT_EQ(box.font.size, c.expected);
    }
}

TEST_F(TextBoxTest, ButtonOrLinkByLinkStyle)
{
    LegendObject& box = NewBox("Aller");
    box.action = ActionAddress;
    box.linkStyle = 0;
    box.border.Copy({0, FrameRoundedShadow, 1});
    // A button needs both an action and a link style of 0. Each of the next two checks takes away
    // one of them and leaves the border as it was.
    EXPECT_TRUE(box.IsButton());
    box.linkStyle = 1;
    EXPECT_FALSE(box.IsButton());
    box.action = ActionNone;
    box.linkStyle = 0;
    EXPECT_FALSE(box.IsButton());
}

TEST_F(TextBoxTest, HitPartTellsTheRimFromTheInside)
{
    LegendObject& box = NewBox("Bonjour");
    MeasuringDC dc;
    box.Layout(dc);
    // The cell is known only after the layout. The rim belongs to it: 3 pixels in from its left
    // edge still gives 1, 10 pixels in gives 0, and a point outside the box gives -1.
    const platform::Rect cell = box.GetLabel()->cell;
    EXPECT_EQ(box.HitPart(cell.left + 10, cell.top + 5), 0);
    EXPECT_EQ(box.HitPart(cell.left + 3, cell.top + 5), 1);
    EXPECT_EQ(box.HitPart(-100, -100), -1);
}

TEST_F(TextBoxTest, OlderFilesShowWebActionsAsLinks)
{
    struct Case
    {
        const char* version;
        const char* type;
        int expected;
    } cases[] = {
        {"5.0.0.79", "URL", 1},
        {"5.0.0.80", "URL", 0},
        {"5.0.0.79", "PageSuiv", 0},
        {"5.0.0.50", "PageWeb", 1},
        {"5.0.0.50", "SetItem", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.version) + c.type);
        LegendObject box(&sheet, KindTextBox);
        // The inner "Fin" closes only the action. StyleLien=0 follows it, so an expected 1 shows
        // that the rule for old versions outweighs the value in the file.
        ReadKeyed(box, c.version, std::string("Action\r\nType=") + c.type + "\r\nFin\r\nStyleLien=0\r\n");
        EXPECT_EQ(box.linkStyle, c.expected);
    }
}

TEST_F(TextBoxTest, KeyedRoundTripAndStyleBlock)
{
    LegendObject standard(&sheet, KindTextBox);
    // With a default object for the kind, a box leaves out what it shares with it. That is why the
    // link style and border are missing from the box's block below, yet present in the style
    // block.
    sheet.defaults[KindTextBox] = &standard;
    LegendObject& box = NewBox("Bonjour à tous");
    box.id = "T1";
    box.editable = 1;
    box.colour = 255;
    box.alignment = 2;
    box.font.Copy({"Times New Roman", 12, 1});
    const std::string written = WriteKeyed(box, false);
    EXPECT_NE(written.find("Editable=1"), std::string::npos) << written;
    EXPECT_EQ(written.find("StyleLien"), std::string::npos) << written;
    EXPECT_EQ(written.find("Bord="), std::string::npos) << written;
    LegendObject read(&sheet, KindTextBox);
    // Cuts off the block name and the closing "Fin", which ReadKeyed adds again. Searching from
    // the end finds the last "Fin", so one that closes an inner block would stay in the body.
    const std::size_t start = written.find("\r\n") + 2;
    ReadKeyed(read, "6.0.0.0", written.substr(start, written.rfind("Fin") - start));
    EXPECT_EQ(read.id, "T1");
    EXPECT_EQ(read.GetText(), Literal("Bonjour à tous"));
    EXPECT_EQ(read.font.face, "Times New Roman");
    EXPECT_EQ(read.font.size, 12);
    EXPECT_EQ(read.alignment, 2);
    EXPECT_EQ(read.colour, 255);
    EXPECT_EQ(read.editable, 1);

    const std::string style = WriteKeyed(standard, true);
    EXPECT_NE(style.find("Bord="), std::string::npos);
    EXPECT_NE(style.find("Police="), std::string::npos);
    EXPECT_NE(style.find("StyleLien=1"), std::string::npos);
    // A style belongs to no single box, so it carries neither an identifier nor a position.
    EXPECT_EQ(style.find("ID="), std::string::npos);
    EXPECT_EQ(style.find("Rectangle"), std::string::npos);
}

TEST_F(TextBoxTest, OldestFilesKeepTheirTextBorderAndBackground)
{
    LegendObject box(&sheet, KindTextBox);
    ReadKeyed(box, "1.2.0.0", Text(Literal("Libellé=Ancien\r\nBordure=1 1 255\r\nFond=65280\r\n")));
    EXPECT_EQ(box.GetText(), "Ancien");
    EXPECT_EQ(box.border.color, 255);
    EXPECT_EQ(box.background, 65280);
    LegendObject later(&sheet, KindTextBox);
    ReadKeyed(later, "1.3.0.7", "Fond=65280\r\n");
    EXPECT_EQ(later.background, -1);
}

TEST_F(TextBoxTest, XmlRoundTripThroughTheProbe)
{
    LegendObject standard(&sheet, KindTextBox);
    LegendObject& box = NewBox("Texte <b>gras</b>");
    box.id = "X9";
    box.action = ActionAddress;
    // The ampersand here and the tags in the text have to survive being escaped in the XML and
    // read back.
    box.param1 = "http://a.b/?c=1&d=2";
    box.linkStyle = 0;
    box.background = 0x00FF00;
    String bytes;
    {
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, false);
        String version;
        writer.WriteVersion(version);
        writer.BeginElement("sheet");
        box.WriteXML(writer, false, false);
        writer.EndElement();
    }
    BufferInputStream input(bytes);
    XMLPropertyReader reader(input);
    // The reader has to be brought step by step to the box's element: declaration, root node,
    // version, sheet, then the first node inside it.
    ASSERT_GT(reader.ReadDeclaration(), 0);
    ASSERT_TRUE(reader.ReadNode());
    String version;
    ASSERT_TRUE(reader.ReadVersion(version));
    ASSERT_TRUE(reader.EnterElement("sheet"));
    ASSERT_TRUE(reader.ReadNode());
    // With true, the standard box only recognises the element and returns a new object, which the
    // caller owns. It stays on the element, so the new box can read the same one next.
    std::unique_ptr<Object> made(standard.ReadXML(reader, true));
    ASSERT_NE(made, nullptr) << Text(bytes);
    auto* read = dynamic_cast<LegendObject*>(made.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetKind(), static_cast<unsigned>(KindTextBox));
    // With false, the box fills itself from the element and returns null, as there is no further
    // object to hand over.
    EXPECT_EQ(read->ReadXML(reader, false), nullptr);
    EXPECT_EQ(read->id, "X9");
    EXPECT_EQ(read->GetText(), "Texte <b>gras</b>");
    EXPECT_EQ(read->action, ActionAddress);
    EXPECT_EQ(read->param1, "http://a.b/?c=1&d=2");
    EXPECT_EQ(read->linkStyle, 0);
    EXPECT_EQ(read->background, 0x00FF00);
}

TEST_F(TextBoxTest, ToggleItemRemovesAddsAndReplacesTheLast)
{
    Survey survey;
    auto* question = new Question(&survey);
    question->SetNameText("Q1");
    question->SetType(TypeMultiple);
    Strings categories;
    // Nine categories, so that the code 9 used further down exists.
    for (int i = 1; i <= 9; ++i)
        categories.AddString("c" + Variant(i).ToString());
    question->SetModalities(categories);
    survey.InsertQuestion(question, -1);
    question->SetMaxAnswers(3);
    survey.SetRecordCount(1);
    question->SetClosedAnswer(0, 2, 0);
    question->SetClosedAnswer(0, 5, 1);
    question->SetClosedAnswer(0, 7, 2);
    LegendObject& box = NewBox("5");
    box.survey = &survey;
    box.action = ActionSetItem;
    box.param1 = "Q1";
    box.param2 = "5";
    // Reads the three slots of record 0 afresh at each call, so one lambda serves to check every
    // step.
    const auto codes = [&] {
        return std::vector<int>{question->GetClosedAnswer(0, 0), question->GetClosedAnswer(0, 1),
                                question->GetClosedAnswer(0, 2)};
    };
    box.ToggleItem(0);
    // 5 is among the answers, so it is removed; 7 moves up and the freed last slot becomes 0.
    EXPECT_EQ(codes(), (std::vector<int>{2, 7, 0}));
    box.ToggleItem(0);
    // 5 is now absent and takes the free slot.
    EXPECT_EQ(codes(), (std::vector<int>{2, 7, 5}));
    box.param2 = "9";
    box.ToggleItem(0);
    // All three slots are taken, so the new code replaces the last one, 5.
    EXPECT_EQ(codes(), (std::vector<int>{2, 7, 9}));
    // A question name that the survey does not know leaves the answers as they were.
    box.param1 = "Absente";
    box.ToggleItem(0);
    EXPECT_EQ(codes(), (std::vector<int>{2, 7, 9}));
}

TEST_F(TextBoxTest, ClickActionsOpenAddressesThroughTheOpener)
{
    const std::string folder = std::string(SUITE_OUTPUT_DIR) + "/textbox-open";
    std::filesystem::create_directories(folder);
    const std::string opener = folder + "/opener.sh";
    const std::string heard = folder + "/heard.txt";
    // A file left by an earlier run would end the wait below at once.
    std::filesystem::remove(heard);
    // Writes a script that appends its first argument to the file. The stream is a temporary and
    // closes at the end of the statement, so the script is complete before it is made executable
    // and run.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" >> " << heard << "\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    SetShellOpener(opener.c_str());
    LegendObject& box = NewBox("https://example.org/page");
    // This action takes its address from the text of the box; no parameter is set.
    box.action = ActionWebPage;
    EXPECT_EQ(box.DoClickAction(), 0);
    // The opener runs on its own: wait until it has written, not only created, the file.
    auto written = [&] { return std::filesystem::exists(heard) && std::filesystem::file_size(heard) > 0; };
    (void)testsupport::WaitUntil([&] { return written(); });
    std::string line;
    std::getline(std::ifstream(heard) >> std::ws, line);
    EXPECT_EQ(line, "https://example.org/page");

    // Removed again, so that its presence later could only mean a second call of the opener.
    std::filesystem::remove(heard);
    LegendObject& hostile = NewBox("javascript:x()");
    hostile.action = ActionAddress;
    // The return value is 0 here as well, so only the missing file tells that the address was not
    // opened.
    EXPECT_EQ(hostile.DoClickAction(), 0);
    // The opener runs separately, so its absence can be judged only after giving it some time.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(heard));
    SetShellOpener("");

    // The number returned tells the caller which step is left to do; 0 means none.
    struct Case
    {
        int action;
        int returned;
    } cases[] = {{ActionFinish, 1}, {ActionGoToView, 8}, {ActionSetItem, 9}, {ActionEntryLibrary, 13},
                 {ActionQuery, 0},  {ActionNone, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.action);
        box.action = c.action;
        EXPECT_EQ(box.DoClickAction(), c.returned);
    }
}

TEST_F(TextBoxTest, MediaFilesOfANumberedSeries)
{
    const std::string folder = std::string(SUITE_OUTPUT_DIR) + "/textbox-media";
    std::filesystem::create_directories(folder);
    // There is no photo04, so the series ends at photo03 and photo05 is left out. The file asked
    // for, photo07, does not exist; its name only leads to the series.
    for (const char* name : {"photo01.jpg", "photo02.jpg", "photo03.jpg", "photo05.jpg"})
        std::ofstream(folder + "/" + name) << "x";
    LegendObject& box = NewBox("x");
    Strings files;
    box.GetMediaFiles((folder + "/photo07.jpg").c_str(), files);
    ASSERT_EQ(files.GetCount(), 3);
    EXPECT_EQ(Text(files.GetAt(0)), folder + "/photo01.jpg");
    EXPECT_EQ(Text(files.GetAt(2)), folder + "/photo03.jpg");

    Strings alone;
    // No image files are written to this folder, so there is no series to find and the name comes
    // back as given.
    box.GetMediaFiles((folder + "/image7.png").c_str(), alone);
    ASSERT_EQ(alone.GetCount(), 1);
    EXPECT_EQ(Text(alone.GetAt(0)), folder + "/image7.png");

    Strings two;
    box.GetMediaFiles((folder + "/photo07.jpg;" + folder + "/b.jpg").c_str(), two);
    // A semicolon separates the names of a list, which are then taken as they are: expanding
    // photo07 would have given 3 + 1 = 4 entries.
    EXPECT_EQ(two.GetCount(), 2);
}

TEST_F(TextBoxTest, ButtonHtmlEscapesItsLink)
{
    LegendObject& box = NewBox("Aller");
    box.action = ActionAddress;
    box.linkStyle = 0;
    box.param1 = "http://site/page";
    const std::string plain = WriteHtml(box);
    EXPECT_NE(plain.find("<input type=\"button\" name=\"\" value=\"Aller\" onClick=\"location='http://site/page'\" "
                         "class=\"button_link\"/>"),
              std::string::npos)
        << plain;

    // On a button the address stands in a script string inside an HTML attribute. The single
    // quotes need a backslash so that they do not end the string, and the double quote must not
    // appear bare, or it would end the attribute.
    box.param1 = "http://site/p?a=x';alert(1);'\"";
    const std::string hostile = WriteHtml(box);
    EXPECT_EQ(hostile.find("x';alert"), std::string::npos) << hostile;
    EXPECT_NE(hostile.find("x\\';alert(1);\\'"), std::string::npos) << hostile;
    EXPECT_EQ(hostile.find("\\'\"\""), std::string::npos) << hostile;

    // As a link the address stands in the attribute alone, so the single quotes stay plain and
    // only the double quote becomes an entity.
    box.linkStyle = 1;
    const std::string link = WriteHtml(box);
    EXPECT_NE(link.find("<a href=\"http://site/p?a=x';alert(1);'&quot;\" class=\"button_link\">"), std::string::npos)
        << link;
    EXPECT_NE(link.find("<span style="), std::string::npos);
}

// A link's "&" is written "&amp;" in its href, so that a browser reads the
// address back as it was ("&copy=" is not the copyright sign).
TEST_F(TextBoxTest, LinksWriteTheirAmpersandsAsEntities)
{
    // The second address already contains "&amp;" as part of its own text, so it must be written
    // as "&amp;amp;".
    const char* const addresses[] = {"http://site/p?a=1&copy=2&lang=FR", "http://site/p?x=&amp;", "http://site/p"};
    for (const char* address : addresses)
    {
        SCOPED_TRACE(address);
        LegendObject& box = NewBox("Aller");
        box.action = ActionAddress;
        box.linkStyle = 1;
        box.param1 = address;
        const std::string html = WriteHtml(box);
        // The match holds positions inside html, so html must be a named string that lives as long
        // as the match.
        std::smatch href;
        ASSERT_TRUE(std::regex_search(html, href, std::regex("<a href=\"([^\"]*)\""))) << html;
        const std::string written = href[1].str();
        EXPECT_FALSE(std::regex_search(written, std::regex("&(?!amp;)"))) << written;
        // The pattern above would accept the second address even if it were written unchanged.
        // Decoding catches that, because "&amp;" would then come back as a bare "&".
        EXPECT_EQ(Text(DecodeHtmlEntities(String(written.c_str()))), address);
    }
}

TEST_F(TextBoxTest, EditableBoxOnTheServerOpensTheEditor)
{
    RecordingServer server;
    ScopedService<PageServer> installed(&server);
    // Switched on only while the HTML is written and off again before the checks. The box has no
    // action, so its link comes from being editable.
    SetServerMode(true);
    LegendObject& box = NewBox("Modifiable");
    box.id = "E1";
    box.editable = 1;
    const std::string html = WriteHtml(box);
    SetServerMode(false);
    EXPECT_NE(html.find("href=\"javascript:OpenEditLegend('E1', 'etude.hyp?query=editlegend&amp;view=-1&amp;id=E1', 'OK', "
                        "'Annuler', 200, 50)\" class=\"button_link\" title=\"Cliquer pour modifier\""),
              std::string::npos)
        << html;
    EXPECT_NE(html.find(" id=\"E1\">Modifiable</span></a>"), std::string::npos) << html;
}

TEST_F(TextBoxTest, LoginPageTurnsItsPromptIntoTheField)
{
    sheet.loginPage = true;
    // The box is tied to this local sheet, not to the fixture's, because the field names come from
    // it.
    struct LoginSheet : FakeSheet
    {
        String GetLoginFieldName() const override { return "login"; }
        String GetPasswordFieldName() const override { return "pwd"; }
    } login;
    login.loginPage = true;
    LegendObject box(&login, KindTextBox);
    box.rect = {0, 0, 100, 30};
    box.SetText("Identifiant");
    box.BuildChildren();
    const std::string field = WriteHtml(box);
    EXPECT_NE(field.find("<input type=\"text\" name=\"login\" style=\""), std::string::npos) << field;
    EXPECT_NE(field.find("px; border: none\"/>"), std::string::npos) << field;
    box.SetText("mot de passe");
    // The children are rebuilt after each change of text, since the output depends on them. The
    // text decides the result: one prompt gives a plain field, another a password field, and any
    // other wording stays text.
    box.BuildChildren();
    EXPECT_NE(WriteHtml(box).find("type=\"password\" name=\"pwd\""), std::string::npos);
    box.SetText("Bienvenue");
    box.BuildChildren();
    EXPECT_EQ(WriteHtml(box).find("<input"), std::string::npos);
}

TEST_F(TextBoxTest, FormDescriptionByAction)
{
    LegendObject& box = NewBox("Suite");
    box.action = ActionNextPage;
    sheet.pages = 2;
    // rfind with position 0 matches only at the very beginning, so this checks that the output
    // starts with the element.
    EXPECT_EQ(WriteForm(box).rfind("<input text=\"Suite\" name=\"nextpage\" value=\"0\" type=\"submit\"/>", 0), 0u);
    box.action = ActionSetItem;
    box.param1 = "Q1";
    box.param2 = "3";
    // For this action the question's name and the code become the name and value of the submit
    // button.
    EXPECT_EQ(WriteForm(box).rfind("<input text=\"Suite\" name=\"Q1\" value=\"3\" type=\"submit\"/>", 0), 0u);
    box.action = ActionNone;
    EXPECT_EQ(WriteForm(box).rfind("<caption text=\"Suite\"/>", 0), 0u);
}

TEST_F(TextBoxTest, RegisteredForItsKind)
{
    RegisterDrawnObjectKinds();
    std::unique_ptr<Object> made = MakeObject(KindTextBox, &sheet);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetKind(), static_cast<unsigned>(KindTextBox));
    EXPECT_NE(dynamic_cast<LegendObject*>(made.get()), nullptr);
}

namespace
{
// Stores what Open receives. GetText returns the separate typed member, which a test fills to play
// the part of the user.
class FakeEditor : public InPlaceEditor
{
public:
    bool Open(const platform::Rect& r, const Font& f, int a, const String& t, int c) override
    {
        area = r;
        size = f.size;
        alignment = a;
        text = t;
        caret = c;
        open = true;
        return true;
    }
    String GetText() const override { return typed; }
    void Close() override { open = false; }

    platform::Rect area;
    int size = 0;
    int alignment = -1;
    String text;
    int caret = -1;
    bool open = false;
    String typed;
};
} // namespace

TEST_F(TextBoxTest, InPlaceEditingOverTheLabel)
{
    LegendObject& box = NewBox("Ligne 1\r\n");
    box.font.Copy({"Arial", 10, 1});
    box.alignment = 1;
    MeasuringDC dc;
    box.Layout(dc);
    FakeEditor editor;
    ASSERT_TRUE(box.BeginEdit(editor));
    const platform::Rect cell = box.GetLabel()->cell;
    // The editor covers the label's cell and 6 pixels more at each side, 1 more above and below.
    EXPECT_EQ(editor.area, (platform::Rect{cell.left - 6, cell.top - 1, cell.right + 6, cell.bottom + 1}));
    EXPECT_EQ(editor.size, 10);
    EXPECT_EQ(editor.alignment, 1);
    EXPECT_EQ(editor.text, "Ligne 1\r\n");
    // The caret goes after the 7 characters of "Ligne 1", before the final line break, although
    // the editor receives that break too.
    EXPECT_EQ(editor.caret, 7);
    editor.typed = "Nouveau";
    // Ending the edit takes the typed text over into the box and closes the editor.
    box.EndEdit(editor);
    EXPECT_FALSE(editor.open);
    EXPECT_EQ(box.GetText(), "Nouveau");
}

TEST_F(TextBoxTest, FormulaOfAClickWritesIntoTheRecord)
{
    // The tables of the script language must be set up before a formula can run.
    QuorinBasic::InitializeTables();
    Survey survey;
    auto* question = new Question(&survey);
    question->SetNameText("x");
    question->SetType(TypeNumeric);
    survey.InsertQuestion(question, -1);
    survey.SetRecordCount(1);
    LegendObject& box = NewBox("Calculer");
    box.survey = &survey;
    box.calculate = "x = 5";
    String result;
    EXPECT_TRUE(box.RunCalculation(0, result));
    EXPECT_EQ(question->GetNumericValue(0, -1), 5);
    // Without a formula nothing is calculated, even though the box has a script.
    box.calculate.Clear();
    box.script = "externe";
    EXPECT_FALSE(box.RunCalculation(0, result));
}

namespace
{
// Keeps filled rectangles in order and only counts the rounded ones, so the face and the shadow
// can be told apart.
class FillingDC : public MeasuringDC
{
public:
    void FillRectangle(const platform::Rect& r, int colour) override { fills.push_back({r, colour}); }
    void FillRoundRectangle(const platform::Rect&, int, int, int) override { ++rounded; }
    std::vector<std::pair<platform::Rect, int>> fills;
    int rounded = 0;
};
} // namespace

TEST_F(TextBoxTest, ButtonHasAGreyFaceAndNoShadow)
{
    LegendObject& box = NewBox("OK");
    box.action = ActionAddress;
    box.linkStyle = 0;
    box.border.Copy({0, FrameRoundedShadow, 1});
    box.background = 0xFF;
    MeasuringDC layout;
    box.Layout(layout);
    FillingDC dc;
    box.DrawShadow(dc);
    // Checked before painting, while the shadow is the only thing that could have been drawn.
    EXPECT_EQ(dc.rounded, 0);
    box.PaintFor(dc, -1);
    ASSERT_FALSE(dc.fills.empty());
    // The button's grey replaces the box's own background of 0xFF, and the face stops 1 pixel
    // inside the rectangle on each side.
    EXPECT_EQ(dc.fills[0].second, 0xC0C0C0);
    EXPECT_EQ(dc.fills[0].first, (platform::Rect{box.rect.left + 1, box.rect.top + 1, box.rect.right - 1,
                                                 box.rect.bottom - 1}));
    // The same border gives a shadow again once the box is shown as a link.
    box.linkStyle = 1;
    FillingDC link;
    box.DrawShadow(link);
    EXPECT_GT(link.rounded, 0);
}
