/*
 * Exercises survey passwords at two levels: the encoding and matching functions by themselves,
 * then the set and verify flows that ask the user through a dialog interface. Passwords can be
 * stored as a hash, as an older grouped base 36 text or as clear text, and one check has to accept
 * them all. The flow tests replace the real dialogs with a queue of prepared answers, run the
 * flow, and then look at its result, the stored value and what the dialogs were shown.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/opening/SurveyPasswordDialogs.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/sys/PasswordHash.h"
#include "survey/PasswordCheck.h"
#include "survey/Survey.h"

#include <deque>

using namespace quorin;
using namespace survey_password;

namespace
{

// Answers the dialogs from queues and records what they were shown.
class QueuedPasswordDialogs : public SurveyPasswordDialogs
{
public:
    PasswordSetAnswer AskNewPassword(bool protectedNow, bool showError) override
    {
        shownProtected.push_back(protectedNow);
        errors.push_back(showError);
        PasswordSetAnswer answer = setAnswers.front();
        setAnswers.pop_front();
        return answer;
    }
    std::optional<std::string> AskPassword(const std::string& surveyName, bool showError) override
    {
        captions.push_back(surveyName);
        errors.push_back(showError);
        std::optional<std::string> typed = typedAnswers.front();
        typedAnswers.pop_front();
        return typed;
    }

    std::deque<PasswordSetAnswer> setAnswers;
    std::deque<std::optional<std::string>> typedAnswers;
    std::vector<bool> shownProtected;
    // Shared by both dialogs, in call order. A true entry means that the dialog was opened again
    // after a refused answer.
    std::vector<bool> errors;
    std::vector<std::string> captions;
};

class SurveyPasswordTest : public ::testing::Test
{
protected:
    SurveyDocument doc;
    QueuedPasswordDialogs dialogs;
    // Declared after dialogs because it takes its address: members are destroyed in reverse order,
    // so this one goes first.
    ScopedService<SurveyPasswordDialogs> installed{&dialogs};
};

} // namespace

TEST(PasswordForms, GroupedBaseThirtySix)
{
    struct Case
    {
        std::string clear;
        std::string encoded;
    };
    // The low digit comes first: "a" is 97 = 2 * 36 + 25, digit 25 is P, hence "P2". The single
    // zero byte needs the explicit length, since a plain literal would give an empty string; it
    // must encode as "0" and stay distinct from no password.
    const Case cases[] = {{"", ""}, {"abc", "LNLV3"}, {"a", "P2"}, {std::string("\0", 1), "0"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(c.encoded, EncodePassword(c.clear));
    }
    // Round trips cover several lengths and bytes above 127, which would break if characters were
    // widened with their sign.
    for (const std::string clear : {"abc", "abcdefgh", "motdepasse1", "\xE9t\xE9"})
    {
        SCOPED_TRACE(clear);
        std::string encoded = EncodePassword(clear);
        EXPECT_EQ(clear, DecodePassword(encoded));
        // Only texts longer than four characters must contain a group separator. For shorter ones
        // the value compared is 0, which differs from npos, so the check passes by itself.
        EXPECT_NE(std::string::npos, clear.size() > 4 ? encoded.find('-') : 0u);
    }
    // A character that is neither a digit nor a separator makes the whole decoding empty, not just
    // the part after it.
    EXPECT_EQ("", DecodePassword("L!V"));
}

TEST(PasswordForms, OneCheckForEveryStoredForm)
{
    std::string hash = MakeStoredPassword("secretlong12");
    ASSERT_TRUE(platform::IsPasswordHash(hash));
    struct Case
    {
        const char* what;
        std::string stored;
        std::string typed;
        bool opens;
    };
    // Only the first nine characters count for a hash: "secretlong12" and "secretlon" both open
    // it, while the eight of "secretlo" do not. Case matters too.
    const Case cases[] = {
        {"hash, the nine characters", hash, "secretlon", true},
        {"hash, typed longer than set", hash, "secretlong12", true},
        {"hash, wrong", hash, "secretlo", false},
        {"hash, case differs", hash, "SECRETLON", false},
        {"grouped form", "LNLV3", "abc", true},
        {"grouped form, wrong", "LNLV3", "abd", false},
        {"clear form of the main program", "ancien", "ancien", true},
        {"clear form, wrong", "ancien", "autre", false},
        {"empty stored, empty typed", "", "", true},
        {"empty stored, typed", "", "x", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.opens, MatchesStoredPassword(c.stored, c.typed));
    }
    // Only the grouped text counts as older here. An empty value must not, or a survey without a
    // password would look like one to convert.
    EXPECT_FALSE(IsOlderStoredForm(hash));
    EXPECT_TRUE(IsOlderStoredForm("LNLV3"));
    EXPECT_FALSE(IsOlderStoredForm(""));
}

TEST(PasswordForms, BothProgramsOpenWithTheSamePassword)
{
    // Set in the main program, checked here.
    Survey survey;
    ASSERT_TRUE(survey.SetPassword("partage"));
    EXPECT_TRUE(MatchesStoredPassword(survey.GetHeader().Pwd.Get(), "partage"));
    EXPECT_FALSE(MatchesStoredPassword(survey.GetHeader().Pwd.Get(), "partagE"));
    // Set here, checked by the main program.
    Survey other;
    other.GetHeader().Pwd.Set(MakeStoredPassword("ici").c_str());
    EXPECT_TRUE(other.CheckPassword("ici"));
    EXPECT_FALSE(other.CheckPassword("la"));
    // An older grouped form opens in the main program too and becomes a hash.
    other.GetHeader().Pwd.Set("LNLV3");
    // The check also writes: a successful match on the older form replaces the header's value,
    // which is why the next line reads the header again.
    EXPECT_TRUE(other.CheckPassword("abc"));
    EXPECT_TRUE(platform::IsPasswordHash(other.GetHeader().Pwd.Get()));
}

TEST_F(SurveyPasswordTest, SetDialogRules)
{
    // Differing confirmations (on nine characters) keep the dialog, then a
    // twelve-character password matching on nine is stored as a hash.
    dialogs.setAnswers = {{true, true, "abcdefghi", "abcdefghX"}, {true, true, "abcdefghi123", "abcdefghi999"}};
    EXPECT_EQ(1, SetSurveyPassword(doc));
    EXPECT_EQ((std::vector<bool>{false, true}), dialogs.errors);
    std::string stored = doc.questionnaire.Pwd.Get();
    EXPECT_TRUE(platform::IsPasswordHash(stored));
    // The stored value must not contain the typed characters.
    EXPECT_EQ(std::string::npos, stored.find("abcdefghi"));
    EXPECT_TRUE(MatchesStoredPassword(stored, "abcdefghi"));
    EXPECT_TRUE(doc.modified);

    // Two empty fields keep the password; the box unchecked removes it.
    doc.modified = false;
    dialogs.setAnswers = {{true, true, "", ""}};
    EXPECT_EQ(1, SetSurveyPassword(doc));
    EXPECT_EQ(stored, doc.questionnaire.Pwd.Get());
    // Guards the call to back() below, which is undefined on an empty vector.
    ASSERT_FALSE(dialogs.shownProtected.empty());
    EXPECT_TRUE(dialogs.shownProtected.back());
    // The first flag false stands for a cancelled dialog: the result is 0, and neither the
    // password nor the modified flag may change, even though the protection box is unchecked too.
    dialogs.setAnswers = {{false, false, "", ""}};
    doc.modified = false;
    EXPECT_EQ(0, SetSurveyPassword(doc));
    EXPECT_EQ(stored, doc.questionnaire.Pwd.Get());
    EXPECT_FALSE(doc.modified);
    dialogs.setAnswers = {{true, false, "", ""}};
    EXPECT_EQ(1, SetSurveyPassword(doc));
    EXPECT_TRUE(doc.questionnaire.Pwd.IsEmpty());
}

TEST_F(SurveyPasswordTest, VerificationLoop)
{
    // With no stored password the check succeeds at once. No answer is queued, so opening a dialog
    // here would read an empty queue.
    EXPECT_EQ(1, VerifySurveyPassword("", "s"));
    EXPECT_TRUE(dialogs.captions.empty());

    std::string stored = MakeStoredPassword("juste");
    // The wrong answer does not end the loop; it asks again with the error shown, and the second
    // answer opens.
    dialogs.typedAnswers = {std::string("faux"), std::string("juste")};
    EXPECT_EQ(1, VerifySurveyPassword(stored, "enquete"));
    EXPECT_EQ((std::vector<bool>{false, true}), dialogs.errors);
    EXPECT_EQ("enquete", dialogs.captions[0]);

    dialogs.errors.clear();
    // An empty optional stands for a cancelled dialog, which ends the loop with 0, unlike a wrong
    // password.
    dialogs.typedAnswers = {std::nullopt};
    EXPECT_EQ(0, VerifySurveyPassword(stored, "enquete"));

    // The older grouped form opens and gives the hash to store.
    std::string upgraded;
    dialogs.typedAnswers = {std::string("abc")};
    EXPECT_EQ(1, VerifySurveyPassword("LNLV3", "enquete", &upgraded));
    EXPECT_TRUE(platform::IsPasswordHash(upgraded));
    EXPECT_TRUE(MatchesStoredPassword(upgraded, "abc"));

    // Reopened by the program after a companion ran: no dialog.
    SkipPasswordCheck() = true;
    std::size_t asked = dialogs.captions.size();
    EXPECT_EQ(1, VerifySurveyPassword(stored, "enquete"));
    SkipPasswordCheck() = false;
    EXPECT_EQ(asked, dialogs.captions.size());
}
