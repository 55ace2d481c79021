/*
 * Checks how bracketed fields in a text are replaced by page, record, question, study and sheet
 * values. The fixture builds a two-record survey with one numeric and one text question and links
 * it to a fake study and a fake sheet. A test changes those fakes, then calls ExpandText, which
 * hands back both the resulting text and the flag telling whether a field was met. The last tests
 * send expanded text into labels and look up field names directly.
 */
#include "objects/fields/Expand.h"

#include "objects/labels/Label.h"
#include "tests/objects/ObjectTestSupport.h"

#include "core/Service.h"
#include "script/study/QuorinBasic.h"
#include "script/study/StudyScriptHooks.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "html/HTMLOutputStream.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The comma operators run both set-up calls, in this order, while the globals are initialised, so
// the tests find them done. The bool exists only to give the calls a place to run.
const bool scriptTables =
    (QuorinBasic::InitializeTables(), Service<ScriptHooks>::Install(&GetStudyScriptHooks()), true);

// Names and types the question before inserting it, and returns the pointer so that the fixture
// can store answers in it.
Question* AddQuestion(Survey& survey, unsigned type, const char* name)
{
    auto* question = new Question(&survey);
    question->SetNameText(name);
    question->SetType(type);
    survey.InsertQuestion(question, -1);
    return question;
}

// Holds its own copy of the text, because the String it comes from is local to ExpandText.
struct Expanded
{
    std::string text;
    bool found;
};

// The flag is fetched in a statement of its own, since result is filled only once ExpandFields has
// run; reading the text first would give an empty string.
Expanded ExpandText(const char* text, ObjectStudy* study, ObjectSheet* sheet, int record, int page, bool url = false)
{
    String result;
    const bool found = Expand(text).ExpandFields(study, sheet, nullptr, record, page, result, url);
    return {result.GetText(), found};
}
} // namespace

class ExpandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The records must exist before answers are stored in records 0 and 1.
        survey.SetRecordCount(2);
        number = AddQuestion(survey, TypeNumeric, "Age");
        text = AddQuestion(survey, TypeText, "Q1");
        number->GetRecord().NbDecimales = 0;
        number->SetNumericValue(0, 42, -1);
        // Both text answers look like markup, so the URL and HTML tests can tell an encoded answer
        // from a raw one.
        text->SetValueText(0, "<script>", -1);
        text->SetValueText(1, "<p>x", -1);
        study.survey = &survey;
        sheet.pages = 3;
    }

    // The survey is declared before the study that points to it, so it is destroyed after it.
    Survey survey;
    Question* number = nullptr;
    Question* text = nullptr;
    FakeStudy study;
    FakeSheet sheet;
};

TEST_F(ExpandTest, FieldsOfThePageTheRecordAndTheSheet)
{
    struct Case
    {
        const char* text;
        int record;
        int page;
        const char* expanded;
        bool found;
    };
    // Pages and records count from zero, so page 1 of 3 shows as 2/3 and record 0 as 1. An index
    // of -1 means none: page and record number become ###, while the questions show the samples 0
    // and "...". Empty brackets lose only the closing one and do not count as a field; nor do ^w
    // and ^p, which become a space and a line break. An unclosed field at the end is still
    // expanded.
    const Case cases[] = {
        {"[Page]/[Nombre de pages]", -1, 1, "2/3", true},
        {"[Seite] [PAGE] [P\xe1gina]", -1, 1, "2 2 2", true},
        {"[Page]", -1, -1, "###", true},
        {"[]", -1, -1, "[", false},
        {"a[]b[]", -1, -1, "a[b[", false},
        {"no field", -1, -1, "no field", false},
        {"[Observation]", -1, 0, "###", true},
        {"[Observation]", 0, 0, "1", true},
        {"[Age] [Q1]", -1, 0, "0 ...", true},
        {"[Age]", 0, 0, "42", true},
        {"[2 + 3]", 0, 0, "5", true},
        {"[Nom de la vue]", 0, 0, "Vue 1", true},
        {"x^wy^p", -1, 0, "x y\r\n", false},
        {"x [Page", -1, 0, "x 1", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Expanded e = ExpandText(c.text, &study, &sheet, c.record, c.page);
        EXPECT_EQ(e.text, c.expanded);
        EXPECT_EQ(e.found, c.found);
    }
}

// A numeric answer shows as its storage kind says: the real kinds with the
// question's decimals, the integer kinds rounded, whatever decimals they declare.
TEST_F(ExpandTest, NumericAnswersFollowTheirStorageKind)
{
    struct Case
    {
        int kind;
        int decimals;
        double value;
        const char* expanded;
    };
    const Case cases[] = {
        {1, 2, 42, "42"},
        {2, 1, 8, "8"},
        {3, 2, 2.5, "2.50"},
        {4, 0, 2.25, "2"},
        {0, 3, 12, "12"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        number->GetRecord().TypeNombre = c.kind;
        number->GetRecord().NbDecimales = c.decimals;
        number->SetNumericValue(0, c.value, -1);
        std::string text = ExpandText("[Age]", &study, &sheet, 0, 0).text;
        // A decimal comma is turned into a point, so the expected texts hold with either
        // separator.
        for (char& ch : text)
            if (ch == ',')
                ch = '.';
        EXPECT_EQ(text, c.expanded);
    }
}

TEST_F(ExpandTest, ExtraFieldsComeBeforeQuestionsAndScripts)
{
    // The list alternates names and values. Age is also a question answering 42 in record 0, so
    // getting "given" shows that the extra fields win.
    Strings extra;
    extra.Add("key");
    extra.Add("abc");
    extra.Add("Age");
    extra.Add("given");
    String result;
    EXPECT_TRUE(Expand("[KEY]-[age]", extra).ExpandFields(&study, &sheet, nullptr, 0, 0, result, false));
    EXPECT_EQ(result, "abc-given");
}

TEST_F(ExpandTest, UrlEncodingOfValues)
{
    study.title = "a b";
    EXPECT_EQ(ExpandText(Literal("[Titre de l'étude]").GetText(), &study, &sheet, -1, 0, true).text, "a+b");
    // Only the value is encoded: the author's own "x=" keeps its equals sign.
    EXPECT_EQ(ExpandText("x=[Q1]", &study, &sheet, 0, 0, true).text, "x=%3Cscript%3E");
}

TEST_F(ExpandTest, ObjectCountsByKind)
{
    TestObject card1(&sheet, KindVariableCard), card2(&sheet, KindVariableCard), relation(&sheet, KindRelation);
    sheet.objects = {&card1, &card2, &relation};
    EXPECT_EQ(ExpandText("[Objets]", &study, &sheet, -1, 0).text, "<B>2</B> variables, <B>1</B> relation");
    sheet.objects.clear();
    EXPECT_EQ(ExpandText("[Objets]", &study, &sheet, -1, 0).text, "Aucun objet");
    // A sheet of kind 5 gives an empty text, not the "Aucun objet" of an empty sheet.
    sheet.kind = 5;
    EXPECT_EQ(ExpandText("[Objets]", &study, &sheet, -1, 0).text, "");
}

TEST_F(ExpandTest, SymbolsOfTheTests)
{
    EXPECT_EQ(ExpandText("[Symboles]", &study, &sheet, -1, 0).text,
              "Chi2, Anova : TS <= <B>1%</B> < S <= <B>5%</B> < PS <= <B>15%</B> < NS\r\n"
              "Corr. : TS >= <B>0.8</B> > S >= <B>0.6</B> > PS >= <B>0.4</B> > NS");
    // Lowering this limit from 15 to 10 makes Anova differ from Chi2, so the line they shared
    // splits in two.
    study.fn[3] = 10;
    const std::string three = ExpandText("[Symbols]", &study, &sheet, -1, 0).text;
    EXPECT_EQ(three.rfind("Chi2 : TS <= <B>1%</B>", 0), 0u);
    EXPECT_NE(three.find("\r\nAnova : TS <= <B>1%</B> < S <= <B>5%</B> < PS <= <B>10%</B> < NS\r\n"), std::string::npos);
    sheet.kind = 4;
    EXPECT_EQ(ExpandText("[Symboles]", &study, &sheet, -1, 0).text, "");
}

TEST_F(ExpandTest, PopulationTexts)
{
    EXPECT_EQ(ExpandText(Literal("[Population étudiée]").GetText(), &study, &sheet, -1, 0).text, "Echantillon total");
    sheet.weighting = "Poids";
    sheet.population = "Femmes";
    EXPECT_EQ(ExpandText(Literal("[Population étudiée]").GetText(), &study, &sheet, -1, 0).text,
              Literal("Femmes (pondération par Poids)").GetText());
    // The current profile is put in front of the population and its weighting, joined by "pour".
    study.currentProfile = true;
    EXPECT_EQ(ExpandText("[Sample studied XX]", &study, &sheet, -1, 0).text,
              Literal("\"Sexe\" = Homme pour Femmes (pondération par Poids)").GetText());
}

TEST_F(ExpandTest, AnswersInHtmlTextsAreEscapedAndCannotMakeHtml)
{
    TestObject object(&sheet, KindTextBox);
    object.study = &study;
    object.survey = &survey;
    Label html(0, true, true);
    String result;
    EXPECT_TRUE(object.ExpandText(result, "<p>[Q1]</p>", &html, 0, 0, nullptr));
    String written;
    BufferOutputStream buffer(written);
    HTMLOutputStream out(buffer);
    html.WriteHTML(out, nullptr);
    EXPECT_EQ(written, "<p>&lt;script&gt;</p>");

    // Here the author's text is the bare field. The answer of record 1 begins with a paragraph
    // tag, yet the label stays plain and keeps the answer unescaped.
    Label plain(0, true, true);
    EXPECT_TRUE(object.ExpandText(result, "[Q1]", &plain, 1, 0, nullptr));
    EXPECT_FALSE(plain.isHtml);
    EXPECT_EQ(plain.GetText(), "<p>x");
}

TEST(FieldNames, FiveLanguagesAnyCase)
{
    EXPECT_EQ(FindFieldName("page"), FieldPage);
    EXPECT_EQ(FindFieldName("SEITE"), FieldPage);
    EXPECT_EQ(FindFieldName(Literal("Página")), FieldPage);
    EXPECT_EQ(FindFieldName("pagina"), FieldPage);
    EXPECT_EQ(FindFieldName("Number of pages"), FieldPageCount);
    EXPECT_EQ(FindFieldName("Datenbank"), FieldDatabase);
    EXPECT_EQ(FindFieldName("Q1"), -1);
}
