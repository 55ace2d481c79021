/*
 * Drives a Study through its online side with requests parsed from plain text, then checks the
 * stored answers, the returned numbers and the messages. A save returns the index of the
 * observation it wrote, counted from 0, or a negative code when it refuses the post, so expected
 * indexes depend on the saves made earlier in the same test. GoogleTest builds a new fixture
 * object for each test, so no observation carries over from one to the next. The import tests
 * inherit the survey of the post tests and write it to disk first, because they also check what
 * reaches the files. The tests of published pages need sheets more than answers and have a fixture
 * of their own.
 */
#include "study/Study.h"

#include "core/Service.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/time/DateTime.h"
#include "core/text/Variant.h"
#include "core/text/StdString.h"
#include "platform/win/MessageBox.h"
#include "study/document/Document.h"
#include "study/online/KeptRequest.h"
#include "study/online/StudyOnlineServices.h"
#include "study/online/StudyRequest.h"
#include "study/online/StudyQueryCommands.h"
#include "survey/files/DBase.h"
#include "survey/SystemVariables.h"
#include "tests/study/files/StudyFileTestSupport.h"
#include "tests/study/StudyTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace studytest;

namespace
{

StudyRequest Post(const char* fields) { return StudyRequest::FromText(fields); }

TEST(StudyReferenceTest, ExtendsEightCharactersWithTheirChecksumDigits)
{
    // Each character is followed by one check digit, so 8 characters become 16: A is followed by
    // 1, B by 0, C by 1 and so on.
    EXPECT_EQ(ToStdString(ExtendReference("ABCDEFGH")), "A1B0C1D4E8F3G9H5");
}

TEST(StudyReferenceTest, MadeReferencesCheckAndChangedOnesDoNot)
{
    StudyEnvironment environment;
    Study study;
    // In base 36, 123456 is 2, N, 9, C: 2*46656 + 23*1296 + 9*36 + 12. The reference holds these
    // digits with the lowest first, which gives the C9N2 expected below.
    study.referenceCounter = 123456;
    StudyRequest request = Post("a=1");
    const String reference = study.MakeReference(request);
    EXPECT_EQ(study.referenceCounter, 123457);
    ASSERT_EQ(reference.GetLength(), 16);
    EXPECT_TRUE(Study::CheckReference(reference));
    // MakeReference also changes the request it is given: the new reference is appended to its
    // text as a ref field.
    EXPECT_NE(request.text.find("&ref=" + ToStdString(reference)), std::string::npos);
    // The counter's base-36 digits sit at places 1, 3, 5, 7 of the 8.
    const std::string text = ToStdString(reference);
    // Place p of the 8 characters is at index 2p of the 16, since a check digit follows each one:
    // places 1, 3, 5, 7 are at 2, 6, 10, 14.
    EXPECT_EQ(std::string() + text[2] + text[6] + text[10] + text[14], "C9N2");
    // The odd indexes hold the check digits. Each is changed alone to another digit, 9 wrapping to
    // 0, so the refusal comes from the checksum and not from a character that is no digit.
    for (int i = 1; i < 16; i += 2)
    {
        std::string changed = text;
        changed[static_cast<size_t>(i)] = changed[static_cast<size_t>(i)] == '9' ? '0' : static_cast<char>(changed[static_cast<size_t>(i)] + 1);
        SCOPED_TRACE(changed);
        EXPECT_FALSE(Study::CheckReference(changed.c_str()));
    }
    // These have 15, 17, 14 and 0 characters; only the length of 16 can pass.
    for (const char* wrong : {"A1B0C1D4E8F3G9H", "A1B0C1D4E8F3G9H5X", "A1B0C1D4E8F3G9", ""})
        EXPECT_FALSE(Study::CheckReference(wrong)) << wrong;
    EXPECT_TRUE(Study::CheckReference("A1B0C1D4E8F3G9H5"));
}

TEST(StudyReferenceTest, TwoReferencesOfTheSameCounterDiffer)
{
    StudyEnvironment environment;
    Study first;
    Study second;
    // With equal counters the four counter digits agree, so only the random places can tell the
    // two references apart.
    first.referenceCounter = second.referenceCounter = 42;
    StudyRequest a = Post("");
    StudyRequest b = Post("");
    // Random places: 36^4 outcomes, so one equal pair in 1.7 million runs.
    EXPECT_NE(ToStdString(first.MakeReference(a)), ToStdString(second.MakeReference(b)));
}

TEST(StudyPendingTest, KeepsOnlyThePostsOfTheLastTwentySeconds)
{
    StudyEnvironment environment;
    Study study;
    // One post a second, at 0 to 999. Adding a post also drops the old ones, so the list stays
    // bounded even when nobody collects anything: after the last post only 980 to 999 are left.
    for (std::int64_t second = 0; second < 1000; ++second)
    {
        StudyRequest post = Post("n=flood");
        post.arrival = second;
        study.AddPendingRequest(post, FromStdString("x" + std::to_string(second)));
    }
    EXPECT_EQ(study.pendingRequests.size(), 20u);
    StudyRequest asking = Post("");
    asking.arrival = 999;
    // At 999 the post of 980 is 19 seconds old and still there, while that of 979 has reached 20
    // and is gone.
    EXPECT_TRUE(study.TakePendingRequest(asking, "x980"));
    EXPECT_FALSE(study.TakePendingRequest(asking, "x979"));
}

TEST(StudyPendingTest, TakesOnlyARecentRequestOfThatName)
{
    StudyEnvironment environment;
    Study study;
    StudyRequest old = Post("n=old");
    old.arrival = 1000;
    StudyRequest recent = Post("n=recent");
    recent.arrival = 1015;
    // Both posts have the same name. The old one is 15 seconds old when the second is added, so it
    // survives that pruning and is still in the list when the name is asked for.
    study.AddPendingRequest(old, "x");
    study.AddPendingRequest(recent, "x");
    StudyRequest asking = Post("");
    asking.arrival = 1020;
    // At 1020 the ages are 20 and 5 seconds. The first post is passed over as too old, although it
    // comes first in the list, and the second is handed over with its ownership.
    std::unique_ptr<KeptRequest> taken = study.TakePendingRequest(asking, "x");
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken->request.Find("n"), "recent");
    EXPECT_FALSE(study.TakePendingRequest(asking, "x"));
    EXPECT_FALSE(study.TakePendingRequest(asking, "y"));
    // Taking removes just the post it returns. The expired one stays in the list, as only adding
    // has been seen to prune it.
    ASSERT_EQ(study.pendingRequests.size(), 1u);
    EXPECT_EQ(*study.pendingRequests[0]->request.Find("n"), "old");
}

TEST(StudyPendingTest, MarkSeenRemembersNames)
{
    StudyEnvironment environment;
    Study study;
    // The result tells whether the name was known before the call, so the first call gives false
    // while recording it. Names differ by case.
    EXPECT_FALSE(study.MarkSeen("a"));
    EXPECT_TRUE(study.MarkSeen("a"));
    EXPECT_FALSE(study.MarkSeen("A"));
}

TEST(StudyAccessTest, PasswordsAreKeptOnlyAsHashes)
{
    StudyEnvironment environment;
    Study study;
    study.accessMask = 0;
    // State 2 is a level with a password. CheckLogin then answers 1 for the right password and 2
    // for a wrong or empty one, strict or not.
    study.SetAccessLevel(1, 2, "pw");
    EXPECT_EQ(ToStdString(study.accessPasswords[1]).find("pw"), std::string::npos);
    EXPECT_EQ(ToStdString(study.accessPasswords[1]).rfind("$pbkdf2-sha256$", 0), 0u);
    EXPECT_EQ(study.GetAccessState(1), 2);
    EXPECT_EQ(study.CheckLogin(1, "pw", false), 1);
    EXPECT_EQ(study.CheckLogin(1, "pw", true), 1);
    EXPECT_EQ(study.CheckLogin(1, "x", false), 2);
    EXPECT_EQ(study.CheckLogin(1, "", false), 2);
    // The saved study file holds no clear password either.
    String keyed;
    {
        BufferOutputStream buffer(keyed);
        PropertyOutputStream stream(buffer);
        study.WriteKeyed(stream);
    }
    // A keyed line ends in a carriage return, so this looks for a whole value equal to the
    // password rather than for two letters that a hash or another word might contain.
    EXPECT_EQ(ToStdString(keyed).find("=pw\r"), std::string::npos);
}

TEST(StudyAccessTest, OpenAndClosedLevels)
{
    StudyEnvironment environment;
    Study study;
    study.accessMask = 0;
    // State 1 is an open level: the password given with it is not stored, and a login passes
    // whatever it sends.
    study.SetAccessLevel(0, 1, "ignored");
    struct Case
    {
        int level;
        bool strict;
        // Expected results: 1 lets in, 2 refuses, 0 means the level has no rule. Strict checking
        // turns both the open level 0 and the unset level 2 into a refusal, so there a password
        // has to match.
        int expected;
    } cases[] = {{0, false, 1}, {0, true, 2}, {2, false, 0}, {2, true, 2}, {7, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level * 10 + c.strict);
        EXPECT_EQ(study.CheckLogin(c.level, "anything", c.strict), c.expected);
    }
    EXPECT_EQ(study.GetAccessState(0), 1);
    EXPECT_TRUE(study.accessPasswords[0].IsEmpty());
    study.SetAccessLevel(0, 0, "");
    EXPECT_EQ(study.GetAccessState(0), 0);
}

TEST(StudyAccessTest, ForbiddenPagesAreExactNames)
{
    StudyEnvironment environment;
    Study study;
    EXPECT_TRUE(study.IsPageAllowed("input"));
    // The forbidden names are joined by semicolons and compared whole and with their case, so
    // neither "Input" nor the beginning "inp" is caught.
    study.forbiddenPages = "input;results";
    EXPECT_FALSE(study.IsPageAllowed("input"));
    EXPECT_FALSE(study.IsPageAllowed("results"));
    EXPECT_TRUE(study.IsPageAllowed("Input"));
    EXPECT_TRUE(study.IsPageAllowed("inp"));
    // With no text of its own the study falls back on the French default; a text that is set
    // replaces it.
    EXPECT_EQ(ToStdString(study.GetSendButtonText()), "Envoyer");
    study.saveButtonText = "Go";
    EXPECT_EQ(ToStdString(study.GetSendButtonText()), "Go");
    EXPECT_EQ(ToStdString(study.GetSaveErrorText()), "Erreur d'enregistrement.");
}

// The current time as a number of days, the unit of the study's period and start times: adding 1
// is a day, and a second is 1/86400.
double Today()
{
    DateTime now;
    now.SetNow();
    return now.ToDays();
}

TEST(StudyLimitsTest, PeriodAndTimeOut)
{
    StudyEnvironment environment;
    Study study;
    String link;
    // A study without a period is not closed, and this call comes first to check it before any
    // date is set.
    EXPECT_FALSE(study.CheckPeriod(link));
    study.periodLink = "closed.htm";
    // An end in the past closes the study on its own; the start, five days ahead, does not matter.
    study.periodEnd = Today() - 1;
    study.periodBegin = Today() + 5; // whatever the start
    EXPECT_TRUE(study.CheckPeriod(link));
    EXPECT_EQ(ToStdString(link), "closed.htm");
    study.periodBegin = 0;
    study.periodEnd = Today() + 1;
    link.Clear();
    // Begin at 0 and end a day ahead leave the study open. The link was cleared first, so finding
    // it empty shows that it is written only when the period refuses.
    EXPECT_FALSE(study.CheckPeriod(link));
    EXPECT_TRUE(link.IsEmpty());

    study.timeOutSeconds = 60;
    study.timeOutLink = "late.htm";
    // A start of 0 means that no start is known, and no time out applies. Otherwise the limit of
    // 60 seconds lets 30 elapsed seconds through and stops 61.
    EXPECT_FALSE(study.CheckTimeOut(0, link));
    EXPECT_FALSE(study.CheckTimeOut(Today() - 30.0 / 86400, link));
    EXPECT_TRUE(study.CheckTimeOut(Today() - 61.0 / 86400, link));
    EXPECT_EQ(ToStdString(link), "late.htm");
    EXPECT_EQ(study.GetTimeOut(0), 0);
    EXPECT_EQ(study.GetTimeOut(5), 60);
}

TEST(StudyLimitsTest, AnswersLimitIsReachedAboveIt)
{
    StudyEnvironment environment;
    Study study;
    auto database = std::make_unique<DBase>(File("/tmp/limits.que"), "test");
    database->SetRecordCount(100);
    study.SetDatabase(std::move(database));
    // maxReplies has not been set yet, and 100 observations then reach no limit.
    EXPECT_FALSE(study.IsHostedLimitReached());
    study.maxReplies = 100;
    // Exactly as many observations as allowed is not yet over: 100 of 100 passes, 101 does not.
    EXPECT_FALSE(study.IsHostedLimitReached());
    study.GetSurvey()->SetRecordCount(101);
    EXPECT_TRUE(study.IsHostedLimitReached());
}

TEST(StudyLimitsTest, HostedLimitsReply)
{
    StudyEnvironment environment;
    Study study;
    // The date is day first, and without a time it counts through that day, so the expiry is the
    // start of 11 March. Of the three signatures XX is dropped for its name, as EN is plain text
    // too and is kept.
    study.ReadHostedLimits("<?xml version=\"1.0\"?><root><values maxrep=\"250\" expire=\"10/03/2031\"/>"
                           "<signature><FR><![CDATA[Bonjour <b>x</b>]]></FR><XX>none</XX><EN>Hi</EN></signature>"
                           "<other a=\"1\"/></root>");
    EXPECT_EQ(study.maxReplies, 250);
    // The date without a time lasts to the end of its day.
    EXPECT_DOUBLE_EQ(study.expiry, DateTime(2031, 3, 11).ToDays());
    ASSERT_EQ(study.signatures.GetCount(), 2);
    // Languages are found whatever their case, and DE, which the reply lacks, gets the English
    // text.
    EXPECT_EQ(ToStdString(study.GetSignature("fr")), "Bonjour <b>x</b>");
    EXPECT_EQ(ToStdString(study.GetSignature("DE")), "Hi");
    EXPECT_FALSE(study.IsHostedExpired());

    // A new reply replaces everything the last one set: the signatures go because this one has
    // none. A date with a time expires at that minute, not at the end of the day.
    study.ReadHostedLimits("<?xml version=\"1.0\"?><root><values maxrep=\"3\" expire=\"10/03/2020 14:30\"/></root>");
    EXPECT_DOUBLE_EQ(study.expiry, DateTime(2020, 3, 10, 14, 30).ToDays());
    EXPECT_TRUE(study.IsHostedExpired());
    EXPECT_EQ(study.signatures.GetCount(), 0);

    // Text that is not the expected XML resets the limits to 0 instead of keeping the earlier
    // ones, which also lifts the expiry.
    study.ReadHostedLimits("maxrep=4");
    EXPECT_EQ(study.maxReplies, 0);
    EXPECT_EQ(study.expiry, 0);
    EXPECT_EQ(ToStdString(study.GetSignature("EN")), "");
}

// A survey: V1 closed "a;b;c" with 3 positions, V2 text, V3 closed ordered
// "a;b;c" with 3 answers, V4 numeric, the key CLE (V5), the identity (V6),
// the entry date (V7) and the login "Login" (V8).
class StudyPostTest : public ::testing::Test
{
protected:
    // The order of the AddQuestion calls fixes the numbers V1 to V8 that posts, Value and Codes
    // use, so a question put in between would shift the expectations of every test built on this
    // survey.
    StudyPostTest()
    {
        const File file((TestFolder("online_post") + "/post.que").c_str());
        auto database = std::make_unique<DBase>(file, "test");
        database->SetDatabaseFile(file);
        AddQuestion(*database, TypeMultiple, "Fruits", "a;b;c", 3);
        AddQuestion(*database, TypeText, "Name");
        AddQuestion(*database, TypeOrdered, "Rank", "a;b;c", 3);
        AddQuestion(*database, TypeNumeric, "Age");
        AddQuestion(*database, TypeCode, "CLE")->SetSystemKind(SystemKindKey);
        AddQuestion(*database, TypeCode, "Addr")->SetSystemKind(SystemKindIdentity);
        AddQuestion(*database, TypeDate, "When")->SetSystemKind(SystemKindEntryDate);
        AddQuestion(*database, TypeText, "Login");
        // The study owns the database from here on; the local pointer is empty, and the tests
        // reach the survey through survey().
        study.SetDatabase(std::move(database));
        study.id = "ABC123";
    }

    Survey& survey() { return *study.GetSurvey(); }
    // n counts from 1, as in the names V1 to V8, while o, the observation, counts from 0.
    std::string Value(int n, int o) { return ToStdString(survey().GetQuestion(n - 1)->GetValueText(o, -1)); }
    // The codes of a closed question, joined by ";".
    std::string Codes(int n, int o)
    {
        std::string out;
        for (int code : survey().GetQuestion(n - 1)->GetAnswerCodeList(o))
            out += (out.empty() ? "" : ";") + std::to_string(code);
        return out;
    }

    // Both texts are emptied first, so what a test reads in them comes from this save and not from
    // an earlier one.
    int Save(const char* fields, const AnswerSaveOptions& options)
    {
        previous.Clear();
        message.Clear();
        return study.SaveAnswersRequest(Post(fields), options, previous, message);
    }

    // Members are built in this order and destroyed in reverse, so the environment and the shell
    // values exist before the study and outlive it.
    StudyEnvironment environment;
    ShellValuesScope shell;
    Study study;
    String previous;
    String message;
};

TEST_F(StudyPostTest, FieldsByVariableNameAndRanking)
{
    // In v3_2=1 the suffix is the answer and the value its rank: answer 2 goes to the first
    // position and answer 3 to the second. Answer 9 does not exist and rank 7 is beyond the three
    // positions, so both are dropped, as is the unknown name. Names match whatever their case.
    const int o = Save("v1=1;3&Name=Jos%C3%A9&v3_2=1&v3_3=2&V4=42&nothing=1&v3_9=1&v3_1=7", {});
    ASSERT_EQ(o, 0);
    EXPECT_EQ(Codes(1, 0), "1;3");
    EXPECT_EQ(survey().GetQuestion(1)->GetValueText(0, -1), Literal("José"));
    EXPECT_EQ(survey().GetQuestion(2)->GetClosedAnswer(0, 0), 2);
    EXPECT_EQ(survey().GetQuestion(2)->GetClosedAnswer(0, 1), 3);
    EXPECT_EQ(survey().GetQuestion(2)->GetClosedAnswer(0, 2), 0);
    EXPECT_EQ(Value(4, 0), "42");
}

TEST_F(StudyPostTest, PostedSystemFieldsAreLeftToTheStudyUnlessImported)
{
    ASSERT_EQ(Save("addr=6.6.6.6&date=01/01/2000&Age=3", {}), 0);
    EXPECT_EQ(Value(6, 0), "");
    EXPECT_EQ(Value(7, 0), "");
    // An import keeps system fields, since its lines describe observations collected elsewhere.
    // Both spellings name the same question, and the value kept is that of the second field.
    AnswerSaveOptions import;
    import.keepSystemFields = true;
    ASSERT_EQ(Save("addr=6.6.6.6&Addr=7.7.7.7", import), 1);
    EXPECT_EQ(Value(6, 1), "7.7.7.7");
    AnswerSaveOptions update;
    // No key is given, so an update still adds an observation. It takes the identity from the
    // address of the request, not from the posted field, and fills in the entry date.
    update.update = true;
    StudyRequest request = Post("Addr=6.6.6.6");
    request.address = "10.0.0.1";
    EXPECT_EQ(study.SaveAnswersRequest(request, update, previous, message), 2);
    EXPECT_EQ(Value(6, 2), "10.0.0.1");
    EXPECT_FALSE(survey().GetQuestion(6)->IsMissing(2, false));
}

TEST_F(StudyPostTest, RefusedPosts)
{
    AnswerSaveOptions checked;
    // With checkId the post has to carry the study's own id: a missing one is refused just like a
    // wrong one.
    checked.checkId = true;
    EXPECT_EQ(Save("id=OTHER&Age=1", checked), -461);
    EXPECT_EQ(message, Literal("Saisie interrompue, l'enquête a été modifiée !"));
    EXPECT_EQ(Save("Age=1", checked), -461);
    AnswerSaveOptions structure;
    // This check looks at the fingerprint only when the post has one. A post without it passes,
    // and so does one giving just the first three characters.
    structure.structureCheck = 1;
    EXPECT_EQ(Save("cs=ZZZ&Age=1", structure), -461);
    const std::string own = ToStdString(survey().GetRecordFingerprint(false, false));
    EXPECT_EQ(Save(("cs=" + own.substr(0, 3) + "&Age=1").c_str(), structure), 0);
    EXPECT_EQ(Save("Age=2", structure), 1);
    AnswerSaveOptions keyed;
    keyed.key = "NOPE-KEY";
    EXPECT_EQ(Save("Age=3", keyed), -454);
    EXPECT_EQ(message, Literal("Clé de l'observation incorrecte !"));
    // Only the two accepted posts left an observation; a refusal adds nothing to the survey.
    EXPECT_EQ(survey().GetRecordCount(), 2);
}

TEST_F(StudyPostTest, KeyedPostKeepsTheKeyAndGivesThePreviousText)
{
    ASSERT_EQ(Save("CLE=K1&Age=5&Name=a", {}), 0);
    AnswerSaveOptions keyed;
    keyed.key = "K1";
    // clear empties the answers the post does not repeat: Name loses its "a". The text of the
    // answers before the change is handed back in previous, which is where the old age 5 is still
    // found.
    keyed.clear = true;
    EXPECT_EQ(Save("Age=6&CLE=OTHER", keyed), 0);
    EXPECT_NE(ToStdString(previous).find("5"), std::string::npos);
    EXPECT_EQ(Value(4, 0), "6");
    EXPECT_EQ(Value(2, 0), "");
    EXPECT_EQ(Value(5, 0), "OTHER"); // the post's own key field comes after
    EXPECT_EQ(survey().GetRecordCount(), 1);
}

TEST_F(StudyPostTest, UniqueLoginAndMergeByKey)
{
    study.identifierSource = 1;
    study.identifierVariable = "Login";
    study.identifierUnique = 1;
    AnswerSaveOptions login;
    // The login is compared without regard to case or accents, so both "Paül" and "PAUL" count as
    // the "paul" saved first. The refused posts add no observation.
    login.checkLogin = true;
    EXPECT_EQ(Save("Login=paul", login), 0);
    EXPECT_EQ(Save("Login=peter", login), 1);
    EXPECT_EQ(Save("Login=Pa%C3%BCl", login), -458);
    EXPECT_EQ(Save("Login=PAUL", login), -458);
    EXPECT_EQ(message, Literal("Identificateur de saisie déjà utilisé !"));
    EXPECT_EQ(survey().GetRecordCount(), 2);

    AnswerSaveOptions merge;
    // The first post finds no observation with key M1 and adds number 2; the second finds it and
    // writes into it, so the count stays at 3.
    merge.merge = true;
    EXPECT_EQ(Save("CLE=M1&Age=1", merge), 2);
    EXPECT_EQ(Save("CLE=M1&Name=b", merge), 2);
    EXPECT_EQ(survey().GetRecordCount(), 3);
    EXPECT_EQ(Value(2, 2), "b");
}

TEST_F(StudyPostTest, AnswerQueryCarriesTheAnsweredQuestions)
{
    ASSERT_EQ(Save("v1=3;1&Name=a%20b%26c&V4=7", {}), 0);
    const std::string query = ToStdString(study.BuildAnswerQuery(0));
    const std::string own = ToStdString(survey().GetRecordFingerprint(false, false));
    // Only answered questions are written, which leaves out V3 and the empty system questions.
    // Codes keep the order they were given in, and the separators inside values are escaped: the
    // semicolon as %3B, the ampersand as %26, the space as a plus.
    EXPECT_EQ(query, "id=ABC123&cs=" + own + "&v1=3%3B1&v2=a+b%26c&v4=7");
    // Replayed, it gives the same answers.
    AnswerSaveOptions replay;
    // The query starts with the id and the fingerprint of the study, so it passes both checks when
    // it is posted again.
    replay.checkId = true;
    replay.structureCheck = 1;
    ASSERT_EQ(Save(query.c_str(), replay), 1);
    for (int n = 1; n <= 4; n++)
        EXPECT_EQ(Value(n, 1), Value(n, 0)) << n;
    EXPECT_EQ(Codes(1, 1), "3;1");
}

TEST_F(StudyPostTest, CellEditsByKey)
{
    ASSERT_EQ(Save("CLE=K1", {}), 0);
    ASSERT_EQ(Save("CLE=K2", {}), 1);
    ASSERT_TRUE(survey().WriteQuestionnaireFile(study.database->GetFile(), true));
    // A cell is named by its question and the key of its observation: V2_K2 is question 2 of the
    // observation whose key is K2. V4 names no key and NOKEY is no observation's key, so both are
    // passed over. The HTML line breaks become CR LF in the stored text.
    StudyRequest edits = Post("V2_K2=line<br>next<br/>end&V4=9&V1_K1=2&V2_NOKEY=x");
    study.SaveFieldsFromRequest(edits);
    EXPECT_EQ(Value(2, 1), "line\r\nnext\r\nend");
    EXPECT_EQ(Codes(1, 0), "2");
    EXPECT_EQ(Value(4, 0), "");
    // The edited observation gets status 255, and its flag, which goes up with each save of this
    // kind, stands at 1.
    EXPECT_EQ(survey().GetRecordHeader(1).status, 255);
    EXPECT_EQ(survey().GetRecordHeader(1).flag, 1);
}

TEST_F(StudyPostTest, LoginsOfTheOpenAccessMode)
{
    String text;
    EXPECT_EQ(study.CreateRecordForLogin(Post("Age=3"), "", "", message), 0);
    EXPECT_EQ(Value(4, 0), "3");
    // With this source the login is refused before any observation is added, as the unchanged
    // count shows.
    study.identifierSource = 9;
    EXPECT_EQ(study.CreateRecordForLogin(Post(""), "x", "", message), -1);
    EXPECT_EQ(survey().GetRecordCount(), 1);
    // The key is set by hand, because LoadRecordByKey finds the observation by the value of its
    // key question. Fields of the request are then applied to it, so the age goes from 3 to 8.
    survey().GetQuestion(4)->SetValueText(0, "KEY1", -1);
    EXPECT_EQ(study.LoadRecordByKey(Post("Age=8"), "KEY1", text), 0);
    EXPECT_EQ(Value(4, 0), "8");
    EXPECT_NE(ToStdString(text).find('\x01'), std::string::npos);
    EXPECT_LT(study.LoadRecordByKey(Post(""), "NONE", text), 0);
}

// A reader that records the addresses it was asked for.
class RecordingUrlReader : public UrlReader
{
public:
    // Reports success whatever the address and answers with reply, so a test sets the verdict of
    // the accounts site by changing that member.
    bool ReadURL(const String& address, String& out) override
    {
        asked.push_back(ToStdString(address));
        out = reply.c_str();
        return true;
    }
    std::vector<std::string> asked;
    std::string reply = "ok";
};

TEST_F(StudyPostTest, LoginsOfTheAccountsSite)
{
    RecordingUrlReader reader;
    // Declared after the reader, so it is destroyed first and the service does not outlast the
    // object it points to.
    ScopedService<UrlReader> installed(&reader);
    study.identifierSource = 2;
    study.identifierUrl = "https://accounts.example/check";
    study.identifierVariable = "Login";
    study.identifierUnique = 1;
    // An empty login is refused without asking the site: after the next call just one address has
    // been recorded.
    EXPECT_EQ(study.CreateRecordForLogin(Post(""), "", "pw", message), -1);
    // The login comes from the argument, not from the post's own field. It is held in single-byte
    // characters here and sent as UTF-8, so \xE9 becomes %C3%A9, and the ampersand of the password
    // is escaped so that it does not start a new parameter.
    EXPECT_EQ(study.CreateRecordForLogin(Post("Login=mallory"), "J\xE9r\xF4me", "p&w", message), 0);
    ASSERT_EQ(reader.asked.size(), 1u);
    EXPECT_EQ(reader.asked[0], "https://accounts.example/check?login=J%C3%A9r%C3%B4me&pwd=p%26w&lang=FR");
    // The login is bound to the observation whatever the post says.
    EXPECT_EQ(survey().GetQuestion(7)->GetValueText(0, -1), String("J\xE9r\xF4me"));
    // A second answer of the same login, apart from case and accents.
    EXPECT_EQ(study.CreateRecordForLogin(Post(""), "jerome", "p&w", message), -2);
    // The verdict is compared exactly: "ok" lets in, while "OK" is taken as a refusal, which
    // returns -3 and passes the reply on as the message.
    reader.reply = "OK";
    EXPECT_EQ(study.CreateRecordForLogin(Post(""), "other", "pw", message), -3);
    EXPECT_EQ(ToStdString(message), "OK");
    EXPECT_EQ(survey().GetRecordCount(), 1);
    // A plain http address never receives a password.
    reader.asked.clear();
    study.identifierUrl = "http://accounts.example/check";
    EXPECT_EQ(study.CreateRecordForLogin(Post(""), "other", "pw", message), -1);
    EXPECT_TRUE(reader.asked.empty());
}

TEST_F(StudyPostTest, LoginsOfTheAccountsFile)
{
    const std::string folder = TestFolder("online_accounts");
    const std::string file = folder + "/accounts.txt";
    {
        // Binary mode keeps the CR LF pairs as written, and the inner block closes the stream, so
        // the whole file is on disk before the study reads it.
        std::ofstream out(file, std::ios::binary);
        // Tab-separated columns: the first line names the login column and then questions, by name
        // or by number, whose answers are filled in from the account's line. The null line gives
        // the login that stands for an empty one.
        out << "login\tName\tV1\r\nann\tAnn Lee\t1;2\r\nbob\tBob\t3\r\nnull=anonymous\r\n";
    }
    study.identifierSource = 1;
    study.identifierFile = file.c_str();
    study.identifierVariable = "Login";
    study.identifierUnique = 1;
    EXPECT_EQ(study.CreateRecordForLogin(Post(""), "ann", "", message), 0);
    EXPECT_EQ(Value(2, 0), "Ann Lee");
    EXPECT_EQ(Codes(1, 0), "1;2");
    EXPECT_EQ(Value(8, 0), "ann");
    // A login that the file does not list is refused and adds nothing, so the empty login after it
    // gets observation 1.
    EXPECT_EQ(study.CreateRecordForLogin(Post(""), "carl", "", message), -1);
    EXPECT_EQ(study.CreateRecordForLogin(Post(""), "", "", message), 1);
    EXPECT_EQ(Value(8, 1), "anonymous");
    // The stand-in of an empty login is exempt from the unique check of posts.
    AnswerSaveOptions login;
    login.checkLogin = true;
    EXPECT_EQ(Save("Login=anonymous", login), 2);
    EXPECT_EQ(Save("Login=ann", login), -458);
}

TEST_F(StudyPostTest, SaveRecordStoresStatusAndCounter)
{
    ASSERT_EQ(Save("Age=1", {}), 0);
    // The second argument is the status. The later save overwrites it, 3 by 4, while the flag
    // counts both saves.
    study.SaveRecord(0, 3, true, true, true, 0, nullptr);
    study.SaveRecord(0, 4, true, true, true, 0, nullptr);
    EXPECT_EQ(survey().GetRecordHeader(0).status, 4);
    EXPECT_EQ(survey().GetRecordHeader(0).flag, 2);
    EXPECT_NE(study.answersModifiedTick, 0u);
}

TEST_F(StudyPostTest, SaveRecordMarksWhatTheObservationChanges)
{
    // Exclusive: a save on the desktop marks every object of every sheet; a
    // deferred one (a respondent's page on the server) only the objects
    // computed from the observations. Shared or none: the study refreshes,
    // which marks those alone.
    struct Case
    {
        int openMode;
        bool defer;
        int all;
    };
    ASSERT_EQ(Save("Age=1", {}), 0);
    ASSERT_TRUE(study.database->Save());
    for (const Case& c : {Case{2, false, 1}, Case{2, true, 0}, Case{0, false, 0}, Case{0, true, 0}})
    {
        SCOPED_TRACE("open mode " + std::to_string(c.openMode) + (c.defer ? ", deferred" : ""));
        shell.values.openMode = c.openMode;
        // The counters add up over saves, so they go back to zero before each case; otherwise the
        // first case's full invalidation would show in the ones after it.
        Sheets(study).allInvalidated = Sheets(study).samplesInvalidated = 0;
        EXPECT_TRUE(study.SaveRecord(0, 255, true, true, c.defer, 0, nullptr));
        EXPECT_EQ(Sheets(study).allInvalidated, c.all);
        // The results follow every save.
        EXPECT_GT(Sheets(study).samplesInvalidated + Sheets(study).allInvalidated, 0);
        shell.values.openMode = 0;
    }
}

// Sheets for the published pages: forms "f1" and "f2", the view "v1".
class StudyPagesTest : public ::testing::Test
{
protected:
    // The sheets are listed as f1, v1, f2, and pages may refer to them by position counted from 1:
    // 1 is a form, 2 the view, 3 the other form. The list holds pointers to members of this
    // fixture, not copies.
    StudyPagesTest()
    {
        study.SetDatabase(MakeDatabase("/tmp/pages.que"));
        f1.kind = f2.kind = 5;
        v1.kind = 1;
        Sheets(study).sheets = {&f1, &v1, &f2};
    }
    // The two lists run in parallel: a page's name and its request share one index, so an entry
    // has to be added to or removed from both.
    void AddPage(const char* name, const char* query)
    {
        study.pages.AddString(name);
        study.requests.AddString(query);
    }

    StudyEnvironment environment;
    Study study;
    Sheet f1{"f1", true};
    Sheet f2{"f2", true};
    Sheet v1{"v1", false};
};

TEST_F(StudyPagesTest, PruneKeepsThePagesWhoseObjectsExist)
{
    AddPage("home", "query=home");
    AddPage("form", "query=input&form=f2");
    // Position 2 is the view and not a form, so this page goes, whereas form=1 below is f1 and
    // stays.
    AddPage("far", "query=input&form=2");
    // The query is also found inside a complete HTTP request line.
    AddPage("view", "GET /x?query=results&view=v1 HTTP/1.0");
    AddPage("none", "hello=1");
    AddPage("number", "query=consult&form=1");
    // A query that names no form has no object that could be missing, and the page is kept.
    AddPage("bare", "query=panel");
    AddPage("modify", "query=modify&form=f1");
    AddPage("other", "query=infos");
    AddPage("gone", "query=results&view=v9");
    study.PrunePublishedPages();
    EXPECT_EQ(study.pages.GetCount(), study.requests.GetCount());
    std::string kept;
    for (const String* page : study.pages)
        kept += ToStdString(*page) + " ";
    // No key question: modify goes too.
    EXPECT_EQ(kept, "form view number bare other ");
}

TEST_F(StudyPagesTest, FindRequestAndUniqueNames)
{
    AddPage("page", "query=input&form=f1");
    AddPage("page1", "query=input&form=3");
    // "page" and "page1" are both taken, so the first free number is 2. Names clash whatever their
    // case: "PAGE1" meets "page1" and gets a 1 appended.
    EXPECT_EQ(ToStdString(study.MakeUniquePageName("page")), "page2");
    EXPECT_EQ(ToStdString(study.MakeUniquePageName("PAGE1")), "PAGE11");
    EXPECT_EQ(ToStdString(study.MakeUniquePageName("new")), "new");
    // A number is matched with the position written in the request and a text with the sheet's
    // name, whatever its case. An empty Variant asks for no particular object, so the first
    // request of that command is returned.
    const String* found = study.FindRequest(StudyQueryInput, Variant(3));
    ASSERT_TRUE(found);
    EXPECT_EQ(ToStdString(*found), "query=input&form=3");
    found = study.FindRequest(StudyQueryInput, Variant(String("F1")));
    ASSERT_TRUE(found);
    EXPECT_EQ(ToStdString(*found), "query=input&form=f1");
    found = study.FindRequest(StudyQueryInput, Variant());
    ASSERT_TRUE(found);
    EXPECT_EQ(ToStdString(*found), "query=input&form=f1");
    EXPECT_FALSE(study.FindRequest(StudyQueryResults, Variant()));
    // Unlike page and sheet names, command names are compared with their case, so "Home" is
    // unknown.
    EXPECT_EQ(FindStudyQueryCommand("table"), 38);
    EXPECT_EQ(FindStudyQueryCommand("Home"), -1);
}

TEST(StudyQueryCommandsTest, EveryNameFindsItsOwnNumber)
{
    // Going from number to name and back catches a name that is out of place or used twice in the
    // table. StudyQueryCount is one past the last command and has no name, like -1.
    for (int command = 0; command < StudyQueryCount; command++)
        EXPECT_EQ(FindStudyQueryCommand(GetStudyQueryName(command)), command) << command;
    EXPECT_EQ(GetStudyQueryName(StudyQueryHome), "home");
    EXPECT_EQ(GetStudyQueryName(StudyQueryCount), "");
    EXPECT_EQ(GetStudyQueryName(-1), "");
    EXPECT_EQ(GetStudyQueryObjectParameter(StudyQueryPanel), "form");
    EXPECT_EQ(GetStudyQueryObjectParameter(StudyQueryHome), "");
}

TEST_F(StudyPagesTest, ShortcutPageWithoutTemplateEscapesItsValues)
{
    String html;
    // Each value holds a character that could break out of its place in the HTML: tags in the
    // title and the query, both kinds of quotes in the address.
    study.BuildShortcutPage(html, "T<i>", "http://h/s'x\"", "?query=home&a=<b>");
    const std::string page = ToStdString(html);
    EXPECT_NE(page.find("<title>T&lt;i&gt;</title>"), std::string::npos) << page;
    EXPECT_NE(page.find("http-equiv=\"refresh\""), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos) << page;
    EXPECT_EQ(page.find("s'x"), std::string::npos) << page;
    EXPECT_NE(page.find(ToStdString(Literal("Préparation en cours..."))), std::string::npos);
    EXPECT_NE(page.find("Cliquez ici si la page ne s'affiche pas"), std::string::npos);
}

// The answers files of the post survey on disk, and an answers source.
class StudyImportTest : public StudyPostTest
{
protected:
    // The base constructor has already built the questions, so the file and the fingerprint
    // describe the complete survey. EXPECT is used because the ASSERT macros cannot return from a
    // constructor.
    StudyImportTest()
    {
        EXPECT_TRUE(survey().WriteQuestionnaireFile(study.database->GetFile(), true));
        cs = ToStdString(survey().GetRecordFingerprint(false, false));
    }
    // Carries the study's id and fingerprint, so the import accepts it, and an address to show
    // that system fields are kept.
    std::string Line(int age) { return "id=ABC123&cs=" + cs + "&v4=" + std::to_string(age) + "&addr=1.2.3.4\r\n"; }
    std::string Source(const std::string& bytes)
    {
        const std::string file = TestFolder("online_import_source") + "/answers.txt";
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // return. Each call overwrites the same file.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    int Import(const std::string& bytes, bool replace)
    {
        return study.ImportWebAnswers(Source(bytes).c_str(), replace, message, detail);
    }
    std::string cs;
    String detail;
};

TEST_F(StudyImportTest, ReplyHeaderIsSkipped)
{
    // The header ends at its first empty line. The empty line between the two answers is skipped
    // and not counted.
    EXPECT_EQ(Import("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nX-A: b\r\n\r\n" + Line(1) + "\r\n" + Line(2), false), 2);
    EXPECT_EQ(survey().GetRecordCount(), 2);
    EXPECT_EQ(Value(4, 1), "2");
    // The owner's own data keeps the address it was collected from.
    EXPECT_EQ(Value(6, 0), "1.2.3.4");
    // Written at once in shared mode: a fresh read finds them.
    DBase reread(study.database->GetFile(), "test");
    // A second database reads the questions and then the data from disk, so the two observations
    // it finds cannot come from the study's memory.
    reread.SetDatabaseFile(study.database->GetFile());
    ASSERT_EQ(reread.ReadQuestionnaireFile(study.database->GetFile(), 0, false), SurveyReadResult::Read);
    ASSERT_EQ(reread.ReadDataFile(study.database->GetFile(), false), SurveyReadResult::Read);
    EXPECT_EQ(reread.GetRecordCount(), 2);
}

TEST_F(StudyImportTest, ReplacingEmptiesTheSurveyAfterTheFirstLine)
{
    // These two observations have to be gone in the end: ten lines leave ten observations, not
    // twelve.
    ASSERT_EQ(Save("Age=99", {}), 0);
    ASSERT_EQ(Save("Age=98", {}), 1);
    std::string lines;
    for (int i = 0; i < 10; i++)
        lines += Line(i);
    // Echo is turned off for the import and back on at the end, and the log is emptied so that the
    // single entry expected below is the import's own.
    platform::SetMessageBoxEcho(false);
    platform::ClearMessageBoxLog();
    Document document;
    // The database moves to the document, so survey() must not be used in the rest of this test.
    // The id is copied as well, because the lines carry it.
    document.SetDatabase(std::move(study.database));
    document.id = study.id;
    ASSERT_TRUE(document.GetSurvey()->WriteQuestionnaireFile(document.database->GetFile(), true));
    // Has to exist before the import starts, since it records the opening and closing of the wait
    // window.
    RecordedCopyWait wait;
    document.ImportAnswers(Source(lines).c_str(), true);
    const std::vector<std::string> steps = {"open:Importation des réponses...", "close"};
    EXPECT_EQ(wait.steps, steps);
    EXPECT_EQ(document.GetSurvey()->GetRecordCount(), 10);
    const auto log = platform::GetMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, ToStdString(Literal("10 observations ajoutées, 0 observations modifiées.")));
    platform::SetMessageBoxEcho(true);
}

TEST_F(StudyImportTest, RefusedFirstLines)
{
    ASSERT_EQ(Save("Age=99", {}), 0);
    // Replacing is asked for, yet the existing observation stays: nothing is emptied until a first
    // line has been accepted. The refused text itself becomes the message.
    EXPECT_EQ(Import("Erreur du serveur\r\n" + Line(1), true), 0);
    EXPECT_EQ(ToStdString(message), "Erreur du serveur");
    EXPECT_EQ(survey().GetRecordCount(), 1);
    EXPECT_EQ(Import("id=ABC123&cs=XYZ&v4=1\r\n", true), 0);
    EXPECT_EQ(message, Literal("Enquête incompatible !"));
    // The detail lists the differences by position from 1, with the posted character first: X is
    // the first character of XYZ.
    EXPECT_EQ(ToStdString(detail).rfind("\r\n1: X / ", 0), 0u) << ToStdString(detail);
    EXPECT_EQ(survey().GetRecordCount(), 1);
    EXPECT_EQ(study.ImportWebAnswers((TestFolder("online_import_none") + "/none.txt").c_str(), false, message, detail), 0);
    EXPECT_EQ(ToStdString(message), "URL inexistante");
    // A later refused line is passed over.
    EXPECT_EQ(Import(Line(5) + "id=OTHER&v4=1\r\n" + Line(6), false), 2);
    EXPECT_EQ(survey().GetRecordCount(), 3);
}

TEST_F(StudyPostTest, ControlVariablesTakeUniqueNames)
{
    // The survey has CLE as its key already: a question "CLE" of another
    // kind is another survey's case.
    Survey& s = survey();
    // CLE keeps its name but is no longer the key, so a key can be added while the name it would
    // take is in use.
    s.GetQuestion(4)->SetSystemKind(SystemKindNone);
    EXPECT_EQ(study.GetControlVariableState(0), 1);
    EXPECT_EQ(study.GetControlVariableState(1), 2);
    EXPECT_EQ(study.GetControlVariableState(2), 0);
    ASSERT_EQ(Save("Age=1", {}), 0);
    const int count = s.GetQuestionCount();
    // Three switches are on but two questions are added: the second switch, whose state above is
    // 2, adds nothing.
    const int switches[6] = {1, 1, 0, 1, 0, 0};
    EXPECT_TRUE(study.AddControlVariables(switches));
    ASSERT_EQ(s.GetQuestionCount(), count + 2);
    const Question* key = s.GetQuestion(count);
    EXPECT_EQ(key->GetSystemKind(), SystemKindKey);
    // The name CLE is taken, so the key gets one that begins with it and differs. DATE_MODIF is
    // free and is used as it stands.
    EXPECT_NE(ToStdString(key->GetName()), "CLE");
    EXPECT_EQ(ToStdString(key->GetName()).rfind("CLE", 0), 0u);
    EXPECT_EQ(key->GetLabel(), Literal("Clé"));
    EXPECT_NE(key->GetRecord().Attributs & 0x8000, 0);
    EXPECT_FALSE(key->IsMissing(0, false)); // the observation got its key
    EXPECT_EQ(s.GetQuestion(count + 1)->GetSystemKind(), SystemKindModifyDate);
    EXPECT_EQ(ToStdString(s.GetQuestion(count + 1)->GetName()), "DATE_MODIF");
    // The same switches add nothing a second time, and the result says so.
    EXPECT_FALSE(study.AddControlVariables(switches));
}

} // namespace
