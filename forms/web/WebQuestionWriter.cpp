/*
 * Turns one survey question into the form controls of a web page and gathers the script lines that
 * check its answers. The constructor prepares the field name and the escaped style and handler
 * texts once, and Write then picks a writer by the question's type and the object's presentation.
 * Markup goes straight to the output stream, while check lines collect in script, which Write
 * returns. The picture counter and the list of used files belong to the caller and are changed
 * through references.
 */
#include "forms/web/WebQuestionWriter.h"

#include "forms/controls/InputCheck.h"
#include "forms/controls/InputChecks.h"
#include "forms/controls/InputCombo.h"
#include "forms/controls/InputSlider.h"
#include "forms/question/InputObject.h"
#include "forms/web/WebAnswerChecks.h"
#include "objects/ObjectServices.h"
#include "objects/RenderFlags.h"
#include "objects/labels/Label.h"
#include "objects/media/Media.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/texts/StringID.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlColour.h"
#include "html/HtmlEscape.h"
#include "html/JsEscape.h"

#include "core/io/File.h"
#include "core/text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace
{

// style="css", then the tail: one buffer, as every question of a page has two.
String WebQuestionStyle(const String& css, const char* tail = "")
{
    // The css is escaped here, but the tail follows the closing quote as it stands, so it must
    // already be valid markup.
    String style;
    style.AppendText("style=\"");
    AppendEscapedHtmlAttribute(style, css);
    style.AppendChar('"');
    style.AppendText(tail);
    return style;
}

String WebQuestionCss(const Font& font, int colour)
{
    return FormatCssFontStyle(font.face, font.size, font.style, colour);
}

// The field name "v" and the question's place in the survey from 1.
String WebQuestionFieldName(const Question& question)
{
    // The place counts from 1, so the survey's first question is "v1". A question without a
    // survey, or one that its survey does not find, takes the index in its own record instead.
    const Survey* survey = question.GetOwner();
    int place = survey ? survey->IndexOf(&question) : -1;
    if (place < 0)
        place = question.GetRecord().index;
    return "v" + IntegerText(place + 1);
}

// Pixels of a font's text height on the 96 dpi screen.
int WebQuestionTextHeight(const Font& font)
{
    // A point is 1/72 inch, so 12 points give 12 * 96 / 72 = 16 pixels. The absolute value makes a
    // size of -12 count the same.
    return static_cast<int>(std::lround(std::abs(font.size) * 96.0 / 72.0));
}

} // namespace

String ExportWebPicture(const InputObject& object, Media& picture, const String& fileBase)
{
    // An object without a sheet gets a white background, no smoothing, format 0 and quality 75.
    const ObjectSheet* sheet = object.GetSheet();
    const int background = sheet ? sheet->GetBackgroundColour() : 0xFFFFFF;
    const bool smooth = sheet && sheet->UsesAntiAliasing();
    const int format = sheet ? sheet->GetImageFormat() : 0;
    const int quality = sheet ? sheet->GetImageQuality() : 75;
    return picture.ExportImage(fileBase, background, smooth, format, quality);
}

// The object, stream, question, control, counter and file list are held by reference and must
// outlive the writer; the id and the image base are copied. The order below matters: reference
// needs fieldName, and controlAttributes needs answerStyle and changeHandler.
WebQuestionWriter::WebQuestionWriter(InputObject& object, HTMLOutputStream& output, int record, bool positioned,
                                     Question& question, InputItem& control, bool inTable, int onlyElement,
                                     const String& objectId, const String& imageBase, int& imageCounter,
                                     Strings& usedFiles)
    : object(object), output(output), record(record), positioned(positioned), question(question),
      control(control), inTable(inTable), onlyElement(onlyElement), objectId(objectId), imageBase(imageBase),
      imageCounter(imageCounter), usedFiles(usedFiles)
{
    fieldName = WebQuestionFieldName(question);
    reference = "quorin." + fieldName;
    answerCss = WebQuestionCss(object.answerFont, object.answerColor);
    answerStyle = WebQuestionStyle(answerCss, " ");
    changeHandler = "onChange=\"OnChange()\"";
    // The same style="..." and a blank, then the handler: escaped once.
    controlAttributes = answerStyle + changeHandler;
    rowAttribute = WebQuestionStyle(WebQuestionCss(object.itemFont, object.itemColor));
}

bool WebQuestionWriter::IsValidRecord() const
{
    const Survey* survey = question.GetOwner();
    return survey && survey->IsValidRecord(record);
}

const char* WebQuestionWriter::ExclusiveWord(int category) const
{
    return (GetCategoryFlags(question, category) & CategoryExclusive) != 0 ? "true" : "false";
}

const String& WebQuestionWriter::RowAttribute() const
{
    return rowAttribute;
}

void WebQuestionWriter::ListUsedFile(const String& name)
{
    if (name.IsEmpty())
        return;
    usedFiles.AddString(name);
    ++imageCounter;
}

String WebQuestionWriter::UseCachedPicture(Strings& cache, int index, Media* picture)
{
    // The cache grows with empty entries until index exists: index 3 in an empty cache adds four.
    // An empty entry stands for not yet exported, so a picture whose export gave no name is tried
    // again at the next call.
    while (cache.GetCount() <= index)
        cache.Add("");
    if (cache.GetAt(index).IsEmpty() && picture)
        *cache[index] = ExportWebPicture(object, *picture, imageBase + IntegerText(imageCounter));
    return cache.GetAt(index);
}

String WebQuestionWriter::Write()
{
    // The presentation is matched against the object's first question, which may differ from the
    // one written, while the test for an open field asks the question itself. A closed question
    // that fits no branch, or whose control has another class, writes nothing.
    const Question* first = object.GetQuestions().empty() ? &question : object.GetQuestions().front();
    const unsigned firstType = first->GetType();
    const int presentation = object.presentation;
    if (!question.IsClosed())
        WriteOpenField();
    else if (presentation == PresentDropDown && first->IsClosed())
        WriteChoice();
    else if (presentation == PresentList && first->IsClosed() && firstType != TypeOrdered)
        WriteChoice();
    else if (firstType == TypeScale && (presentation == PresentScale || presentation == PresentSlider))
    {
        if (auto* slider = dynamic_cast<InputSlider*>(&control))
            WriteSlider(*slider);
    }
    else if (auto* checks = dynamic_cast<InputChecks*>(&control))
        WriteGrid(*checks);
    return script;
}

void WebQuestionWriter::WriteChoice()
{
    const bool list = object.presentation == PresentList;
    InputCombo combo(&question, object.GetTranslation(), object.numberItems != 0, object.dynamicItems != 0, false,
                     !list && object.arrangement == 2);
    Strings texts, values;
    // The empty entry comes first and stands for no answer. With category 2 of 3 hidden, the
    // values are "", "1" and "3", so code 3 is found at index 2 and code 2 is not found.
    texts.Add("");
    values.Add("");
    for (int c : combo.GetOrder())
        if (combo.IsCategoryShown(record, c))
        {
            texts.AddString(combo.GetCaption(c));
            values.AddString(IntegerText(c + 1));
        }
    auto indexOf = [&](int code) { return code > 0 ? values.IndexOf(IntegerText(code), true) : -1; };
    const bool valid = IsValidRecord();
    const int size = control.categoryCount + 1;
    const bool several = (question.GetType() & (TypeMultiple | TypeOrdered)) != 0;
    // Several answers in a list make one multiple select. In drop-downs they make one select for
    // each position, all under the same field name, each showing the answer of its own position.
    if (several && list)
    {
        std::vector<int> chosen;
        if (valid)
            for (int code : question.GetAnswerCodeList(record))
                if (int i = indexOf(code); i >= 0)
                    chosen.push_back(i);
        output.WriteSelect(fieldName, values, texts, size, true, -1, chosen, controlAttributes);
    }
    else if (several)
        for (int m = 0; m < question.GetPositions(); ++m)
            output.WriteSelect(fieldName, values, texts, 0, false, valid ? indexOf(question.GetClosedAnswer(record, m)) : -1,
                               {}, controlAttributes);
    else
        output.WriteSelect(fieldName, values, texts, list ? size : 0, false,
                           valid ? indexOf(question.GetClosedAnswer(record, -1)) : -1, {}, controlAttributes);
    WebAnswerChecks checks(question, reference, objectId, object.GetTranslation(), object.ChecksAnswers());
    checks.AddChoiceChecks(several && list, several && !list);
    script += checks.GetScript();
}

String WebQuestionWriter::CalendarHandler() const
{
    // The calendar is offered just for a format with "jj" and "/" and without ":", so "jj/mm"
    // qualifies and "jj/mm hh:mm" does not.
    const String format = question.GetRecord().Format.ToString();
    if (!object.useCalendar || format.FindChar('/') < 0 || format.FindChar(':') >= 0 || format.FindText("jj") < 0)
        return String();
    String css = answerCss;
    css.Replace("'", "", true);
    const String close = StringID("Fermer");
    // A 12-point font is 16 pixels high, which gives 16 * 22 / 10 = 35 in whole numbers.
    const String call = "OpenCalendar(this, '" + EscapeJsString(css) + "', '" + EscapeJsString(close) + "', " +
                        IntegerText(WebQuestionTextHeight(object.answerFont) * 22 / 10) + ")";
    SetWebCalendarUsed(true);
    // The call is escaped for the attribute last, as the browser undoes that layer first. The
    // leading blank lets the text follow controlAttributes directly.
    return " onClick=\"" + EscapeHtmlAttribute(call) + "\"";
}

void WebQuestionWriter::WriteOpenField()
{
    // Typed answers are UTF-8 inside the String, other texts code-page
    // bytes: both are brought to the code page, and the escaping gives the
    // page's charset.
    const String value = IsValidRecord() ? question.GetValueText(record, -1).FromUTF8() : String();
    const QuestionRecord& r = question.GetRecord();
    switch (question.GetType())
    {
    case TypeNumeric:
        output.WriteTextInput(fieldName, value, question.GetEntryWidth(false), 0, false, controlAttributes);
        break;
    case TypeText:
        // The wide writers get the plain css, since they add the full width and escape the style
        // themselves. controlAttributes already holds a style attribute and would give the tag a
        // second one.
        if (const int lines = object.GetTextLines(question); lines < 2)
            output.WriteWideTextInput(fieldName, value, r.NbCarLigne, 0, false, answerCss, changeHandler);
        else
            output.WriteTextArea(fieldName, value, lines, r.NbCarLigne, answerCss, changeHandler);
        break;
    case TypeCode:
        if (const int width = question.GetEntryWidth(false); width > 0)
            output.WriteTextInput(fieldName, value, width, 0, false, controlAttributes);
        else
            output.WriteWideTextInput(fieldName, value, 0, 0, false, answerCss, changeHandler);
        break;
    case TypeDate:
        output.WriteTextInput(fieldName, value, question.GetEntryWidth(false), 0, false,
                              controlAttributes + CalendarHandler());
        break;
    default: break;
    }
    WebAnswerChecks checks(question, reference, objectId, object.GetTranslation(), object.ChecksAnswers());
    checks.AddOpenFieldChecks();
    script += checks.GetScript();
}
