// Building the question object's children (caption, headers, row labels,
// answer controls, picture, instruction) and placing them on its grid.
#include "forms/question/InputObject.h"

#include "forms/controls/InputCheck.h"
#include "forms/controls/InputChecks.h"
#include "forms/controls/InputCombo.h"
#include "forms/controls/InputCombos.h"
#include "forms/controls/InputDate.h"
#include "forms/controls/InputEdit.h"
#include "forms/controls/InputList.h"
#include "forms/controls/InputSlider.h"
#include "objects/ObjectServices.h"
#include "objects/labels/EscapementLabel.h"
#include "objects/labels/FixedLabel.h"
#include "objects/media/Media.h"
#include "sheets/Sheet.h"

#include "stats/Statistics.h"
#include "survey/files/Dictionary.h"
#include "survey/Question.h"
#include "survey/Survey.h"

#include <algorithm>

namespace
{
// Sheet kind on which an unlocked question gets working arrows and buttons.
constexpr int ScreenFormKind = 5;
// Sheet kind on which sliders drop their screen look.
constexpr int PrintedFormKind = 4;
// Floor for StepFontSize, so repeated shrinking cannot bring a size to zero or below.
constexpr int SmallestTextSize = 3;

// Places count from 0 but are shown from 1. Without a survey the place is -1 and the text becomes
// "0. ".
String InputPlaceText(const Survey* survey, const Question& question)
{
    const int place = survey ? survey->IndexOf(&question) : -1;
    return Variant(place + 1).ToString() + ". ";
}

// Size 4 with step -2 stops at 3, and a following step of 2 gives 5: once the floor is hit,
// stepping back does not restore the old size.
void StepFontSize(Font& font, int step)
{
    font.Copy({font.face, std::max(SmallestTextSize, font.size + step), font.style});
}
} // namespace

// One drop-down for a closed question that takes a single answer; multiple and ordered questions
// go to IsCombos instead.
bool InputObject::IsCombo() const
{
    const Question* first = FirstQuestion();
    return presentation == PresentDropDown && first && first->IsClosed() &&
           (first->GetType() & (TypeMultiple | TypeOrdered)) == 0;
}

bool InputObject::IsCombos() const
{
    const Question* first = FirstQuestion();
    return presentation == PresentDropDown && first && (first->GetType() & (TypeMultiple | TypeOrdered)) != 0;
}

bool InputObject::IsList() const
{
    const Question* first = FirstQuestion();
    return presentation == PresentList && first && first->IsClosed() && first->GetType() != TypeOrdered;
}

bool InputObject::IsScale() const
{
    const Question* first = FirstQuestion();
    return (presentation == PresentScale || presentation == PresentSlider) && first && first->GetType() == TypeScale;
}

bool InputObject::IsOpenField() const
{
    const Question* first = FirstQuestion();
    return first && (first->GetType() & (TypeNumeric | TypeText | TypeCode | TypeDate)) != 0;
}

// The fallback for closed questions: whatever the other closed forms do not claim gets boxes, for
// example a question presented as a scale whose type is not TypeScale. A new presentation must be
// excluded here, or BuildControl will pick boxes first.
bool InputObject::IsChecks() const
{
    return FirstIsClosed() && !IsCombo() && !IsCombos() && !IsList() && !IsScale();
}

// In this table the categories run down as rows and the questions run across as columns, so
// BuildHeaders and BuildRowLabels swap their texts.
bool InputObject::IsVerticalTable() const
{
    return verticalItems != 0 && FirstIsClosed() && (presentation == PresentChecks || presentation == PresentPictograms);
}

// A nonzero setting on the object overrides the number of lines stored with the question.
int InputObject::GetTextLines(const Question& question) const
{
    return textLines != 0 ? textLines : question.GetRecord().NbLignes;
}

void InputObject::StepTextSize(int step)
{
    StepFontSize(titleFont, step);
    StepFontSize(itemFont, step);
    StepFontSize(answerFont, step);
    StepFontSize(font, step);
    if (step < 0)
        Resize(0, 0);
    Invalidate();
}

// arrangedFor takes the same -1 that the columns were just fitted with, replacing the NotArranged
// mark left by RebuildChildren.
void InputObject::Layout(DC& dc)
{
    FitCheckColumns(dc, -1);
    arrangedFor = -1;
}

// The base class must finish first, because showText is derived from the text after editing.
// Emptying the instruction therefore hides it at the next build.
void InputObject::EndEdit(InPlaceEditor& editor)
{
    LegendObject::EndEdit(editor);
    showText = GetText().IsEmpty() ? 0 : 1;
}

// A single question supplies its own instruction. A group whose headers show only numbers
// (headerMode 2) gets a key to them, such as "Yes (1), No (2)."; other groups get an empty text.
void InputObject::GetAutomaticText(String& text) const
{
    text.Clear();
    if (questions.size() == 1)
    {
        text = questions.front()->GetInstruction();
        return;
    }
    if (questions.size() > 1 && FirstIsClosed() && showInput != 0 &&
        (presentation == PresentChecks || presentation == PresentPictograms) && headerMode == 2)
    {
        const Strings labels = GetCategoryLabels(*questions.front());
        for (int j = 0; j < labels.GetCount(); ++j)
        {
            if (j > 0)
                text += ", ";
            text += labels.GetAt(j) + " (" + Variant(j + 1).ToString() + ")";
        }
        text += ".";
    }
}

void InputObject::GetDefaultText(String& text) const
{
    text = Literal("<taper ici la consigne>");
}

std::unique_ptr<Label> InputObject::MakeLabel()
{
    return LegendObject::MakeLabel();
}

// With everything shown, place 4 gives "5. Q5 - label"; with labelMode 0 the dash goes too,
// leaving "5. Q5". With all parts off the result is empty and BuildRowLabels makes no row for it.
String InputObject::RowText(const Question& question, int place) const
{
    String text;
    if (showNumber != 0)
        text += Variant(place + 1).ToString() + ". ";
    if (showVariable != 0)
    {
        text += question.GetName();
        if (labelMode != 0)
            text += " - ";
    }
    if (labelMode != 0)
        text += question.GetGroupRowLabel(GetTranslation());
    return text;
}

// One question is captioned with its number, name and label, a group with the label of the group
// its first question belongs to. When neither gives text, the list of names is the last resort, if
// showVariable allows it.
std::unique_ptr<FixedLabel> InputObject::BuildCaption()
{
    captionText.Clear();
    if (showTitle == 0)
        return nullptr;
    const Translation* tr = GetTranslation();
    if (questions.size() == 1)
    {
        const Question& q = *questions.front();
        if (showNumber != 0)
            captionText += InputPlaceText(survey, q);
        if (showVariable != 0)
        {
            captionText += q.GetName();
            if (labelMode != 0)
                captionText += " - ";
        }
        if (labelMode == 1)
            captionText += q.GetLabel(tr);
        else if (labelMode == 2)
        {
            // A question without a short label falls back to its full one.
            const String shortLabel = q.GetShortLabel(tr);
            captionText += shortLabel.IsEmpty() ? q.GetLabel(tr) : shortLabel;
        }
    }
    else if (questions.size() > 1 && labelMode != 0 && survey)
    {
        if (const grouperec* group = survey->FindGroupOfQuestion(questions.front(), false))
            captionText = survey->GetGroupLabel(*group, tr);
    }
    // This also serves an object with no questions at all, which is what lets RebuildChildren show
    // placeholder names.
    if (captionText.IsEmpty() && showVariable != 0)
        for (int i = 0; i < names.GetCount(); ++i)
            captionText += (i > 0 ? ", " : "") + names.GetAt(i);
    if (captionText.IsEmpty())
    {
        // The setting itself is switched off, so later builds return early until something sets
        // showTitle again, as RebuildChildren does.
        showTitle = 0;
        return nullptr;
    }
    auto caption =
        std::make_unique<FixedLabel>(fixedLabelWidth != 0 && inputBelow == 0 ? labelWidth : 0, titleAlign, true);
    caption->font.Copy(titleFont);
    caption->colour = titleColor;
    String expanded;
    // The label is filled here only when ExpandText returns false; on true, the text is left to
    // that call, which received the label.
    if (!ExpandText(expanded, captionText, caption.get(), -1, pageIndex, nullptr))
        caption->SetText(expanded, nullptr);
    return caption;
}

// Besides the headers this sets blockSize, the number of questions per row, which BuildRowLabels
// and PlaceChildren read. It must therefore run before them, even when no header results.
std::vector<std::unique_ptr<Component>> InputObject::BuildHeaders()
{
    blockSize = 1;
    std::vector<std::unique_ptr<Component>> built;
    if (showInput == 0 || questions.size() <= 1)
        return built;
    const Question& first = *questions.front();
    const Translation* tr = GetTranslation();
    if (first.IsClosed() && (presentation == PresentChecks || presentation == PresentPictograms ||
                             presentation == PresentScale || presentation == PresentSlider))
    {
        Strings texts;
        if (IsVerticalTable())
            for (const Question* q : shownQuestions)
                texts.AddString(RowText(*q, survey ? survey->IndexOf(q) : -1));
        else
            texts = GetCategoryLabels(first);
        Strings files;
        if (headerMode == 3)
            GetPictogramFiles(files);
        const int count = texts.GetCount();
        for (int j = 0; j < count; ++j)
        {
            // headerMode 2 prints the column's number counted from 1; GetAutomaticText uses the
            // same numbering in its key.
            const String text = headerMode == 2 ? Variant(j + 1).ToString() : texts.GetAt(j);
            // On a scale only the two ends carry text or a picture. The columns between get empty
            // labels, so there is still one header per category.
            const bool end = j == 0 || j == count - 1;
            std::unique_ptr<Label> header;
            if (IsScale() && !end)
                header = std::make_unique<Label>(1, false, false);
            else if (headerMode == 3)
            {
                // A pictogram is not a Label, so it goes straight into the list and skips the
                // font, colour and text set below.
                built.push_back(BuildPictogram(files, j, nullptr));
                continue;
            }
            else if (headerMode == 1)
                header = std::make_unique<EscapementLabel>(-900, 1);
            else
                header = std::make_unique<Label>(IsScale() ? (j == 0 ? 0 : 2) : 1, false, false);
            header->font.Copy(itemFont);
            header->colour = itemColor;
            if (!(IsScale() && !end))
                header->SetText(text, tr);
            built.push_back(std::move(header));
        }
        headerPictureCache.RemoveAll();
        return built;
    }
    // Numeric questions form a table when they carry column labels. Four questions labelled Men,
    // Women, Men, Women give two headers and a blockSize of 2, hence two rows of two fields.
    if (first.GetType() == TypeNumeric)
    {
        Strings distinct;
        Strings keys;
        for (const Question* q : questions)
        {
            const String text = q->GetGroupColumnLabel(tr);
            // Labels differing only in case or accents count as one column, and the spelling met
            // first is displayed.
            const String key = text.ToLowerNoAccents();
            if (text.IsEmpty() || keys.IndexOf(key, true) >= 0)
                continue;
            keys.AddString(key);
            distinct.AddString(text);
        }
        // blockSize stays 1 without labels. At 0 the loop in BuildRowLabels would never advance
        // and PlaceChildren would divide by zero.
        if (distinct.GetCount() > 0)
            blockSize = distinct.GetCount();
        for (int j = 0; j < distinct.GetCount(); ++j)
        {
            auto header = std::make_unique<Label>(itemAlign, false, false);
            header->font.Copy(itemFont);
            header->colour = itemColor;
            header->SetText(distinct.GetAt(j), nullptr);
            built.push_back(std::move(header));
        }
    }
    return built;
}

// A lone question gets no row label, since its caption already names it. In a vertical table the
// rows are the categories of the first question.
std::vector<std::unique_ptr<FixedLabel>> InputObject::BuildRowLabels()
{
    rowTexts.RemoveAll();
    std::vector<std::unique_ptr<FixedLabel>> built;
    if (showInput == 0 || questions.size() < 2)
        return built;
    Strings texts;
    if (IsVerticalTable())
        texts = GetCategoryLabels(*questions.front());
    else
        for (std::size_t i = 0; i < shownQuestions.size(); i += static_cast<std::size_t>(blockSize))
        {
            const Question& q = *shownQuestions[i];
            const String text = RowText(q, survey ? survey->IndexOf(&q) : -1);
            if (!text.IsEmpty())
                texts.AddString(text);
        }
    for (int k = 0; k < texts.GetCount(); ++k)
    {
        auto row = std::make_unique<FixedLabel>(fixedLabelWidth != 0 ? labelWidth : 0, titleAlign, true);
        // With the answers below the caption, rows look like items; beside it, they take the
        // title's look.
        row->font.Copy(inputBelow != 0 ? itemFont : titleFont);
        row->colour = inputBelow != 0 ? itemColor : titleColor;
        String expanded;
        if (!ExpandText(expanded, texts.GetAt(k), row.get(), -1, pageIndex, nullptr))
            row->SetText(expanded, nullptr);
        // The text is kept as it was before expansion, at the same index as its label.
        rowTexts.AddString(texts.GetAt(k));
        built.push_back(std::move(row));
    }
    return built;
}

std::unique_ptr<InputItem> InputObject::BuildChecks(Question& question, bool hasHeaders)
{
    auto checks = std::make_unique<InputChecks>(&question, GetTranslation(), numberItems != 0, dynamicItems != 0);
    Strings files;
    if (presentation == PresentPictograms)
        GetPictogramFiles(files);
    const bool several = (question.GetType() & (TypeMultiple | TypeOrdered)) != 0;
    const Sheet* form = GetFormSheet();
    // Ordered questions always show ranks; others follow the form's tick mode, or a plain tick
    // when there is no form.
    const int markStyle = question.GetType() == TypeOrdered ? MarkRank : form ? form->tickMode : MarkTick;
    for (int i = 0; i < question.GetModalityCount(); ++i)
    {
        // Shape 1 picks by question type: square when several answers are allowed, round for a
        // single one. Pictogram and framed presentations override any shape below.
        int shape = boxShape == 1 ? (several ? CheckSquare : CheckRound) : boxShape;
        std::unique_ptr<Media> image;
        if (presentation == PresentPictograms)
        {
            shape = CheckPicture;
            image = BuildPictogram(files, i, nullptr);
        }
        else if (presentation == PresentFramed)
            shape = CheckFramed;
        // With headers present the boxes lose their captions, because headers or row labels
        // already name the categories.
        auto check = std::make_unique<InputCheck>(shape, std::move(image), hasHeaders ? CaptionNone : textPosition,
                                                  boxSize, lineColor, boxBackground, markStyle,
                                                  question.GetPositions());
        check->SetText(checks->GetCaption(i), nullptr);
        check->font.Copy(itemFont);
        check->colour = itemColor;
        check->answerFont.Copy(answerFont);
        check->markColour = answerColor;
        check->shadow = shadow != 0;
        checks->AddCheck(std::move(check));
    }
    itemPictureCache.RemoveAll();
    return checks;
}

// Makes one drop-down per possible answer and lays them out in a grid. Five answers in two columns
// need (5 - 1) / 2 + 1 = 3 rows; answer 3 lands in row 0, column 1 when filling downwards
// (arrangement 1), and in row 1, column 1 otherwise.
std::unique_ptr<InputItem> InputObject::BuildCombos(Question& question, int headerCount)
{
    auto combos = std::make_unique<InputCombos>(&question, GetTranslation(), numberItems != 0);
    const bool arrow = locked == 0 && sheet && sheet->GetKind() == ScreenFormKind;
    const int c = headerCount > 0 ? headerCount : std::max(columns, 1);
    // At least one drop-down is made, which also keeps the row count from falling to 0.
    const int answers = std::max(question.GetPositions(), 1);
    const int r = (answers - 1) / c + 1;
    std::vector<bool> used(static_cast<std::size_t>(r * c), false);
    for (int i = 0; i < answers; ++i)
    {
        const int row = arrangement == 1 ? i % r : i / c;
        const int column = arrangement == 1 ? i / r : i % c;
        auto part = std::make_unique<InputCombo>(&question, GetTranslation(), numberItems != 0, dynamicItems != 0,
                                                 arrow, arrangement == 2);
        part->font.Copy(answerFont);
        part->colour = answerColor;
        part->shadow = shadow != 0;
        combos->AddCell(row, column, std::move(part));
        used[static_cast<std::size_t>(row * c + column)] = true;
    }
    // Cells left over, one in the example of five answers, receive empty labels so that the grid
    // has no holes.
    for (int cell = 0; cell < r * c; ++cell)
        if (!used[static_cast<std::size_t>(cell)])
            combos->AddCell(cell / c, cell % c, std::make_unique<Label>(0, false, false));
    // Columns beyond the number of answers are left out: three answers in four columns register 0
    // to 2 only.
    if (headerCount == 0)
        for (int column = 0; column < std::min(c, answers); ++column)
            combos->GetGrid().AddIndex(column);
    return combos;
}

// Pictograms, a vertical slider, names and a chosen caption position apply only to a lone
// question. In a group the sliders stay horizontal, one under another, beneath the shared headers.
std::unique_ptr<InputItem> InputObject::BuildScale(Question& question)
{
    const bool single = questions.size() == 1;
    std::vector<std::unique_ptr<Media>> images;
    if (presentation == PresentSlider && single)
    {
        Strings files;
        GetPictogramFiles(files);
        for (int i = 0; i < question.GetModalityCount(); ++i)
            images.push_back(BuildPictogram(files, i, nullptr));
    }
    const int captionPosition = single ? textPosition : 0;
    // A length of 0 stands for a slider whose length is not fixed.
    const int length = fixedSliderLength != 0 ? sliderLength : 0;
    std::unique_ptr<InputSlider> slider;
    if (sliderVertical != 0 && single)
        slider = std::make_unique<InputVSlider>(&question, GetTranslation(), numberItems != 0, captionPosition, boxSize,
                                                itemFont, lineColor, sliderTicks != 0, sliderNames != 0 && single,
                                                length, std::move(images));
    else
        slider = std::make_unique<InputHSlider>(&question, GetTranslation(), numberItems != 0, captionPosition, boxSize,
                                                itemFont, lineColor, sliderTicks != 0, sliderNames != 0 && single,
                                                length, std::move(images));
    slider->colour = itemColor;
    slider->answerColour = answerColor;
    // Without a sheet the slider keeps its screen look.
    slider->screenLook = !(sheet && sheet->GetKind() == PrintedFormKind);
    return slider;
}

std::unique_ptr<InputItem> InputObject::BuildOpenField(Question& question)
{
    const unsigned type = question.GetType();
    // Width and line count are raised to at least 1, so a question with no stored size still gets
    // a usable field.
    const int characters = std::max(question.GetEntryWidth(false), 1);
    const int lines = std::max(type == TypeText ? GetTextLines(question) : 1, 1);
    bool fixedWidth = true;
    if (type == TypeText)
        fixedWidth = question.GetRecord().NbCarLigne > 0;
    else if (type == TypeCode)
        fixedWidth = question.GetEntryWidth(false) != 0;
    const bool button = locked == 0 && sheet && sheet->GetKind() == ScreenFormKind;
    std::unique_ptr<InputEdit> edit;
    if (type == TypeDate)
    {
        edit = std::make_unique<InputDate>(&question, characters, lines, textPresentation, answerAlign, fixedWidth,
                                           button);
        edit->pattern = question.GetRecord().Format.ToString();
    }
    else
    {
        // Stays null unless the question is a code with a file, lists are enabled and the study
        // has statistics. The dictionary is obtained from the study's statistics as a plain
        // pointer, not created for this field.
        Dictionary* codeList = nullptr;
        const String codes = question.GetRecord().FichierCodes.ToString();
        if (type == TypeCode && !codes.IsEmpty() && useCodeList != 0 && study && study->GetStatistics())
            codeList = study->GetStatistics()->GetDictionaries().Get(File(study->ResolvePath(codes)), false);
        edit = std::make_unique<InputEdit>(&question, characters, lines, textPresentation, answerAlign, fixedWidth,
                                           button, codeList);
    }
    const Sheet* form = GetFormSheet();
    edit->font.Copy(answerFont);
    edit->colour = answerColor;
    edit->shadow = shadow != 0;
    edit->noCarriageReturn = form && form->noReturnInTexts;
    edit->lineColour = lineColor;
    edit->fillColour = boxBackground;
    return edit;
}

// The kind is chosen from the object's first question, not from the one passed in, so all
// questions of a group get the same kind of control. Null is returned when no kind fits.
std::unique_ptr<InputItem> InputObject::BuildControl(Question& question, bool hasHeaders)
{
    if (IsChecks())
        return BuildChecks(question, hasHeaders);
    if (IsCombo())
    {
        const bool arrow = locked == 0 && sheet && sheet->GetKind() == ScreenFormKind;
        auto combo = std::make_unique<InputCombo>(&question, GetTranslation(), numberItems != 0, dynamicItems != 0,
                                                  arrow, arrangement == 2);
        combo->font.Copy(answerFont);
        combo->colour = answerColor;
        combo->shadow = shadow != 0;
        return combo;
    }
    // The header count is available here only because BuildOnce lists the headers before building
    // the controls.
    if (IsCombos())
        return BuildCombos(question, static_cast<int>(headers.size()));
    if (IsList())
    {
        auto list = std::make_unique<InputList>(&question, GetTranslation(), numberItems != 0, dynamicItems != 0,
                                                arrangement == 2);
        list->font.Copy(answerFont);
        list->colour = answerColor;
        list->shadow = shadow != 0;
        return list;
    }
    if (IsScale())
        return BuildScale(question);
    if (IsOpenField())
        return BuildOpenField(question);
    return nullptr;
}

// The order of shownQuestions is kept because data entry pairs controls and questions by index.
std::vector<std::unique_ptr<InputItem>> InputObject::BuildControls()
{
    std::vector<std::unique_ptr<InputItem>> built;
    if (showInput == 0)
        return built;
    for (Question* q : shownQuestions)
        if (auto control = BuildControl(*q, !headers.empty()))
            built.push_back(std::move(control));
    return built;
}

// A file set on the object is used alone. Otherwise the first question's name is tried with each
// extension in turn, so Q1.bmp wins over Q1.jpg when both exist.
std::unique_ptr<FixedMedia> InputObject::BuildPicture()
{
    // Cleared before the early returns, so that hiding the picture also drops the cached one.
    pictureCache.Clear();
    if (showMedia == 0 || !study)
        return nullptr;
    String path;
    if (!mediaFile.IsEmpty())
        path = study->ResolvePath(mediaFile);
    else if (const Question* first = FirstQuestion())
        for (const char* extension : {".bmp", ".gif", ".jpg", ".png", ".tif", ".wmf", ".emf"})
        {
            path = study->ResolvePath(first->GetName() + extension);
            if (!path.IsEmpty())
                break;
        }
    if (path.IsEmpty())
        return nullptr;
    // 0 means no fixed width; a background picture (mediaPosition 2) never gets one.
    const int width = fixedMediaWidth != 0 && mediaPosition != 2 ? std::max(mediaWidth, 0) : 0;
    return std::make_unique<FixedMedia>(File(path), study->GetMedias(), width);
}

// Marks the arrangement as outdated, then builds. If nothing results, the settings are changed to
// show the names and a second build follows, so the object does not stay without children.
void InputObject::RebuildChildren()
{
    ++rebuildCount;
    arrangedFor = NotArranged;
    // While rebuilding for a single observation an empty result is accepted, since the fallback
    // below would change the object's settings for good.
    if (BuildOnce() || singleObservationRebuild)
        return;
    // Nothing to show: show the names instead, once.
    showVariable = 1;
    // The first build may have switched this off, and BuildCaption returns before reading any name
    // while it is 0.
    showTitle = 1;
    if (names.GetCount() == 0)
        names.AddString("???");
    // Blank names are replaced too, as a caption made of nothing would be dropped again.
    Strings filled;
    for (int i = 0; i < names.GetCount(); ++i)
        filled.AddString(names.GetAt(i).IsEmpty() ? String("???") : names.GetAt(i));
    names = filled;
    (void)BuildOnce();
}

// Builds the parts detached, then places them all at once. The cursors have to be read before
// RemoveAll takes the old controls away.
bool InputObject::BuildOnce()
{
    // A rebuild while the question is entered keeps the keyboard's category cursor.
    std::vector<int> cursors;
    for (const InputItem* control : controls)
        cursors.push_back(control->categoryCursor);
    RemoveAll();
    equalColumns.clear();
    ClearChildViews();
    std::unique_ptr<FixedLabel> caption = BuildCaption();
    std::vector<std::unique_ptr<Component>> builtHeaders = BuildHeaders();
    // Lent to the builders only: BuildControls needs to know whether headers exist and how many.
    // The list is emptied again below, and PlaceChildren refills it with the placed headers.
    for (const auto& header : builtHeaders)
        headers.push_back(header.get());
    std::vector<std::unique_ptr<FixedLabel>> builtRows = BuildRowLabels();
    std::vector<std::unique_ptr<InputItem>> builtControls = BuildControls();
    headers.clear();
    std::unique_ptr<Label> text = showText != 0 ? MakeLabel() : nullptr;
    std::unique_ptr<FixedMedia> builtPicture = BuildPicture();
    PlaceChildren(std::move(caption), std::move(builtHeaders), std::move(builtRows), std::move(builtControls),
                  std::move(text), std::move(builtPicture));
    // Cursors return by position; if there are now more controls than before, the extra ones keep
    // their own.
    for (std::size_t k = 0; k < controls.size() && k < cursors.size(); ++k)
        controls[k]->categoryCursor = cursors[k];
    // A background picture is not added as a child, so an object with nothing else counts as empty
    // here.
    return GetChildCount() > 0;
}

// Hands each part to AddComponent and keeps only plain pointers to the placed ones. R and C give
// the next answer row and the first answer column, PR and PC the picture's cell, RS and CS the
// rows and columns one control covers.
void InputObject::PlaceChildren(std::unique_ptr<FixedLabel> caption,
                                std::vector<std::unique_ptr<Component>> builtHeaders,
                                std::vector<std::unique_ptr<FixedLabel>> builtRows,
                                std::vector<std::unique_ptr<InputItem>> builtControls, std::unique_ptr<Label> text,
                                std::unique_ptr<FixedMedia> builtPicture)
{
    // Dropped on every build, or a picture that was removed or moved out of the background would
    // remain.
    backgroundPicture.reset();
    std::unique_ptr<FixedMedia> placedPicture;
    if (builtPicture && mediaPosition == 2)
        backgroundPicture = std::move(builtPicture);
    else
        placedPicture = std::move(builtPicture);
    const bool hasRows = !builtRows.empty();
    const bool hasPicture = placedPicture != nullptr;
    int R = 0;
    int PR = 0;
    int PC = 0;
    if (caption)
    {
        // Beside the answers, the caption covers the row label column as well as the picture
        // column when both exist.
        const int span = inputBelow != 0 ? 0 : (hasRows && hasPicture ? 2 : 1);
        captionLabel = static_cast<FixedLabel*>(AddComponent(std::move(caption), 0, 0, 1, span));
        captionLabel->align = AlignTop;
        if (inputBelow != 0)
        {
            R = 1;
            PR = 1;
        }
        else if (mediaPosition == 0)
            PR = 1;
        if (inputBelow == 0 && mediaPosition == 1)
            PC = 1;
    }
    // The answers start one row lower, leaving the row above them to the picture.
    if (hasPicture && mediaPosition == 1)
        ++R;
    const bool pictureLeft = hasPicture && mediaPosition == 0;
    // Column C - 1 holds the row labels, so C is at least 1 whenever there are rows. With a
    // picture on the left as well, the picture takes column 0, the labels 1 and the answers start
    // at 2.
    int C = ((inputBelow == 0 && captionLabel) || pictureLeft || hasRows) ? 1 : 0;
    if (hasRows && pictureLeft)
        ++C;
    int RS = 1;
    int CS = 1;
    const bool scale = IsScale();
    if (!builtHeaders.empty())
    {
        const int count = static_cast<int>(builtHeaders.size());
        for (int j = 0; j < count; ++j)
        {
            Component* header = AddComponent(std::move(builtHeaders[static_cast<std::size_t>(j)]), R, C + j, 1, 1);
            header->align = AlignBottom;
            if (scale && j == 0)
                header->align |= AlignLeft;
            if (scale && j == count - 1)
                header->align |= AlignRight;
            AddIndex(C + j);
            headers.push_back(header);
        }
        // Occupies the corner above the row labels, with the same width as they have.
        if (hasRows)
            headerFiller = AddComponent(
                std::make_unique<FixedLabel>(fixedLabelWidth != 0 ? labelWidth : 0, 0, true), R, C - 1, 1, 1);
        ++R;
        // Under category headers one control spans them all: five headers give a CS of 5. With a
        // larger blockSize each field sits under its own header and CS stays 1.
        if (blockSize == 1)
            CS = count;
    }
    else if (captionLabel && hasRows && R == 0)
        R = 1;
    const int controlCount = static_cast<int>(builtControls.size());
    // A caption over a left picture needs two rows. One control starting at row 0 gives 1 + 0 < 1
    // + 1, so it spans both and the picture can stand beside its lower half.
    if (pictureLeft && controlCount / blockSize + R < PR + 1)
        RS = 2;
    auto placeControl = [&](std::unique_ptr<InputItem> control, int row, int column, int rowSpan, int columnSpan) {
        // The type is tested before the move, after which control is empty.
        const bool multiPart = dynamic_cast<InputChecks*>(control.get()) || dynamic_cast<InputCombos*>(control.get());
        InputItem* placed = static_cast<InputItem*>(AddComponent(std::move(control), row, column, rowSpan, columnSpan));
        if (multiPart)
            placed->margins = {0, 0, 0, 0};
        controls.push_back(placed);
        return placed;
    };
    if (IsVerticalTable())
    {
        for (std::size_t k = 0; k < builtRows.size(); ++k)
            rowLabels.push_back(static_cast<FixedLabel*>(
                AddComponent(std::move(builtRows[k]), R + static_cast<int>(k) * RS, C - 1, RS, 1)));
        // Each question's control runs down beside all the categories: four rows of height 1 give
        // it a span of 4. The minimum of 1 keeps the span valid without row labels.
        RS *= std::max(static_cast<int>(rowLabels.size()), 1);
        for (int i = 0; i < controlCount; ++i)
            placeControl(std::move(builtControls[static_cast<std::size_t>(i)]), R, C + i, RS, 1)->align = AlignTop;
        R += RS;
    }
    else
    {
        // Each pass fills one row with up to blockSize controls: six controls in blocks of 2 take
        // three rows. The last row may be shorter.
        for (int i = 0; i < controlCount; i += blockSize)
        {
            const std::size_t rowIndex = static_cast<std::size_t>(i / blockSize);
            if (rowIndex < builtRows.size())
                rowLabels.push_back(
                    static_cast<FixedLabel*>(AddComponent(std::move(builtRows[rowIndex]), R, C - 1, RS, 1)));
            for (int k = 0; k < blockSize && i + k < controlCount; ++k)
            {
                InputItem* control =
                    placeControl(std::move(builtControls[static_cast<std::size_t>(i + k)]), R, C + k, RS, CS);
                control->align = AlignTop;
                // An itemAlign of 0 adds left and 2 adds right; other values leave only the top
                // alignment, as do scales.
                if (!scale && itemAlign == 0)
                    control->align |= AlignLeft;
                if (!scale && itemAlign == 2)
                    control->align |= AlignRight;
            }
            R += RS;
        }
    }
    // B becomes the first row below the picture, or stays at PR when there is none.
    int B = PR;
    if (hasPicture)
    {
        // A picture on the left stretches over the answer rows from PR down, and covers at least
        // one row.
        const int H = mediaPosition == 0 && R - PR >= 1 ? R - PR : 1;
        picture = static_cast<FixedMedia*>(AddComponent(std::move(placedPicture), PR, PC, H, 1));
        B = PR + H;
    }
    if (text)
    {
        // The instruction goes below whichever reaches lower, the picture or the answers, so it
        // overlaps neither.
        label = static_cast<Label*>(AddComponent(std::move(text), std::max(B, R), 0, 1, 0));
        label->align = AlignTop;
    }
}
