/*
 * Checks the reader and writer of older questionnaire files, which are sequences of texts each
 * ended by a NUL byte. Some tests write a description with WriteOlderSurveyBytes and read it back
 * or search the bytes; others build the bytes with Header and Fields and pass them to Read. The
 * version number in the first field decides how the four numbers near the end of a question are
 * understood. The last tests feed cut, oversized or excessive data and check the result code, the
 * number of questions kept and the lengths of the stored texts.
 */
#include "analysis/document/questionnaire/OlderQuestionnaire.h"

#include "core/que/QuestionnaireRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quorin;

namespace
{

// Hand-made files: fields joined by NUL bytes.
std::string Fields(const std::vector<std::string>& fields)
{
    // Every field gets its NUL, the last one included. A test that needs an unfinished field adds
    // the text after the call.
    std::string out;
    for (const std::string& f : fields)
    {
        out += f;
        out += '\0';
    }
    return out;
}

std::string Header(const std::string& version, int count)
{
    // The first field holds the version and two more numbers. Four texts follow, then the number
    // of questions, which may be set to more than the data contains.
    return Fields({version + " 3 52", "Titre", "Commentaire", "Org", "Printemps", std::to_string(count)});
}

int Read(const std::string& bytes, QuestionnaireDescription& d, int mode = 0)
{
    // The result is 0 on success and 1 on failure. Mode 0, the default, reads the questions too.
    return ReadOlderSurveyBytes(bytes.data(), bytes.size(), d, mode);
}

QuestionRecord* AddOlder(QuestionnaireDescription& d, int type, const char* name)
{
    // The description owns the question; the returned pointer is only for filling it in.
    QuestionRecord* q = d.AddOwnedQuestion();
    SetQuestionRecordDefaults(*q);
    q->Type = type;
    q->Variable.Set(name);
    q->Libelle.Set((std::string("Libell\xE9 ") + name).c_str());
    q->Theme.Set("th");
    q->SousTheme.Set("st");
    q->Consigne.Set("Consigne");
    // The same values go into every question, so the round trip can compare with plain constants
    // whatever the type.
    q->Plan = 2;
    q->NbCarCode = 12;
    return q;
}

} // namespace

TEST(OlderQuestionnaire, Version1010KeepsTheTabledFields)
{
    QuestionnaireDescription d;
    d.Titre.Set("Enqu\xEAte");
    d.Commentaire.Set("c");
    d.Organisme.Set("o");
    d.Periode.Set("p");
    d.TypeEnquete = 3;
    d.Panneau = 2;
    d.StadePanneau = 30;
    QuestionRecord* closed = AddOlder(d, 2, "M");
    closed->NbModalites = 3;
    closed->Modalites.Set("a;b;c");
    closed->MaxReponses = 2;
    // Clearing all the scores first makes index 3 a check that an unset score comes back unset.
    closed->Ponderations.fill(UnsetNumber);
    closed->Ponderations[1] = 1.5;
    closed->Ponderations[2] = -2;
    // Set so that the test can show the loss: version 1010 does not carry it, and it is read back
    // as 0.
    closed->Calculee = 1;
    QuestionRecord* number = AddOlder(d, 4, "N");
    number->TypeNombre = 2;
    number->MinNombre = -5;
    number->MaxNombre = 90;
    QuestionRecord* text = AddOlder(d, 6, "T");
    text->NbLignes = 4;
    QuestionRecord* code = AddOlder(d, 7, "K");
    code->FichierCodes.Set("codes.txt");
    QuestionRecord* date = AddOlder(d, 8, "D");
    // The half day checks that the fraction of a date survives, unlike that of a number's bounds.
    date->MinDate = 36526.5;
    date->MaxDate = 40000;
    date->Format.Set("mm/aaaa");

    std::string image = WriteOlderSurveyBytes(d, 1010);
    QuestionnaireDescription back;
    ASSERT_EQ(0, Read(image, back));
    EXPECT_EQ(1010, back.Version);
    EXPECT_EQ(3, back.TypeEnquete);
    // The survey type is kept by this version, but both panel values set above come back as 0.
    EXPECT_EQ(0, back.Panneau);
    EXPECT_EQ(0, back.StadePanneau);
    EXPECT_STREQ("Enqu\xEAte", back.Titre.Get());
    EXPECT_STREQ("p", back.Periode.Get());
    ASSERT_EQ(5u, back.questions.size());
    for (std::size_t i = 0; i < 5; i++)
    {
        SCOPED_TRACE(i);
        const QuestionRecord& a = *d.questions[i];
        const QuestionRecord& b = *back.questions[i];
        EXPECT_STREQ(a.Libelle.Get(), b.Libelle.Get());
        EXPECT_STREQ(a.Variable.Get(), b.Variable.Get());
        EXPECT_EQ(a.Type, b.Type);
        EXPECT_STREQ("th", b.Theme.Get());
        EXPECT_STREQ("st", b.SousTheme.Get());
        EXPECT_STREQ("Consigne", b.Consigne.Get());
        EXPECT_EQ(2, b.Plan);
        EXPECT_EQ(12, b.NbCarCode);
        EXPECT_EQ(0, b.Calculee);
    }
    const QuestionRecord& m = *back.questions[0];
    EXPECT_EQ(3, m.NbModalites);
    EXPECT_STREQ("a;b;c", m.Modalites.Get());
    EXPECT_EQ(2, m.MaxReponses);
    EXPECT_EQ(1.5, m.Ponderations[1]);
    EXPECT_EQ(-2, m.Ponderations[2]);
    EXPECT_EQ(UnsetNumber, m.Ponderations[3]);
    EXPECT_EQ(2, back.questions[1]->TypeNombre);
    EXPECT_EQ(-5, back.questions[1]->MinNombre);
    EXPECT_EQ(90, back.questions[1]->MaxNombre);
    EXPECT_EQ(4, back.questions[2]->NbLignes);
    EXPECT_STREQ("codes.txt", back.questions[3]->FichierCodes.Get());
    EXPECT_EQ(36526.5, back.questions[4]->MinDate);
    EXPECT_EQ(40000, back.questions[4]->MaxDate);
    EXPECT_STREQ("mm/aaaa", back.questions[4]->Format.Get());
}

TEST(OlderQuestionnaire, FourNumbersByVersion)
{
    struct Case
    {
        const char* version;
        const char* numbers;
        int calculated, codeLength, plan, hidden, attributes;
    };
    // Numbers missing from the file must leave the record's defaults, so the expected values are
    // taken from a fresh record.
    QuestionRecord defaults;
    SetQuestionRecordDefaults(defaults);
    // In the older form the second number is the code length and the fourth the plan: "0 7 3 4"
    // gives 7 and 4. A 0 as the length gives 25 in "0 0 3 2", and a missing length gives 10. The
    // limit is tested on both sides: 2019 leaves 19 and uses the older form, 2020 leaves 20 and
    // uses the newer one.
    const Case cases[] = {
        {"1010", "0 0 3 2", 0, 25, 2, defaults.Cachee, defaults.Attributs},
        {"1010", "0", 0, 10, defaults.Plan, defaults.Cachee, defaults.Attributs},
        {"1010", "0 7 3 4", 0, 7, 4, defaults.Cachee, defaults.Attributs},
        {"2019", "", 0, 10, defaults.Plan, defaults.Cachee, defaults.Attributs},
        // From version mod 1000 of 20 on: Calculée, Plan, Cachée, Attributs.
        {"1050", "0 3 1 640", 0, 0, 3, 1, 640},
        {"2020", "0 5", 0, 0, 5, defaults.Cachee, defaults.Attributs},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.version) + " / " + c.numbers);
        // Label, name, type 6 and its number of lines, three empty fields, the four numbers, and a
        // last empty field.
        std::string image = Header(c.version, 1) + Fields({"L", "V", "6", "2", "", "", "", c.numbers, ""});
        QuestionnaireDescription d;
        ASSERT_EQ(0, Read(image, d));
        ASSERT_EQ(1u, d.questions.size());
        const QuestionRecord& q = *d.questions[0];
        EXPECT_EQ(c.calculated, q.Calculee);
        // A zero in the table means that the code length is not checked for this case.
        if (c.codeLength)
        {
            EXPECT_EQ(c.codeLength, q.NbCarCode);
        }
        EXPECT_EQ(c.plan, q.Plan);
        EXPECT_EQ(c.hidden, q.Cachee);
        EXPECT_EQ(c.attributes, q.Attributs);
    }
}

TEST(OlderQuestionnaire, TypeFieldsReadAsTheFormSays)
{
    // A single question whose file says 5 answers, and scores: "n", a value,
    // then an item beyond the categories.
    std::string image = Header("1010", 2) +
                        Fields({"L", "S", "1", "2", "x;y", "n 4 9 ", "", "", "", "0", ""}) +
                        Fields({"L", "N", "4", "3 2 -2", "", "", "", "0", ""});
    QuestionnaireDescription d;
    ASSERT_EQ(0, Read(image, d));
    ASSERT_EQ(2u, d.questions.size());
    const QuestionRecord& s = *d.questions[0];
    EXPECT_EQ(1, s.MaxReponses);
    // The items fill the scores in order from index 0, and "n" stands for UnsetNumber. The 9 is
    // stored at index 2.
    EXPECT_EQ(UnsetNumber, s.Ponderations[0]);
    EXPECT_EQ(4, s.Ponderations[1]);
    EXPECT_EQ(9, s.Ponderations[2]);
    // The field "3 2 -2" holds the number kind, the minimum and the maximum. The bounds are kept
    // as read, even with the minimum above the maximum.
    EXPECT_EQ(2, d.questions[1]->MinNombre);
    EXPECT_EQ(-2, d.questions[1]->MaxNombre);
    EXPECT_EQ(3, d.questions[1]->TypeNombre);
}

TEST(OlderQuestionnaire, BoundsAreWrittenTruncatedTowardZero)
{
    QuestionnaireDescription d;
    QuestionRecord* q = AddOlder(d, 4, "N");
    q->TypeNombre = 3;
    // Rounding would give 3 and -3, and rounding down would give -3 for the second; the file must
    // hold 2 and -2.
    q->MinNombre = 2.9;
    q->MaxNombre = -2.9;
    std::string image = WriteOlderSurveyBytes(d, 2000);
    // The explicit length of 7 takes in the closing NUL, so the field must end right after -2.
    EXPECT_NE(std::string::npos, image.find(std::string("3 2 -2\0", 7)));
    EXPECT_EQ(0u, image.find(std::string("2000 0 0\0", 9)));
}

TEST(OlderQuestionnaire, ScoresAreWrittenAsTwoHundredFiftySixItems)
{
    QuestionnaireDescription d;
    QuestionRecord* q = AddOlder(d, 1, "S");
    q->NbModalites = 2;
    q->Modalites.Set("a;b");
    q->Ponderations.fill(UnsetNumber);
    q->Ponderations[1] = 0.25;
    std::string image = WriteOlderSurveyBytes(d, 1010);
    std::string expected = "n 0.25 ";
    // Index 0 and index 1 are already in the text; the loop adds the other 254 to reach 256.
    for (int i = 2; i < 256; i++)
        expected += "n ";
    // The NUL on either side proves that the field holds exactly these items and nothing more.
    EXPECT_NE(std::string::npos, image.find(std::string(1, '\0') + expected + std::string(1, '\0')));
}

TEST(OlderQuestionnaire, CountsAndModes)
{
    QuestionnaireDescription empty;
    // With a count of 0 the header alone is a complete file.
    EXPECT_EQ(0, Read(Header("1010", 0), empty));
    EXPECT_TRUE(empty.questions.empty());
    EXPECT_STREQ("Titre", empty.Titre.Get());

    // Mode 1 stops after the count: the damaged question behind is not read.
    QuestionnaireDescription summary;
    EXPECT_EQ(0, Read(Header("1010", 3) + "garbage", summary, 1));
    EXPECT_TRUE(summary.questions.empty());
    EXPECT_STREQ("Org", summary.Organisme.Get());
}

TEST(OlderQuestionnaire, DamagedFilesFailWithoutOverflow)
{
    // One length on each side of the limit of 32000: 20000 characters are read and then cut to fit
    // the record, 40000 make the read fail.
    std::string longText(20000, 'x');
    std::string tooLong(40000, 'y');
    struct Case
    {
        const char* what;
        std::string image;
        int result;
        std::size_t questions;
    };
    // The last column counts the questions left in the description. A failure keeps those read
    // completely before it: the file with a second question cut returns 1 and still has one
    // question.
    const Case cases[] = {
        {"nothing", "", 1, 0},
        {"cut in the header", Fields({"1010 0 0", "t"}), 1, 0},
        {"a count far beyond the data", Header("1010", 1000000), 1, 0},
        {"a question cut before its type", Header("1010", 1) + Fields({"L", "V"}), 1, 0},
        {"a second question cut", Header("1010", 2) + Fields({"L", "V", "6", "2", "", "", "", "0", ""}) + "L", 1, 1},
        // The last field reads to the end of the data; the fields after it are
        // read failures that the question ignores.
        {"no final zero byte", Header("1010", 1) + Fields({"L", "V", "6"}) + "3", 0, 1},
        {"the type field runs to the end", Header("1010", 1) + Fields({"L", "V"}) + "1", 1, 0},
        {"a field over 32000 characters", Header("1010", 1) + Fields({tooLong, "V", "6", "2"}), 1, 0},
        // Texts longer than their record fields are cut.
        {"long texts", Header("1010", 1) + Fields({longText, longText, "7", longText, longText, longText, longText,
                                                   "0", ""}),
         0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QuestionnaireDescription d;
        EXPECT_EQ(c.result, Read(c.image, d));
        EXPECT_EQ(c.questions, d.questions.size());
    }
    // Score items past the record's 256 are ignored.
    std::string scores;
    // 300 items are 44 more than the record can hold. The last one that fits is at index 255.
    for (int i = 0; i < 300; i++)
        scores += "7 ";
    QuestionnaireDescription scored;
    ASSERT_EQ(0, Read(Header("1010", 1) + Fields({"L", "S", "1", "300", "a;b", scores, "", "", "", "0", ""}), scored));
    ASSERT_EQ(1u, scored.questions.size());
    EXPECT_EQ(7, scored.questions[0]->Ponderations[255]);
    // The category count is not limited in the same way and stays at 300.
    EXPECT_EQ(300, scored.questions[0]->NbModalites);

    QuestionnaireDescription d;
    // Index 8 is the "long texts" case. A case inserted before it would shift the index and must
    // change this line too.
    ASSERT_EQ(0, Read(cases[8].image, d));
    const QuestionRecord& q = *d.questions[0];
    // Each text of 20000 characters is cut to the capacity of its own field, from 20 characters
    // for the theme to 511 for the label.
    EXPECT_EQ(511, q.Libelle.GetLength());
    EXPECT_EQ(40, q.Variable.GetLength());
    EXPECT_EQ(255, q.FichierCodes.GetLength());
    EXPECT_EQ(20, q.Theme.GetLength());
    EXPECT_EQ(511, q.Consigne.GetLength());
}
