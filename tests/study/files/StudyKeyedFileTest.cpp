/*
 * Checks the keyed text file of a study: its exact layout, its round trip, and how files of older
 * versions are converted. The fixture gives its study one sheet, since a body read without any is
 * reported as unusable, and most tests pass a hand-made body through ReadBody or take the text of
 * a saved study from Write. Reading always starts with the version line, because the version
 * selects the conversions. Some tests read into the same study several times, so they first reset
 * the fields they check.
 */
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/time/DateTime.h"
#include "core/text/StdString.h"
#include "platform/sys/PasswordHash.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "tests/study/files/StudyFileTestSupport.h"
#include "tests/study/StudyTestSupport.h"
#include "html/Mail.h"

#include "core/Service.h"
#include "study/FormSkins.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace studytest;

namespace
{

class StudyKeyedFileTest : public ::testing::Test
{
protected:
    // ReadKeyed returns false for a study without sheets, so one is put in place for every test.
    StudyKeyedFileTest() { Sheets(study).sheets = {&page}; }

    // Reads a hand-made file body after its version line, without header.
    bool ReadBody(const char* versionText, const char* body)
    {
        text = String("Version=") + versionText + "\r\n" + Literal(body);
        BufferInputStream input(text);
        PropertyInputStream stream(input);
        String version;
        if (!stream.ReadVersion(version))
            return false;
        // False means that the three header lines (Données, Paramètres, Enquête) are not expected.
        // ReadKeyed moves on from the current line itself, so no NextLine is needed after the
        // version.
        return study.ReadKeyed(stream, false);
    }

    // WriteKeyed puts the version line first by itself, so the result can go straight back through
    // ReadVersion.
    static String Write(Study& source)
    {
        String out;
        BufferOutputStream buffer(out);
        PropertyOutputStream stream(buffer);
        source.WriteKeyed(stream);
        return out;
    }

    // The order of these members matters: study is destroyed first, while the sheet it points to,
    // the shell values and the environment still exist.
    StudyEnvironment environment;
    ShellValuesScope shell;
    Sheet page{"Page", false};
    String text;
    Study study;
};

// Drops carriage returns, so that expected texts can be written with plain line feeds.
std::string Normalise(std::string text)
{
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

} // namespace

// The layout as written, item by item, for a study with a few settings.
TEST_F(StudyKeyedFileTest, WritesTheLayoutInOrder)
{
    Study source;
    source.path = File("/data/etude.hyp");
    // The questionnaire lies in a folder below the study's, so the Enquête line holds the relative
    // path autre/enquete.que while Données keeps the full one.
    source.SetDatabase(MakeDatabase("/data/autre/enquete.que"));
    source.id = "ABC";
    source.publishUrl = "http://x";
    source.pages.Add("p1");
    source.requests.Add("r1");
    source.periodBegin = DateTime(2026, 3, 15, 10, 30).ToDays();
    // Kept as a number in memory but written by name: 6 becomes scriptpost.
    source.afterSaveType = 6;
    source.afterSaveParam1 = 2;
    source.urls.Add("http://u");
    const std::string written = Normalise(KeyedBody(Write(source)));
    const std::string expected = Normalise(ToStdString(Literal(
        "Données=/data/autre/enquete.que\n"
        "Paramètres=test\n"
        "Enquête=autre/enquete.que\n"
        "ID=ABC\n"
        "Compatible=1\n"
        "Décimales=2 1 0\n"
        "Calcul=\n")));
    // Only the start of the text is compared, so lines between Calcul and Publication may change
    // without breaking this test. The publication section is then looked for as one unbroken
    // block.
    ASSERT_EQ(written.substr(0, expected.size()), expected);
    const std::string publication = Normalise(ToStdString(Literal(
        "Publication\n"
        "\tURL=http://x\n"
        "\tEtude=\n"
        "\tAccès=-1\n"
        "\tInterdit=\n"
        "\tPériode\n"
        "\t\tDébut=15/03/2026 10:30\n"
        "\t\tFin=\n"
        "\t\tLien=\n"
        "\tFin\n"
        "\tLien\n"
        "\t\tType=scriptpost\n"
        "\t\tParam1=2\n"
        "\tFin\n"
        "\tPage=p1\n"
        "\tRequête=r1\n"
        "\tRaccourcisAuto=1\n"
        "\tFormulairesIdent=0 0 0\n"
        "Fin\n"
        "URL=http://u\n")));
    EXPECT_NE(written.find(publication), std::string::npos) << written;
}

TEST_F(StudyKeyedFileTest, QuestionnaireBesideTheStudyIsWrittenEmptyAndReadBack)
{
    const std::string folder = TestFolder("keyed_header");
    const String studyPath = (folder + "/etude.hyp").c_str();
    Study source;
    source.path = File(studyPath);
    source.SetDatabase(MakeDatabase((folder + "/etude.que").c_str()));
    // The questionnaire must really be on disk, since reading the header below opens it.
    ASSERT_TRUE(source.database->WriteQuestionnaireFile(source.database->GetFile(), true));
    text = Write(source);
    // A questionnaire with the study's own name and folder needs no path, so the value is left
    // empty.
    EXPECT_NE(ToStdString(text).find(ToStdString(Literal("Enquête=\r\n"))), std::string::npos);

    // The path has to be set before reading: with an empty Enquête value, the questionnaire is
    // found from the study's own name, etude.hyp giving etude.que.
    study.path = File(studyPath);
    BufferInputStream input(text);
    PropertyInputStream stream(input);
    ASSERT_TRUE(study.ReadKeyed(stream, true));
    ASSERT_TRUE(study.database);
    EXPECT_EQ(ToStdString(study.database->GetFile()), folder + "/etude.que");
    EXPECT_EQ(study.database->GetQuestionCount(), 3);
}

TEST_F(StudyKeyedFileTest, HeaderOutOfOrderOrMissingFails)
{
    // In turn: Paramètres placed before Données, a header that stops after its first line, and a
    // file with no version line.
    const char* const files[] = {
        "Version=5.0.0.100\r\nParamètres=\r\nDonnées=\r\nEnquête=\r\n",
        "Version=5.0.0.100\r\nDonnées=\r\n",
        "Données=\r\nParamètres=\r\nEnquête=\r\n",
    };
    for (const char* file : files)
    {
        SCOPED_TRACE(file);
        text = Literal(file);
        BufferInputStream input(text);
        PropertyInputStream stream(input);
        EXPECT_FALSE(study.ReadKeyed(stream, true));
    }
}

TEST_F(StudyKeyedFileTest, OldAccessLineGivesThePasswordToClosedLevels)
{
    // In this version the line holds a mask and one password. 5 is 101 in binary, so levels 0 and
    // 2 are open and get no password, while levels 1 and 3 are closed and each receive "pw".
    ASSERT_TRUE(ReadBody("1.4.2.6", "Publication\r\n\tAccès=5 pw\r\nFin\r\n"));
    // The old mask isn't kept: once the passwords carry the restriction, every bit is set.
    EXPECT_EQ(study.accessMask, -1);
    EXPECT_TRUE(study.accessPasswords[0].IsEmpty());
    EXPECT_TRUE(study.accessPasswords[2].IsEmpty());
    for (int level : {1, 3})
    {
        const std::string stored = ToStdString(study.accessPasswords[level]);
        // The password is stored as a hash, so it can't be compared as text and is checked with
        // VerifyPassword.
        EXPECT_TRUE(platform::IsPasswordHash(stored)) << stored;
        EXPECT_TRUE(platform::VerifyPassword(stored, "pw"));
    }
}

TEST_F(StudyKeyedFileTest, ClearLoginIsHashedAndOnlyTheHashIsWritten)
{
    ASSERT_TRUE(ReadBody("5.0.0.100", "Publication\r\n\tAccès=3\r\n\tLogin2=secret\r\n\tLienAccès2=x.htm\r\nFin\r\n"));
    // In a recent version the number is taken as the mask itself, unlike the old line with its
    // password.
    EXPECT_EQ(study.accessMask, 3);
    EXPECT_EQ(ToStdString(study.accessLinks[2]), "x.htm");
    ASSERT_TRUE(platform::VerifyPassword(ToStdString(study.accessPasswords[2]), "secret"));
    const std::string written = ToStdString(Write(study));
    // The clear text must not come back anywhere in the file, and the stored login starts with the
    // "$" of a hash.
    EXPECT_EQ(written.find("secret"), std::string::npos);
    EXPECT_NE(written.find("Login2=$"), std::string::npos);
}

TEST_F(StudyKeyedFileTest, AfterSaveActionByVersion)
{
    struct Case
    {
        const char* version;
        const char* publication;
        int type;
        int param1;
    };
    const Case cases[] = {
        {"5.0.0.19", "\tType=1\r\n", 0, 1},
        {"5.0.0.19", "\tType=3\r\n", 3, 0},
        {"5.0.0.19", "\tType=0\r\n", 0, -1},
        {"5.0.0.20", "\tLien\r\n\t\tType=scriptpost\r\n\tFin\r\n", 6, -1},
        {"5.0.0.20", "\tLien\r\n\t\tType=inconnu\r\n\t\tParam1=4\r\n\tFin\r\n", 1, 4},
        {"5.0.0.20", "\tLien\r\n\t\tType=FORM\r\n\tFin\r\n", 4, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.version) + " " + c.publication);
        // One study serves all cases, so both fields go back to their starting values, or a result
        // could be left over from the case before.
        study.afterSaveType = 1;
        study.afterSaveParam1 = -1;
        const std::string body = std::string("Publication\r\n") + c.publication + "Fin\r\n";
        ASSERT_TRUE(ReadBody(c.version, body.c_str()));
        EXPECT_EQ(study.afterSaveType, c.type);
        EXPECT_EQ(study.afterSaveParam1, c.param1);
    }
}

TEST_F(StudyKeyedFileTest, PeriodEndKeyDoesNotCloseTheSection)
{
    // "Fin=" with a value is the end date, whereas a bare "Fin" closes the section. Lien and Etude
    // come after the date, so both would be lost or misplaced if the key were taken for the
    // closing line.
    ASSERT_TRUE(ReadBody("5.0.0.100", "Publication\r\n\tPériode\r\n\t\tDébut=01/02/2026 08:00\r\n"
                                      "\t\tFin=03/02/2026 18:15\r\n\t\tLien=fini.htm\r\n\tFin\r\n"
                                      "\tEtude=enligne\r\nFin\r\n"));
    EXPECT_DOUBLE_EQ(study.periodBegin, DateTime(2026, 2, 1, 8, 0).ToDays());
    EXPECT_DOUBLE_EQ(study.periodEnd, DateTime(2026, 2, 3, 18, 15).ToDays());
    EXPECT_EQ(ToStdString(study.periodLink), "fini.htm");
    EXPECT_EQ(ToStdString(study.onlineName), "enligne");
}

TEST_F(StudyKeyedFileTest, UnsetPeriodDatesReadAsUnset)
{
    // An empty value and the first day of year 1 both stand for no date and must give 0.
    const char* const ends[] = {"", "01/01/0001 00:00"};
    for (const char* end : ends)
    {
        SCOPED_TRACE(end);
        // Starts from a value other than 0, so that the 0 expected below can only come from the
        // reading.
        study.periodEnd = 5;
        const std::string body = std::string("Publication\r\n\tPériode\r\n\t\tDébut=01/02/2026 08:00\r\n\t\tFin=") +
                                 end + "\r\n\tFin\r\nFin\r\n";
        ASSERT_TRUE(ReadBody("5.0.0.100", body.c_str()));
        EXPECT_EQ(study.periodEnd, 0);
        // Shows that the section was read, and that only the unset date became 0.
        EXPECT_NE(study.periodBegin, 0);
    }
}

TEST_F(StudyKeyedFileTest, PagesAndRequestsAreCutToTheShorterList)
{
    // Pages and requests go in pairs by position: with five pages and three requests, the last two
    // pages have no partner and are dropped.
    ASSERT_TRUE(ReadBody("5.0.0.100", "Publication\r\n\tPage=1\r\n\tPage=2\r\n\tPage=3\r\n\tPage=4\r\n"
                                      "\tPage=5\r\n\tRequête=a\r\n\tRequête=b\r\n\tRequête=c\r\nFin\r\n"));
    EXPECT_EQ(study.pages.GetCount(), 3);
    EXPECT_EQ(study.requests.GetCount(), 3);
    EXPECT_EQ(ToStdString(study.pages.GetAt(2)), "3");
}

TEST_F(StudyKeyedFileTest, UnknownNestedSectionInPublicationIsSkippedWhole)
{
    // The skip has to count levels. If it stopped at the Fin of Interne, "URL=non" would be taken
    // as the publication address; if it went too far, Etude or ID would be missed.
    ASSERT_TRUE(ReadBody("5.0.0.100", "Publication\r\n\tAutre\r\n\t\tInterne\r\n\t\t\tEtude=non\r\n\t\tFin\r\n"
                                      "\t\tURL=non\r\n\tFin\r\n\tEtude=oui\r\nFin\r\nID=X1\r\n"));
    EXPECT_EQ(ToStdString(study.onlineName), "oui");
    EXPECT_TRUE(study.publishUrl.IsEmpty());
    EXPECT_EQ(ToStdString(study.id), "X1");
}

TEST_F(StudyKeyedFileTest, ConversionsOfOlderVersions)
{
    struct Case
    {
        const char* version;
        int compatible;
        int showKey;
        int identifierSource;
    };
    const Case cases[] = {
        {"5.0.0.87", 0, 0, 0},
        {"5.0.0.88", 1, 0, 0},
        {"5.0.0.81", 0, 1, 0},
        {"5.0.0.50", 0, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        // Set to 1, the opposite of what three of the cases expect, so that a conversion that does
        // nothing is noticed.
        study.compatible = 1;
        study.showKey = 0;
        study.identifierSource = 0;
        study.identifierFile.Clear();
        ASSERT_TRUE(ReadBody(c.version, "Compatible=1\r\nPublication\r\n\tIdentificateurs\r\n\t\tFichier=ids.txt\r\n"
                                        "\tFin\r\nFin\r\n"));
        EXPECT_EQ(study.compatible, c.compatible);
        EXPECT_EQ(study.showKey, c.showKey);
        EXPECT_EQ(study.identifierSource, c.identifierSource);
    }
}

TEST_F(StudyKeyedFileTest, BodyWithoutSheetIsNotUsable)
{
    Sheets(study).sheets.clear();
    EXPECT_FALSE(ReadBody("5.0.0.100", "ID=1\r\n"));
    // The false result comes after the reading, not instead of it: the settings found are already
    // in the study.
    EXPECT_EQ(ToStdString(study.id), "1");
}

TEST_F(StudyKeyedFileTest, RoundTripKeepsTheSettings)
{
    Study source;
    source.path = File("/data/etude.hyp");
    source.id = "ID1";
    source.compatible = 0;
    source.decimals = 3;
    source.percentDecimals = 0;
    source.thousandsSeparator = 1;
    // A value of two lines, the second of which looks like a key of its own, must come back as one
    // script with its line break.
    source.computeScript = "A = B\r\nC = 1";
    source.statistics.thresholds[0] = 5;
    source.statistics.thresholds[11] = 0.25;
    source.statistics.strict = 1;
    source.statistics.strictMaximumPercentage = 12.5;
    source.statistics.principalElements[3] = 7;
    source.statistics.significantCells[1] = 99;
    source.structuredLists.Add("L1");
    source.urls.Add("U1");
    source.publishUrl = "http://p";
    source.onlineName = "ligne";
    source.accessMask = 6;
    // Set as clear text but read back as a hash, hence VerifyPassword in the comparison below.
    source.accessPasswords[1] = "motdepasse";
    source.accessLinks[3] = "lien3";
    source.forbiddenPages = "1;2";
    source.cryptOnly = 1;
    source.model = "modele";
    source.skin = "bleu";
    source.identifierSource = 2;
    source.identifierUrl = "http://id";
    source.identifierAccount = "compte";
    source.identifierVariable = "CLE";
    source.identifierUnique = 1;
    // Only the end is set; the beginning is checked to come back as 0.
    source.periodEnd = DateTime(2027, 1, 2, 3, 4).ToDays();
    source.periodLink = "clos";
    source.timeOutSeconds = 90;
    source.timeOutLink = "tard";
    source.linkBefore = "avant";
    source.linkAfter = "apres";
    source.afterSaveType = 2;
    source.afterSaveParam2 = "merci.htm";
    source.afterSaveUrl = "http://fin";
    source.showKey = 1;
    source.saveButtonText = "OK";
    source.confirmText = "Sur ?";
    Mail* mail = source.mails.Add(new Mail());
    mail->from = "a@x";
    mail->to = "b@x";
    mail->subject = "S";
    mail->body = "corps";
    source.mailConditions.Add("Q1 = 1");
    // One page and one request, so that cutting both lists to the same length removes neither.
    source.pages.Add("p");
    source.requests.Add("r");
    source.autoShortcuts = 0;
    source.identForms[1] = 4;
    text = Write(source);

    study.path = source.path;
    BufferInputStream input(text);
    PropertyInputStream stream(input);
    String version;
    ASSERT_TRUE(stream.ReadVersion(version));
    // Steps from the version line over Données and Paramètres onto Enquête. ReadKeyed then goes on
    // to the next line, the first after the header, so no questionnaire file is needed here.
    for (int i = 0; i < 3; i++)
        stream.NextLine();
    ASSERT_TRUE(study.ReadKeyed(stream, false));
    EXPECT_EQ(ToStdString(study.id), "ID1");
    EXPECT_EQ(study.compatible, 0);
    EXPECT_EQ(study.decimals, 3);
    EXPECT_EQ(study.percentDecimals, 0);
    EXPECT_EQ(study.thousandsSeparator, 1);
    EXPECT_EQ(ToStdString(study.computeScript), "A = B\r\nC = 1");
    EXPECT_EQ(study.statistics.thresholds[0], 5);
    EXPECT_EQ(study.statistics.thresholds[11], 0.25);
    EXPECT_EQ(study.statistics.strict, 1);
    EXPECT_EQ(study.statistics.strictMaximumPercentage, 12.5);
    EXPECT_EQ(study.statistics.principalElements[3], 7);
    EXPECT_EQ(study.statistics.significantCells[1], 99);
    EXPECT_EQ(ToStdString(study.structuredLists.GetAt(0)), "L1");
    EXPECT_EQ(ToStdString(study.urls.GetAt(0)), "U1");
    EXPECT_EQ(ToStdString(study.publishUrl), "http://p");
    EXPECT_EQ(ToStdString(study.onlineName), "ligne");
    EXPECT_EQ(study.accessMask, 6);
    EXPECT_TRUE(platform::VerifyPassword(ToStdString(study.accessPasswords[1]), "motdepasse"));
    EXPECT_EQ(ToStdString(study.accessLinks[3]), "lien3");
    EXPECT_EQ(ToStdString(study.forbiddenPages), "1;2");
    EXPECT_EQ(study.cryptOnly, 1);
    EXPECT_EQ(ToStdString(study.model), "modele");
    EXPECT_EQ(ToStdString(study.skin), "bleu");
    EXPECT_EQ(study.identifierSource, 2);
    EXPECT_EQ(ToStdString(study.identifierUrl), "http://id");
    EXPECT_EQ(ToStdString(study.identifierAccount), "compte");
    EXPECT_EQ(ToStdString(study.identifierVariable), "CLE");
    EXPECT_EQ(study.identifierUnique, 1);
    EXPECT_EQ(study.periodBegin, 0);
    EXPECT_DOUBLE_EQ(study.periodEnd, source.periodEnd);
    EXPECT_EQ(ToStdString(study.periodLink), "clos");
    EXPECT_EQ(study.timeOutSeconds, 90);
    EXPECT_EQ(ToStdString(study.timeOutLink), "tard");
    EXPECT_EQ(ToStdString(study.linkBefore), "avant");
    EXPECT_EQ(ToStdString(study.linkAfter), "apres");
    EXPECT_EQ(study.afterSaveType, 2);
    EXPECT_EQ(ToStdString(study.afterSaveParam2), "merci.htm");
    EXPECT_EQ(ToStdString(study.afterSaveUrl), "http://fin");
    EXPECT_EQ(study.showKey, 1);
    EXPECT_EQ(ToStdString(study.saveButtonText), "OK");
    EXPECT_EQ(ToStdString(study.confirmText), "Sur ?");
    // Stops the test here if the mail is missing, since the next lines use the first one.
    ASSERT_EQ(study.mails.GetCount(), 1);
    EXPECT_EQ(ToStdString(study.mails[0]->to), "b@x");
    EXPECT_EQ(ToStdString(study.mails[0]->body), "corps");
    EXPECT_EQ(ToStdString(study.mailConditions.GetAt(0)), "Q1 = 1");
    EXPECT_EQ(study.pages.GetCount(), 1);
    EXPECT_EQ(study.autoShortcuts, 0);
    EXPECT_EQ(study.identForms[1], 4);
}

namespace
{

// Skins that give a description its written form (its attributes in order).
class WrittenSkins : public FormSkins
{
public:
    String FindSkinName(const String& name) const override
    {
        // Any text that starts with "<skin" gets the same fixed description, whatever its
        // attributes. Anything else gives an empty string, which means that it isn't a
        // description.
        return name.Left(5) == "<skin" ? String("<skin img=\"a.png\"/>") : String();
    }
    void WriteSkinXML(XMLPropertyWriter&, const String&) const override {}
    bool ReadSkinXML(XMLPropertyReader&, String&) const override { return false; }
};

} // namespace

// "Thème": a skin description is stored back in the form its skin writes;
// a name is kept as it stands, in its own case.
TEST_F(StudyKeyedFileTest, ASkinDescriptionIsStoredInItsWrittenForm)
{
    // Declared before the scope that installs it, so it outlives its time as the service.
    WrittenSkins skins;
    ScopedService<FormSkins> installed(&skins);
    // The doubled space and the single quotes differ from the form FindSkinName returns, so the
    // stored text shows which of the two was kept.
    ASSERT_TRUE(ReadBody("5.0.0.100", "Publication\r\n\tThème=<skin  img='a.png' />\r\nFin\r\n"));
    EXPECT_EQ(ToStdString(study.skin), "<skin img=\"a.png\"/>");
    // FindSkinName returns nothing for this one, and the name must then be stored as read instead
    // of being emptied.
    ASSERT_TRUE(ReadBody("5.0.0.100", "Publication\r\n\tThème=bleu\r\nFin\r\n"));
    EXPECT_EQ(ToStdString(study.skin), "bleu");
}
