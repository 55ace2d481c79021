#include "objects/drawn/Title.h"

#include "objects/ObjectServices.h"
#include "objects/RenderFlags.h"
#include "objects/labels/Label.h"
#include "ui/draw/DC.h"
#include "ui/texts/Translation.h"
#include "html/HTMLOutputStream.h"

#include "core/io/InputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/xml/XMLWriter.h"
#include "script/samples/ConditionText.h"
#include "script/samples/SampleConditions.h"
#include "survey/Question.h"
#include "survey/Survey.h"

#include <algorithm>

namespace
{
bool HasFilter(const titrerec& part)
{
    return part.Restriction.has_value() &&
           (!part.Restriction->conditions.empty() || HasText(part.Restriction->Basic));
}

bool HasLabelText(const Label* label)
{
    return label && !label->GetText().IsEmpty();
}
} // namespace

TitleObject::TitleObject(ObjectSheet* sheet, int partId, const String& variable, int index)
    : Object(sheet, KindTitle), font1("Arial", 14, 1), font2("Arial", 10, 2), partId(partId), variable(variable),
      index(index)
{
}

TitleObject::~TitleObject() = default;

void TitleObject::Layout(DC& dc)
{
    for (Label* label : {titleLabel, instructionLabel})
        if (label)
            label->wrap = rect.left < rect.right;
    const int before = rect.bottom;
    Object::Layout(dc);
    if (HasRichText() && rect.bottom < before && instructionLabel)
    {
        const int grow = before - rect.bottom;
        rect.bottom = before;
        instructionLabel->cell.bottom += grow;
    }
}

void TitleObject::ReloadFromQuestion()
{
    if (!part || !HasText(part->Style))
        return;
    // The part's own presentation, when it holds a title element.
    String settings = *part->Style;
    BufferInputStream input(settings);
    XMLPropertyReader reader(input);
    (void)reader.ReadDeclaration();
    while (reader.ReadNode())
        if (reader.GetStartName().Compare("title", false) == 0)
        {
            const String ownId = id;
            (void)ReadXML(reader, false);
            id = ownId;
            Invalidate();
            return;
        }
}

void TitleObject::Recompute()
{
    part = nullptr;
    if (!survey)
        return;
    if (partId != 0)
        part = survey->FindPartById(partId);
    else
    {
        const Question* question = variable.IsEmpty() ? nullptr : survey->FindQuestion(variable);
        if (question || variable.IsEmpty())
        {
            const std::vector<const titrerec*> parts = survey->GetPartsAt(question, true);
            if (index >= 0 && index < static_cast<int>(parts.size()))
                part = parts[static_cast<std::size_t>(index)];
        }
    }
    variable.Clear();
    if (part && part->Premiere >= 0 && part->Premiere < survey->GetQuestionCount())
        variable = survey->GetQuestion(part->Premiere)->GetName();
}

void TitleObject::ApplyDefaultStyle()
{
    if (const Object* standard = sheet ? sheet->GetDefaultObject(KindTitle) : nullptr; standard && standard != this)
        CopyStyle(*standard);
}

void TitleObject::GetQuestionCaption(String& caption) const
{
    caption = part ? Variant(part->Id).ToString() : String();
}

std::unique_ptr<Label> TitleObject::MakeTitleLabel()
{
    labelText.Clear();
    if (showLabel == 0)
        return nullptr;
    const Translation* translation = study ? study->GetTranslation() : nullptr;
    labelText = part && survey ? survey->GetPartLabel(*part, translation) : Variant(partId).ToString();
    auto label = std::make_unique<Label>(align1, true, false);
    label->SetText(labelText, translation);
    String expanded;
    (void)ExpandText(expanded, labelText, label.get(), -1, -1, nullptr);
    label->font.Copy(font1);
    label->colour = colour1;
    return label;
}

std::unique_ptr<Label> TitleObject::MakeInstructionLabel()
{
    instructionText.Clear();
    if (showInstruction == 0 || !part || !survey)
        return nullptr;
    const Translation* translation = study ? study->GetTranslation() : nullptr;
    instructionText = survey->GetPartInstruction(*part, translation);
    if (instructionText.IsEmpty())
        return nullptr;
    auto label = std::make_unique<Label>(align2, true, true);
    label->SetText(instructionText, translation);
    String expanded;
    (void)ExpandText(expanded, instructionText, label.get(), -1, -1, nullptr);
    label->font.Copy(font2);
    label->colour = colour2;
    return label;
}

void TitleObject::BuildChildren()
{
    // A second round when neither text shows: the display switches to the one that has a text.
    for (int round = 0; round < 2; ++round)
    {
        RemoveAll();
        titleLabel = nullptr;
        instructionLabel = nullptr;
        std::unique_ptr<Label> title = MakeTitleLabel();
        std::unique_ptr<Label> instruction = MakeInstructionLabel();
        const bool empty = labelText.IsEmpty() && instructionText.IsEmpty();
        if (title)
            titleLabel = static_cast<Label*>(AddComponent(std::move(title), 0, 0, 1, 1));
        if (instruction)
            instructionLabel = static_cast<Label*>(AddComponent(std::move(instruction), titleLabel ? 1 : 0, 0, 1, 1));
        if (!empty || round == 1)
            return;
        const Translation* translation = study ? study->GetTranslation() : nullptr;
        const bool labelShown = !part || !survey || !survey->GetPartLabel(*part, translation).IsEmpty() ||
                                survey->GetPartInstruction(*part, translation).IsEmpty();
        showLabel = labelShown ? 1 : 0;
        showInstruction = labelShown ? 0 : 1;
    }
}

bool TitleObject::HasRichText() const
{
    if (titleLabel)
        return false;
    return !instructionLabel || instructionLabel->isHtml;
}

bool TitleObject::IsVisibleFor(int record) const
{
    if (!HasLabelText(titleLabel) && !HasLabelText(instructionLabel))
        return false;
    const bool browserDecides = IsOutputRendering() && IsScriptVisibility();
    if (!browserDecides && survey && survey->IsValidRecord(record) && sheet && sheet->FollowsRouting() && part &&
        HasFilter(*part) && !survey->RecordMatchesSample(*part->Restriction, record))
        return false;
    return Object::IsVisibleFor(record);
}

bool TitleObject::HasSimpleVisibility(SampleConditions& conditions) const
{
    if (part && survey && HasFilter(*part))
        return conditions.Parse(*survey, ConditionToExpression(*survey, *part->Restriction));
    return Object::HasSimpleVisibility(conditions);
}

void TitleObject::PaintLabelCell(DC& dc, Label& label, const String& text, int background, int record)
{
    String expanded;
    (void)ExpandText(expanded, text, &label, record, pageIndex, nullptr);
    DrawFrame(dc, rect, label.cell, background, true, -1);
}

void TitleObject::PaintFor(DC& dc, int record)
{
    if (!IsVisibleFor(record))
        return;
    if (titleLabel)
        PaintLabelCell(dc, *titleLabel, labelText, background1, record);
    if (instructionLabel)
        PaintLabelCell(dc, *instructionLabel, instructionText, background2, record);
    Paint(dc);
    DrawBorder(dc, rect);
    DrawHandles(dc);
    if (!part)
        EraseBackground(dc);
}

void TitleObject::WriteLabelRow(HTMLOutputStream& html, DC* dc, Label& label, const String& text, int background,
                                int record, int page)
{
    String expanded;
    (void)ExpandText(expanded, text, &label, record, page, dc);
    html.WriteTagWithAttributes("tr", "valign=\"top\" " + label.GetStyleAttribute(false), true);
    html.WriteTagWithAttributes("td", FormatBgColorAttribute(background), false);
    label.WriteHTML(html, study ? study->GetTranslation() : nullptr);
    html.WriteTag("/td", true);
    html.WriteTag("/tr", true);
}

void TitleObject::WriteHTML(HTMLOutputStream& html, DC* dc, const String&, int record, int page, bool fillCell,
                            const String&, int&, Strings&)
{
    if (!part || !IsVisibleFor(record))
        return;
    html.WriteTagWithAttributes("table", GetHTMLTableAttributes(fillCell), true);
    if (titleLabel)
        WriteLabelRow(html, dc, *titleLabel, labelText, background1, record, page);
    if (instructionLabel)
        WriteLabelRow(html, dc, *instructionLabel, instructionText, background2, record, page);
    html.WriteTag("/table", true);
}

void TitleObject::WriteFormXML(XMLWriter& writer, int record, int page)
{
    if (!IsVisibleFor(record))
        return;
    String text;
    if (titleLabel)
    {
        (void)ExpandText(text, labelText, nullptr, -1, page, nullptr);
        writer.SetAttributeString("text", text);
        writer.WriteEmptyElement("title");
    }
    if (instructionLabel)
    {
        (void)ExpandText(text, instructionText, nullptr, -1, page, nullptr);
        writer.SetAttributeString("text", text);
        writer.WriteEmptyElement("instruction");
    }
}

String TitleObject::GetHeadingText() const
{
    return FirstLabelText({titleLabel, instructionLabel});
}

void TitleObject::GetPlainText(int record, String& text) const
{
    text.Clear();
    auto* self = const_cast<TitleObject*>(this); // refreshes the labels, a cache of the texts
    String expanded;
    if (titleLabel)
    {
        (void)self->ExpandText(expanded, labelText, titleLabel, record, pageIndex, nullptr);
        text += expanded + "\r\n";
    }
    if (instructionLabel)
    {
        (void)self->ExpandText(expanded, instructionText, instructionLabel, record, pageIndex, nullptr);
        text += expanded + "\r\n";
    }
    text += "\r\n";
}

int TitleObject::PartPosition() const
{
    if (!part || !survey)
        return -1;
    const std::vector<titrerec>& parts = survey->GetHeader().parts;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (&parts[i] == part)
            return static_cast<int>(i);
    return -1;
}

Variant TitleObject::GetProperty(int number) const
{
    switch (number)
    {
    case 5: return Variant(font1.face);
    case 6: return Variant(font1.size);
    case 7: return Variant(font1.style);
    case 8: return Variant(align1);
    case 9: return Variant(colour1);
    case 10: return Variant(background1);
    case 11: return Variant(font2.face);
    case 12: return Variant(font2.size);
    case 13: return Variant(font2.style);
    case 14: return Variant(align2);
    case 15: return Variant(colour2);
    case 16: return Variant(background2);
    case 17: return Variant(showLabel);
    case 18: return Variant(showInstruction);
    case 19: return Variant(showLabel ? background1 : background2);
    case 20:
    {
        const int position = PartPosition();
        return position < 0 ? Variant() : Variant(position);
    }
    default: return Object::GetProperty(number);
    }
}

void TitleObject::SetProperty(int number, const Variant& value)
{
    if (value.IsEmpty())
        return;
    const int n = value.ToInt();
    switch (number)
    {
    case 5: font1.Copy({value.ToString(), font1.size, font1.style}); break;
    case 6: font1.Copy({font1.face, n, font1.style}); break;
    case 7: font1.Copy({font1.face, font1.size, n}); break;
    case 8: align1 = n; break;
    case 9: colour1 = n; break;
    case 10: background1 = n; break;
    case 11: font2.Copy({value.ToString(), font2.size, font2.style}); break;
    case 12: font2.Copy({font2.face, n, font2.style}); break;
    case 13: font2.Copy({font2.face, font2.size, n}); break;
    case 14: align2 = n; break;
    case 15: colour2 = n; break;
    case 16: background2 = n; break;
    case 17: showLabel = n; break;
    case 18: showInstruction = n; break;
    case 19: (showLabel ? background1 : background2) = n; break;
    case 20:
        if (survey && n >= 0 && n < static_cast<int>(survey->GetHeader().parts.size()))
        {
            part = &survey->GetHeader().parts[static_cast<std::size_t>(n)];
            partId = part->Id;
        }
        break;
    default: break;
    }
    Object::SetProperty(number, value);
}

void TitleObject::ChangeTextSize(int step)
{
    font1.Copy({font1.face, std::max(3, font1.size + step), font1.style});
    Object::ChangeTextSize(step);
}

bool TitleObject::StartsNewPage() const
{
    if (part && part->SautPage == -1)
        return false;
    if (part && part->SautPage == 1)
        return true;
    if (HasLabelText(titleLabel))
        return true;
    return !HasLabelText(instructionLabel);
}
