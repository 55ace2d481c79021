/*
 * Checks how a study is written to its XML file form and read back from it. Most tests fill a
 * local Study, turn it into text in memory with Write, and then either search that text or load it
 * into the fixture's own study through Read. Others feed Read small files from MakeFile to pin
 * down what happens with old versions, unknown elements or odd values. The fixture's study keeps
 * its state between reads inside one test, so tests that loop over cases set the fields they check
 * before each read.
 */
#include "core/ProgramVersion.h"
#include "core/Service.h"
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/time/DateTime.h"
#include "core/text/StdString.h"
#include "platform/sys/PasswordHash.h"
#include "study/FormSkins.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "tests/study/files/StudyFileTestSupport.h"
#include "tests/study/StudyTestSupport.h"
#include "html/Mail.h"

#include <gtest/gtest.h>

#include <memory>

using namespace studytest;

namespace
{

// GoogleTest builds a new fixture for each test, so what one test reads into study does not reach
// the next. Member order matters: study comes last and is destroyed first, while the environment,
// the shell values and page still exist.
class StudyXMLFileTest : public ::testing::Test
{
protected:
    // The sheet list holds the address of page, not a copy, so page has to outlive study.
    StudyXMLFileTest() { Sheets(study).sheets = {&page}; }

    // Writes into a String through a memory stream. With forAdministrator false the text is the
    // client form, which ClientFormLeavesOutLoginsAndIdentifiers checks. The second argument of
    // WriteXML stays false here; LanguageListForTheServer calls WriteXML itself to set it.
    static String Write(Study& source, bool forAdministrator = true)
    {
        String out;
        BufferOutputStream buffer(out);
        XMLPropertyWriter writer(buffer, true);
        source.WriteXML(writer, false, forAdministrator);
        return out;
    }

    // Loads a whole file's bytes into the fixture's study and returns what ReadXML answers. The
    // bytes are kept in a member, so they remain in place during the read and after it.
    bool Read(const String& bytes)
    {
        text = bytes;
        BufferInputStream input(text);
        // The declaration is consumed first, so ReadXML starts at the root element. Its result is
        // ignored: a test judges only the answer of ReadXML and the fields.
        XMLPropertyReader reader(input);
        (void)reader.ReadDeclaration();
        return study.ReadXML(reader, false);
    }

    // A hand-made file: the declaration, then quorin holding talvek.
    static String MakeFile(const char* version, const char* talvekContent)
    {
        std::string bytes = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<quorin>\r\n<talvek";
        // A null version leaves the attribute out altogether, which differs from an empty one;
        // TalvekWithoutVersionFails relies on this.
        if (version)
            bytes += std::string(" version=\"") + version + "\"";
        bytes += std::string(">") + talvekContent + "</talvek>\r\n</quorin>\r\n";
        return String(bytes.c_str());
    }

    StudyEnvironment environment;
    ShellValuesScope shell;
    Sheet page{"Page", false};
    String text;
    Study study;
};

} // namespace

TEST_F(StudyXMLFileTest, StartsWithByteOrderMarkAndDeclaration)
{
    Study source;
    const std::string written = ToStdString(Write(source));
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix: the byte order mark must be the first three bytes, with the declaration right behind
    // it.
    EXPECT_EQ(written.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << written.substr(0, 60);
    EXPECT_NE(written.find("<quorin>"), std::string::npos);
    EXPECT_NE(written.find("<talvek version=\"" + ToStdString(GetFileVersion()) + "\">"), std::string::npos);
}

// Gives many settings a value, writes the study, reads the text into the fixture's study, and
// compares field by field. The last step writes the reloaded study again and compares the two
// texts, which also covers settings without a check of their own, such as requests.
TEST_F(StudyXMLFileTest, RoundTripKeepsSettingsQuestionnaireAndRawBlocks)
{
    const std::string folder = TestFolder("xml_round_trip");
    Study source;
    source.path = File((folder + "/etude.qvnx").c_str());
    source.SetDatabase(MakeDatabase((folder + "/etude.que").c_str()));
    source.id = "XID";
    source.decimals = 4;
    source.computeScript = "X = 1";
    source.statistics.significantCells[0] = 42;
    source.publishUrl = "http://p";
    // The field holds a hash and not the password, so the check after the read uses VerifyPassword
    // with the clear text.
    source.accessPasswords[0] = platform::HashPassword("pw0").c_str();
    Sheets(source).sheets = {&page};
    source.identifierSource = 1;
    source.identifierFile = "ids.txt";
    source.periodBegin = DateTime(2026, 5, 1, 9, 0).ToDays();
    source.timeOutSeconds = 30;
    source.timeOutLink = "t.htm";
    source.afterSaveType = 5;
    source.afterSaveUrl = "u";
    source.showKey = 1;
    Mail* mail = source.mails.Add(new Mail());
    mail->to = "x@y";
    source.mailConditions.Add("Q1 = 2");
    source.pages.Add("p1");
    source.requests.Add("r1");
    source.structuredLists.Add("liste");
    source.modules.attributes.AddText("kind", "a");
    // The raw blocks hold what a parse and rewrite could easily alter: line ends, a tab, an
    // entity, doubled spaces, a CDATA section and a comment. They must come back character for
    // character, so the entity stays "&amp;" and is not decoded.
    source.modules.content = "\r\n\t<module name=\"m\">x &amp; y</module>\r\n";
    source.varsets.content = "<set>  deux  blancs </set>";
    source.notes.content = "<![CDATA[<pas lu>]]>";
    source.forms.attributes.AddText("count", "2");
    source.forms.content = "\n<form/>\n<form/>";
    source.skins.content = "<!-- gardé --><skin/>";
    source.boards.content = "<b/>";
    const String written = Write(source);

    // The reading study gets the same path as the source. Its sheet list is emptied so that the
    // count of 1 checked after the read has to come from the read itself and not from the
    // fixture's constructor.
    study.path = source.path;
    Sheets(study).sheets.clear();
    ASSERT_TRUE(Read(written));
    EXPECT_EQ(Sheets(study).GetCount(), 1);
    EXPECT_EQ(ToStdString(study.version), ToStdString(GetFileVersion()));
    ASSERT_TRUE(study.database);
    EXPECT_EQ(study.database->GetQuestionCount(), 3);
    EXPECT_EQ(ToStdString(study.id), "XID");
    EXPECT_EQ(study.decimals, 4);
    EXPECT_EQ(ToStdString(study.computeScript), "X = 1");
    EXPECT_EQ(study.statistics.significantCells[0], 42);
    EXPECT_EQ(ToStdString(study.publishUrl), "http://p");
    EXPECT_TRUE(platform::VerifyPassword(ToStdString(study.accessPasswords[0]), "pw0"));
    EXPECT_EQ(study.identifierSource, 1);
    EXPECT_EQ(ToStdString(study.identifierFile), "ids.txt");
    EXPECT_DOUBLE_EQ(study.periodBegin, source.periodBegin);
    // The source sets a beginning but no end, so the end must come back as 0, the unset value.
    EXPECT_EQ(study.periodEnd, 0);
    EXPECT_EQ(study.timeOutSeconds, 30);
    EXPECT_EQ(ToStdString(study.timeOutLink), "t.htm");
    EXPECT_EQ(study.afterSaveType, 5);
    EXPECT_EQ(ToStdString(study.afterSaveUrl), "u");
    EXPECT_EQ(study.showKey, 1);
    ASSERT_EQ(study.mails.GetCount(), 1);
    EXPECT_EQ(ToStdString(study.mails[0]->to), "x@y");
    EXPECT_EQ(ToStdString(study.mailConditions.GetAt(0)), "Q1 = 2");
    EXPECT_EQ(ToStdString(study.pages.GetAt(0)), "p1");
    EXPECT_EQ(ToStdString(study.structuredLists.GetAt(0)), "liste");
    EXPECT_EQ(ToStdString(study.modules.content), ToStdString(source.modules.content));
    String kind;
    study.modules.attributes.GetString("kind", kind);
    EXPECT_EQ(ToStdString(kind), "a");
    EXPECT_EQ(ToStdString(study.varsets.content), ToStdString(source.varsets.content));
    EXPECT_EQ(ToStdString(study.notes.content), ToStdString(source.notes.content));
    EXPECT_EQ(ToStdString(study.forms.content), ToStdString(source.forms.content));
    String count;
    study.forms.attributes.GetString("count", count);
    EXPECT_EQ(ToStdString(count), "2");
    EXPECT_EQ(ToStdString(study.skins.content), ToStdString(source.skins.content));
    EXPECT_EQ(ToStdString(study.boards.content), "<b/>");
    // Written again, the file is the same.
    EXPECT_EQ(ToStdString(Write(study)), ToStdString(written));
}

TEST_F(StudyXMLFileTest, LinkAndShowKeyByVersion)
{
    struct Case
    {
        const char* version;
        const char* link;
        int type;
        int showKey;
    };
    const Case cases[] = {
        {"5.0.0.100", "<link param1=\"3\"/>", 1, 0},
        {"5.0.0.100", "<link type=\"url\" showkey=\"0\"/>", 3, 0},
        {"5.0.0.100", "<link type=\"nimporte\"/>", 1, 0},
        {"5.0.0.81", "<link type=\"confirm\" showkey=\"0\"/>", 0, 1},
        {"5.0.0.82", "<link type=\"confirm\"/>", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.version) + " " + c.link);
        // Both fields are put back to 0 because the cases share one study; an expected 1 or 3 can
        // then come only from the current file.
        study.afterSaveType = 0;
        study.showKey = 0;
        const std::string content = std::string("<publish>") + c.link + "</publish>";
        ASSERT_TRUE(Read(MakeFile(c.version, content.c_str())));
        EXPECT_EQ(study.afterSaveType, c.type);
        EXPECT_EQ(study.showKey, c.showKey);
    }
}

// The element is accepted as "Mail" and as "mail", and both land in the same list in file order.
TEST_F(StudyXMLFileTest, MailWithCapitalIsRead)
{
    ASSERT_TRUE(Read(MakeFile("5.0.0.100", "<publish><Mail from=\"a\" to=\"b\" condition=\"Q1=1\"/>"
                                           "<mail to=\"c\"/></publish>")));
    ASSERT_EQ(study.mails.GetCount(), 2);
    EXPECT_EQ(ToStdString(study.mails[0]->from), "a");
    EXPECT_EQ(ToStdString(study.mails[1]->to), "c");
    EXPECT_EQ(ToStdString(study.mailConditions.GetAt(0)), "Q1=1");
    // Mails and their conditions are two lists matched by index. A mail without a condition still
    // adds an empty entry; otherwise the conditions of later mails would move to the wrong mail.
    EXPECT_TRUE(study.mailConditions.GetAt(1).IsEmpty());
}

// The version attribute is required: without it the whole read fails, even though the rest of the
// file is well formed.
TEST_F(StudyXMLFileTest, TalvekWithoutVersionFails)
{
    EXPECT_FALSE(Read(MakeFile(nullptr, "<id>A</id>")));
}

// An unknown element is skipped with everything inside it, even children whose names are known
// elsewhere. Reading then goes on with the next sibling.
TEST_F(StudyXMLFileTest, UnknownElementsAreSkippedAnywhere)
{
    ASSERT_TRUE(Read(MakeFile("5.0.0.100", "<autre><id>NON</id></autre><id>OUI</id>"
                                           "<publish><bizarre><url>non</url></bizarre><study>s</study></publish>")));
    EXPECT_EQ(ToStdString(study.id), "OUI");
    // The only url lies inside the unknown element, so the field stays empty. The study element
    // after it is still read, which shows that the skip stops at the right end tag.
    EXPECT_TRUE(study.publishUrl.IsEmpty());
    EXPECT_EQ(ToStdString(study.onlineName), "s");
}

// Calls ReadPublishXML directly on a reader at the start of the file. With its second argument
// true it looks for the publish element itself and answers whether there was one.
TEST_F(StudyXMLFileTest, ReadPublishWithSeek)
{
    struct Case
    {
        const char* talvek;
        bool found;
    };
    const Case cases[] = {
        {"<id>A</id>", false},
        {"<publish><url>http://n</url><page>1</page><page>2</page><request>a</request></publish>", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.talvek);
        // A marker value: when no publish element is found, "avant" must still be there
        // afterwards, so a failed search leaves the field alone.
        study.publishUrl = "avant";
        study.pages.RemoveAll();
        study.requests.RemoveAll();
        text = MakeFile("5.0.0.100", c.talvek);
        BufferInputStream input(text);
        XMLPropertyReader reader(input);
        EXPECT_EQ(study.ReadPublishXML(reader, true), c.found);
        EXPECT_EQ(ToStdString(study.publishUrl), c.found ? "http://n" : "avant");
        // The file holds two page elements, yet one entry is expected after this call.
        EXPECT_EQ(study.pages.GetCount(), c.found ? 1 : 0);
    }
}

// Writes the same study in both forms. The client form must lack the logins and the identifiers
// but keep the access links; the administrator form holds them all, with passwords only as hashes.
TEST_F(StudyXMLFileTest, ClientFormLeavesOutLoginsAndIdentifiers)
{
    Study source;
    for (int level : {0, 1, 3})
        source.accessPasswords[level] = platform::HashPassword("pw").c_str();
    source.accessPasswords[2] = "pw"; // held in clear: written protected
    source.accessLinks[2] = "lien";
    source.identifierSource = 1;
    source.identifierAccount = "compte";
    const std::string client = ToStdString(Write(source, false));
    EXPECT_EQ(client.find("<login"), std::string::npos) << "no level's password";
    EXPECT_EQ(client.find("identifiers"), std::string::npos);
    EXPECT_NE(client.find("linkaccess2"), std::string::npos);
    const std::string full = ToStdString(Write(source, true));
    // The "$" right after the tag is the start of a hash. Level 2 is the telling case: its field
    // held clear text, so the hash must have been made during the write.
    for (const char* login : {"<login0>$", "<login1>$", "<login2>$", "<login3>$"})
        EXPECT_NE(full.find(login), std::string::npos) << login;
    EXPECT_NE(full.find("<identifiers source=\"1\">"), std::string::npos);
    EXPECT_EQ(full.find(">pw<"), std::string::npos);
}

TEST_F(StudyXMLFileTest, LanguageListForTheServer)
{
    Study source;
    String out;
    BufferOutputStream buffer(out);
    XMLPropertyWriter writer(buffer, true);
    // The second argument set to true asks for the list of languages, and the last one leaves out
    // the administrator's part.
    source.WriteXML(writer, true, false);
    const std::string written = ToStdString(out);
    EXPECT_NE(written.find("<langs>"), std::string::npos);
    EXPECT_NE(written.find("<fr lang2=\"xx\"/>"), std::string::npos) << written.substr(0, 300);
}

// Older files name their questionnaire in "survey"; an empty one is the
// study's own path with ".que".
TEST_F(StudyXMLFileTest, OlderSurveyElementLoadsTheQuestionnaire)
{
    const std::string folder = TestFolder("xml_survey_element");
    auto questionnaire = MakeDatabase((folder + "/etude.que").c_str());
    // Both questionnaires are put on disk and unlocked before the first read, since the study
    // loads them from their files.
    ASSERT_TRUE(questionnaire->WriteQuestionnaireFile(questionnaire->GetFile(), true));
    questionnaire->Unlock();
    auto other = MakeDatabase((folder + "/autre.que").c_str());
    ASSERT_TRUE(other->WriteQuestionnaireFile(other->GetFile(), true));
    other->Unlock();
    struct Case
    {
        const char* survey;
        const char* loaded; // null: the read fails
    };
    const Case cases[] = {
        {"<survey></survey>", "etude.que"},
        {"<survey>autre.que</survey>", "autre.que"},
        {"<survey>absente.que</survey>", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.survey);
        // The path supplies both the folder for a relative name and the default name: an empty
        // survey element in etude.qvnx leads to etude.que beside it, and "autre.que" is looked for
        // in the same folder.
        study.path = File((folder + "/etude.qvnx").c_str());
        // An empty database replaces the one loaded by the previous case, so the three questions
        // counted below must come from this read.
        study.SetDatabase(std::make_unique<DBase>(File(), String()));
        EXPECT_EQ(Read(MakeFile("5.0.0.100", c.survey)), c.loaded != nullptr);
        if (!c.loaded)
            continue;
        ASSERT_TRUE(study.database);
        EXPECT_EQ(ToStdString(study.database->GetFile()), folder + "/" + c.loaded);
        EXPECT_EQ(study.database->GetQuestionCount(), 3);
        // Releases the loaded file before the next case and the end of the test.
        study.database->Unlock();
    }
}

// The layout as written, element by element, for a study with a few
// settings: the raw blocks, then the study's settings and its publication.
TEST_F(StudyXMLFileTest, WritesTheLayoutInOrder)
{
    Study source;
    source.path = File("/data/etude.qvnx");
    source.id = "ABC";
    source.publishUrl = "http://x";
    source.onlineName = "enligne";
    source.accessMask = 2;
    source.accessLinks[1] = "l1.htm";
    source.periodBegin = DateTime(2026, 3, 15, 10, 30).ToDays();
    source.timeOutSeconds = 60;
    source.timeOutLink = "t.htm";
    source.linkBefore = "avant.htm";
    source.afterSaveType = 6;
    source.afterSaveParam1 = 2;
    Mail* mail = source.mails.Add(new Mail());
    mail->to = "b@x";
    source.mailConditions.Add("Q1 = 1");
    source.pages.Add("p1");
    source.requests.Add("r1");
    source.urls.Add("http://u");
    source.structuredLists.Add("liste");
    // The complete expected file, compared exactly, so an element added, moved or renamed in the
    // writer needs the same change here. Some unset settings still appear as empty elements, such
    // as compute and forbidden, whereas unset logins, identifiers and access links have no line.
    // The afterSaveType of 6 comes out as "scriptpost".
    const char* const lines[] = {
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>",
        "<quorin>",
        "\t<modules/>",
        "\t<varsets/>",
        "\t<notes/>",
        "\t<forms/>",
        "\t<skins/>",
        "\t<boards/>",
        "\t<talvek version=\"%VERSION%\">",
        "\t\t<data/>",
        "\t\t<parameters/>",
        "\t\t<id>ABC</id>",
        "\t\t<compatible>1</compatible>",
        "\t\t<decimals>2 1 0</decimals>",
        "\t\t<compute/>",
        "\t\t<statistics>",
        "\t\t\t<thresholds-ff>5 1 5 15</thresholds-ff>",
        "\t\t\t<thresholds-fn>5 1 5 15</thresholds-fn>",
        "\t\t\t<thresholds-nn>0.6 0.8 0.6 0.4</thresholds-nn>",
        "\t\t\t<strict-calculations>0 30 20</strict-calculations>",
        "\t\t\t<principle-elements>0 10 0 3</principle-elements>",
        "\t\t\t<significant-cells>60 95</significant-cells>",
        "\t\t</statistics>",
        "\t\t<publish>",
        "\t\t\t<url>http://x</url>",
        "\t\t\t<study>enligne</study>",
        "\t\t\t<access>2</access>",
        "\t\t\t<linkaccess1>l1.htm</linkaccess1>",
        "\t\t\t<forbidden/>",
        "\t\t\t<period>",
        "\t\t\t\t<begin>15/03/2026 10:30</begin>",
        "\t\t\t\t<end/>",
        "\t\t\t\t<link/>",
        "\t\t\t</period>",
        "\t\t\t<timeout time=\"60\" link=\"t.htm\"/>",
        "\t\t\t<linkbefore>avant.htm</linkbefore>",
        "\t\t\t<link type=\"scriptpost\" param1=\"2\"/>",
        "\t\t\t<mail from=\"\" to=\"b@x\" bcc=\"\" subject=\"\" message=\"\" condition=\"Q1 = 1\"/>",
        "\t\t\t<page>p1</page>",
        "\t\t\t<request>r1</request>",
        "\t\t\t<autopages>1</autopages>",
        "\t\t\t<identforms>0 0 0</identforms>",
        "\t\t</publish>",
        "\t\t<lists>liste</lists>",
        "\t\t<url>http://u</url>",
        "\t\t<views>",
        "\t\t</views>",
        "\t</talvek>",
        "</quorin>",
    };
    std::string expected;
    // Lines end with CR LF, the last one included.
    for (const char* line : lines)
        expected += std::string(line) + "\r\n";
    const std::string version = ToStdString(GetFileVersion());
    // 9 is the length of "%VERSION%". The number is filled in at run time so that the test holds
    // for whatever version the program has.
    expected.replace(expected.find("%VERSION%"), 9, version);
    const std::string written = ToStdString(Write(source));
    EXPECT_EQ(written, expected);
}

// An empty end, or the text older writers left for an unset date, is unset.
TEST_F(StudyXMLFileTest, UnsetPeriodDatesReadAsUnset)
{
    for (const char* end : {"<end/>", "<end>01/01/0001 00:00</end>", "<end>pas une date</end>"})
    {
        SCOPED_TRACE(end);
        study.periodBegin = 0;
        // The end starts at 5 so that a reset to 0 can be told from a field left untouched. The
        // empty element and the year 1 date both give 0, while the text that is no date leaves 5.
        study.periodEnd = 5;
        const std::string content = std::string("<publish><period><begin>01/02/2026 08:00</begin>") + end +
                                    "</period></publish>";
        ASSERT_TRUE(Read(MakeFile("5.0.0.100", content.c_str())));
        // Dates are read day first: "01/02/2026 08:00" is the first of February.
        EXPECT_DOUBLE_EQ(study.periodBegin, DateTime(2026, 2, 1, 8, 0).ToDays());
        EXPECT_EQ(study.periodEnd, std::string(end) == "<end>pas une date</end>" ? 5 : 0)
            << "a date that does not parse leaves the field";
    }
}

// A password found in clear in a file is replaced by its hash during the read, so the study does
// not hold it in clear and a later write cannot give it away.
TEST_F(StudyXMLFileTest, ClearLoginIsHashedAsItIsRead)
{
    ASSERT_TRUE(Read(MakeFile("5.0.0.100", "<publish><login1>clair</login1></publish>")));
    const std::string stored = ToStdString(study.accessPasswords[1]);
    EXPECT_TRUE(platform::IsPasswordHash(stored)) << stored;
    EXPECT_TRUE(platform::VerifyPassword(stored, "clair"));
    EXPECT_EQ(ToStdString(Write(study)).find("clair"), std::string::npos);
}

namespace
{

// Skins as the settings keep them: "Bleu" is known and writes its image,
// and the element read back gives its name or, without one, its text form.
class TwoSkins : public FormSkins
{
public:
    // An empty result means the name is unknown; WriteSkinXML then falls back on the name it was
    // given.
    String FindSkinName(const String& name) const override
    {
        return name.Compare("bleu", false) == 0 ? String("Bleu") : String();
    }
    void WriteSkinXML(XMLPropertyWriter& writer, const String& name) const override
    {
        // Counted so that the test can tell that the study called this method, and called it once.
        ++writes;
        // The attributes are set before the element is written, because WriteEmptyElement puts out
        // the ones gathered so far.
        writer.SetAttributeString("name", FindSkinName(name).IsEmpty() ? name : FindSkinName(name));
        writer.SetAttributeString("img", "bleu.png");
        writer.WriteEmptyElement("skin");
    }
    bool ReadSkinXML(XMLPropertyReader& reader, String& name) const override
    {
        // On any other element the method answers false and touches neither the name nor the
        // reader's position.
        if (reader.GetStartName().Compare("skin", false) != 0)
            return false;
        String image;
        reader.GetAttributeString("name", name);
        reader.GetAttributeString("img", image);
        // The image is joined to the name as a trace: "Bleu+bleu.png" in the study can only result
        // from reading through this class.
        name += "+" + image;
        return true;
    }
    // Mutable because the writing method that counts is const.
    mutable int writes = 0;
};

} // namespace

// The study's form skin is written and read by the skin's own element, as
// the form sheets' skins are, never as a plain text.
TEST_F(StudyXMLFileTest, TheFormSkinGoesThroughTheSkinsOwnElement)
{
    {
        TwoSkins skins;
        // The skins are installed for this block only, and both the write and the read happen
        // inside it. After the closing brace the study has to manage without them.
        ScopedService<FormSkins> installed(&skins);
        Study source;
        source.skin = "bleu";
        const std::string written = ToStdString(Write(source));
        EXPECT_EQ(skins.writes, 1);
        EXPECT_NE(written.find("<skin name=\"Bleu\" img=\"bleu.png\"/>"), std::string::npos) << written;
        EXPECT_EQ(written.find(">bleu<"), std::string::npos) << written;
        ASSERT_TRUE(Read(String(written.c_str())));
        EXPECT_EQ(ToStdString(study.skin), "Bleu+bleu.png");
    }
    // Without the settings' skins (a program reading no settings) the text
    // travels in the element's name.
    Study source;
    source.skin = "Vert";
    const std::string written = ToStdString(Write(source));
    EXPECT_NE(written.find("<skin name=\"Vert\"/>"), std::string::npos) << written;
    ASSERT_TRUE(Read(String(written.c_str())));
    EXPECT_EQ(ToStdString(study.skin), "Vert");
}
