/*
 * Checks the JavaScript validation text generated for a question: missing answers, too many or too
 * few boxes, number bounds, code formats and forbidden characters. A test adds a question, fills
 * its record, then has Write place it in a new object and return the generated script, so the
 * record must be complete before that call. The script is never run here; it is searched for exact
 * pieces, tabs and line ends included, so a change of indentation breaks these tests. The final
 * test calls the number formatter directly.
 */
#include "WebFormTestSupport.h"

#include "forms/question/InputObject.h"
#include "forms/web/WebAnswerChecks.h"
#include "sheets/Sheet.h"
#include "survey/Question.h"
#include "survey/xml/QuestionXML.h"

#include <string>

using namespace formstest;
using namespace webformtest;

namespace
{

class WebAnswerChecksTest : public WebFormTest
{
protected:
    // The low four bits of the type tell closed questions from the others. Closed ones get four
    // categories; for the rest maxAnswers is ignored. The name comes from the current question
    // count, so it stays unique within a test.
    Question* Add(unsigned type, int maxAnswers = 1)
    {
        const std::string name = "Q" + std::to_string(survey.GetQuestionCount());
        Question* q = type & 0xF ? AddClosed(type, name.c_str(), 4, maxAnswers) : AddQuestion(type, name.c_str());
        return q;
    }
    // Finds the question by its name and adds another object on each call. The alerts still name
    // 'o1' for the fifth object of a test, while the variable number follows the question's place
    // in the survey.
    Written Write(Question* q, int presentation = PresentChecks, int onlyElement = -1, bool inTable = false)
    {
        InputObject* object = AddObject({q->GetName().GetText()});
        object->presentation = presentation;
        object->RebuildChildren();
        return WriteQuestion(*object, -1, onlyElement, inTable);
    }
    // Script variables count from 1, so the question at index 0 is quorin.v1.
    static std::string Ref(const Question* q)
    {
        return "quorin.v" + std::to_string(q->GetOwner()->IndexOf(q) + 1);
    }
};

TEST_F(WebAnswerChecksTest, MandatoryWithEntryChecksOff)
{
    // With entry checks off, the mandatory and range checks disappear, but the limit on the number
    // of boxes and the test for valid number characters remain.
    sheet->enableChecks = false;
    Question* multiple = Add(TypeMultiple, 3);
    multiple->GetRecord().Attributs |= QuestionMandatory;
    Written w = Write(multiple);
    EXPECT_EQ(w.script.find("Saisie obligatoire."), std::string::npos) << w.script;
    // The 3 in the condition and in the message is the maxAnswers passed to Add.
    EXPECT_NE(w.script.find("\t\tif (n > 3) {\r\n\t\t\tAlert('o1', \"Cocher 3 cases au maximum.\");\r\n"),
              std::string::npos)
        << w.script;

    Question* number = Add(TypeNumeric);
    number->GetRecord().Attributs |= QuestionMandatory;
    number->GetRecord().MinNombre = 1;
    number->GetRecord().MaxNombre = 5;
    w = Write(number);
    EXPECT_NE(w.script.find("\t\tif (!/^[\\-0-9.,]+$/.test(" + Ref(number) + ".value)) {"), std::string::npos)
        << w.script;
    // This would be the start of the mandatory branch for a number, which must be missing although
    // the attribute is set.
    EXPECT_EQ(w.script.find("else if (IsVisible"), std::string::npos);
    EXPECT_EQ(w.script.find(" > 5"), std::string::npos) << "no range check without the option";
}

TEST_F(WebAnswerChecksTest, MissingAnswerBlocksByFamily)
{
    struct Case
    {
        const char* title;
        unsigned type;
        int maxAnswers;
        int presentation;
        // A function rather than a string, because the expected text contains the variable name,
        // which is known only once the loop has added the question.
        std::string (*expected)(const std::string& r);
    };
    // What counts as unanswered differs by control. A drop-down is empty while its first option is
    // selected, and several drop-downs are empty while each one is. A list or a set of radio
    // buttons is empty if the loop runs to the end without finding a selected or checked entry.
    const Case cases[] = {
        {"one drop-down", TypeClosed, 1, PresentDropDown,
         [](const std::string& r) { return "\tif (IsVisible('o1')) {\r\n\t\tif (" + r + ".options[0].selected) {\r\n"
                                           "\t\t\tAlert('o1', \"Saisie obligatoire.\");\r\n\t\t\treturn false;\r\n"
                                           "\t\t}\r\n\t}\r\n"; }},
        {"several drop-downs", TypeMultiple, 2, PresentDropDown,
         [](const std::string& r) { return "\t\twhile (i < " + r + ".length && " + r + "[i].options[0].selected)"; }},
        {"several in a list", TypeMultiple, 2, PresentList,
         [](const std::string& r) { return "\t\twhile (i < " + r + ".options.length && !" + r + ".options[i].selected)"; }},
        {"radio buttons", TypeClosed, 1, PresentChecks,
         [](const std::string& r) { return "\t\twhile (i < " + r + ".length && " + r + "[i].checked != '1')"; }},
        {"rank boxes", TypeOrdered, 2, PresentChecks,
         [](const std::string& r) {
             // There is one rank box per category, so all four are tested for an empty value even
             // though only two answers are allowed.
             return "\tif (IsVisible('o1') && " + r + "_1.value.length == 0 && " + r + "_2.value.length == 0 && " + r +
                    "_3.value.length == 0 && " + r + "_4.value.length == 0) {\r\n\t\tAlert('o1', \"Saisie "
                    "obligatoire.\");\r\n\t\treturn false;\r\n\t}\r\n";
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        Question* q = Add(c.type, c.maxAnswers);
        q->GetRecord().Attributs |= QuestionMandatory;
        const Written w = Write(q, c.presentation);
        EXPECT_NE(w.script.find(c.expected(Ref(q))), std::string::npos) << w.script;
    }
}

TEST_F(WebAnswerChecksTest, AnOwnAlertTextFillsEveryCheck)
{
    Question* number = Add(TypeNumeric);
    number->GetRecord().Alerte.Set("Un chiffre svp");
    number->GetRecord().TypeNombre = 1;
    number->GetRecord().MinNombre = 1;
    number->GetRecord().MaxNombre = 5;
    number->GetRecord().Attributs |= QuestionMandatory;
    const Written w = Write(number);
    // Four checks apply to this number: valid characters, mandatory answer, whole number
    // (TypeNombre 1) and range 1 to 5. Each must show the question's own text.
    EXPECT_EQ(Count(w.script, "Alert('o1', \"Un chiffre svp\");"), 4) << w.script;
    // The total is also 4, so no alert keeps a standard message.
    EXPECT_EQ(Count(w.script, "Alert("), 4);
}

TEST_F(WebAnswerChecksTest, TooFewOnlyFromTwoAnswers)
{
    for (int minimum : {1, 2})
    {
        SCOPED_TRACE(minimum);
        Question* q = Add(TypeMultiple, 3);
        q->GetRecord().MinReponses = minimum;
        const Written w = Write(q);
        // With a minimum of 2, one ticked box is refused, while none is let through here because n
        // != 0 leaves that to the mandatory check. With a minimum of 1 the condition could never
        // be true, so the line must not be written. The comparison covers both directions.
        EXPECT_EQ(w.script.find("\t\telse if (n != 0 && n < 2) {\r\n\t\t\tAlert('o1', \"Cocher 2 cases au minimum.\");") !=
                      std::string::npos,
                  minimum == 2)
            << w.script;
    }
}

TEST_F(WebAnswerChecksTest, NumberBoundsWithAPoint)
{
    struct Case
    {
        double min;
        double max;
        const char* line;
        const char* message;
    };
    // 32767 on one side means no bound there, which selects the message: only a maximum, only a
    // minimum, or an interval when both are set.
    const Case cases[] = {
        {32767, 32767, nullptr, nullptr},
        {32767, 2.5, " > 2.5) {", "Le nombre doit être inférieur à 2.5."},
        {-1.25, 32767, " < -1.25) {", "Le nombre doit être supérieur à -1.25."},
        {1, 10, " < 1 || ", "Le nombre doit être dans l'intervalle 1, 10."},
    };
    for (const Case& c : cases)
    {
        Question* q = Add(TypeNumeric);
        q->GetRecord().TypeNombre = 3;
        q->GetRecord().MinNombre = c.min;
        q->GetRecord().MaxNombre = c.max;
        const Written w = Write(q);
        SCOPED_TRACE(w.script);
        if (!c.line)
        {
            // Without bounds, only the alert for invalid characters is left for a real number.
            EXPECT_EQ(Count(w.script, "Alert("), 1);
            continue;
        }
        EXPECT_NE(w.script.find(c.line), std::string::npos);
        std::string message = Str(Literal(c.message));
        // The script writes apostrophes with a backslash, so the expected message gets the same:
        // l'intervalle becomes l\'intervalle. After the insertion the apostrophe sits at at + 1,
        // so the search resumes at at + 2; starting any earlier would find it again without end.
        for (std::size_t at = message.find('\''); at != std::string::npos; at = message.find('\'', at + 2))
            message.insert(at, "\\");
        EXPECT_NE(w.script.find(message), std::string::npos);
        EXPECT_EQ(w.script.find("indexOf('.', 0)"), std::string::npos) << "real numbers take a point";
    }
}

TEST_F(WebAnswerChecksTest, CodeFormats)
{
    survey.GetHeader().Version = 5000;
    Question* mail = Add(TypeCode);
    // MAIL is a keyword and not a pattern: it selects a fixed expression whose last part has two
    // or three lower-case letters.
    mail->GetRecord().Format.Set("MAIL");
    Written w = Write(mail);
    EXPECT_NE(w.script.find("\t\tvar r = /^[a-z0-9._-]+@[a-z0-9.-]{2,}[.][a-z]{2,3}$/;\r\n"), std::string::npos)
        << w.script;
    EXPECT_NE(w.script.find("Adresse mail invalide"), std::string::npos);

    Question* pattern = Add(TypeCode);
    // The record holds a single backslash. Inside the script's quoted string it must be doubled,
    // and the apostrophe escaped, so that the browser reads back the pattern as it was typed.
    pattern->GetRecord().Format.Set("[A-Z]\\d'");
    w = Write(pattern);
    EXPECT_NE(w.script.find("\t\tvar r = " + Ref(pattern) + ".value.match('[A-Z]\\\\d\\'');"), std::string::npos)
        << w.script;
    // The message shows the pattern too, so it needs the same escaping. The line break before it
    // stays a backslash and an n in the script.
    EXPECT_NE(w.script.find("Format incorrect :\\n[A-Z]\\\\d\\'"), std::string::npos) << w.script;

    Question* fixed = Add(TypeCode);
    // Four # signs ask for a code of exactly four characters.
    fixed->GetRecord().Format.Set("####");
    w = Write(fixed);
    EXPECT_NE(w.script.find(".value.length != 4) {\r\n\t\t\tAlert('o1', \"" + Str(Literal("Le code doit être de longueur")) +
                            " 4\");"),
              std::string::npos)
        << w.script;
}

TEST_F(WebAnswerChecksTest, TextChecksAndTheIntegerLine)
{
    Question* text = Add(TypeText);
    Written w = Write(text);
    // A text answer containing * or | is refused, each by a check of its own.
    EXPECT_NE(w.script.find(".value.indexOf('*', 0) != -1) {"), std::string::npos);
    EXPECT_NE(w.script.find(".value.indexOf('|', 0) != -1) {"), std::string::npos);

    Question* integer = Add(TypeNumeric);
    // TypeNombre 2 is a whole number as well, so a comma is refused; type 3, used for the bounds
    // above, accepts decimals.
    integer->GetRecord().TypeNombre = 2;
    w = Write(integer);
    EXPECT_NE(w.script.find(".value.indexOf(',', 0) != -1) {\r\n\t\t\tAlert('o1', \"" +
                            Str(Literal("Le nombre doit être un entier.")) + "\");"),
              std::string::npos)
        << w.script;
}

TEST_F(WebAnswerChecksTest, ScriptNumbersUseAPoint)
{
    // JavaScript number literals need a point whatever the locale, and whole values are written
    // without decimals.
    EXPECT_EQ(Str(WebAnswerChecks::FormatScriptNumber(2.5)), "2.5");
    EXPECT_EQ(Str(WebAnswerChecks::FormatScriptNumber(-3)), "-3");
    EXPECT_EQ(Str(WebAnswerChecks::FormatScriptNumber(0.1)), "0.1");
}

} // namespace
