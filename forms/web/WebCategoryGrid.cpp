// The category grids (check boxes, radio buttons, framed categories,
// pictograms, rank boxes) and the sliders of web forms.
#include "forms/web/WebQuestionWriter.h"

#include "forms/controls/InputCheck.h"
#include "forms/controls/InputChecks.h"
#include "forms/controls/InputSlider.h"
#include "forms/question/InputObject.h"
#include "forms/web/WebAnswerChecks.h"
#include "objects/labels/Label.h"
#include "objects/media/Media.h"
#include "survey/Question.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlColour.h"
#include "html/HtmlEscape.h"
#include "html/JsEscape.h"

#include "core/io/File.h"
#include "core/text/NumberText.h"

#include <algorithm>

namespace
{

// Lists the exclusive categories by their numbers from 1, as the script's click functions receive
// them: categories 3 and 5 give new Array('3', '5'). The quotes matter, since new Array(3) with a
// bare number would create an empty array of length 3. Without exclusive categories the result is
// the word null.
String WebGridExclusiveList(const Question& question)
{
    String list;
    for (int c = 0; c < question.GetModalityCount(); ++c)
        if ((GetCategoryFlags(question, c) & CategoryExclusive) != 0)
            list += (list.IsEmpty() ? "" : ", ") + String("'") + IntegerText(c + 1) + "'";
    return list.IsEmpty() ? String("null") : "new Array(" + list + ")";
}

// Drops the folder, so the page refers to the image by its file name alone. An empty path stays
// empty.
String WebGridImageSource(const String& path)
{
    return path.IsEmpty() ? String() : File(path).GetName();
}

String WebGridPictureAlternative(const Media* picture)
{
    return picture ? File(picture->name.GetName()).GetNameWithoutExtension() : String();
}

} // namespace

// Writes the categories either as a table of their own or as cells of a row the caller is building
// (inTable). onlyElement picks one child of the grid by its index, or all of them with -1. The
// question's validation lines are added to the page script at the end.
void WebQuestionWriter::WriteGrid(InputChecks& checks)
{
    const bool grid = !inTable;
    if (grid)
        output.WriteTagWithAttributes("table", "width=\"100%\" cellspacing=\"0\"", true);
    // The caption position of the first check sets the alignment for all the cells.
    const int firstPosition = checks.GetCheckCount() > 0 ? checks.GetCheck(0).captionPosition : 0;
    const String align = firstPosition == CaptionLeft    ? String("align=\"right\" ")
                         : firstPosition == CaptionRight ? String()
                                                         : String("align=\"center\" valign=\"top\" ");
    const Container& children = checks.GetGrid();
    const int count = children.GetChildCount();
    // columns starts at 1 and can only grow, which keeps the division for the cell width valid
    // even for an empty grid: 4 columns give 25%, 3 give 33%. placed counts the children that are
    // checks and leaves out the others.
    int columns = 1, placed = 0;
    for (int j = 0; j < count; ++j)
    {
        columns = std::max(columns, children.GetChild(j)->column + 1);
        placed += checks.IndexOfCheck(children.GetChild(j)) >= 0 ? 1 : 0;
    }
    const String exclusive = WebGridExclusiveList(question);
    const String& rowAttribute = RowAttribute();
    const String cellAttributes = align + "width=\"" + IntegerText(100 / columns) + "%\"" +
                                  object.GetCellBorderStyle("", true, true, false, false);
    // Row colours alternate with the question's place among those shown: places 0, 2, 4 take the
    // second background, the others the first. A question that is not found in the list takes the
    // first.
    const auto& shown = object.GetShownQuestions();
    const auto place = std::find(shown.begin(), shown.end(), &question);
    const int rowColour = place != shown.end() && (place - shown.begin()) % 2 == 0 ? object.rowBackground2
                                                                                    : object.rowBackground;
    const String itemCss = FormatCssFontStyle(object.itemFont.face, object.itemFont.size, object.itemFont.style,
                                              object.itemColor);
    // With all elements in one row, the loop opens a cell for each element but the first and
    // closes one for each but the last. Those two tags are left to the caller.
    const bool allInTable = inTable && onlyElement == -1;
    int g = 0;
    for (int j = 0; j < count; ++j)
    {
        const int c = checks.IndexOfCheck(children.GetChild(j));
        if (onlyElement != -1 && onlyElement != j)
        {
            // Skipped checks are still counted, so a check keeps the same index whether the
            // elements are written together or one per call. With checks at elements 0 and 1, a
            // call for element 2 gives it index 2.
            g += c >= 0 ? 1 : 0;
            continue;
        }
        if (grid)
        {
            // Rows are cut by the order of the children, not by a stored row number, so the
            // children must come row by row. With 3 columns, elements 0 to 2 make the first row.
            if (j % columns == 0)
                output.WriteTagWithAttributes("tr", rowAttribute, true);
            output.WriteTagWithAttributes("td", cellAttributes, false);
        }
        if (allInTable && j > 0)
            output.WriteTagWithAttributes("td",
                                          "align=\"center\" " + FormatBgColorAttribute(rowColour) +
                                              object.GetCellBorderStyle(itemCss, true, true, false, false),
                                          false);
        // A child that is not a check still gets its cell, which keeps the columns aligned.
        if (c < 0)
            output.WriteText(" ");
        else
            WriteCategory(checks, c, g++, placed, exclusive);
        if (grid)
        {
            output.WriteTag("/td", true);
            if ((j + 1) % columns == 0)
                output.WriteTag("/tr", true);
        }
        if (allInTable && j < count - 1)
            output.WriteTag("/td", true);
    }
    if (grid)
        output.WriteTag("/table", true);
    // Must agree with WriteCategory: plain questions get check boxes or radio buttons sharing one
    // name, the others one numbered field per category. AddGridChecks picks the form of its tests
    // by this flag.
    const bool plain = object.presentation != PresentPictograms && question.GetType() != TypeOrdered;
    WebAnswerChecks lines(question, reference, objectId, object.GetTranslation(), object.ChecksAnswers());
    lines.AddGridChecks(checks, plain, placed, onlyElement);
    script += lines.GetScript();
}

void WebQuestionWriter::WriteCategoryCaption(const String& caption, int k)
{
    output.WriteTag("td", false);
    // WriteCategory passes an empty caption inside a table, so the category number is shown there
    // in its place.
    output.WriteText(inTable ? IntegerText(k) : caption);
    output.WriteTag("/td", true);
}

// Writes the rank box and its caption into the table row that WriteCategory has opened. A caption
// to the left or above comes before the box, one to the right or below after it, with a row break
// for above and below.
void WebQuestionWriter::WriteOrderedMain(const InputCheck& check, int k, const String& rank, const String& caption,
                                         int checkCount, const String& exclusiveList)
{
    const int position = check.captionPosition;
    const bool pictograms = object.presentation == PresentPictograms;
    if (position == CaptionLeft || position == CaptionAbove)
    {
        WriteCategoryCaption(caption, k);
        if (position == CaptionAbove)
        {
            output.WriteTag("/tr", true);
            output.WriteTag("tr", true);
        }
    }
    output.WriteTag("td", false);
    // A pictogram without caption has its box shifted up by the font size plus 13 pixels: size 12
    // gives a top of -25px.
    const bool lifted = pictograms && position == CaptionNone;
    if (lifted)
        output.WriteTagWithAttributes("div",
                                      "style=\"position: relative; left: 0px; top: -" +
                                          IntegerText(object.answerFont.size + 13) + "px\"",
                                      true);
    // The script takes the category number from 1, but ExclusiveWord takes the index from 0, hence
    // k - 1. The finished handler is escaped as a whole when it goes into the attribute.
    const String handler = String(pictograms ? "OnClickImageFO" : "OnClickFO") + "('" + fieldName + "', " +
                           IntegerText(k) + ", " + IntegerText(checkCount) + ", " +
                           IntegerText(question.GetPositions()) + ", " + ExclusiveWord(k - 1) + ", " +
                           exclusiveList + ");OnChange()";
    // The field name ends in the category number, the same form that the missing answer test of
    // AddGridChecks reads.
    output.WriteTextInput(fieldName + "_" + IntegerText(k), rank, 0, 0, true,
                          "style=\"" + EscapeHtmlAttribute(answerCss) + "; text-align: center; width: " +
                              IntegerText(check.boxWidth) + "px\" onClick=\"" + EscapeHtmlAttribute(handler) +
                              "\"");
    if (lifted)
        output.WriteTag("/div", true);
    output.WriteTag("/td", true);
    // For a caption above, this new row is where WriteCategory places the picture, if there is
    // one. For a caption below, it takes the caption.
    if (position == CaptionAbove || position == CaptionBelow)
    {
        output.WriteTag("/tr", true);
        output.WriteTagWithAttributes("tr", RowAttribute(), true);
    }
    if (position == CaptionRight || position == CaptionBelow)
        WriteCategoryCaption(caption, k);
}

// Writes the clickable picture of one category. WriteCategory must have called UseCachedPicture
// for index c first, since the file name is read from the cache here.
void WebQuestionWriter::WritePicturePart(const InputCheck& check, int c, int k, const String& rank, bool chosen,
                                         bool boxed, int checkCount, const String& exclusiveList)
{
    if (boxed)
        output.WriteTagWithAttributes("td", "align=\"center\"", false);
    // An ordered question already has a visible rank box of this name from WriteOrderedMain. A
    // second field of that name would turn the script's reference into a collection.
    if (question.GetType() != TypeOrdered)
        output.WriteHiddenInput(fieldName + "_" + IntegerText(k), rank);
    const String name = object.itemPictureCache.GetAt(c);
    const Media* picture = check.GetPicture();
    const String click = "OnClickImageFO('" + fieldName + "', " + IntegerText(k) + ", " + IntegerText(checkCount) +
                         ", " + IntegerText(question.GetPositions()) + ", " + ExclusiveWord(c) + ", " +
                         exclusiveList + ");OnChange()";
    String attributes;
    // Without a picture the size is left out, but the image tag is still written with its id and
    // click handler.
    if (picture)
        attributes = "width=\"" + IntegerText(picture->width) + "px\" height=\"" + IntegerText(picture->height) +
                     "px\" ";
    // The picture's id joins name and number with a hyphen and the field with an underscore, so
    // the two stay distinct: for category 2 they end in -2 and _2.
    attributes += "style=\"border-color:" + FormatHtmlColour(static_cast<std::uint32_t>(object.answerColor)) +
                  "; cursor:pointer\"" + (chosen ? " class=\"checked\"" : "") + " id=\"" + fieldName + "-" +
                  IntegerText(k) + "\" onClick=\"" + EscapeHtmlAttribute(click) + "\"";
    output.WriteImage(WebGridImageSource(name), check.GetText(), attributes);
    ListUsedFile(name);
    if (boxed)
    {
        output.WriteTag("/td", true);
        // Starts a second row, so that the caption written next by WriteCategory falls under the
        // picture.
        if (check.captionPosition == CaptionBelow)
        {
            output.WriteTag("/tr", true);
            output.WriteTagWithAttributes("tr", RowAttribute(), true);
        }
    }
}

// Writes one category: its control or caption (the main part) and, for pictograms, its picture.
// Three numbers must not be mixed up: c is the index in the checks, k = c + 1 is the answer code
// that is stored and posted, and g is the place among the checks written in the grid.
void WebQuestionWriter::WriteCategory(InputChecks& checks, int c, int g, int placed, const String& exclusiveList)
{
    InputCheck& check = checks.GetCheck(c);
    const int k = c + 1;
    const bool pictograms = object.presentation == PresentPictograms;
    const bool ordered = question.GetType() == TypeOrdered;
    const int checkCount = checks.GetCheckCount();
    if (pictograms)
        UseCachedPicture(object.itemPictureCache, c, check.GetPicture());
    // The rank is the answer slot that holds this category, from 1: with the answers 5 then 2,
    // category 2 gets rank 2. It stays empty when the category was not chosen or there is no
    // record.
    String rank;
    if (IsValidRecord())
        for (int m = 0; m < question.GetPositions(); ++m)
            if (question.GetClosedAnswer(record, m) == k)
                rank = IntegerText(m + 1);
    const bool chosen = IsValidRecord() && question.GetAnswerCodeList(record).IndexOf(k) >= 0;
    const int position = check.captionPosition;
    // A category made of several parts gets a small table of its own to lay them out. A plain box,
    // or a picture without caption, goes straight into the current cell.
    const bool boxed = ordered || (pictograms && position != CaptionNone);
    const String& rowAttribute = RowAttribute();
    if (boxed)
    {
        output.WriteTagWithAttributes("table", "cellspacing=\"0\"", true);
        output.WriteTagWithAttributes("tr", rowAttribute, true);
    }
    const String caption = inTable ? String() : check.GetText();
    const bool mainFirst = position == CaptionLeft || position == CaptionAbove;
    // Held as a function because the main part comes before or after the picture depending on the
    // caption position.
    auto main = [&] {
        if (ordered)
        {
            WriteOrderedMain(check, k, rank, caption, checkCount, exclusiveList);
            return;
        }
        // The picture is then the whole category, and there is no caption to write.
        if (pictograms && position == CaptionNone)
            return;
        if (boxed)
            output.WriteTagWithAttributes("td", "align=\"center\"", false);
        if (pictograms)
            output.WriteText(caption);
        else
        {
            // The handler is built in one buffer: a page has hundreds of them.
            const bool box = (question.GetType() & (TypeMultiple | TypeOrdered)) != 0 || placed == 1;
            String click(box ? "OnClickF('" : "OnClickRadio(this);OnClickF('");
            click.AppendString(fieldName);
            click.AppendText("', ");
            // The script gets the place among the controls, from 0, while the posted value further
            // down is the category number. If category 3 is the first one placed, these are 0 and
            // 3.
            click.AppendString(IntegerText(g));
            click.AppendText(", ");
            click.AppendString(IntegerText(checkCount));
            click.AppendText(", ");
            click.AppendString(IntegerText(question.GetPositions()));
            click.AppendText(", ");
            click.AppendText(ExclusiveWord(c));
            click.AppendText(", ");
            click.AppendString(exclusiveList);
            // A box past the question's number of answers is refused with its message.
            if (question.GetPositions() > 1)
            {
                // Passed just for questions that take more than one answer, so the handler has one
                // argument fewer in the other case. The message is escaped for the single-quoted
                // script string around it.
                click.AppendText(", '");
                click.AppendString(EscapeJsString(TooManyBoxesMessage(question, object.GetTranslation())));
                click.AppendText("'");
            }
            click.AppendText(");OnChange()");
            if (box)
                output.WriteCheckbox(fieldName, IntegerText(k), caption, chosen, position, click);
            else
                output.WriteRadio(fieldName, IntegerText(k), caption, chosen, position, click);
        }
        if (boxed)
        {
            output.WriteTag("/td", true);
            // Opens the row for the picture, so that it falls under its caption.
            if (position == CaptionAbove)
            {
                output.WriteTag("/tr", true);
                output.WriteTagWithAttributes("tr", rowAttribute, true);
            }
        }
    };
    // Together with the test after the picture, this runs main exactly once: before the picture
    // for captions to the left or above, after it for the other positions, and at once when there
    // are no pictograms.
    if (mainFirst || !pictograms)
        main();
    if (pictograms)
        WritePicturePart(check, c, k, rank, chosen, boxed, checkCount, exclusiveList);
    if (!mainFirst && pictograms)
        main();
    if (boxed)
    {
        output.WriteTag("/tr", true);
        output.WriteTag("/table", true);
    }
}

// Gathers the slider's pictures, its value and the options for the page script, then leaves the
// markup to one of two writers, by position or as a table. The validation lines come last.
void WebQuestionWriter::WriteSlider(InputSlider& slider)
{
    String images;
    Strings& cache = object.itemPictureCache;
    for (int m = 0; m < slider.GetPictureCount(); ++m)
    {
        // Pictures are exported on first use and appended in order, so entry m of the cache is
        // picture m. A missing picture adds an empty entry, which keeps the later indexes right.
        if (m >= cache.GetCount())
        {
            Media* picture = slider.GetPicture(m);
            cache.AddString(picture ? ExportWebPicture(object, *picture, imageBase + IntegerText(imageCounter))
                                    : String());
        }
        const String name = cache.GetAt(m);
        images += (m > 0 ? ", " : "") + String("'") + EscapeJsString(WebGridImageSource(name)) + "'";
        ListUsedFile(name);
    }
    // 0 means no answer. It lies below the slider's minimum of 1, which lets AddSliderChecks tell
    // it from a real choice.
    const int value = IsValidRecord() ? question.GetClosedAnswer(record, -1) : 0;
    // Inside a table the slider is horizontal whatever the object's setting.
    const bool vertical = !inTable && object.sliderVertical == 1;
    const platform::Rect& track = slider.GetTrack();
    // The inside of a script object, without its braces; both writers add them around it. The name
    // given here is also that of the hidden field and the last part of the picture's id.
    const String options = "'name': '" + fieldName + "', 'min': 1, 'max': " + IntegerText(slider.categoryCount) +
                           ", 'value': " + IntegerText(value) + ", 'width': " +
                           IntegerText(track.right - track.left) + ", 'height': " +
                           IntegerText(track.bottom - track.top) + ", 'thumbSize': 5, 'vertical': " +
                           (vertical ? "true" : "false") + ", 'grads': " + (object.sliderTicks ? "true" : "false") +
                           ", 'images': new Array(" + images + ")";
    // The page first shows the middle picture, whatever the value: 5 pictures give index 2, and so
    // do 4.
    const int middle = slider.GetPictureCount() / 2;
    const Media* middlePicture = slider.GetPictureCount() > 0 ? slider.GetPicture(middle) : nullptr;
    const String middleName = cache.GetAt(middle);
    if (positioned)
        WritePositionedSlider(slider, options, middleName, middlePicture, value);
    else
        WriteTableSlider(slider, options, middleName, middlePicture, value);
    WebAnswerChecks lines(question, reference, objectId, object.GetTranslation(), object.ChecksAnswers());
    lines.AddSliderChecks();
    script += lines.GetScript();
}

// Places each part with absolute coordinates. The slider's own coordinates share the origin of the
// object's rectangle, so its left and top are subtracted: a track at 140 in an object at 100 is
// written at 40.
void WebQuestionWriter::WritePositionedSlider(InputSlider& slider, const String& options, const String& middle,
                                              const Media* middlePicture, int value)
{
    const int left = object.rect.left, top = object.rect.top;
    const String pictureName = "image-" + fieldName;
    if (slider.GetPictureCount() > 0)
    {
        const platform::Rect& area = slider.GetPictureArea();
        output.WriteImage(WebGridImageSource(middle), WebGridPictureAlternative(middlePicture),
                          "name=\"" + pictureName + "\" id=\"" + pictureName + "\" width=\"" +
                              IntegerText(middlePicture ? middlePicture->width : 0) + "px\" height=\"" +
                              IntegerText(middlePicture ? middlePicture->height : 0) +
                              "px\" style=\"position: absolute; left: " + IntegerText(area.left - left) +
                              "; top: " + IntegerText(area.top - top) + "\"");
    }
    const int count = slider.categoryCount;
    for (int m = 0; m < count; ++m)
    {
        // The two ends follow the caption position and use the main font; the captions between
        // follow their own switch and use the small font. With 5 categories, the ends are 0 and 4.
        const bool end = m == 0 || m == count - 1;
        if (end ? slider.GetCaptionPosition() == CaptionNone : !slider.ShowsMiddleNames())
            continue;
        const Font& font = end ? slider.font : slider.GetSmallFont();
        const platform::Point at = slider.GetCaptionPlace(m);
        // The ids count from 1, like the slider's values: the first caption ends in _g1.
        output.WriteTagWithAttributes(
            "span",
            "id=\"" + fieldName + "_g" + IntegerText(m + 1) + "\" style=\"position: absolute; left: " +
                IntegerText(at.x - left) + "; top: " + IntegerText(at.y - top) + "; " +
                EscapeHtmlAttribute(FormatCssFontStyle(font.face, font.size, font.style, slider.colour)) + "\"",
            true);
        output.WriteText(slider.GetCaption(m));
        output.WriteTag("/span", true);
    }
    const platform::Rect& track = slider.GetTrack();
    // In a table the track follows the flow of its cell, without a position of its own.
    if (inTable)
        output.WriteTag("div", true);
    else
        output.WriteTagWithAttributes("div",
                                      "style=\"position: absolute; left: " + IntegerText(track.left - left) +
                                          "; top: " + IntegerText(track.top - top) + "\"",
                                      true);
    // Written before the script, so the field already exists when the browser runs the
    // constructor.
    output.WriteHiddenInput(fieldName, IntegerText(value));
    output.WriteTagWithAttributes("script", "type=\"text/javascript\"", true);
    // Written raw because browsers do not decode HTML entities inside a script element. The values
    // within must therefore be escaped for script beforehand, as WriteSlider does for the image
    // names.
    output.WriteRaw("new Slider({" + options + "})\r\n");
    output.WriteTag("/script", true);
    output.WriteTag("/div", true);
    if (!inTable)
        output.WriteTag("br/", true);
}

// Shows the captions of the first and last categories, not those between. Its two cells match the
// colspan of 2 in the other rows of WriteTableSlider.
void WebQuestionWriter::WriteSliderCaptionRow(InputSlider& slider)
{
    output.WriteTagWithAttributes("tr", RowAttribute(), true);
    output.WriteTagWithAttributes("td", "align=\"left\"", false);
    output.WriteText(slider.GetCaption(0));
    output.WriteTag("/td", true);
    output.WriteTagWithAttributes("td", "align=\"right\"", false);
    output.WriteText(slider.GetCaption(slider.categoryCount - 1));
    output.WriteTag("/td", true);
    output.WriteTag("/tr", true);
}

// Stacks the picture, the captions and the track as rows of one table, with no coordinates. It
// takes the same options as the positioned form but creates a SliderLite.
void WebQuestionWriter::WriteTableSlider(InputSlider& slider, const String& options, const String& middle,
                                         const Media* middlePicture, int value)
{
    const String pictureName = "image-" + fieldName;
    output.WriteTagWithAttributes("table", "width=\"100%\" cellspacing=\"0\"", true);
    if (slider.GetPictureCount() > 0)
    {
        output.WriteTag("tr", true);
        output.WriteTagWithAttributes("td", "colspan=\"2\" align=\"center\"", false);
        output.WriteImage(WebGridImageSource(middle), WebGridPictureAlternative(middlePicture),
                          "name=\"" + pictureName + "\" id=\"" + pictureName + "\" width=\"" +
                              IntegerText(middlePicture ? middlePicture->width : 0) + "px\" height=\"" +
                              IntegerText(middlePicture ? middlePicture->height : 0) + "px\"");
        output.WriteTag("/td", true);
        output.WriteTag("/tr", true);
    }
    const int position = slider.GetCaptionPosition();
    // A range test, so it depends on the order of the caption constants. The positions in the
    // range put the captions over the track, CaptionBelow puts them under it further down, and any
    // other value writes none.
    if (position >= CaptionLeft && position <= CaptionAbove)
        WriteSliderCaptionRow(slider);
    output.WriteTag("tr", true);
    output.WriteTagWithAttributes("td", "colspan=\"2\" align=\"center\"", false);
    // As in the positioned form, the field must come before the script that creates the slider.
    output.WriteHiddenInput(fieldName, IntegerText(value));
    output.WriteTagWithAttributes("script", "type=\"text/javascript\"", true);
    output.WriteRaw("new SliderLite({" + options + "})\r\n");
    output.WriteTag("/script", true);
    output.WriteTag("/td", true);
    output.WriteTag("/tr", true);
    // The captions below are escaped too: a "<" or "&" of a label would
    // otherwise break the page.
    if (position == CaptionBelow)
        WriteSliderCaptionRow(slider);
    output.WriteTag("/table", true);
}
