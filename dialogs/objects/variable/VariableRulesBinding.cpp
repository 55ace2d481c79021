/*
 * Carries the computation rules of variable cards between numbered properties, a single card's own
 * rules and the controls of a RulesBlock. Prepare creates the block and has to run before Load or
 * Apply, which use it untested. Load finds out whether one card is edited and fills the controls
 * and the simplification holder, OnCommand runs the dialogs and lays the block out again, and
 * Apply writes the controls back. The pointer single and the flag ownRules, both set in Load,
 * steer which controls are enabled, which simplification dialog opens and where values go.
 */
#include "dialogs/objects/variable/VariableRulesBinding.h"

#include "core/Service.h"
#include "dialogs/objects/ObjectPage.h"
#include "dialogs/study/WeightingsDialog.h"
#include "objects/results/ResultsSetup.h"
#include "objects/cards/variable/VariableObject.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "stats/StatisticRules.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"

namespace {

using Block = RulesBlock;

// Pairs a control of the block with a numbered property. The offset is relative to the block's
// base and goes through Id: with a base of 10, offset n is control 10 + n.
struct OffsetProperty
{
    int offset;
    int number;
};
constexpr OffsetProperty BlockChecks[] = {
    {Block::ScalesAsNumbers, 185}, {Block::ScaleClasses, 186}, {Block::NumberClasses, 187},
    {Block::GroupDates, 199},      {Block::Grouping, 202},
};
constexpr OffsetProperty BlockTexts[] = {
    {Block::EqualWidthCount, 189}, {Block::MeanClassCount, 190}, {Block::MeanClassWidth, 191},
    {Block::EqualCountCount, 192},
};
constexpr OffsetProperty BlockChoices[] = {{Block::ClassKind, 188}, {Block::DatePeriod, 200}};
constexpr int RankProperty = 184;
constexpr int TextModeProperty = 193;
constexpr int GroupingProperty = 202;
constexpr int FirstSimplifyBitProperty = 203; // bits 2, 4 and 8
constexpr int TypeProperty = 250;
// The scales entry of the block's type list.
constexpr int ScalesType = 1;
constexpr platform::ColorRef HintColour = 0xFF0000; // blue

// What only one card holds, kept apart from the numbered properties.
constexpr int SingleCardOffsets[] = {Block::ClassLimits,     Block::CodeCharactersOn,   Block::CodeCharacters,
                                     Block::CodeDictionaryOn, Block::CodeDictionary,     Block::CodeDictionaryButton,
                                     Block::CodeDictionaryColumn, Block::CustomPeriods, Block::TextDictionaries,
                                     Block::Separators,       Block::GroupingButton};

// Has to name the same fields as SameSingleCardRules. Apply copies when that comparison fails, so
// a field copied here but not compared there would be lost when it is the one thing changed.
void CopySingleCardRules(const StatisticRules& from, StatisticRules& to)
{
    to.classLimits = from.classLimits;
    to.ignoreStopWords = from.ignoreStopWords;
    to.textDictionaryMode = from.textDictionaryMode;
    to.textDictionary = from.textDictionary;
    to.wordSeparators = from.wordSeparators;
    to.answerSeparators = from.answerSeparators;
    to.codeCharacters = from.codeCharacters;
    to.useCodeDictionary = from.useCodeDictionary;
    to.codeDictionary = from.codeDictionary;
    to.codeDictionaryColumn = from.codeDictionaryColumn;
    to.dateLimits = from.dateLimits;
    to.items = from.items;
    to.minCount = from.minCount;
    to.maxCount = from.maxCount;
    to.minPercentage = from.minPercentage;
    to.maxPercentage = from.maxPercentage;
    to.maxRows = from.maxRows;
    to.otherLabel = from.otherLabel;
}

bool SameSingleCardRules(const StatisticRules& a, const StatisticRules& b)
{
    return a.classLimits == b.classLimits && a.ignoreStopWords == b.ignoreStopWords &&
           a.textDictionaryMode == b.textDictionaryMode && a.textDictionary == b.textDictionary &&
           a.wordSeparators == b.wordSeparators && a.answerSeparators == b.answerSeparators &&
           a.codeCharacters == b.codeCharacters && a.useCodeDictionary == b.useCodeDictionary &&
           a.codeDictionary == b.codeDictionary && a.codeDictionaryColumn == b.codeDictionaryColumn &&
           a.dateLimits == b.dateLimits && a.items == b.items && a.minCount == b.minCount &&
           a.maxCount == b.maxCount && a.minPercentage == b.minPercentage && a.maxPercentage == b.maxPercentage &&
           a.maxRows == b.maxRows && a.otherLabel == b.otherLabel;
}

// Empty text stays an empty optional, which keeps it apart from a percentage of zero.
std::optional<double> PercentValue(const Variant& text)
{
    if (text.IsEmpty())
        return std::nullopt;
    return Service<ResultsSetup>::Get().ParsePercent(text.ToString());
}

Variant PercentVariant(const std::optional<double>& value)
{
    return value ? Variant(Service<ResultsSetup>::Get().FormatPercent(*value, -1)) : Variant();
}

} // namespace

// The offsets are fixed: with first at 202, the bits are 203 to 205, the counts 206 and 207, the
// percentages 208 and 209, the row limit 210 and the label 211. WriteSimplifyProperties uses the
// same offsets, so the two change together.
void ReadSimplifyProperties(SimplifyValues& values, int first, const std::function<Variant(int)>& read)
{
    values.grouping = SimplifyIntValue(read(first));
    values.byCount = SimplifyIntValue(read(first + 1));
    values.byPercentage = SimplifyIntValue(read(first + 2));
    values.rowLimit = SimplifyIntValue(read(first + 3));
    values.minCount = SimplifyIntValue(read(first + 4));
    values.maxCount = SimplifyIntValue(read(first + 5));
    values.minPercentage = PercentValue(read(first + 6));
    values.maxPercentage = PercentValue(read(first + 7));
    values.maxRows = SimplifyIntValue(read(first + 8));
    values.otherLabel = SimplifyTextValue(read(first + 9));
}

void WriteSimplifyProperties(const SimplifyRulesDialog& holder, const Window& page, int simplifyBox, int first,
                             const std::function<void(int, const Variant&)>& write)
{
    write(first + 1, holder.GetSimplifyByCount(page, simplifyBox));
    write(first + 2, holder.GetSimplifyByPercentage(page, simplifyBox));
    write(first + 3, holder.GetSimplifyRowLimit(page, simplifyBox));
    const SimplifyValues& values = holder.values;
    write(first + 4, SimplifyValueVariant(values.minCount));
    write(first + 5, SimplifyValueVariant(values.maxCount));
    write(first + 6, PercentVariant(values.minPercentage));
    write(first + 7, PercentVariant(values.maxPercentage));
    write(first + 8, SimplifyValueVariant(values.maxRows));
    write(first + 9, SimplifyValueVariant(values.otherLabel));
}

VariableRulesBinding::VariableRulesBinding(ObjectPage& page, int blockBase, int weightingsId)
    : page(page), base(blockBase), weightingsId(weightingsId)
{
}

VariableRulesBinding::~VariableRulesBinding() = default;

void VariableRulesBinding::Prepare()
{
    // The block works on this Window, built on the page's handle, so the handle must exist by now.
    // The class declares self before block, which destroys it after the block that refers to it.
    self = std::make_unique<Window>(page.Window::GetHandle());
    block = std::make_unique<RulesBlock>(*self, base);
    block->study = page.GetStudy();
    block->Fill();
}

// ownRules is set only along with a card, so single needs no test of its own. A card without a
// question, or with one of another type, gives null.
Question* VariableRulesBinding::ScaleQuestion() const
{
    Question* question = ownRules ? single->FindQuestion() : nullptr;
    return question && question->GetType() == TypeScale ? question : nullptr;
}

void VariableRulesBinding::UpdateLayout() const
{
    // The block's own layout goes first, so that the lines below have the last word on the
    // controls they disable.
    block->UpdateLayout();
    for (int offset : SingleCardOffsets)
        if (single == nullptr)
            page.EnableItem(Id(offset), false);
    page.ShowItem(weightingsId, page.GetComboSelection(Id(Block::TypeSelector)) == ScalesType &&
                                    page.IsItemChecked(Id(Block::ScalesAsNumbers)));
    // The values of the categories belong to one scale question.
    page.EnableItem(weightingsId, ScaleQuestion() != nullptr);
}

// Fills in layers: the block from the single card's rules or from default ones, then the numbered
// properties over it, then the layout. The properties come later because they speak for all the
// cards addressed, the block's record for one at most.
void VariableRulesBinding::Load(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    single = dynamic_cast<VariableObject*>(page.SingleObject(kind, defaultStyle, selectionOnly));
    ownRules = single != nullptr && !defaultStyle;
    block->groupingQuestion = single != nullptr ? single->FindQuestion() : nullptr;
    const auto read = [&](int number) { return page.ReadProperty(kind, number, defaultStyle, selectionOnly); };
    // The type shown follows the cards' question when they agree on one.
    if (const Variant type = read(TypeProperty); !type.IsEmpty())
        RulesBlock::SetTypeFromQuestion(static_cast<unsigned>(type.ToInt()));
    // While updating, OnCommand returns at once, so filling a control does not lay the block out
    // again. UpdateLayout runs once at the end, when the boxes it looks at have their values.
    page.BeginUpdate();
    block->Load(single != nullptr ? single->rules : StatisticRules());
    page.SetCheck(IgnoreMissingId(), read(182));
    page.SetCheck(IgnoreNotConcernedId(), read(183));
    // One property feeds a box and its number; Apply reads the pair back with
    // GetCheckedTextOrZero, so an unticked box is stored as zero.
    page.SetCheckNumber(Id(Block::RankOn), Id(Block::Rank), read(RankProperty));
    for (const OffsetProperty& check : BlockChecks)
        page.SetCheck(Id(check.offset), read(check.number));
    for (const OffsetProperty& text : BlockTexts)
        page.SetText(Id(text.offset), read(text.number));
    for (const OffsetProperty& choice : BlockChoices)
        page.SetComboIndex(Id(choice.offset), read(choice.number));
    page.SetRadioIndex(Id(Block::FirstTextMode), Id(Block::FirstTextMode) + 2, read(TextModeProperty));
    // "Simplifier" stands for the three simplification bits; the values
    // the cards share, for the holder's dialog.
    ReadSimplifyProperties(holder.values, GroupingProperty, read);
    holder.SetSimplifyChecks(page, Id(Block::Grouping), Id(Block::Simplify));
    page.EndUpdate();
    UpdateLayout();
}

void VariableRulesBinding::Apply(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto write = [&](int number, const Variant& value) {
        page.WriteProperty(kind, number, value, defaultStyle, selectionOnly);
    };
    write(182, page.GetCheck(IgnoreMissingId()));
    write(183, page.GetCheck(IgnoreNotConcernedId()));
    write(RankProperty, page.GetCheckedTextOrZero(Id(Block::RankOn), Id(Block::Rank)));
    for (const OffsetProperty& check : BlockChecks)
        write(check.number, page.GetCheck(Id(check.offset)));
    for (const OffsetProperty& text : BlockTexts)
        write(text.number, page.GetText(Id(text.offset)));
    for (const OffsetProperty& choice : BlockChoices)
        write(choice.number, page.GetComboIndex(Id(choice.offset)));
    write(TextModeProperty, page.GetRadioIndex(Id(Block::FirstTextMode), Id(Block::FirstTextMode) + 2));
    // The copy starts from the card's present rules, so fields that Store leaves alone compare as
    // equal further down.
    if (single != nullptr && !defaultStyle)
    {
        // The single card's whole record as the block holds it.
        StatisticRules stored = single->rules;
        block->Store(stored);
        // Bit 0 tests 2 for property 203, bit 1 tests 4 for 204 and bit 2 tests 8 for 205: flags
        // of 10 write 1, 0 and 1.
        for (int bit = 0; bit < 3; ++bit)
            write(FirstSimplifyBitProperty + bit, Variant((stored.simplifyFlags & (2 << bit)) != 0 ? 1 : 0));
        // The card is marked and the change noted when one of these fields differs; rules left as
        // they were do neither here.
        if (!SameSingleCardRules(single->rules, stored))
        {
            CopySingleCardRules(stored, single->rules);
            single->MarkModified();
            page.NoteDirectChange();
        }
    }
    else
    {
        // Several cards or the style: the values come from the holder that Load filled and its
        // dialog may have changed. The grouping flag, 202, is not among them, as the loop over
        // BlockChecks has written it.
        WriteSimplifyProperties(holder, page, Id(Block::Simplify), GroupingProperty, write);
    }
}

// Returns false for what it does not handle, so that the page can pass it on. Before Prepare there
// is no block, and during an update the notifications come from the page's own filling; both are
// left alone.
bool VariableRulesBinding::OnCommand(int id, unsigned code)
{
    if (!block || page.IsUpdating())
        return false;
    if (code == platform::BN_CLICKED && id == weightingsId)
    {
        if (Question* question = ScaleQuestion())
        {
            WeightingsDialog dialog(question);
            if (Study* study = page.GetStudy(); dialog.DoModal(page.Window::GetHandle()) == platform::IDOK && study)
            {
                // The question's values changed: the counts follow, the study is to be saved.
                study->Refresh();
                study->SetModified(true, &page.GetObjectSheet());
            }
        }
        return true;
    }
    // Has to come before block->OnButton: without a single card's own rules the button opens the
    // holder's dialog, otherwise this test fails and the block gets the button.
    if (code == platform::BN_CLICKED && id == Id(Block::SimplifyButton) && !ownRules)
    {
        if (holder.DoModal(page.Window::GetHandle()) == platform::IDOK)
        {
            // The grouping box keeps what the user made of it.
            holder.values.grouping = SimplifyIntValue(SimplifyRulesDialog::GetGroupingCheck(page, Id(Block::Grouping)));
            holder.SetSimplifyChecks(page, Id(Block::Grouping), Id(Block::Simplify));
        }
        UpdateLayout();
        return true;
    }
    if (code == platform::BN_CLICKED && block->OnButton(id))
    {
        UpdateLayout();
        return true;
    }
    if (block->ChangesLayout(id) && (code == platform::BN_CLICKED || code == platform::CBN_SELCHANGE))
    {
        UpdateLayout();
        return true;
    }
    return false;
}

platform::LRESULT VariableRulesBinding::ColourHints(platform::WPARAM wParam, platform::LPARAM lParam) const
{
    return platform::ColourStaticsText(wParam, lParam, {Id(Block::LimitsHint), Id(Block::CodeHint)}, HintColour);
}
