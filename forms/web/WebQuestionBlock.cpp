// The one-question block of web forms, the border style of bordered cells
// and the control kinds the page's script translation reads.
#include "forms/question/InputObject.h"

#include "core/ServerMode.h"
#include "forms/web/WebQuestionWriter.h"
#include "objects/labels/FixedLabel.h"
#include "objects/labels/Label.h"
#include "objects/media/Media.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlColour.h"

#include "core/io/File.h"
#include "core/text/NumberText.h"

#include <algorithm>

namespace
{

// Gives bare CSS declarations rather than a whole attribute, because GetCellBorderStyle appends
// the border to them and adds the style attribute itself.
String WebBlockItemsCss(const InputObject& object)
{
    return FormatCssFontStyle(object.itemFont.face, object.itemFont.size, object.itemFont.style, object.itemColor);
}

// 1 centres, 0 aligns left and every other value aligns right. The leading space lets the result
// be joined directly to the attributes before it.
String WebBlockAlignment(int align)
{
    return align == 1 ? String(" align=\"center\"") : align == 0 ? String(" align=\"left\"") : String(" align=\"right\"");
}

// The routing target of the instruction's link: the survey place from 1, 0 for none.
int WebBlockRoutingTarget(const Question& question)
{
    const Survey* survey = question.GetOwner();
    if (!survey)
        return 0;
    std::vector<const JumpRecord*> jumps;
    survey->GetJumpsFrom(&question, jumps);
    // The first jump with a target inside the survey wins; jumps flagged JumpWithoutTarget or
    // pointing outside the question range are passed over. Arrivee counts from 0 and the anchors
    // from 1, so an Arrivee of 4 gives 5, the name WriteWebBlock gives the anchor of that
    // question.
    for (const JumpRecord* jump : jumps)
        if ((jump->Type & JumpWithoutTarget) == 0 && jump->Arrivee >= 0 && jump->Arrivee < survey->GetQuestionCount())
            return jump->Arrivee + 1;
    return 0;
}

} // namespace

// Returns a complete style attribute with a leading space, or an empty string when there is
// neither base nor border, so callers can join it without a check. The flags name the sides that
// keep their line. With base "text-align: left", a border width of 0 and only left and top set,
// the declarations are the base, a 1px border, then border-right-width: 0px and
// border-bottom-width: 0px.
String InputObject::GetCellBorderStyle(const String& base, bool left, bool top, bool right, bool bottom) const
{
    String text = base;
    if (border.style == 6 && border.color != -1)
    {
        if (!text.IsEmpty())
            text.AppendText("; ");
        text += "border: " + IntegerText(std::max(border.width, 1)) + "px " +
                FormatHtmlColour(static_cast<std::uint32_t>(border.color)) + " solid";
        // The widths of single sides have to follow the border shorthand, which sets all four
        // sides and would undo them if it came later.
        if (!left)
            text.AppendText("; border-left-width: 0px");
        if (!top)
            text.AppendText("; border-top-width: 0px");
        if (!right)
            text.AppendText("; border-right-width: 0px");
        if (!bottom)
            text.AppendText("; border-bottom-width: 0px");
    }
    return text.IsEmpty() ? String() : " style=\"" + text + "\"";
}

// Appends to list the questions this object puts on the page and adds one entry to kinds for each
// of them, in the same order. Entries already in list stay untouched, which lets
// CollectWebFormQuestions pick out the new ones by position.
void InputObject::ListWebControlKinds(int record, std::vector<const Question*>& list, Strings& kinds) const
{
    // Locked, input-less and invisible objects are left out here as in WriteWebObject, so scripts
    // are not told of controls the page will not have.
    if (locked || !showInput || questions.empty() || !IsVisibleFor(record))
        return;
    const Question& first = *questions.front();
    for (const Question* q : questions)
    {
        // A question already listed keeps its earlier entry and gets no second kind; adding one
        // would break the pairing of the two lists.
        if (std::find(list.begin(), list.end(), q) != list.end())
            continue;
        list.push_back(q);
        const char* kind = "check";
        // The order of the tests matters. The numeric test looks at q itself and comes first, so a
        // numeric question stays "input" even under a drop-down presentation, while the
        // presentation tests look at the first question and apply to the whole object. It also
        // relies on the numeric and later question types following TypeNumeric in the enumeration.
        // A scale outside server mode falls through to "check".
        if (q->GetType() >= TypeNumeric)
            kind = "input";
        else if (presentation == PresentDropDown && first.IsClosed())
            kind = "combo";
        else if (presentation == PresentList && first.IsClosed() && first.GetType() != TypeOrdered)
            kind = "list";
        else if ((presentation == PresentScale || presentation == PresentSlider) && first.GetType() == TypeScale &&
                 IsServerMode())
            kind = "slider";
        else if (q->GetType() == TypeOrdered || presentation == PresentPictograms)
            kind = "input";
        kinds.Add(kind);
    }
}

void InputObject::WriteWebQuestion(HTMLOutputStream& output, int record, bool positioned, Question& question,
                                   InputItem& control, bool inTable, int onlyElement, const String& objectId,
                                   String& pageScript, const String& imageBase, int& imageCounter, Strings& usedFiles)
{
    WebQuestionWriter writer(*this, output, record, positioned, question, control, inTable, onlyElement, objectId,
                             imageBase, imageCounter, usedFiles);
    // Appended rather than assigned, since the script text of several questions gathers in the
    // same string.
    pageScript += writer.Write();
}

// Writes one table holding the caption, picture, question and instruction. inputBelow 0 puts the
// question beside the caption and 1 puts it in a row below; mediaPosition decides where the
// picture joins them. The row and column spans below depend on both, so a change to one cell's
// place has to be followed through the others.
void InputObject::WriteWebBlock(HTMLOutputStream& output, DC* dc, int record, bool positioned,
                                std::vector<const Question*>& writtenQuestions, const String& objectId,
                                String& pageScript, const String& imageBase, int& imageCounter, Strings& usedFiles)
{
    if (shownQuestions.empty() || controls.empty())
        return;
    Question& q = *shownQuestions.front();
    if (std::find(writtenQuestions.begin(), writtenQuestions.end(), &q) != writtenQuestions.end())
        return;
    writtenQuestions.push_back(&q);
    String instructionBg = FormatBgColorAttribute(background);
    String titleBg = FormatBgColorAttribute(titleBackground);
    String rowBg = FormatBgColorAttribute(rowBackground);
    String tableStyle;
    // The picture is named without its folder in the style. The cell colours are cleared because
    // they would cover the table's background.
    if (backgroundPicture && !pictureCache.IsEmpty())
    {
        tableStyle = " style=\"background: url('" + File(pictureCache).GetName() + "') " +
                     (backgroundMode == 2 ? "repeat" : "no-repeat") + " center\"";
        usedFiles.AddString(pictureCache);
        ++imageCounter;
        instructionBg.Clear();
        titleBg.Clear();
        rowBg.Clear();
    }
    const int objectWidth = rect.right - rect.left;
    output.WriteTagWithAttributes("table", "width=\"100%\" height=\"100%\" cellspacing=\"0\"" + tableStyle, true);
    output.WriteTagWithAttributes("tr", "valign=\"top\"", true);
    if (captionLabel)
    {
        String expanded;
        (void)ExpandText(expanded, captionText, captionLabel, record, pageIndex, dc);
        String width;
        // The caption needs a width only when it shares its row with the question: a caption 150
        // wide in an object 600 wide gets 25%. An object of width 0 gives 100 and avoids the
        // division.
        if (inputBelow == 0 && fixedLabelWidth)
            width = " width=\"" +
                    IntegerText(objectWidth > 0 ? (captionLabel->rect.right - captionLabel->rect.left) * 100 / objectWidth
                                                : 100) +
                    "%\"";
        String span;
        // Below the caption, picture and question stand side by side, so the caption spans both
        // columns. Beside it, they stand one above the other, so it spans both rows.
        if (picture && inputBelow == 1 && mediaPosition == 0)
            span = " colspan=\"2\"";
        else if (picture && inputBelow == 0 && mediaPosition == 1)
            span = " rowspan=\"2\"";
        output.WriteTagWithAttributes("td", captionLabel->GetStyleAttribute(true) + " " + titleBg + width + span,
                                      false);
        output.WriteTagWithAttributes("a", "name=\"" + IntegerText(survey ? survey->IndexOf(&q) + 1 : 0) + "\"",
                                      false);
        output.WriteTag("/a", true);
        captionLabel->WriteHTML(output, GetTranslation());
        output.WriteTag("/td", true);
        if (inputBelow == 1)
        {
            output.WriteTag("/tr", true);
            output.WriteTagWithAttributes("tr", "valign=\"top\"", true);
        }
    }
    auto writePicture = [&] {
        output.WriteTagWithAttributes("td", titleBg + " align=\"center\"", false);
        // The cell is written even without an exported file, so that the columns and spans around
        // it still fit.
        if (!pictureCache.IsEmpty())
        {
            output.WriteImage(File(pictureCache).GetName(), File(picture->name.GetName()).GetNameWithoutExtension(),
                              "width=\"" + IntegerText(picture->width) + "px\" height=\"" +
                                  IntegerText(picture->height) + "px\"");
            usedFiles.AddString(pictureCache);
            ++imageCounter;
        }
        output.WriteTag("/td", true);
    };
    // With inputBelow 1 and mediaPosition 0 the question follows in the same row as the picture;
    // in the other cases handled here a new row starts first.
    if (picture && (inputBelow == 1 || mediaPosition != 0))
    {
        writePicture();
        if (inputBelow == 0 || mediaPosition != 0)
        {
            output.WriteTag("/tr", true);
            output.WriteTagWithAttributes("tr", "valign=\"top\"", true);
        }
    }
    output.WriteTagWithAttributes("td",
                                  rowBg + GetCellBorderStyle(WebBlockItemsCss(*this), false, false, true, true) +
                                      WebBlockAlignment(itemAlign) +
                                      (inputBelow == 0 && picture && mediaPosition == 0 ? " rowspan=\"2\"" : ""),
                                  false);
    WriteWebQuestion(output, record, positioned, q, *controls.front(), false, -1, objectId, pageScript, imageBase,
                     imageCounter, usedFiles);
    output.WriteTag("/td", true);
    output.WriteTag("/tr", true);
    // The remaining layout: the question cell spans two rows, and the picture fills the second one
    // under the caption.
    if (picture && inputBelow == 0 && mediaPosition == 0)
    {
        output.WriteTag("tr", true);
        writePicture();
        output.WriteTag("/tr", true);
    }
    if (label)
    {
        const int target = WebBlockRoutingTarget(q);
        output.WriteTagWithAttributes("tr", "valign=\"top\" " + label->GetStyleAttribute(true), true);
        output.WriteTagWithAttributes("td", instructionBg + (captionLabel && inputBelow == 0 ? " colspan=\"2\"" : ""),
                                      false);
        // A target of 0 means no usable jump, and the instruction is then written as plain text
        // without a link.
        if (target > 0)
            output.WriteTagWithAttributes("a", "href=\"#" + IntegerText(target) + "\"", false);
        label->WriteHTML(output, GetTranslation());
        if (target > 0)
            output.WriteTag("/a", true);
        output.WriteTag("/td", true);
        output.WriteTag("/tr", true);
    }
    output.WriteTag("/table", true);
}
