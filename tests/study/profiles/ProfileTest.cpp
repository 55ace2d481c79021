/*
 * Exercises a profile, which is a named filter expression with an active flag, and the list that
 * holds profiles. Profiles are written to keyed text, XML or the questionnaire's header, then read
 * back and compared. The remaining tests edit or interpret the expression against a small database
 * with the questions Q1, Q2 and Age: renaming a variable, describing the filter, extracting codes
 * or an interval, and following changed labels. The fixture builds the profiles and the keyed text
 * that the tests share.
 */
#include "study/profiles/Profile.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/text/StdString.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "tests/study/StudyTestSupport.h"

#include <gtest/gtest.h>

using namespace studytest;

namespace
{

class ProfileTest : public ::testing::Test
{
protected:
    Profile MakeProfile(const char* name, const char* expression, int active)
    {
        Profile profile;
        profile.SetName(name);
        profile.expression = expression;
        profile.active = active;
        return profile;
    }

    // The keyed text of the profile, after the version line.
    std::string Keyed(const Profile& profile, const char* section, const int* mode, bool tracked)
    {
        // The streams sit in an inner block so that they are destroyed, and their output complete,
        // before the bytes are read. A version line is written first because the format starts
        // with one; KeyedBody takes it off again.
        String bytes;
        {
            BufferOutputStream output(bytes);
            PropertyOutputStream stream(output);
            String version;
            stream.WriteVersion(version);
            profile.WriteProperties(stream, section, mode, tracked);
        }
        return KeyedBody(bytes);
    }

    StudyEnvironment environment;
    std::unique_ptr<DBase> database = MakeDatabase("/tmp/none.que");
};

} // namespace

// A tracked profile is written whether active or not, and its flag appears as Actif=1 when set. An
// untracked one carries no flag, since being present in the text is what marks it as active. It is
// therefore left out when inactive, unless it comes with a mode other than 0, which is then
// written as Mode.
TEST_F(ProfileTest, WritersFollowTheTrackingRules)
{
    const int mode2 = 2;
    const int mode0 = 0;
    struct Case
    {
        const char* name;
        int active;
        // Null means that the profile has no mode, which is not the same as pointing to 0.
        const int* mode;
        bool tracked;
        const char* keyed;
    } cases[] = {
        {"study list, inactive", 0, nullptr, true, "Profil\r\n\tNomFR=Hommes\r\n\tNom=Hommes\r\n\tExpression=Q1 = 1\r\nFin\r\n"},
        {"study list, active", 1, nullptr, true,
         "Profil\r\n\tActif=1\r\n\tNomFR=Hommes\r\n\tNom=Hommes\r\n\tExpression=Q1 = 1\r\nFin\r\n"},
        {"visibility, inactive", 0, nullptr, false, ""},
        {"visibility, active", 1, nullptr, false, "Profil\r\n\tNomFR=Hommes\r\n\tNom=Hommes\r\n\tExpression=Q1 = 1\r\nFin\r\n"},
        {"card in mode 2, inactive", 0, &mode2, false,
         "Profil\r\n\tNomFR=Hommes\r\n\tNom=Hommes\r\n\tExpression=Q1 = 1\r\n\tMode=2\r\nFin\r\n"},
        {"card in mode 0, inactive", 0, &mode0, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Keyed(MakeProfile("Hommes", "Q1 = 1", c.active), "Profil", c.mode, c.tracked), c.keyed);
    }
}

// The same text, without an Actif line, is read both ways. Untracked, the presence of the section
// makes the profile active; tracked, the missing line means inactive.
TEST_F(ProfileTest, UntrackedProfileReadsBackActiveAndTrackedKeepsItsFlag)
{
    for (bool tracked : {false, true})
    {
        SCOPED_TRACE(tracked ? "tracked" : "untracked");
        const int mode = 2;
        Profile written = MakeProfile("Hommes", "Q1 = 1", 0);
        // Keyed strips the version line, so one is put back for ReadVersion to find.
        String text = String("Version=5.0.0.1\r\n") + Keyed(written, "Visibilité", &mode, false).c_str();
        BufferInputStream input(text);
        PropertyInputStream stream(input);
        String version;
        ASSERT_TRUE(stream.ReadVersion(version));
        // Moves from the version line to the section's opening line, where ReadProperties expects
        // to start.
        stream.NextLine();
        Profile read;
        // Starts at a value that was not written, so that 2 can only come from the text.
        int readMode = -1;
        ASSERT_TRUE(read.ReadProperties(stream, "Visibilité", &readMode, tracked));
        EXPECT_EQ(read.active, tracked ? 0 : 1);
        EXPECT_EQ(readMode, 2);
        EXPECT_EQ(ToStdString(read.expression), "Q1 = 1");
        EXPECT_EQ(ToStdString(read.GetDisplayName(nullptr, nullptr)), "Hommes");
    }
}

// The nested Autre section has its own Expression and its own Fin. If that Fin closed the profile,
// the reader would stop before "Q2 = 2" and keep "faux".
TEST_F(ProfileTest, ReaderRefusesAnotherSectionAndSkipsNestedOnes)
{
    String text = "Version=5.0.0.1\r\nProfil\r\n\tActif=1\r\n\tAutre\r\n\t\tExpression=faux\r\n\tFin\r\n\tExpression=Q2 = 2\r\nFin\r\nSuite=1\r\n";
    BufferInputStream input(text);
    PropertyInputStream stream(input);
    String version;
    ASSERT_TRUE(stream.ReadVersion(version));
    stream.NextLine();
    Profile other;
    // A refused section must leave the stream where it was, because the next call reads the
    // profile from the same line.
    EXPECT_FALSE(other.ReadProperties(stream, "Strates", nullptr, true));
    Profile read;
    ASSERT_TRUE(read.ReadProperties(stream, "Profil", nullptr, true));
    EXPECT_EQ(read.active, 1);
    EXPECT_EQ(ToStdString(read.expression), "Q2 = 2");
    // The reader stops on the profile's own Fin, so one step leads to the line after it.
    stream.NextLine();
    EXPECT_TRUE(stream.IsKey("Suite"));
}

TEST_F(ProfileTest, XMLRoundTripKeepsFlagModeNamesAndExpression)
{
    Profiles list;
    Profile* first = new Profile(MakeProfile("One", "Q1 = 1", 1));
    list.Add(first);
    list.Add(new Profile(MakeProfile("Two", "Q2 = 2", 0)));
    String bytes;
    {
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, false);
        list.WriteXML(writer, "samples");
    }
    const std::string body = XMLBody(bytes);
    EXPECT_NE(body.find("<profile active=\"1\">"), std::string::npos) << body;
    BufferInputStream input(bytes);
    XMLPropertyReader reader(input);
    Profiles read;
    // Walks the nodes until ReadXML accepts the one named samples. If the input ends first, the
    // list stays empty and the count below fails.
    while (reader.ReadNode() && !read.ReadXML(reader, "samples"))
    {
    }
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read[0]->active, 1);
    EXPECT_EQ(read[1]->active, 0);
    EXPECT_EQ(ToStdString(read[1]->expression), "Q2 = 2");
    EXPECT_EQ(ToStdString(read[1]->GetDisplayName(nullptr, nullptr)), "Two");
}

// Not even the Strates section line may appear, so an empty list leaves the version line alone in
// the text.
TEST_F(ProfileTest, EmptyListWritesNothing)
{
    Profiles list;
    String bytes;
    {
        BufferOutputStream output(bytes);
        PropertyOutputStream stream(output);
        String version;
        stream.WriteVersion(version);
        list.WriteProperties(stream, "Strates");
    }
    EXPECT_EQ(KeyedBody(bytes), "");
}

// Matching is on whole variable tokens and is sensitive to case, so Q10 and q1 are left alone when
// Q1 is renamed. In "Longueur(Q1.Libellé)" the variable in front of the property is still a token
// of its own and changes.
TEST_F(ProfileTest, RenameVariableChangesOnlyExactVariableTokens)
{
    // "Age" is also a built-in: the formatter keeps it a name by its brackets.
    struct Case
    {
        const char* expression;
        const char* newName;
        // Also the expected return value, which tells whether the expression was changed.
        bool renamed;
        const char* result;
    } cases[] = {
        {"[Q1] = 1 Et Q10 = 2", "Age", true, "[Age] = 1 Et Q10 = 2"},
        {"[Q1] = 1 Et Q10 = 2", "Sexe", true, "Sexe = 1 Et Q10 = 2"},
        {"Longueur(Q1.Libellé) > 0 Et Q1 = 2", "Sexe", true, "Longueur(Sexe.Libellé) > 0 Et Sexe = 2"},
        {"q1 = 1", "Age", false, "q1 = 1"},
        {"Q10 = 1", "Age", false, "Q10 = 1"},
        {"", "Age", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        Profile profile = MakeProfile("", c.expression, 0);
        EXPECT_EQ(profile.RenameVariable(*database->FindQuestion("Q1"), c.newName), c.renamed);
        EXPECT_EQ(ToStdString(profile.expression), c.result);
    }
}

TEST_F(ProfileTest, DescribeFallsBackFromNameToConditionsToExpressionToDefault)
{
    struct Case
    {
        const char* name;
        const char* expression;
        // Without a survey the condition cannot be put into words, so the expression itself is
        // shown.
        bool survey;
        bool nonEmptyOther; // an expected text other than the name, expression or default
        const char* shown;
    } cases[] = {
        {"Hommes", "Q1 = 1", true, false, "Hommes"},
        {"", "", true, false, "Indéfini"},
        {"", "Q1 = 1", false, false, "Q1 = 1"},
        {"", "Longueur(\"x\") > 0 Et", true, false, "Longueur(\"x\") > 0 Et"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        Profile profile = MakeProfile(c.name, c.expression, 0);
        EXPECT_EQ(ToStdString(profile.Describe(Literal("Indéfini"), c.survey ? database.get() : nullptr, nullptr, false)),
                  ToStdString(Literal(c.shown)));
    }
    Profile conditions = MakeProfile("", "Q1 = 1", 0);
    // The wording of the conditions is left open; the test asks just for some text.
    EXPECT_FALSE(conditions.Describe("none", database.get(), nullptr, false).IsEmpty());
}

// A profile gives back its question when its expression is one condition of the kind asked for.
// Two conditions joined by Et, or an interval where codes are wanted, give null.
TEST_F(ProfileTest, QuestionCodesAndIntervalsOfLoneConditions)
{
    const Question& q1 = *database->FindQuestion("Q1");
    Profile codes;
    Array<int> chosen;
    chosen.Add(1);
    chosen.Add(3);
    codes.SetCodesCondition(q1, chosen);
    Array<int> read;
    EXPECT_EQ(codes.GetQuestionCodes(*database, read), &q1);
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read[1], 3);

    Profile interval;
    interval.SetIntervalCondition(*database->FindQuestion("Age"), 18, 30, true, false);
    // The limits and flags start out different from the expected results, so the checks below show
    // that the call has set them. The interval is 18 included to 30 excluded.
    double lower = 0;
    double upper = 0;
    bool lowerIncluded = false;
    bool upperIncluded = true;
    EXPECT_EQ(interval.GetQuestionInterval(*database, lower, upper, lowerIncluded, upperIncluded),
              database->FindQuestion("Age"));
    EXPECT_EQ(lower, 18);
    EXPECT_EQ(upper, 30);
    EXPECT_TRUE(lowerIncluded);
    EXPECT_FALSE(upperIncluded);

    Profile two = MakeProfile("", "Q1 = 1 Et Q2 = 2", 0);
    EXPECT_EQ(two.GetQuestionCodes(*database, read), nullptr);
    EXPECT_EQ(interval.GetQuestionCodes(*database, read), nullptr);
}

// Code 2 of Q1 is labelled "b". The first profile selects that code alone and bears its label, so
// it follows the change to "y". The second bears the same name but selects codes 1 and 2, so its
// name is taken as the user's own and kept.
TEST_F(ProfileTest, RelabelRenamesOnlyAProfileNamedAfterItsLoneCode)
{
    Question& q1 = *database->FindQuestion("Q1");
    Profile single;
    single.SetCodeCondition(q1, 2, false);
    single.SetName("b");
    Profile pair;
    Array<int> codes;
    codes.Add(1);
    codes.Add(2);
    pair.SetCodesCondition(q1, codes);
    pair.SetName("b");
    Strings labels = SplitDistinctTokens("x;y;z");
    single.RelabelCodes(*database, q1, labels);
    pair.RelabelCodes(*database, q1, labels);
    EXPECT_EQ(ToStdString(single.GetDisplayName(nullptr, nullptr)), "y");
    EXPECT_EQ(ToStdString(pair.GetDisplayName(nullptr, nullptr)), "b");
    EXPECT_EQ(ToStdString(q1.GetOwnModalities().GetAt(1)), "b"); // labels put back
}

// The header takes 255 filters, so the first 255 profiles go in and 300 - 255 = 45 is returned as
// the number left out.
TEST_F(ProfileTest, QuestionnaireFiltersKeep255AndReportTheRest)
{
    Profiles list;
    for (int i = 0; i < 300; i++)
    {
        auto* profile = new Profile();
        profile->SetName(String("P") + Variant(i).ToString());
        // Odd entries can be stored as conditions. Even ones call a function, which has no such
        // form, so their conditions stay empty and the expression is kept as text in Basic.
        profile->expression = i % 2 ? "Q1 = 1" : "Longueur([Q1]) > 0";
        // Index 7 is below the limit, so the active flag can be followed into the header and back.
        profile->active = i == 7;
        list.Add(profile);
    }
    EXPECT_EQ(list.WriteQuestionnaireFilters(*database), 45);
    const std::vector<FilterRecord>& filters = database->GetHeader().samples;
    ASSERT_EQ(filters.size(), 255u);
    EXPECT_STREQ(filters[254].Nom.Get(), "P254");
    EXPECT_EQ(filters[7].Active, 1);
    EXPECT_FALSE(filters[1].conditions.empty());
    EXPECT_TRUE(filters[0].conditions.empty());
    ASSERT_TRUE(filters[0].Basic.has_value());
    EXPECT_EQ(ToStdString(*filters[0].Basic), "Longueur([Q1]) > 0");

    Profiles back;
    back.Add(new Profile(MakeProfile("kept", "", 0)));
    // The filters are inserted before what the list already holds: P0 to P254 take places 0 to 254
    // and "kept" moves from 0 to 255.
    back.InsertQuestionnaireFilters(*database);
    ASSERT_EQ(back.GetCount(), 256);
    EXPECT_EQ(ToStdString(back[1]->GetDisplayName(nullptr, nullptr)), "P1");
    EXPECT_EQ(back[7]->active, 1);
    EXPECT_EQ(ToStdString(back[255]->GetDisplayName(nullptr, nullptr)), "kept");
}

// At most one profile is active after SetActive: choosing b clears a, and null clears the flag
// without setting another.
TEST_F(ProfileTest, SetActiveMovesTheOneFlag)
{
    Profiles list;
    Profile* a = list.Add(new Profile(MakeProfile("a", "", 1)));
    Profile* b = list.Add(new Profile(MakeProfile("b", "", 0)));
    EXPECT_EQ(list.FindActive(), a);
    list.SetActive(b);
    EXPECT_EQ(a->active, 0);
    EXPECT_EQ(list.FindActive(), b);
    list.SetActive(nullptr);
    EXPECT_EQ(list.FindActive(), nullptr);
}
