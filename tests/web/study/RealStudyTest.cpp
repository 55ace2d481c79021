#include "core/Service.h"
#include "QuietStudyNeighbours.h"
#include "core/io/FileSystem.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/text/StdString.h"
#include "platform/sys/PasswordHash.h"
#include "script/samples/SampleConditions.h"
#include "script/ScriptServices.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "sheets/making/SheetStyles.h"
#include "study/online/KeptRequest.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "study/online/StudyRequest.h"
#include "study/StudySettings.h"
#include "study/StudyShellValues.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/SystemVariables.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/web/ServerTestSupport.h"
#include "web/http/HTTPRequest.h"
#include "web/study/Server.h"
#include "web/study/StudyAdapter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace studytest;

namespace
{

// The program's settings as a server run has them: French and English.
class ServerStudySettings : public StudySettings
{
public:
    int GetLanguageCount() const override { return 2; }
    // The order counts: index 1 is English, which is why the translation test finds "Thanks" at
    // position 1 of the messages. Any other index gives an empty code.
    String GetLanguageCode(int index) const override { return index == 0 ? "FR" : index == 1 ? "EN" : ""; }
    int GetLanguageIndex() const override { return 0; }
    String GetCurrentLanguageCode() const override { return "FR"; }
    bool UsesDefaultLanguage() const override { return false; }
    int GetDefaultLanguageIndex() const override { return -1; }
    void SelectLanguages(const String&) override {}
    void SetSurveyTextLanguage(const String&) override {}
    int GetValueDecimals() const override { return 2; }
    int GetPercentDecimals() const override { return 1; }
    bool GetThousandsSeparator() const override { return false; }
    // Drops both arguments, so text formatted here carries no figure and a test cannot expect one
    // from it.
    String FormatPercent(double, int) const override { return "%"; }
    bool UsesXMLFormat() const override { return false; }
    // Both path methods hand the path back unchanged, so no result depends on a base folder.
    String MakeRelativePath(const String& path, const String&) const override { return path; }
    String FindMediaFile(const String& path, const String&) const override { return path; }
};

// The sheet list with the one thing a saved study needs of it here: its
// sheets' kinds and names in the section "Vues", one "Feuille" line each.
class NamedSheets : public SheetList
{
public:
    explicit NamedSheets(Study& study) : study(study) {}

    void WriteProperties(PropertyOutputStream& stream) const override
    {
        stream.BeginSection("Vues");
        // Each sheet becomes its kind, a space and its name: the fixture's form gives the value "5
        // Saisie". ReadProperties relies on this exact layout.
        for (int i = 0; i < GetCount(); ++i)
            stream.WriteString("Feuille", String(std::to_string(GetAt(i)->kind).c_str()) + " " + GetName(GetAt(i)));
        stream.EndSection();
    }
    // Takes only its own section: for another one it returns false before reading a line, and true
    // means that the section has been read through.
    bool ReadProperties(PropertyInputStream& stream) override
    {
        if (!stream.IsSection("Vues"))
            return false;
        // NextLine gives true at the end of the section, so the loop runs while it is false.
        while (!stream.NextLine())
        {
            String line;
            // A usable value has at least three characters: the digit, the space and one letter of
            // the name. Shorter values and lines with another key are skipped without ending the
            // read.
            if (!stream.GetString("Feuille", line) || line.GetLength() < 3)
                continue;
            auto sheet = std::make_unique<Sheet>(&study);
            // Reads a single character, so a kind has to stay between 0 and 9 to survive a save
            // and a load.
            sheet->kind = line[0] - '0';
            // Position 2 is just after the digit and the space: "5 Saisie" gives kind 5 and the
            // name "Saisie".
            SetLanguageText(sheet->names, line.MidToEnd(2));
            Add(std::move(sheet));
        }
        return true;
    }

private:
    // Passed to each sheet that is read back. It is held by reference, so the study has to outlive
    // its list.
    Study& study;
};

// Gives a study a NamedSheets as its sheet list while the fixture has it installed. SaveStudy
// depends on this when it casts the study's sheets to SheetList.
class NamedSheetsFactory : public SheetPartsFactory
{
public:
    std::unique_ptr<StudySheets> MakeSheets(Study& study) override { return std::make_unique<NamedSheets>(study); }
};

// A study saved as site/Etudes/etude.hyp: a key question and Q1 over three
// records (keys K1 K2 K3), one screen form "Saisie", level 0 open, level 1
// guarded by the code "abc", level 2 closed, level 3 (tables) open.
class RealStudyTest : public ::testing::Test
{
protected:
    RealStudyTest()
    {
        // Samples compile in the study's script engine, as in a server run.
        InstallScriptServices();
        // The server gets the folders of the same tree that SaveStudy writes to, which is how a
        // request for /etude.hyp finds the file.
        site.Configure(server);
        server.SetClock(&clock);
        // The ASSERT macros return from the function they stand in, which a constructor does not
        // allow, so the checked work sits in a void method. A fatal failure there makes the
        // framework skip the test body.
        SaveStudy();
    }

    std::string StudyFile() const { return site.Path("Etudes/etude.hyp"); }

    // Builds the study in memory, writes it as etude.hyp with its database beside it in etude.que,
    // then loads it again. A fault in saving or loading thus shows up here and not in some later
    // check of a page.
    void SaveStudy()
    {
        Study study;
        study.path = FromNativePath(StudyFile().c_str());
        auto database = std::make_unique<DBase>(FromNativePath(site.Path("Etudes/etude.que").c_str()), String());
        // Comes first because the answers below are written to records 0 to 2.
        database->SetRecordCount(3);
        Question* key = AddQuestion(*database, TypeCode, "Cle");
        // Makes "Cle" the question whose values identify the records: lookups by key such as "K2"
        // go through it.
        key->SetSystemKind(SystemKindKey);
        // Records count from 0 and keys from 1, so record 0 holds "K1" and record 2 holds "K3".
        for (int record = 0; record < 3; ++record)
            key->SetValueText(record, String(("K" + std::to_string(record + 1)).c_str()), -1);
        // Code 1 is "oui" and code 2 is "non", so K1 and K3 answered "oui" and K2 "non". As the
        // second question added it has index 1 in the database, while requests and cell ids count
        // from 1 and call it v2 or V2.
        Question* q1 = AddQuestion(*database, TypeClosed, "Q1", "oui;non");
        SetCodes(*q1, {1, 2, 1});
        database->GetHeader().Titre.Set("Satisfaction");
        // The pointer is empty after the move, so the title and the answers have to be set before
        // this line.
        study.SetDatabase(std::move(database));
        auto form = std::make_unique<Sheet>(&study);
        // Kind 5 is the screen form: FindQuerySheet returns it, and reports leave it out.
        form->kind = 5;
        SetLanguageText(form->names, "Saisie");
        static_cast<SheetList&>(*study.sheets).Add(std::move(form));
        // One bit for each level: 0xB is binary 1011, so levels 0, 1 and 3 are granted and level 2
        // is not.
        study.accessMask = 0xB;
        // The study holds the hash and not the code, so a check has to verify "abc" against it and
        // cannot compare texts.
        study.accessPasswords[1] = String(platform::HashPassword("abc").c_str());
        // Where a request refused at level 2 is sent. The names in brackets are replaced by fields
        // of the request.
        study.accessLinks[2] = "http://site/refus?k=[key]&id=[aspxid]";
        ASSERT_TRUE(study.Save());
        ASSERT_TRUE(site.Exists("Etudes/etude.hyp"));
        ASSERT_TRUE(site.Exists("Etudes/etude.que"));
        // A second Study object reads the files back, so nothing left in the first one can hide a
        // loss. The saved text is printed if the load fails.
        Study check;
        ASSERT_TRUE(check.Load(FromNativePath(StudyFile().c_str()))) << site.Read("Etudes/etude.hyp");
    }

    std::unique_ptr<ServedStudy> Open(const std::string& file) { return opener.OpenFromFile(file); }

    // Sends one GET for the study and returns the whole reply, headers included. The query goes
    // into the request line as it is, so special characters must already be URL-encoded. The
    // client address matters where failures are counted for each address.
    std::string Serve(const std::string& query, const std::string& client = "10.0.0.1")
    {
        std::unique_ptr<HTTPRequest> request(new HTTPRequest(server, -1));
        request->clientAddress = client;
        // AddReceived tells whether the request is complete; the empty line after the request line
        // ends the headers. The text returned otherwise resembles no reply, so it stands out in a
        // failure message.
        if (!request->AddReceived("GET /etude.hyp?" + query + " HTTP/1.0\r\n\r\n"))
            return "(incomplete)";
        server.ServeInline(*request);
        return request->reply;
    }

    // The order of the members matters. Each service object is declared before the ScopedService
    // that holds its address, so it is built earlier and destroyed later. All of them are in place
    // when the constructor body saves the study, and the server goes before the clock it points
    // to.
    ServerStudySettings settings;
    ScopedService<StudySettings> installedSettings{&settings};
    QuietShellValues shell;
    ScopedService<StudyShellValues> installedShell{&shell};
    NamedSheetsFactory parts;
    ScopedService<StudyPartsFactory> installedParts{&parts};
    SiteTree site;
    FakeClock clock;
    Server server;
    // Used in two ways: directly by Open, and by the server as the installed StudyOpener.
    StudyFileOpener opener;
    ScopedService<StudyOpener> installedOpener{&opener};
};

// Reads the count from the document the server itself holds, not from the file, so it shows what
// the requests did. The lease ends on return. A missing study or document gives -1, which no
// expected count can match.
int RecordCountOf(Server& server, const std::string& file, std::int64_t now)
{
    StudyLease lease = server.Studies().Find(file, now);
    return lease && lease->GetStudyDocument() != nullptr ? lease->GetStudyDocument()->database->GetRecordCount() : -1;
}

} // namespace

TEST_F(RealStudyTest, OpensTheSavedStudyAndAnswersFromIt)
{
    const std::unique_ptr<ServedStudy> study = Open(StudyFile());
    ASSERT_NE(study, nullptr);
    EXPECT_EQ(study->GetFile(), StudyFile());
    EXPECT_EQ(study->GetName(), "etude");
    EXPECT_EQ(study->GetTitle(), "Satisfaction");
    EXPECT_EQ(study->GetQuestionCount(), 2);
    EXPECT_EQ(study->GetRecordCount(), 3);
    EXPECT_TRUE(study->HasSheets());
    EXPECT_TRUE(study->GetKeyQuestionLabel().has_value());
    EXPECT_NE(study->GetStudyDocument(), nullptr);
    struct Case { const char* key; int record; };
    // Found records are counted from 0 and -1 means none. Keys are compared with their case, so
    // "k2" misses "K2", and an empty key matches nothing.
    for (const Case& c : {Case{"K2", 1}, Case{"K3", 2}, Case{"k2", -1}, Case{"", -1}, Case{"K9", -1}})
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(study->FindRecordByKey(c.key), c.record);
    }
}

TEST_F(RealStudyTest, RequestedFilesFindTheirStudy)
{
    site.Write("Etudes/autre.hyp", "STUDY");
    struct Case { std::string file; bool opens; };
    const Case cases[] = {
        {site.Path("Etudes/etude.que"), true},   // the study file of the same name
        {site.Path("Etudes/etude"), true},
        {site.Path("Etudes/absent.hyp"), false},
        {site.Path("Etudes/autre.hyp"), false},  // not a study
        {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::unique_ptr<ServedStudy> study = Open(c.file);
        EXPECT_EQ(study != nullptr, c.opens);
        if (study)
        {
            // Whichever name was asked for, the study reports its .hyp file, so one study is not
            // known under several names.
            EXPECT_EQ(study->GetFile(), StudyFile());
        }
    }
}

TEST_F(RealStudyTest, AccessCodesStayHashedAndAreCheckedAsHashes)
{
    const std::unique_ptr<ServedStudy> study = Open(StudyFile());
    ASSERT_NE(study, nullptr);
    StudyAccess access = study->GetAccess();
    // The saved mask is 0xB, and its two lowest bits stand for levels 0 and 1.
    EXPECT_EQ(access.mask & 0x3, 0x3);
    EXPECT_TRUE(platform::VerifyPassword(access.codes[1], "abc"));
    // Sets level 2 to be guarded by a code. The code arrives as plain text, and the checks below
    // show that only a hash of it is kept.
    study->SetAccess(2, 2, "secret");
    access = study->GetAccess();
    EXPECT_NE(access.codes[2], "secret");
    EXPECT_TRUE(platform::VerifyPassword(access.codes[2], "secret"));
    study->SetAccess(2, 0, "ignored");
    // 0x4 is the bit of level 2. Closing the level clears it and also drops the stored code, even
    // though the call passed one.
    EXPECT_EQ(study->GetAccess().mask & 0x4, 0);
    EXPECT_TRUE(study->GetAccess().codes[2].empty());
}

TEST_F(RealStudyTest, ServerChecksTheCodeOfTheRealStudy)
{
    // deleterecords always asks for the level 1 code; with the right one it
    // passes the check and runs (an empty sample: every record goes).
    const std::string wrong = Serve("query=deleterecords&login=xyz");
    EXPECT_NE(wrong.find("Code incorrect !"), std::string::npos);
    // The wrong code leaves all three records in place.
    EXPECT_EQ(RecordCountOf(server, StudyFile(), clock.Milliseconds()), 3);
    const std::string right = Serve("query=deleterecords&login=abc");
    EXPECT_EQ(right.find("Code incorrect !"), std::string::npos);
    EXPECT_NE(right.find("<h2>ok</h2>"), std::string::npos) << right;
    EXPECT_EQ(RecordCountOf(server, StudyFile(), clock.Milliseconds()), 0);
    // Both requests and the counts in between used one opened study, so the server did not load it
    // again for each.
    EXPECT_EQ(server.Studies().Count(), 1u);
}

TEST_F(RealStudyTest, UnknownRecordKeysCountTowardsTheLockout)
{
    // Five different unknown keys, nope0 to nope4, come from one address, so the failures add up
    // for the client and not for a key.
    for (int i = 0; i < 5; ++i)
        (void)Serve("query=consult&key=nope" + std::to_string(i), "10.0.0.9");
    // Blocked now: even the right code is answered with the code form.
    const std::string blocked = Serve("query=deleterecords&login=abc", "10.0.0.9");
    // The code form is recognised by its input field.
    EXPECT_NE(blocked.find("name=\"login\""), std::string::npos);
    // The same request from another address passes, so the block holds for the blocked client
    // alone.
    const std::string other = Serve("query=deleterecords&login=abc", "10.0.0.10");
    EXPECT_EQ(other.find("name=\"login\""), std::string::npos);
}

TEST_F(RealStudyTest, QuerySheetsBySheetParameter)
{
    const std::unique_ptr<ServedStudy> study = Open(StudyFile());
    ASSERT_NE(study, nullptr);
    struct Case { const char* value; bool found; };
    // The value may be a name, compared without case, or a position counted from 0. The study has
    // one sheet, so "0" finds it and "1" does not.
    for (const Case& c : {Case{"Saisie", true}, Case{"saisie", true}, Case{"0", true}, Case{"1", false},
                          Case{"Autre", false}})
    {
        SCOPED_TRACE(c.value);
        const std::optional<StudySheet> sheet = study->FindQuerySheet(c.value);
        ASSERT_EQ(sheet.has_value(), c.found);
        if (sheet)
        {
            EXPECT_EQ(sheet->kind, 5);
        }
    }
}

TEST_F(RealStudyTest, SamplesFromRequestsMustBeSingleExpressions)
{
    const std::unique_ptr<ServedStudy> study = Open(StudyFile());
    ASSERT_NE(study, nullptr);
    // An empty sample is accepted and sets no condition.
    EXPECT_TRUE(study->SelectSample(""));
    EXPECT_TRUE(study->SelectSample("Q1=1"));
    // A colon or a line break would begin a second statement in the script language, so a text
    // with either is refused as a whole.
    EXPECT_FALSE(study->SelectSample("Q1=1:Kill"));
    EXPECT_FALSE(study->SelectSample("Q1=1\nKill"));
}

TEST_F(RealStudyTest, PendingAnswersAreReportedUntilSaved)
{
    const std::unique_ptr<ServedStudy> study = Open(StudyFile());
    ASSERT_NE(study, nullptr);
    EXPECT_EQ(study->PendingAnswersSince(), 0);
    // A stored observation waits in the journal for the next save.
    ASSERT_TRUE(study->GetStudyDocument()->SaveRecord(0, 255, false, false, true, 0, nullptr));
    // A test can only tell zero from the rest here: zero means that nothing waits, any other value
    // that answers are still unsaved.
    EXPECT_NE(study->PendingAnswersSince(), 0);
    EXPECT_TRUE(study->SaveAnswers(false));
    EXPECT_EQ(study->PendingAnswersSince(), 0);
}

TEST_F(RealStudyTest, HostedInfoGivesLimitsAndSignatures)
{
    const std::unique_ptr<ServedStudy> study = Open(StudyFile());
    ASSERT_NE(study, nullptr);
    // The reply limit comes from the maxrep attribute and the signatures from one element for each
    // language.
    study->SetHostedInfo("<?xml version=\"1.0\"?><root><values maxrep=\"5\"/><signature>"
                         "<EN><![CDATA[<b>Hosted</b>]]></EN><FR>Bonjour</FR><XX>none</XX></signature></root>");
    EXPECT_EQ(study->GetStudyDocument()->maxReplies, 5);
    EXPECT_EQ(study->GetSignature("FR"), "Bonjour");
    // There is no German text, so the English one is given. Its markup comes through as written
    // because it stands in a CDATA section.
    EXPECT_EQ(study->GetSignature("DE"), "<b>Hosted</b>");
    // Text that cannot be read clears the former limit and signatures instead of keeping them.
    study->SetHostedInfo("not xml");
    EXPECT_EQ(study->GetStudyDocument()->maxReplies, 0);
    EXPECT_EQ(study->GetSignature("FR"), "");
}

// ExtendReference makes a 16-character reference from 8 characters. The study accepts it only
// whole and unchanged: one altered character, one missing character or an empty text is refused.
TEST_F(RealStudyTest, ReferencesAreCheckedByTheirInterleavedChecksum)
{
    const std::unique_ptr<ServedStudy> study = Open(StudyFile());
    ASSERT_NE(study, nullptr);
    const std::string reference = ToStdString(ExtendReference("A1B2C3D4"));
    ASSERT_EQ(reference.size(), 16u);
    EXPECT_TRUE(study->IsValidReference(reference));
    std::string changed = reference;
    // Makes sure the character differs: '9' becomes '0' and any other moves up by one, so '1'
    // becomes '2'.
    changed[1] = changed[1] == '9' ? '0' : static_cast<char>(changed[1] + 1);
    EXPECT_FALSE(study->IsValidReference(changed));
    EXPECT_FALSE(study->IsValidReference(reference.substr(0, 15)));
    EXPECT_FALSE(study->IsValidReference(""));
}

namespace
{

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Gives the address a reply redirects to, or an empty text if it has no such header. Tests then
// look for a status in it, so a reply without a redirect fails them.
std::string LocationOf(const std::string& reply)
{
    // The leading line break ties the match to the start of a header line, so the same word inside
    // another header is not taken.
    const std::string header = "\r\nLocation: ";
    const std::size_t at = reply.find(header);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + header.size();
    // Reads up to the end of the line: "Location: carte.csv" gives "carte.csv".
    return reply.substr(start, reply.find("\r\n", start) - start);
}

} // namespace

TEST_F(RealStudyTest, TablePageWritesTheVariablesAndRefusesOtherKinds)
{
    // With frames=no the table comes as one page. Without it the reply is a frameset whose panels
    // are separate files, as the test of the framed tables shows.
    const std::string variables = Serve("query=table&table=0&frames=no");
    EXPECT_NE(variables.find("HTTP/1.0 200"), std::string::npos);
    EXPECT_NE(variables.find("class=\"table0_variable\">Q1<"), std::string::npos);
    EXPECT_NE(variables.find("oui; non;"), std::string::npos);
    EXPECT_NE(variables.find("Satisfaction"), std::string::npos);
    // The tables served in these tests are 0 to 4. A kind outside them is answered by a redirect
    // that carries status 450, not by an error status on the reply itself.
    for (const char* kind : {"5", "-1", "9"})
    {
        SCOPED_TRACE(kind);
        EXPECT_NE(LocationOf(Serve(std::string("query=table&frames=no&table=") + kind)).find("status=450"),
                  std::string::npos);
    }
}

TEST_F(RealStudyTest, RecordCardShowsTheNextAcceptedRecord)
{
    // Only the second record has Q1 = 2: asking for the first moves on to it.
    const std::string card = Serve("query=table&table=2&frames=no&record=1&change=1&sample=Q1%3D2");
    EXPECT_NE(card.find("<b>K2</b>"), std::string::npos);
    EXPECT_EQ(card.find("<b>K1</b>"), std::string::npos);
    EXPECT_NE(card.find("query=modify"), std::string::npos);
    // The count is that of the sample and not of the study: only K2 has Q1 = 2.
    EXPECT_NE(card.find("1 observation"), std::string::npos);
    // Records are counted from 1 in a request, so record=3 is K3, whose answer is "oui". No sample
    // is given, so the card stays on the record asked for.
    const std::string plain = Serve("query=table&table=2&frames=no&record=3");
    EXPECT_NE(plain.find("<b>K3</b>"), std::string::npos);
    EXPECT_NE(plain.find("<b>oui</b>"), std::string::npos);
}

TEST_F(RealStudyTest, RecordExportsGoToThePagesFolder)
{
    const std::string named = Serve("query=table&table=2&frames=no&record=2&format=csv&file=carte.txt&sep=%3B");
    // The extension follows the format and not the requested name: carte.txt with format=csv
    // becomes carte.csv. The reply then redirects to the file.
    EXPECT_EQ(LocationOf(named), "carte.csv");
    ASSERT_TRUE(site.Exists("Pages/carte.csv"));
    const std::string bytes = site.Read("Pages/carte.csv");
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the file begins with the UTF-8 byte order mark.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u);
    // One line for each question: its number, its name and the answer of the second record. %3B in
    // the query is the semicolon used between the fields.
    EXPECT_NE(bytes.find("\"1. \";Cle;K2\r\n\"2. \";Q1;non\r\n"), std::string::npos) << bytes;
    // A name that is not a plain one takes a working file, which closing deletes.
    const std::string refused = Serve("query=table&table=2&frames=no&format=text&file=..%2Fx.csv");
    const std::string location = LocationOf(refused);
    // Working files begin with "_etude", which tells them from a file named by the request.
    EXPECT_EQ(location.rfind("_etude", 0), 0u) << location;
    EXPECT_TRUE(site.Exists("Pages/" + location));
    // Taken as a path from the Pages folder, "../x.csv" would be this file at the root of the
    // site.
    EXPECT_FALSE(site.Exists("x.csv"));
}

TEST_F(RealStudyTest, ExportThatCannotBeCreatedAnswers500)
{
    // A folder already has the name of the export, so the file cannot be created, whatever rights
    // the test runs with.
    std::filesystem::create_directories(site.Path("Pages/bloque.csv"));
    const std::string reply = Serve("query=table&table=2&frames=no&format=csv&file=bloque.csv");
    // The failure is reported as a redirect to a message page that carries the status.
    EXPECT_NE(LocationOf(reply).find("status=500"), std::string::npos) << reply;
}

TEST_F(RealStudyTest, StructuredListOfARequestTemplate)
{
    const std::string list = Serve("query=table&table=4&frames=no&text=fiche&sort=Q1");
    // Sorting by Q1 gives a heading for each answer, K1 and K3 under "oui" and K2 under "non". The
    // text "fiche" serves as the template itself and comes out once for each record, three times
    // in all.
    EXPECT_NE(list.find("Q1 <b>oui</b>"), std::string::npos) << list;
    EXPECT_NE(list.find("Q1 <b>non</b>"), std::string::npos);
    EXPECT_EQ(CountOf(list, "fiche<br/>"), 3);
    // These two numbers and an empty text give no template here, and each is refused with status
    // 450.
    for (const char* text : {"2", "-1", ""})
    {
        SCOPED_TRACE(text);
        EXPECT_NE(LocationOf(Serve(std::string("query=table&table=4&frames=no&text=") + text)).find("status=450"),
                  std::string::npos);
    }
}

TEST_F(RealStudyTest, FlushSavesPendingAnswersAndAnswersOk)
{
    const std::string first = Serve("query=flush");
    EXPECT_NE(first.find("HTTP/1.0 200"), std::string::npos);
    EXPECT_NE(first.find("ok"), std::string::npos);
    // A change kept for later, then a flush: written now.
    std::filesystem::remove(site.Path("Etudes/etude.rep"));
    // The answers file was removed just before, so finding it after the flush proves that the
    // flush wrote it.
    StudyLease lease = server.Studies().Find(StudyFile(), clock.Milliseconds());
    ASSERT_TRUE(lease);
    lease->GetStudyDocument()->AnswersChanged(true);
    // Given back first, so that the flush runs with no lease of the test on the study.
    lease.Release();
    (void)Serve("query=flush");
    EXPECT_TRUE(site.Exists("Etudes/etude.rep"));
    lease = server.Studies().Find(StudyFile(), clock.Milliseconds());
    ASSERT_TRUE(lease);
    EXPECT_EQ(lease->PendingAnswersSince(), 0);
}

TEST_F(RealStudyTest, RefusalLinkExpandsTheRequestFields)
{
    // Results fall under level 2, which the study closes, so the request is sent to that level's
    // link. K7 is the key of no record: the placeholder takes the request's own field, not a value
    // found in the study.
    const std::string reply = Serve("query=results&key=K7&aspxid=S1");
    EXPECT_EQ(LocationOf(reply), "http://site/refus?k=K7&id=S1") << reply;
}

TEST_F(RealStudyTest, ObservationsEditsNeedTheLevelTheStudyGrants)
{
    // Level 1 is guarded by "abc": without the code the table is read-only
    // and the deletions are ignored.
    const std::string refused = Serve("query=table&table=1&frames=no&options=modify%20delete&del=K1");
    // The missing code does not refuse the page. It is still served, only without the script and
    // the boxes for editing.
    EXPECT_NE(refused.find("HTTP/1.0 200"), std::string::npos) << refused;
    EXPECT_EQ(refused.find("function SubmitModify"), std::string::npos);
    EXPECT_EQ(refused.find("name=\"del\""), std::string::npos);
    EXPECT_EQ(RecordCountOf(server, StudyFile(), clock.Milliseconds()), 3);
    // With the code: two fields of one key delete its record once.
    const std::string granted = Serve("query=table&table=1&frames=no&login=abc&options=modify%20delete&del=K1&DEL=K1");
    EXPECT_NE(granted.find("function SubmitModify"), std::string::npos) << granted;
    // One box for each record left, K2 and K3.
    EXPECT_EQ(CountOf(granted, "type=\"checkbox\" name=\"del\""), 2);
    // The fields "del" and "DEL" both name K1, so field names are read without regard to case. A
    // count of 2 shows that the repeated key did not take a second record with it.
    EXPECT_EQ(RecordCountOf(server, StudyFile(), clock.Milliseconds()), 2);
    EXPECT_EQ(granted.find(">K1<"), std::string::npos);
}

TEST_F(RealStudyTest, ObservationsAppendAndModifiedCells)
{
    const std::string added = Serve("query=table&table=1&frames=no&login=abc&options=new%20modify&append=*"
                                    "&modified=V2_K2%3Doui");
    // append=* adds one empty record to the three.
    EXPECT_EQ(RecordCountOf(server, StudyFile(), clock.Milliseconds()), 4);
    EXPECT_EQ(CountOf(added, "onMouseOver=\"HighlightOn(this);\""), 5) << added; // four records and the new row
    EXPECT_NE(added.find("id=\"V2_K2\""), std::string::npos);
    StudyLease lease = server.Studies().Find(StudyFile(), clock.Milliseconds());
    ASSERT_TRUE(lease);
    // V2_K2 names the second question and the record with key K2, which are question 1 and record
    // 1 here. That answer was code 2, and the new text "oui" is stored as code 1.
    EXPECT_EQ(lease->GetStudyDocument()->database->GetQuestion(1)->GetClosedAnswer(1, 0), 1);
    lease.Release();
    // Without the right "new", "append" adds nothing.
    (void)Serve("query=table&table=1&frames=no&login=abc&append=*");
    EXPECT_EQ(RecordCountOf(server, StudyFile(), clock.Milliseconds()), 4);
}

TEST_F(RealStudyTest, ObservationsExportAsCsv)
{
    const std::string reply = Serve("query=table&table=1&frames=no&format=csv&file=obs.csv&sep=%3B&sample=Q1%3D1");
    // The sample Q1 = 1 also limits an export: K1 and K3 are written and K2 is left out.
    EXPECT_EQ(LocationOf(reply), "obs.csv") << reply;
    const std::string bytes = site.Read("Pages/obs.csv");
    EXPECT_NE(bytes.find("K1"), std::string::npos);
    EXPECT_NE(bytes.find("K3"), std::string::npos);
    EXPECT_EQ(bytes.find("K2"), std::string::npos) << bytes;
}

TEST_F(RealStudyTest, SummaryShowsTheClosedQuestionsCounts)
{
    const std::string summary = Serve("query=table&table=3&frames=no");
    // Stops before the accented letter, so the check does not depend on how the page encodes it.
    EXPECT_NE(summary.find("Questions ferm"), std::string::npos) << summary;
    // The codes 1, 2, 1 give "oui" twice and "non" once. The match ends before the percentage.
    EXPECT_NE(summary.find("oui (2 ; "), std::string::npos) << summary;
    EXPECT_NE(summary.find("non (1 ; "), std::string::npos);
    for (const char* head : {"Moyenne", "Ecart-type", "Min", "Max", "Somme", "Longueur"})
        EXPECT_NE(summary.find(std::string("<b>") + head + "</b>"), std::string::npos) << head;
}

TEST_F(RealStudyTest, FramedTablesStoreTheirPanels)
{
    struct Case { const char* kind; const char* rows; int frames; };
    // The record card has one frame more than the variables table, hence the third row in its
    // layout.
    for (const Case& c : {Case{"0", "rows=30%,70% framespacing=1", 3}, Case{"2", "rows=30%,60%,10% framespacing=1", 4}})
    {
        SCOPED_TRACE(c.kind);
        const std::string reply = Serve(std::string("query=table&table=") + c.kind);
        EXPECT_NE(reply.find("<frameset cols=20%,80% framespacing=5>"), std::string::npos) << reply;
        EXPECT_NE(reply.find(std::string("<frameset ") + c.rows + ">"), std::string::npos);
        EXPECT_EQ(CountOf(reply, "<frame src=\""), c.frames);
        // Each frame is a working file of the pages folder.
        const std::size_t at = reply.find("<frame src=\"") + 12;
        const std::string file = reply.substr(at, reply.find('"', at) - at);
        EXPECT_EQ(file.rfind("_etude", 0), 0u) << file;
        ASSERT_TRUE(site.Exists("Pages/" + file));
        // The panel is read from the file on disk, so this checks what was stored and not only
        // that the frameset names it.
        EXPECT_NE(site.Read("Pages/" + file).find("class=\"ButtonOn\" state=\"On\""), std::string::npos);
        // The strata panel of a study without profiles: the whole sample and the typed stratum.
        const std::size_t second = reply.find("<frame src=\"", at) + 12;
        const std::string strata = site.Read("Pages/" + reply.substr(second, reply.find('"', second) - second));
        // The class is matched by its beginning only, so buttons are counted whether they are on
        // or not.
        EXPECT_EQ(CountOf(strata, "<tr><td class=\"Button"), 2) << strata;
        EXPECT_NE(strata.find("Autre strate..."), std::string::npos);
        EXPECT_NE(strata.find("3 observations"), std::string::npos);
    }
}

namespace
{

// Sends a form as a POST from the same address that Serve uses by default. The length header is
// taken from the body, because the request is complete only when that many bytes have followed the
// headers.
std::string PostTo(Server& server, const std::string& body)
{
    std::unique_ptr<HTTPRequest> request(new HTTPRequest(server, -1));
    request->clientAddress = "10.0.0.1";
    if (!request->AddReceived("POST /etude.hyp HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body))
        return "(incomplete)";
    server.ServeInline(*request);
    return request->reply;
}

// The body starts after the first empty line. A reply without one, such as "(incomplete)", gives
// an empty text.
std::string ReplyBody(const std::string& reply)
{
    const std::size_t at = reply.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : reply.substr(at + 4);
}

} // namespace

TEST_F(RealStudyTest, SignaturesShortAndLong)
{
    const std::string shortForm = ReplyBody(Serve("query=exist"));
    const std::string longForm = ReplyBody(Serve("query=exist2"));
    EXPECT_FALSE(shortForm.empty());
    // The long form adds the closed question's category count.
    EXPECT_NE(longForm.find('2'), std::string::npos) << longForm;
    // Q1 has two categories, "oui" and "non". That figure appears in the long answer and not in
    // the short one.
    EXPECT_EQ(shortForm.find('2'), std::string::npos) << shortForm;
    EXPECT_GT(longForm.size(), shortForm.size());
}

TEST_F(RealStudyTest, CalculateAnswersOneExpressionOnly)
{
    // A dash stands for an expression that is not calculated: an empty one, one with a colon (%3A)
    // or one with a line break (%0D%0A).
    EXPECT_EQ(ReplyBody(Serve("query=calculate&login=abc&expression=")), "-");
    EXPECT_EQ(ReplyBody(Serve("query=calculate&login=abc&expression=1%3A2")), "-");
    EXPECT_EQ(ReplyBody(Serve("query=calculate&login=abc&expression=x%0D%0Ay")), "-");
    // The plus sign is sent as %2B, because a bare one in a query stands for a space.
    EXPECT_EQ(ReplyBody(Serve("query=calculate&login=abc&expression=2%2B3")), "5");
}

TEST_F(RealStudyTest, CloneCopiesARecordOntoANewKey)
{
    // Both requests are refused and add nothing: in the first the target key K2 is already in use,
    // in the second the source K8 does not exist.
    EXPECT_NE(LocationOf(Serve("query=clone&login=abc&keysrc=K1&key=K2")).find("status=454"), std::string::npos);
    EXPECT_NE(LocationOf(Serve("query=clone&login=abc&keysrc=K8&key=K9")).find("status=454"), std::string::npos);
    EXPECT_EQ(RecordCountOf(server, StudyFile(), clock.Milliseconds()), 3);
    (void)Serve("query=clone&login=abc&keysrc=K2&key=K9");
    StudyLease lease = server.Studies().Find(StudyFile(), clock.Milliseconds());
    ASSERT_TRUE(lease);
    Survey& survey = *lease->GetStudyDocument()->database;
    ASSERT_EQ(survey.GetRecordCount(), 4);
    // The copy goes to the end, as record 3, under the new key. It keeps the answer of K2, code 2,
    // while the key itself is replaced.
    EXPECT_EQ(survey.FindRecordByKey("K9"), 3);
    EXPECT_EQ(survey.GetQuestion(1)->GetClosedAnswer(3, 0), 2);
}

TEST_F(RealStudyTest, DownloadOnlyFromAPostBody)
{
    // The server keeps the hash, as a study does for its codes, and requests send the plain
    // password.
    server.adminPassword = platform::HashPassword("pw");
    const std::string byGet = ReplyBody(Serve("query=download&usr=admin&pwd=pw&id=x"));
    // The name and password are right, but they come in the address of a GET, so the reply asks
    // for identification and contains no record.
    EXPECT_EQ(byGet.find("id="), std::string::npos) << byGet;
    EXPECT_NE(byGet.find("Identification"), std::string::npos) << byGet;
    StudyLease lease = server.Studies().Find(StudyFile(), clock.Milliseconds());
    ASSERT_TRUE(lease);
    std::string id = lease->GetOnlineId();
    lease.Release();
    // A download has to name the study by its online id; one character too many makes it another
    // study.
    const std::string other = ReplyBody(PostTo(server, "query=download&usr=admin&pwd=pw&id=" + id + "X"));
    // The accented letter is the single byte EA, so this message is not sent as UTF-8.
    EXPECT_EQ(other, "Enqu\xEAte incompatible !");
    const std::string lines = ReplyBody(PostTo(server, "query=download&usr=admin&pwd=pw&id=" + id));
    // Three lines are the records, and the fourth line end belongs to a line without an id.
    EXPECT_EQ(CountOf(lines, "\r\n"), 4) << lines;
    EXPECT_EQ(lines.rfind("id=", 0), 0u) << lines;
}

TEST_F(RealStudyTest, SamplingMasksTheRecords)
{
    struct Case { const char* sample; const char* expected; };
    // Q1 holds 1, 2, 1.
    const Case cases[] = {
        {"Q1%3D1", "10"}, {"Q1%3D2", "010"}, {"1%3D1", "1"}, {"", "1"}, {"Q1%3D1%3AQ1%3D2", "000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sample);
        // One digit stands for each record, and the accepted records at the end are left out: 1,
        // 0, 1 is sent as "10" and 0, 1, 0 as "010". At least one digit remains, so a sample that
        // takes every record gives "1". A condition that is not a single expression accepts none
        // and gives "000".
        EXPECT_EQ(ReplyBody(Serve(std::string("query=sampling&login=abc&sample=") + c.sample)), c.expected);
    }
}

namespace
{

// The served study's document, for a test to look at or arrange.
Study& ServedDocument(StudyLease& lease) { return *lease->GetStudyDocument(); }

// Every record as the download writes it, for the administrator.
std::string LinesOfAllRecords(Server& server, const std::string& id)
{
    // Set here so that a caller needs only the study's id. The id has to be that of the served
    // study, otherwise the reply is a message and not the lines.
    server.adminPassword = platform::HashPassword("pw");
    return ReplyBody(PostTo(server, "query=download&usr=admin&pwd=pw&id=" + id));
}

} // namespace

TEST_F(RealStudyTest, AutosaveReplaysAFileOfDownloadedLines)
{
    (void)Serve("query=exist");
    StudyLease opened = server.Studies().Find(StudyFile(), clock.Milliseconds());
    ASSERT_TRUE(opened);
    const std::string id = opened->GetOnlineId();
    opened.Release();
    const std::string lines = LinesOfAllRecords(server, id);
    ASSERT_EQ(CountOf(lines, "id="), 3) << lines;
    // The downloaded lines go into the study's own folder, where the request looks for the file.
    site.Write("Etudes/lignes.txt", lines);
    const std::string reply = Serve("query=autosave&login=abc&file=lignes.txt");
    EXPECT_NE(reply.find("HTTP/1.0 200"), std::string::npos) << reply;
    // The three lines are added as new records after the three that exist.
    EXPECT_EQ(RecordCountOf(server, StudyFile(), clock.Milliseconds()), 6);
    StudyLease lease = server.Studies().Find(StudyFile(), clock.Milliseconds());
    ASSERT_TRUE(lease);
    // The new records start at index 3, so index 4 is the replayed line of K2, whose answer is
    // code 2.
    EXPECT_EQ(ServedDocument(lease).database->GetQuestion(1)->GetClosedAnswer(4, 0), 2);
    lease.Release();
    // Names that leave the study's folders, and missing files, apply nothing.
    site.Write("lignes.txt", lines);
    // The first file really exists at the root of the site, so an unchanged count shows that its
    // name was refused, not that the file was missing.
    for (const char* file : {"..%2Flignes.txt", "%2Ftmp%2Flignes.txt", "absent.txt"})
    {
        SCOPED_TRACE(file);
        (void)Serve(std::string("query=autosave&login=abc&file=") + file);
        EXPECT_EQ(RecordCountOf(server, StudyFile(), clock.Milliseconds()), 6);
    }
}

TEST_F(RealStudyTest, AutosaveOfTheRequestItself)
{
    (void)Serve("query=exist");
    StudyLease lease = server.Studies().Find(StudyFile(), clock.Milliseconds());
    ASSERT_TRUE(lease);
    const std::string id = lease->GetOnlineId();
    lease.Release();
    (void)Serve("query=autosave&login=abc&id=" + id + "&v2=2&linkok=http%3A%2F%2Fsite%2Fok");
    // Without a key the answers make a new record. v2 is the second question, Q1.
    EXPECT_EQ(RecordCountOf(server, StudyFile(), clock.Milliseconds()), 4);
    // The record of a key takes the answers; an unknown key or another study is refused.
    (void)Serve("query=autosave&login=abc&id=" + id + "&key=K1&v2=2");
    lease = server.Studies().Find(StudyFile(), clock.Milliseconds());
    // K1 had code 1 before. With its key the request changes that record and adds none.
    EXPECT_EQ(ServedDocument(lease).database->GetQuestion(1)->GetClosedAnswer(0, 0), 2);
    lease.Release();
    EXPECT_NE(LocationOf(Serve("query=autosave&login=abc&id=" + id + "&key=K8&v2=2")).find("status=454"),
              std::string::npos);
    EXPECT_NE(LocationOf(Serve("query=autosave&login=abc&id=autre&v2=2")).find("status=461"), std::string::npos);
    // Still four: the request with a key and the two refused ones added no record.
    EXPECT_EQ(RecordCountOf(server, StudyFile(), clock.Milliseconds()), 4);
}

TEST_F(RealStudyTest, KeptPostsWaitForTheirRid)
{
    EXPECT_NE(Serve("query=pagepost&rid=R1&v2=1").find("ok"), std::string::npos);
    (void)Serve("query=savepost&rid=R2&v2=2");
    StudyLease lease = server.Studies().Find(StudyFile(), clock.Milliseconds());
    ASSERT_TRUE(lease);
    StudyRequest later;
    // Set by hand, as this request is built here and never arrives through the server.
    later.arrival = 1278000005;
    // Looks up the kept request by its rid, hands it over and forgets it: R1 can be taken once and
    // not again. R2 is taken first although it came second, so the order of arrival does not
    // matter.
    std::unique_ptr<KeptRequest> kept = ServedDocument(lease).TakePendingRequest(later, "R2");
    ASSERT_TRUE(kept);
    ASSERT_NE(kept->request.Find("v2"), nullptr);
    EXPECT_EQ(*kept->request.Find("v2"), "2");
    EXPECT_TRUE(ServedDocument(lease).TakePendingRequest(later, "R1"));
    EXPECT_FALSE(ServedDocument(lease).TakePendingRequest(later, "R1"));
}

TEST_F(RealStudyTest, DeleteRecordByKeyAndRecordsBySample)
{
    // An unknown key and a missing key get the same status, and neither deletes anything.
    EXPECT_NE(LocationOf(Serve("query=deleterecord&key=K9")).find("status=454"), std::string::npos);
    EXPECT_NE(LocationOf(Serve("query=deleterecord")).find("status=454"), std::string::npos);
    EXPECT_NE(Serve("query=deleterecord&key=K2").find("ok"), std::string::npos);
    EXPECT_EQ(RecordCountOf(server, StudyFile(), clock.Milliseconds()), 2);
    // Level 1 asks for its code; a condition that is not one expression deletes nothing.
    (void)Serve("query=deleterecords&sample=Q1%3D1");
    EXPECT_EQ(RecordCountOf(server, StudyFile(), clock.Milliseconds()), 2);
    (void)Serve("query=deleterecords&login=abc&sample=Q1%3D1%3AQ1%3D2");
    EXPECT_EQ(RecordCountOf(server, StudyFile(), clock.Milliseconds()), 2);
    (void)Serve("query=deleterecords&login=abc&sample=Q1%3D2");
    // K2 held the only code 2 and is already gone, so this valid sample accepts no record and the
    // count stays at 2.
    EXPECT_EQ(RecordCountOf(server, StudyFile(), clock.Milliseconds()), 2);
    (void)Serve("query=deleterecords&login=abc&sample=Q1%3D1");
    // K1 and K3 both have code 1, so the same request with this sample empties the study.
    EXPECT_EQ(RecordCountOf(server, StudyFile(), clock.Milliseconds()), 0);
    // A deletion moves the places the journal names: it is written at once.
    StudyLease lease = server.Studies().Find(StudyFile(), clock.Milliseconds());
    ASSERT_TRUE(lease);
    EXPECT_EQ(lease->PendingAnswersSince(), 0);
}

TEST_F(RealStudyTest, QuotasFileListsEveryCell)
{
    (void)Serve("query=exist");
    {
        StudyLease lease = server.Studies().Find(StudyFile(), clock.Milliseconds());
        ASSERT_TRUE(lease);
        Study& document = ServedDocument(lease);
        // Added to the document the server holds, not to the saved file, so the next request sees
        // it.
        Question* q3 = AddQuestion(*document.database, TypeClosed, "Q3", "a;b;c");
        // With Q1 at 1, 2, 1 the three records fall into the cells oui/a, non/c and oui/c.
        SetCodes(*q3, {1, 3, 3});
        document.quota.variables.AddString("Q1");
        document.quota.variables.AddString("Q3");
        // Two answers by three make six cells, but only four targets are given, so the last two
        // cells have none.
        for (int target : {5, 6, 7, 8})
            document.quota.values.Add(target);
    }
    const std::string reply = Serve("query=quotas&login=abc&file=quotas&sep=%3B");
    EXPECT_EQ(LocationOf(reply), "quotas.csv") << reply;
    const std::string bytes = site.Read("Pages/quotas.csv");
    // The last variable changes fastest: oui with a, b, c, then non with a, b, c. Each line ends
    // with the target and the number of records: oui/a has 5 and 1, while non/c has no target,
    // written as "", and 1.
    EXPECT_EQ(bytes,
              "\xEF\xBB\xBFoui;a;5;1\r\noui;b;6;0\r\noui;c;7;1\r\nnon;a;8;0\r\nnon;b;\"\";0\r\nnon;c;\"\";1\r\n");
    // Into a folder that cannot be written: the message page with 500.
    std::filesystem::create_directories(site.Path("Pages/bloque.csv"));
    EXPECT_NE(LocationOf(Serve("query=quotas&login=abc&file=bloque")).find("status=500"), std::string::npos);
}

TEST_F(RealStudyTest, TranslationsGoOutAndComeBackThroughThePagesFolder)
{
    (void)Serve("query=exist");
    {
        StudyLease lease = server.Studies().Find(StudyFile(), clock.Milliseconds());
        ASSERT_TRUE(lease);
        SetLanguageText(ServedDocument(lease).messages, "Merci");
    }
    // The name gets an underscore in front and the extension .txt, whatever the request asked for.
    EXPECT_EQ(LocationOf(Serve("query=gettranslations&file=textes.doc")), "_textes.txt");
    const std::string written = site.Read("Pages/_textes.txt");
    // The heading line with the language codes has to come first, after the three bytes of the
    // byte order mark if there is one.
    EXPECT_EQ(written.find("FR\tEN\r\n"), written.rfind("\xEF\xBB\xBF", 0) == 0 ? 3u : 0u) << written;
    EXPECT_NE(written.find("Merci"), std::string::npos) << written;
    // "x.txt" reads "_x.txt"; a name with a folder reads nothing.
    site.Write("Pages/_x.txt", "FR\tEN\r\nMerci\tThanks\r\n");
    // Lies outside the Pages folder with a text of its own, so that reading it by mistake would
    // show as "Nope".
    site.Write("_y.txt", "FR\tEN\r\nMerci\tNope\r\n");
    EXPECT_NE(Serve("query=settranslations&login=abc&file=..%2F..%2F_y.txt").find("status=450"), std::string::npos);
    EXPECT_NE(Serve("query=settranslations&login=abc&file=x.txt").find("ok"), std::string::npos);
    StudyLease lease = server.Studies().Find(StudyFile(), clock.Milliseconds());
    ASSERT_TRUE(lease);
    // The French text "Merci" finds the row, and its second column goes to index 1, English.
    EXPECT_EQ(ServedDocument(lease).messages.GetAt(1), "Thanks");
}

TEST_F(RealStudyTest, ShortcutNeedsALoginAndAPlainName)
{
    server.adminPassword = platform::HashPassword("pw");
    // Without a name and password nothing is created, and the status is 453.
    EXPECT_NE(LocationOf(Serve("query=createshortcut&shcut=court&newquery=query%3Dinput")).find("status=453"),
              std::string::npos);
    EXPECT_FALSE(site.Exists("Pages/court.htm"));
    const std::string made = Serve("query=createshortcut&usr=admin&pwd=pw&shcut=court&newquery=query%3Dinput");
    EXPECT_NE(made.find("Le raccourci &quot;http://"), std::string::npos) << made;
    // The accented letters are single bytes (E9), as in the download message.
    EXPECT_NE(made.find("/court.htm&quot; a \xE9t\xE9 cr\xE9\xE9"), std::string::npos) << made;
    EXPECT_TRUE(site.Exists("Pages/court.htm"));
    // Three reasons for a refusal: a name with a folder in it, no query to store and no name at
    // all.
    for (const char* refused : {"shcut=..%2Fcourt&newquery=q", "shcut=court2", "newquery=q"})
    {
        SCOPED_TRACE(refused);
        EXPECT_NE(LocationOf(Serve(std::string("query=createshortcut&usr=admin&pwd=pw&") + refused)).find("status=450"),
                  std::string::npos);
    }
    // This is where "../court" would have ended up, counted from the Pages folder.
    EXPECT_FALSE(site.Exists("court.htm"));
}

TEST_F(RealStudyTest, RecalculateAnswersOk)
{
    // Without the code of level 1 the request does not reach its success link.
    EXPECT_NE(LocationOf(Serve("query=recalculate&linkok=http%3A%2F%2Fsite%2Ffait")), "http://site/fait");
    EXPECT_EQ(LocationOf(Serve("query=recalculate&login=abc&sample=Q1%3D1&linkok=http%3A%2F%2Fsite%2Ffait")),
              "http://site/fait");
    StudyLease lease = server.Studies().Find(StudyFile(), clock.Milliseconds());
    ASSERT_TRUE(lease);
    // All three records are still counted after a request whose own sample accepts only two.
    EXPECT_EQ(ServedDocument(lease).CountObservations(), 3);
}

TEST_F(RealStudyTest, InfosDescribeTheStudyForItsAddress)
{
    const std::string reply = Serve("query=infos&login=abc");
    EXPECT_NE(reply.find("Content-type: text/xml"), std::string::npos) << reply;
    const std::string xml = ReplyBody(reply);
    EXPECT_NE(xml.find("<infos>"), std::string::npos) << xml;
    // The address given back repeats the code from the request, so it can be used as it stands.
    EXPECT_NE(xml.find("/etude.hyp?login=abc</urlserver>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<forms>Saisie</forms>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<variables>Cle"), std::string::npos) << xml;
}

TEST_F(RealStudyTest, StyleAnswersATablesStyleSheetByPosition)
{
    SheetStyles& styles = GetSheetStyles();
    // The styles are shared by the whole process and not owned by the fixture. The positions below
    // hold only if the list starts empty.
    ASSERT_EQ(styles.GetCount(), 0);
    for (const int kind : {5, 1})
    {
        // These sheets belong to no study, hence the null pointer.
        auto sheet = std::make_unique<Sheet>(nullptr);
        sheet->kind = kind;
        styles.Add(std::move(sheet));
    }
    const std::string first = Serve("query=style&style=0");
    EXPECT_NE(first.find("Content-type: text/xml"), std::string::npos) << first;
    EXPECT_FALSE(ReplyBody(first).empty());
    // Position 1 exists, but its sheet is of kind 1, and that is refused like a missing one.
    EXPECT_NE(LocationOf(Serve("query=style&style=1")).find("status=450"), std::string::npos);
    // Leaves the shared list empty for other tests. The checks above are EXPECTs, which do not
    // leave the test when they fail, so this line is still reached.
    styles.DeleteAll();
}

TEST_F(RealStudyTest, ReportSheetsAndStrataComeFromTheStudysReport)
{
    std::unique_ptr<ServedStudy> served = Open(StudyFile());
    ASSERT_TRUE(served);
    Study& study = *served->GetStudyDocument();
    auto view = std::make_unique<Sheet>(&study);
    view->kind = 3;
    SetLanguageText(view->names, "Vue");
    static_cast<SheetList&>(*study.sheets).Add(std::move(view));
    // A new first report takes every sheet but the forms.
    Report* report = study.AddReport();
    ASSERT_NE(report, nullptr);
    report->views.Add(study.sheets->GetAt(0)); // the form "Saisie": dropped
    // The form was added to the report by hand, yet only the view is listed, so forms are also
    // dropped when the names are read.
    EXPECT_EQ(served->GetReportSheets(0), std::vector<std::string>{"Vue"});
    // A report number outside the list, too high or negative, gives an empty result.
    EXPECT_TRUE(served->GetReportSheets(1).empty());
    EXPECT_TRUE(served->GetReportSheets(-1).empty());

    report->samplesMode = 0; // once, on the current sample
    int calls = 0;
    const auto count = [&calls](int, const std::string&) { ++calls; };
    // In this mode there are no strata to go through: the method returns false and never calls the
    // function.
    EXPECT_FALSE(served->ForEachReportStratum(0, count));
    EXPECT_EQ(calls, 0);

    auto profile = std::make_unique<Profile>();
    profile->SetName("Oui");
    profile->expression = "Q1 = 1";
    // After release the local pointer is empty and the study's list holds the profile.
    study.profiles.Add(profile.release());
    report->samplesMode = 1;
    std::vector<int> numbers;
    std::vector<Profile*> current;
    // Notes which profile is current during each call, since that is how the method passes the
    // stratum to the code it calls.
    ASSERT_TRUE(served->ForEachReportStratum(0, [&](int number, const std::string&) {
        numbers.push_back(number);
        current.push_back(study.currentProfile);
    }));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
    ASSERT_EQ(current.size(), 2u);
    // The first stratum is the whole sample, with no profile set. The second is the profile "Oui".
    EXPECT_EQ(current[0], nullptr);
    EXPECT_NE(current[1], nullptr);
    // The former profile is back once the strata are written.
    EXPECT_EQ(study.currentProfile, nullptr);
}

namespace
{

// The start tag of the table cell with that id; empty when none.
std::string CellTagOf(const std::string& html, const std::string& id)
{
    const std::size_t at = html.find("id=\"" + id + "\"");
    if (at == std::string::npos)
        return {};
    // Goes back from the id to the start of its cell, then on to the next closing bracket, so
    // attributes on either side of the id are included.
    const std::size_t start = html.rfind("<td", at);
    return html.substr(start, html.find('>', at) - start + 1);
}

} // namespace

TEST_F(RealStudyTest, RequestCellFormatsColourTheCellsOfTheirQuestions)
{
    // <formats><format variables="Q1" condition="1 = 1" fillColor="255"/></formats>
    const std::string formats = "%3Cformats%3E%3Cformat%20variables%3D%22Q1%22%20condition%3D%221%20%3D%201%22%20"
                                "fillColor%3D%22255%22%2F%3E%3C%2Fformats%3E";
    const std::string html = Serve("query=table&table=1&frames=no&formattable=" + formats);
    // The condition 1 = 1 holds for each record, so all three cells of Q1 take the colour. The
    // number 255 has red in its lowest byte, and the page writes red first, hence FF0000.
    for (const char* id : {"V2_K1", "V2_K2", "V2_K3"})
        EXPECT_NE(CellTagOf(html, id).find(" bgcolor=\"#FF0000\""), std::string::npos) << CellTagOf(html, id);
    // Only the questions the format lists.
    EXPECT_EQ(CellTagOf(html, "V1_K1").find("bgcolor"), std::string::npos) << CellTagOf(html, "V1_K1");

    // A condition that is more than one expression never matches; a text
    // that is no list of formats changes nothing.
    const std::string statements = "%3Cformats%3E%3Cformat%20condition%3D%221%20%3D%201%20%3A%20Q1%20%3D%202%22%20"
                                   "fillColor%3D%22255%22%2F%3E%3C%2Fformats%3E";
    for (const std::string& text : {statements, std::string("nothing")})
    {
        SCOPED_TRACE(text);
        const std::string plain = Serve("query=table&table=1&frames=no&formattable=" + text);
        // Checks first that the cell is there, since a missing page would also contain no colour.
        EXPECT_FALSE(CellTagOf(plain, "V2_K1").empty()) << plain.substr(0, 400);
        EXPECT_EQ(plain.find("bgcolor"), std::string::npos);
    }
    EXPECT_EQ(RecordCountOf(server, StudyFile(), clock.Milliseconds()), 3);
}

TEST_F(RealStudyTest, ConditionsOnTheClosedQuestionCompareItsCodes)
{
    // Q1 holds the codes 1, 2, 1: a format on "Q1 = 1" colours K1 and K3 only.
    struct Case
    {
        // The encoded text lands in an XML attribute, so quotes inside the condition are written
        // as the entity &quot;.
        const char* condition; // URL-encoded
        // What is expected for K1, K2 and K3 in turn. "Et" needs both sides, which no record meets
        // with its single code, and "Ou" needs either one, which all three meet.
        std::vector<bool> coloured;
    } cases[] = {
        {"Q1%20%3D%201", {true, false, true}},
        {"Q1%20%3D%202", {false, true, false}},
        {"Q1%20%3D%201%20Et%20Q1%20%3D%202", {false, false, false}},
        {"Q1%20%3D%201%20Ou%20Q1%20%3D%202", {true, true, true}},
        {"Q1%20%3D%20%26quot%3Bnon%26quot%3B", {false, true, false}}, // its label
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.condition);
        const std::string formats = std::string("%3Cformats%3E%3Cformat%20variables%3D%22Q1%22%20condition%3D%22") +
                                    c.condition + "%22%20fillColor%3D%22255%22%2F%3E%3C%2Fformats%3E";
        const std::string html = Serve("query=table&table=1&frames=no&formattable=" + formats);
        const char* ids[] = {"V2_K1", "V2_K2", "V2_K3"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(CellTagOf(html, ids[i]).find(" bgcolor=\"#FF0000\"") != std::string::npos, c.coloured[i])
                << CellTagOf(html, ids[i]);
    }
    // The study's samples read the same conditions alike.
    std::unique_ptr<ServedStudy> served = Open(StudyFile());
    ASSERT_TRUE(served);
    Study& study = *served->GetStudyDocument();
    // The same conditions in plain text, with the accepted records counted from 0. Spaces around
    // the equals sign make no difference.
    for (const auto& [condition, records] :
         {std::pair<const char*, std::vector<int>>{"Q1 = 1", {0, 2}}, {"Q1=2", {1}}, {"Q1 = 1 Ou Q1 = 2", {0, 1, 2}}})
    {
        SCOPED_TRACE(condition);
        std::vector<int> accepted;
        // Called for each record in turn, without going through a request or a selected sample.
        for (int o = 0; o < 3; ++o)
            if (EvaluateProfileCondition(*study.database, &study.statistics, nullptr, o, condition))
                accepted.push_back(o);
        EXPECT_EQ(accepted, records);
    }
}

TEST_F(RealStudyTest, NamedSampleTakesTheRequestsName)
{
    std::unique_ptr<ServedStudy> served = Open(StudyFile());
    ASSERT_TRUE(served);
    Study& study = *served->GetStudyDocument();
    struct Case
    {
        const char* name;
        const char* expected;
    } cases[] = {{"Les oui", "Les oui"}, {"", "Q1 = 1"}};
    // With an empty name the condition itself becomes the displayed name.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(served->SelectNamedSample("Q1 = 1", c.name));
        ASSERT_NE(study.currentProfile, nullptr);
        EXPECT_EQ(ToStdString(study.currentProfile->GetDisplayName(nullptr, nullptr)), c.expected);
    }
    EXPECT_FALSE(served->SelectNamedSample("Q1 = 1 : Q1 = 2", "x"));
    // A refused sample also removes the one selected before, so the study is not left on the last
    // sample of the loop.
    EXPECT_EQ(study.currentProfile, nullptr);
}
