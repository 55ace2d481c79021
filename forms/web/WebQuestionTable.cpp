// The question object on a form page: whether it is written, the export of
// its picture, and the table of questions of an object holding several.
#include "forms/question/InputObject.h"

#include "core/ServerMode.h"
#include "forms/web/WebQuestionWriter.h"
#include "objects/ObjectServices.h"
#include "objects/labels/FixedLabel.h"
#include "objects/labels/Label.h"
#include "objects/media/Media.h"
#include "objects/media/WebPictures.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/draw/DC.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlColour.h"

#include "core/io/File.h"
#include "core/text/NumberText.h"

#include <algorithm>

namespace
{

// A component's width in percent of the object's; 100 for an object of width 0.
int WebTablePercent(int width, int objectWidth)
{
    // Multiplying before dividing keeps the integer result useful: 150 of 600 gives 25, whereas
    // 150 / 600 alone would already be 0.
    return objectWidth > 0 ? width * 100 / objectWidth : 100;
}

// Pages refer to a picture by its file name alone; the full path goes into the list of used files
// instead.
String WebTableImage(const String& path)
{
    return path.IsEmpty() ? String() : File(path).GetName();
}

} // namespace

// Grows the rectangle by a twentieth of its size on each side. One 200 wide and 100 high gains 10
// left and right and 5 above and below, making 220 by 110. A side shorter than 20 does not grow,
// because the division gives 0.
platform::Rect GetStretchedBackgroundRect(const platform::Rect& rect)
{
    const int dx = (rect.right - rect.left) / 20, dy = (rect.bottom - rect.top) / 20;
    return {rect.left - dx, rect.top - dy, rect.right + dx, rect.bottom + dy};
}

// Paints the picture over the sheet's background colour at the given opacity and saves the
// flattened result, so the blend is already in the file and the page needs no opacity of its own.
// Returns the name to refer to the picture by, or an empty string when there is nothing to paint
// or no bitmap results. Without a sheet it uses white, format 0 and quality 75.
String ExportBlendedWebPicture(const InputObject& object, Media& picture, const platform::Rect& target,
                               double opacity, const String& fileBase)
{
    // A picture given by URL is linked as it stands: it is neither blended nor saved.
    if (picture.isURL)
        return picture.name;
    if (!picture.image && !picture.metafile)
        return String();
    const ObjectSheet* sheet = object.GetSheet();
    // An empty target still yields a canvas of at least one pixel each way.
    const int w = std::max(1, target.right - target.left), h = std::max(1, target.bottom - target.top);
    DC canvas(w, h);
    canvas.SetGdiPlusMode(sheet && sheet->UsesAntiAliasing());
    canvas.FillRectangle({0, 0, w, h}, sheet ? sheet->GetBackgroundColour() : 0xFFFFFF);
    // Set after the background fill, so that the fill stays opaque and only the picture is
    // blended.
    canvas.SetOpacity(opacity);
    // The picture is moved to the canvas origin just for this painting. Its own rectangle has to
    // be put back, since the picture belongs to the object and is used again afterwards.
    const platform::Rect kept = picture.rect;
    picture.rect = {0, 0, w, h};
    picture.Paint(canvas);
    picture.rect = kept;
    auto bitmap = canvas.GetBitmap();
    if (!bitmap)
        return String();
    return SaveImageForWeb(fileBase, *bitmap, sheet ? sheet->GetImageFormat() : 0,
                           sheet ? sheet->GetImageQuality() : 75, -1);
}

// The common way in for WriteWebForm and WriteHTML: it decides whether the object appears, exports
// its picture if needed, then hands over to the block for a single question or to the table
// otherwise. The export comes first because WriteWebBlock reads pictureCache while writing its
// cells.
void InputObject::WriteWebObject(HTMLOutputStream& output, DC* dc, int record, bool positioned,
                                 std::vector<const Question*>& writtenQuestions, const String& objectId,
                                 String& pageScript, const String& imageBase, int& imageCounter, Strings& usedFiles)
{
    if (locked || !showInput || IsEmpty() || !IsVisibleFor(record))
        return;
    // The cached name outlives the call, so writing the object for further records does not export
    // the picture again. An export that returned an empty name is tried again next time.
    if ((picture || backgroundPicture) && pictureCache.IsEmpty())
    {
        const String base = imageBase + IntegerText(imageCounter);
        // The object's own picture takes precedence over the background. Background mode 1 is
        // painted into the enlarged rectangle at any opacity; other modes need blending only below
        // full opacity. Dividing by 100.0 keeps the fraction, so 40 becomes 0.4 instead of 0.
        if (picture)
            pictureCache = ExportWebPicture(*this, *picture, base);
        else if (backgroundMode == 1)
            pictureCache = ExportBlendedWebPicture(*this, *backgroundPicture, GetStretchedBackgroundRect(rect),
                                                   opacity / 100.0, base);
        else if (opacity == 100)
            pictureCache = ExportWebPicture(*this, *backgroundPicture, base);
        else
            pictureCache = ExportBlendedWebPicture(*this, *backgroundPicture, backgroundPicture->rect,
                                                   opacity / 100.0, base);
        // Moves on so that the next export builds its file name from another number.
        ++imageCounter;
    }
    if (questions.size() == 1)
        WriteWebBlock(output, dc, record, positioned, writtenQuestions, objectId, pageScript, imageBase, imageCounter,
                      usedFiles);
    else
        WriteWebTable(output, dc, record, positioned, writtenQuestions, objectId, pageScript, imageBase, imageCounter,
                      usedFiles);
}

// Writes the object on its own: the list of written questions starts empty on each call, so a
// question shown by another object is not left out here.
void InputObject::WriteHTML(HTMLOutputStream& html, DC* dc, const String&, int record, int, bool, const String& imageBase,
                            int& counter, Strings& files)
{
    std::vector<const Question*> written;
    String script; // validation lines are not kept outside a form page
    WriteWebObject(html, dc, record, false, written, String(), script, imageBase, counter, files);
}

// Builds an outer table with up to three rows: caption, an inner table with the questions, and
// instruction. The inner table starts with the headers. In a vertical table each row label then
// makes a row and each question a column; otherwise the questions fill the rows in groups of
// blockSize.
void InputObject::WriteWebTable(HTMLOutputStream& output, DC* dc, int record, bool positioned,
                                std::vector<const Question*>& writtenQuestions, const String& objectId,
                                String& pageScript, const String& imageBase, int& imageCounter, Strings& usedFiles)
{
    const int objectWidth = rect.right - rect.left;
    const String itemsCss = FormatCssFontStyle(itemFont.face, itemFont.size, itemFont.style, itemColor);
    // Rows alternate from rowBackground2 at row 0 to rowBackground at row 1, and so on.
    auto rowColour = [&](int r) { return r % 2 == 0 ? rowBackground2 : rowBackground; };
    // Writes the label cell that opens a row, shared by both layouts. The label takes the row's
    // colour when inputBelow is 1 and the title colour otherwise.
    auto labelCell = [&](FixedLabel& rowLabel, int r, const String& text, const String& anchor) {
        String expanded;
        (void)ExpandText(expanded, text, &rowLabel, record, pageIndex, dc);
        const String width =
            fixedLabelWidth ? " width=\"" + IntegerText(WebTablePercent(rowLabel.rect.Width(), objectWidth)) + "%\""
                            : String();
        output.WriteTagWithAttributes("td",
                                      FormatBgColorAttribute(inputBelow == 1 ? rowColour(r) : titleBackground) +
                                          GetCellBorderStyle(rowLabel.GetCssStyle(false), true, true, false, false) +
                                          width,
                                      false);
        // Only rows that stand for questions pass an anchor; its name is a question number, the
        // form of target the instruction links of WriteWebBlock use.
        if (!anchor.IsEmpty())
        {
            output.WriteTagWithAttributes("a", "name=\"" + anchor + "\"", false);
            output.WriteTag("/a", true);
        }
        rowLabel.WriteHTML(output, GetTranslation());
        output.WriteTag("/td", true);
    };
    output.WriteTagWithAttributes("table", GetHTMLTableAttributes(true), true);
    if (captionLabel)
    {
        String expanded;
        (void)ExpandText(expanded, captionText, captionLabel, record, pageIndex, dc);
        output.WriteTagWithAttributes("tr", "valign=\"top\" " + captionLabel->GetStyleAttribute(true), true);
        output.WriteTagWithAttributes("td", FormatBgColorAttribute(titleBackground), false);
        captionLabel->WriteHTML(output, GetTranslation());
        output.WriteTag("/td", true);
        output.WriteTag("/tr", true);
    }
    output.WriteTagWithAttributes("tr", "valign=\"top\"", true);
    output.WriteTag("td", false);
    // The inner table draws its right and bottom lines and its cells their left and top ones. With
    // no cell spacing each grid line thus appears once instead of doubling between neighbours.
    output.WriteTagWithAttributes("table",
                                  "width=\"100%\" cellspacing=\"0\"" + GetCellBorderStyle("", false, false, true, true),
                                  true);
    if (!headers.empty())
    {
        // Null when the first header is not a Label, in which case the row gets no label style.
        const auto* firstHeader = dynamic_cast<const Label*>(headers.front());
        output.WriteTagWithAttributes("tr",
                                      String("valign=\"top\"") + (headerMode != 3 && firstHeader
                                                                      ? " " + firstHeader->GetStyleAttribute(true)
                                                                      : String()),
                                      true);
        // An empty corner cell above the row labels, without which the headers would sit one
        // column too far left.
        if (!rowLabels.empty())
        {
            output.WriteTagWithAttributes(
                "td",
                FormatBgColorAttribute(inputBelow == 1 ? rowBackground : titleBackground) + " width=" +
                    IntegerText(WebTablePercent(rowLabels.front()->rect.Width(), objectWidth)) + "%" +
                    GetCellBorderStyle("", true, true, false, false),
                false);
            output.WriteText(" ");
            output.WriteTag("/td", true);
        }
        const int count = static_cast<int>(headers.size());
        for (int j = 0; j < count; ++j)
        {
            Component* header = headers[static_cast<std::size_t>(j)];
            String base;
            // On a scale the end headers align with the outer edges and the others are centred: of
            // five headers, 0 is left, 1 to 3 are centred and 4 is right. A single header counts
            // as the first and goes left.
            if (IsScale())
                base = j == 0 ? "text-align: left" : j == count - 1 ? "text-align: right" : "text-align: center";
            else if (headerMode == 3)
                base = "text-align: center";
            output.WriteTagWithAttributes("td",
                                          FormatBgColorAttribute(rowBackground) + " width=" +
                                              IntegerText(WebTablePercent(header->rect.Width(), objectWidth)) + "%" +
                                              GetCellBorderStyle(base, true, true, false, false),
                                          false);
            auto* headerLabel = dynamic_cast<Label*>(header);
            auto* headerPicture = dynamic_cast<Media*>(header);
            // A picture is written only in header mode 3 and only for a Media header. On a scale
            // just the two ends show theirs; a picture header in between leaves its cell empty.
            if (headerMode != 3 || (IsScale() && j > 0 && j < count - 1) || !headerPicture)
            {
                // The cache is read by header index, so a header without an exported picture needs
                // a placeholder. If header 1 is a label, its empty entry lets the picture of
                // header 2 land at index 2.
                if (headerMode == 3 && headerPictureCache.GetCount() <= j)
                    headerPictureCache.Add("");
                if (headerLabel)
                    headerLabel->WriteHTML(output, GetTranslation());
            }
            else
            {
                // Exported on the first pass only; later records find the entry already there and
                // reuse the file.
                if (headerPictureCache.GetCount() <= j)
                    headerPictureCache.AddString(
                        ExportWebPicture(*this, *headerPicture, imageBase + IntegerText(imageCounter)));
                const String name = headerPictureCache.GetAt(j);
                if (!name.IsEmpty())
                {
                    output.WriteImage(WebTableImage(name),
                                      File(headerPicture->name.GetName()).GetNameWithoutExtension(),
                                      "width=\"" + IntegerText(headerPicture->width) + "px\" height=\"" +
                                          IntegerText(headerPicture->height) + "px\"");
                    usedFiles.AddString(name);
                    ++imageCounter;
                }
            }
            output.WriteTag("/td", true);
        }
        output.WriteTag("/tr", true);
    }
    // Questions and controls are read with the same index, so the shorter list sets the limit:
    // three questions with two controls give two.
    const int shownCount = static_cast<int>(std::min(shownQuestions.size(), controls.size()));
    if (IsVerticalTable())
    {
        for (int r = 0; r < static_cast<int>(rowLabels.size()); ++r)
        {
            output.WriteTagWithAttributes("tr", "valign=\"top\"", true);
            labelCell(*rowLabels[static_cast<std::size_t>(r)], r, rowTexts.GetAt(r), String());
            for (int i = 0; i < shownCount; ++i)
            {
                output.WriteTagWithAttributes("td",
                                              FormatBgColorAttribute(rowColour(r)) +
                                                  GetCellBorderStyle(itemsCss, true, true, false, false) +
                                                  " align=\"center\"",
                                              false);
                // Passes the row index as onlyElement, so every question is visited once per row,
                // each time for that row's element. The other layout passes -1 and writes a
                // question in a single call.
                WriteWebQuestion(output, record, positioned, *shownQuestions[static_cast<std::size_t>(i)],
                                 *controls[static_cast<std::size_t>(i)], true, r, objectId, pageScript, imageBase,
                                 imageCounter, usedFiles);
                output.WriteTag("/td", true);
            }
            output.WriteTag("/tr", true);
        }
    }
    else
    {
        // At least 1, because the row number and the tests for a row's start and end divide by it.
        // With a block of 2, question index 5 falls in row 2 as its second cell.
        const int block = std::max(blockSize, 1);
        for (int u = 0; u < shownCount; ++u)
        {
            Question& q = *shownQuestions[static_cast<std::size_t>(u)];
            // A question that was already written, here or by another object sharing the list, is
            // not written again.
            if (std::find(writtenQuestions.begin(), writtenQuestions.end(), &q) != writtenQuestions.end())
                continue;
            writtenQuestions.push_back(&q);
            // Counted from 1, with 0 when there is no survey. The row's anchor takes the number of
            // the first question in the block.
            const int n = survey ? survey->IndexOf(&q) + 1 : 0;
            const int r = u / block;
            if (u % block == 0)
            {
                output.WriteTagWithAttributes("tr", "valign=\"top\"", true);
                if (r < static_cast<int>(rowLabels.size()))
                    labelCell(*rowLabels[static_cast<std::size_t>(r)], r, rowTexts.GetAt(r), IntegerText(n));
            }
            // In server mode a scale has one cell for the whole question, which therefore
            // stretches across all header columns.
            String cell = IsScale() && IsServerMode() ? " colspan=\"" + IntegerText(static_cast<int>(headers.size())) + "\""
                                                      : String();
            // The condition groups as closed or itemAlign 1, so closed questions are centred
            // whatever the alignment setting says; itemAlign decides for open ones only.
            cell += q.IsClosed() || itemAlign == 1 ? " align=\"center\"" : itemAlign == 0 ? " align=\"left\"" : " align=\"right\"";
            output.WriteTagWithAttributes("td",
                                          FormatBgColorAttribute(rowColour(r)) +
                                              GetCellBorderStyle(itemsCss, true, true, false, false) + cell,
                                          false);
            WriteWebQuestion(output, record, positioned, q, *controls[static_cast<std::size_t>(u)], true, -1, objectId,
                             pageScript, imageBase, imageCounter, usedFiles);
            output.WriteTag("/td", true);
            if ((u + 1) % block == 0)
                output.WriteTag("/tr", true);
        }
    }
    // Closes the inner table with its cell and row. The outer table stays open for the
    // instruction, which is a row of its own below the questions.
    output.WriteTag("/table", true);
    output.WriteTag("/td", true);
    output.WriteTag("/tr", true);
    if (label)
    {
        output.WriteTagWithAttributes("tr", "valign=\"top\" " + label->GetStyleAttribute(true), true);
        output.WriteTagWithAttributes("td", FormatBgColorAttribute(background) + GetCellBorderStyle("", true, true, false, false),
                                      false);
        label->WriteHTML(output, GetTranslation());
        output.WriteTag("/td", true);
        output.WriteTag("/tr", true);
    }
    output.WriteTag("/table", true);
}
