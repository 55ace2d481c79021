/*
 * Builds the JavaScript that tests one question's answer in the page and stops the validation at
 * the first failure. Each Add method appends lines to one shared script buffer, which GetScript
 * returns, so the order of calls is the order in which the browser runs the tests. Most tests pass
 * through FailBlock, which writes the condition, the alert and the return of false. Texts go
 * through Message for translation, but a question with its own alert text shows that one instead,
 * whatever the failure. A missing answer is tested just for mandatory questions with entry checks
 * switched on, while tests such as the illegal characters are written regardless of that option.
 */
#include "forms/web/WebAnswerChecks.h"

#include "forms/controls/InputChecks.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/xml/QuestionXML.h"
#include "ui/texts/StringID.h"
#include "html/JsEscape.h"

#include "core/text/NumberText.h"

#include <charconv>
#include <cmath>

namespace
{

// A minimum or maximum equal to this value counts as not set, so no test is written for that side.
constexpr double WebCheckUnsetBound = 32767.0;

// The %s marks are filled after translation, so a translated text must keep the same marks in a
// fitting order.
const char* const WebCheckMissing = "Saisie obligatoire.";
const char* const WebCheckTooFew = "Cocher %s cases au minimum.";
const char* const WebCheckNotNumber = "Le nombre est incorrect.";
const char* const WebCheckNotInteger = "Le nombre doit être un entier.";
const char* const WebCheckBetween = "Le nombre doit être dans l'intervalle %s, %s.";
// Named after the failure, not the wording: it is shown when the number is above the maximum. The
// next one mirrors it for the minimum.
const char* const WebCheckAbove = "Le nombre doit être inférieur à %s.";
const char* const WebCheckBelow = "Le nombre doit être supérieur à %s.";
const char* const WebCheckStar = "Le caractère '*' est illégal.";
const char* const WebCheckBar = "Le caractère '|' est illégal.";
const char* const WebCheckCodeLength = "Le code doit être de longueur";
const char* const WebCheckMail = "Adresse mail invalide";
const char* const WebCheckPattern = "Format incorrect :";
const char* const WebCheckDate = "Date / heure incorrecte.";

String WebCheckDefault(const char* frenchText)
{
    return StringID(Literal(frenchText).GetText());
}

} // namespace

// The object id is escaped once here because it is used inside quoted script strings; the methods
// below must not escape it again. The reference is a script expression and goes in as it is. The
// question is held by reference and the translation by pointer, so both must outlive this object.
WebAnswerChecks::WebAnswerChecks(const Question& question, const String& reference, const String& objectId,
                                 const Translation* translation, bool entryChecks)
    : question(question), reference(reference), objectId(EscapeJsString(objectId)), translation(translation),
      entryChecks(entryChecks)
{
    ownAlert = !question.GetRecord().Alerte.IsEmpty();
    if (ownAlert)
        ownAlertText = question.GetAlert(translation);
}

String WebAnswerChecks::FormatScriptNumber(double value)
{
    // The size test keeps the cast to int within range. 12.0 gives "12", while 2.5 falls through
    // to the general conversion below.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 2147483647.0)
        return IntegerText(static_cast<int>(value));
    char buffer[64];
    // to_chars ignores the locale and writes no terminating zero, hence the length taken from the
    // returned pointer.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return String::FromBytes(buffer, static_cast<int>(result.ptr - buffer));
}

void WebAnswerChecks::Line(const String& text)
{
    script.AppendString(text);
    script.AppendText("\r\n");
}

void WebAnswerChecks::Line(const char* text)
{
    script.AppendText(text);
    script.AppendText("\r\n");
}

String WebAnswerChecks::Message(const char* frenchText) const
{
    return question.GetMessage(WebCheckDefault(frenchText), translation);
}

// Escapes the message for the double-quoted script string, so callers pass it raw.
void WebAnswerChecks::AlertLine(const char* tabs, const String& message)
{
    const String& shown = ownAlert ? ownAlertText : message;
    script.AppendText(tabs);
    script.AppendText("Alert('");
    script.AppendString(objectId);
    script.AppendText("', \"");
    script.AppendString(EscapeJsString(shown));
    script.AppendText("\");\r\n");
}

bool WebAnswerChecks::IsMissingAnswerChecked() const
{
    return entryChecks && (question.GetRecord().Attributs & QuestionMandatory) != 0;
}

// The test is the condition for failure, not for success, and is inserted unescaped as script. The
// block is indented to sit inside an if the caller has opened and must close itself.
void WebAnswerChecks::FailBlock(const String& test, const String& message)
{
    script.AppendText("\t\tif (");
    script.AppendString(test);
    script.AppendText(") {\r\n");
    AlertLine("\t\t\t", message);
    Line("\t\t\treturn false;");
    Line("\t\t}");
}

void WebAnswerChecks::AddChoiceChecks(bool severalInList, bool severalDropDowns)
{
    if (!IsMissingAnswerChecked())
        return;
    const String& R = reference;
    Line("\tif (IsVisible('" + objectId + "')) {");
    if (severalInList)
    {
        // Option 0 stands for "no answer", so the search starts at 1. With 4 options and none of 1
        // to 3 selected, i ends at 4, equals the length and the check fails.
        Line("\t\ti = 1;");
        Line("\t\twhile (i < " + R + ".options.length && !" + R + ".options[i].selected)");
        Line("\t\t\ti++;");
        FailBlock("i == " + R + ".options.length", Message(WebCheckMissing));
    }
    else if (severalDropDowns)
    {
        // Here the reference is an array of drop-downs. The loop passes those still on option 0,
        // so one answered drop-down is enough.
        Line("\t\ti = 0;");
        Line("\t\twhile (i < " + R + ".length && " + R + "[i].options[0].selected)");
        Line("\t\t\ti++;");
        FailBlock("i == " + R + ".length", Message(WebCheckMissing));
    }
    else
        FailBlock(R + ".options[0].selected", Message(WebCheckMissing));
    Line("\t}");
}

void WebAnswerChecks::AddSliderChecks()
{
    if (!IsMissingAnswerChecked())
        return;
    const String& R = reference;
    Line("\tif (IsVisible('" + objectId + "')) {");
    // 0 is what WriteSlider puts in the hidden field when there is no answer; the scale itself
    // starts at 1.
    FailBlock(R + ".length == 0 || " + R + ".value == '0'", Message(WebCheckMissing));
    Line("\t}");
}

void WebAnswerChecks::AddGridChecks(const InputChecks& checks, bool plain, int placedChecks, int onlyElement)
{
    // When the elements are written one per call, the calls after element 0 add nothing, so the
    // script holds the checks once. The value -1, for all elements together, passes.
    if (onlyElement > 0)
        return;
    const String& R = reference;
    if (IsMissingAnswerChecked())
    {
        if (plain)
        {
            Line("\tif (IsVisible('" + objectId + "')) {");
            // A single control of a given name is reached directly in the form, whereas several
            // form a collection that must be indexed, as in the other branch.
            if (placedChecks == 1)
                FailBlock(R + ".checked != '1'", Message(WebCheckMissing));
            else
            {
                Line("\t\ti = 0;");
                Line("\t\twhile (i < " + R + ".length && " + R + "[i].checked != '1')");
                Line("\t\t\ti++;");
                FailBlock("i == " + R + ".length", Message(WebCheckMissing));
            }
            Line("\t}");
        }
        else
        {
            // Rank boxes and pictograms have one field per category, so all their emptiness tests
            // are joined into one condition. With categories 1 and 3 placed, it tests the fields
            // ending in _1 and _3; a category that is not placed has no field to read.
            String test = "\tif (IsVisible('" + objectId + "')";
            for (int m = 0; m < checks.GetCheckCount(); ++m)
                if (checks.IsPlaced(m))
                    test += " && " + R + "_" + IntegerText(m + 1) + ".value.length == 0";
            Line(test + ") {");
            AlertLine("\t\t", Message(WebCheckMissing));
            Line("\t\treturn false;");
            Line("\t}");
        }
    }
    // The limits on the number of ticked boxes do not depend on the entry checks option, unlike
    // the missing answer above.
    if (!plain || (question.GetType() & (TypeMultiple | TypeOrdered)) == 0)
        return;
    const String max = IntegerText(question.GetPositions());
    const int minimum = question.GetRecord().MinReponses;
    Line("\tif (IsVisible('" + objectId + "')) {");
    Line("\t\ti = 0;");
    Line("\t\tn = 0;");
    // Counting stops once the maximum is passed: with a maximum of 3, n gets no further than 4,
    // which is enough to fail.
    Line("\t\twhile (i < " + R + ".length && n <= " + max + ") {");
    Line("\t\t\tif (" + R + "[i].checked == '1')");
    Line("\t\t\t\tn++;");
    Line("\t\t\ti++;");
    Line("\t\t}");
    FailBlock("n > " + max, TooManyBoxesMessage(question, translation));
    if (minimum > 1)
    {
        const String min = IntegerText(minimum);
        // Continues the if block that FailBlock has just closed, so nothing may be written between
        // them. No ticked box at all is left to the mandatory check; that is also why a minimum of
        // 1 needs no test.
        Line("\t\telse if (n != 0 && n < " + min + ") {");
        AlertLine("\t\t\t", Message(WebCheckTooFew).Format1(min));
        Line("\t\t\treturn false;");
        Line("\t\t}");
    }
    Line("\t}");
}

void WebAnswerChecks::AddNumberChecks(const String& V)
{
    // Removes the spaces in the field itself, so "1 250" becomes "1250" there. A field of spaces
    // alone ends up empty and then fails the pattern below.
    Line("\t\twhile ((i = " + V + ".indexOf(' ')) != -1)");
    Line("\t\t\t" + V + " = " + V + ".substring(0, i) + " + V + ".substring(i + 1);");
    FailBlock("!/^[\\-0-9.,]+$/.test(" + V + ")", Message(WebCheckNotNumber));
    const QuestionRecord& r = question.GetRecord();
    if (r.TypeNombre == 1 || r.TypeNombre == 2)
        FailBlock(V + ".indexOf('.', 0) != -1 || " + V + ".indexOf(',', 0) != -1", Message(WebCheckNotInteger));
    if (!entryChecks)
        return;
    // The bounds themselves are accepted: with 1 and 10 the failing test is below 1 or above 10.
    const bool hasMin = r.MinNombre != WebCheckUnsetBound, hasMax = r.MaxNombre != WebCheckUnsetBound;
    const String min = FormatScriptNumber(r.MinNombre), max = FormatScriptNumber(r.MaxNombre);
    if (hasMin && hasMax)
        FailBlock(V + " < " + min + " || " + V + " > " + max, Message(WebCheckBetween).Format2(min, max));
    else if (hasMax)
        FailBlock(V + " > " + max, Message(WebCheckAbove).Format1(max));
    else if (hasMin)
        FailBlock(V + " < " + min, Message(WebCheckBelow).Format1(min));
}

void WebAnswerChecks::AddCodeChecks(const String& V)
{
    if (!entryChecks)
        return;
    const int width = question.GetEntryWidth(false);
    const String format = question.GetRecord().Format.ToString();
    const Survey* survey = question.GetOwner();
    // A fixed width takes precedence: the format is looked at just when there is no width, and for
    // data versions from 3000 on.
    if (width > 0)
        FailBlock(V + ".length != " + IntegerText(width),
                  Message(WebCheckCodeLength) + " " + IntegerText(width));
    else if (survey && survey->GetDataVersion() >= 3000 && !format.IsEmpty())
    {
        if (format.Compare("mail", false) == 0)
        {
            Line("\t\tvar r = /^[a-z0-9._-]+@[a-z0-9.-]{2,}[.][a-z]{2,3}$/;");
            FailBlock("r.exec(" + V + ") == null", Message(WebCheckMail));
        }
        else
        {
            // The backslashes of the format reach the pattern unchanged.
            Line("\t\tvar r = " + V + ".match('" + EscapeJsString(format) + "');");
            FailBlock("r == null || r.length != 1", Message(WebCheckPattern) + "\n" + format);
        }
    }
}

// Content is tested when the field is not empty, so an optional question left blank passes. The
// missing answer test is the else branch of that same if.
void WebAnswerChecks::AddOpenFieldChecks()
{
    const String V = reference + ".value";
    Line("\tif (" + V + ".length != 0) {");
    switch (question.GetType())
    {
    case TypeNumeric: AddNumberChecks(V); break;
    case TypeText:
        FailBlock(V + ".indexOf('*', 0) != -1", Message(WebCheckStar));
        FailBlock(V + ".indexOf('|', 0) != -1", Message(WebCheckBar));
        break;
    case TypeCode: AddCodeChecks(V); break;
    case TypeDate: FailBlock("String2Date(" + V + ") == null", Message(WebCheckDate)); break;
    default: break;
    }
    Line("\t}");
    if (!IsMissingAnswerChecked())
        return;
    // Attaches to the closing brace written just before, so no line may come between. Visibility
    // matters here and not for the content tests above.
    Line("\telse if (IsVisible('" + objectId + "')) {");
    AlertLine("\t\t", Message(WebCheckMissing));
    Line("\t\treturn false;");
    Line("\t}");
}
