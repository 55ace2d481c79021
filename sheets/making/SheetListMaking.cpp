// The steps of a new sheet's making that take the program's style sheets,
// a settings text and the questionnaire's form description; the study's
// translations through its sheets; the page "Détail du groupe".
#include "sheets/SheetList.h"

#include "core/text/Variant.h"
#include "objects/Object.h"
#include "sheets/Sheet.h"
#include "sheets/making/SheetStyles.h"
#include "study/Study.h"
#include "survey/Survey.h"
#include "ui/texts/StringID.h"

namespace
{

// The display options that a new sheet's option bits set on its default cards.
constexpr int MakingTableProperty = 145;
constexpr int MakingChartProperty = 146;

Sheet* MakingStyleOf(int kind, int number)
{
    const SheetStyles& styles = GetSheetStyles();
    const int count = styles.CountOfType(kind, kind);
    for (int index : {number, 1, 0})
        if (index >= 0 && index < count)
            return styles.GetOfType(kind, kind, index);
    return nullptr;
}

} // namespace

void SheetList::ApplyStyle(Sheet& sheet, int styleNumber, int optionBits)
{
    // Every setting group, the style's name and its mask objects.
    if (Sheet* style = MakingStyleOf(sheet.kind, styleNumber))
        sheet.CopyStyle(*style, 0, true, false, true, true, true, true, true, true, true);
    if (optionBits == 0)
        return;
    // Bit 0 shows the tables, bit 1 the charts of the cards placed later.
    for (unsigned kind : {static_cast<unsigned>(KindVariableCard), static_cast<unsigned>(KindGroupCard)})
        if (Object* model = sheet.GetDefaultObject(kind))
        {
            model->SetProperty(MakingTableProperty, Variant((optionBits & 1) != 0 ? 1 : 0));
            model->SetProperty(MakingChartProperty, Variant((optionBits & 2) != 0 ? 1 : 0));
        }
}

// The text may come with a request of the study server: it brings settings
// and default styles, never objects.
void SheetList::ReadSettingsXML(Sheet& sheet, const String& xml)
{
    (void)sheet.ReadElementsXML(xml, true);
}

void SheetList::ReadFormDescription(Sheet& sheet)
{
    const Survey* survey = sheet.GetSurvey();
    if (!survey)
        return;
    // A description that is no XML text is left alone.
    (void)sheet.ReadElementsXML(survey->GetHeader().Style.ToString(), false);
}

int SheetList::FindStyleNumber(int kind, const String& name) const
{
    // Any language's name, case and accents ignored.
    const SheetStyles& styles = GetSheetStyles();
    const Sheet* style = styles.FindByName(kind, name, nullptr);
    return style ? styles.IndexOfType(kind, kind, style) : 1;
}

void SheetList::AddTranslatableTexts(std::vector<Strings>& lists) const
{
    for (const auto& sheet : sheets)
        sheet->GatherTranslatableTexts(lists);
}

void SheetList::ApplyTranslations(const std::vector<Strings>& lists)
{
    for (const auto& sheet : sheets)
        sheet->ApplyTranslatedTexts(lists);
}

Sheet* SheetList::ShowGroupDetail(const Strings& questions)
{
    if (!study)
        return nullptr;
    const String name = StringID(Literal("Détail du groupe").GetText());
    Sheet* sheet = FindByName(0, name, nullptr);
    if (!sheet)
        sheet = AppendSheet(0);
    sheet->Reset();
    sheet->SetKind(0, String());
    SetUniqueName(sheet, name);
    sheet->UngroupQuestions(questions);
    study->OpenSheet(*sheet, true);
    return sheet;
}
