/*
 * Carries a set of computation rules between the controls of a card page and the properties of the
 * cards it edits. Load fills the controls and remembers the single card, if there is one, with a
 * record of the values only that card can give. Apply sends everything back along the same two
 * routes: shared rules through the page's property calls, single-card rules straight to the
 * object. Prepare has to run before Load, because the rules block exists only from then on.
 */
#include "dialogs/objects/cards/CardRulesBinding.h"

#include "core/Service.h"
#include "dialogs/objects/ObjectPage.h"
#include "study/document/DocumentDialogs.h"
#include "objects/Object.h"
#include "objects/cards/CardRulesProperties.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"

namespace {

using CardBlock = RulesBlock;

// The offsets of the card's rules properties (from the first, ignoring missing answers).
enum RuleOffset
{
    IgnoreMissingRule = 0,
    IgnoreNotConcernedRule = 1,
    RankRule = 2,
    ClassLimitsRule = 11,
    TextModeRule = 12,
    CodeCharactersRule = 18,
    CodeDictionaryOnRule = 19,
    CodeDictionaryRule = 20,
    CodeColumnRule = 21,
    CustomPeriodsRule = 24,
    GroupingRule = 25,
    FirstSimplifyRule = 26, // by count, by percentage, row limit
    MinCountRule = 29,
    MaxCountRule = 30,
    MinPercentRule = 31,
    MaxPercentRule = 32,
    MaxRowsRule = 33,
    OtherLabelRule = 34,
    // Belongs to one card like the values of CardSingleRules, but stays out of that list because
    // it travels through holder.values instead of the record.
    ItemsRule = 35,
};

// Pairs a control's place in the block with a rule's offset; Id() and Property() turn them into
// real numbers. On a page with base 15 and first rule 229, {ScaleClasses, 4} means control 15 +
// ScaleClasses and property 233.
struct CardOffsetRule
{
    int offset;
    int rule;
};
// The three tables are split by kind of control, since boxes, texts and lists each have their own
// calls in Load and Apply.
constexpr CardOffsetRule CardBlockChecks[] = {
    {CardBlock::ScalesAsNumbers, 3}, {CardBlock::ScaleClasses, 4}, {CardBlock::NumberClasses, 5}, {CardBlock::GroupDates, 22}};
constexpr CardOffsetRule CardBlockTexts[] = {
    {CardBlock::EqualWidthCount, 7}, {CardBlock::MeanClassCount, 8}, {CardBlock::MeanClassWidth, 9}, {CardBlock::EqualCountCount, 10}};
constexpr CardOffsetRule CardBlockChoices[] = {{CardBlock::ClassKind, 6}, {CardBlock::DatePeriod, 23}};
// The values only one card holds, written from the block's record.
constexpr int CardSingleRules[] = {ClassLimitsRule, 13, 14, 15, 16, 17, CodeCharactersRule, CodeDictionaryOnRule,
                                   CodeDictionaryRule, CodeColumnRule, CustomPeriodsRule};
// The controls to disable when no single card is loaded. They do not run parallel to
// CardSingleRules, so an index in one table means nothing in the other.
constexpr int CardSingleOffsets[] = {CardBlock::ClassLimits,      CardBlock::CodeCharactersOn,     CardBlock::CodeCharacters,
                                     CardBlock::CodeDictionaryOn, CardBlock::CodeDictionary,       CardBlock::CodeDictionaryButton,
                                     CardBlock::CodeDictionaryColumn, CardBlock::CustomPeriods,    CardBlock::TextDictionaries,
                                     CardBlock::Separators};
constexpr platform::ColorRef CardRulesHintColour = 0xFF0000; // blue

} // namespace

CardRulesBinding::CardRulesBinding(ObjectPage& page, int blockBase, int firstRule, int typeProperty)
    : page(page), base(blockBase), firstRule(firstRule), typeProperty(typeProperty)
{
}

CardRulesBinding::~CardRulesBinding() = default;

void CardRulesBinding::Prepare()
{
    // Wraps the page's handle for the block. It is declared before block in the class, so it is
    // destroyed after it.
    self = std::make_unique<Window>(page.Window::GetHandle());
    block = std::make_unique<RulesBlock>(*self, base);
    block->study = page.GetStudy();
    block->Fill();
}

void CardRulesBinding::UpdateLayout() const
{
    // The block lays itself out first, so that the disabling below has the last word on the
    // controls that need a single card.
    block->UpdateLayout();
    if (single == nullptr)
        for (int offset : CardSingleOffsets)
            page.EnableItem(Id(offset), false);
}

void CardRulesBinding::Load(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // Set first, because the rest of Load, UpdateLayout and Apply all choose their route by
    // whether it is null.
    single = page.SingleObject(kind, defaultStyle, selectionOnly);
    const auto read = [&](int offset) { return page.ReadProperty(kind, Property(offset), defaultStyle, selectionOnly); };
    if (const Variant type = page.ReadProperty(kind, typeProperty, defaultStyle, selectionOnly); !type.IsEmpty())
        RulesBlock::SetTypeFromQuestion(static_cast<unsigned>(type.ToInt()));
    // Starts from fresh rules, so that nothing from the card loaded before remains when single is
    // null.
    record = StatisticRules();
    if (single != nullptr)
        for (int rule : CardSingleRules)
            SetCardRulesProperty(record, rule, single->GetProperty(Property(rule)));
    page.BeginUpdate();
    // The record holds only the single card's values, so the shared controls are filled after this
    // call; loading the block later would replace them with the record's defaults.
    block->Load(record);
    page.SetCheck(Id(-2), read(IgnoreMissingRule));
    page.SetCheck(Id(-1), read(IgnoreNotConcernedRule));
    page.SetCheckNumber(Id(CardBlock::RankOn), Id(CardBlock::Rank), read(RankRule));
    for (const CardOffsetRule& check : CardBlockChecks)
        page.SetCheck(Id(check.offset), read(check.rule));
    for (const CardOffsetRule& text : CardBlockTexts)
        page.SetText(Id(text.offset), read(text.rule));
    for (const CardOffsetRule& choice : CardBlockChoices)
        page.SetComboIndex(Id(choice.offset), read(choice.rule));
    page.SetRadioIndex(Id(CardBlock::FirstTextMode), Id(CardBlock::FirstTextMode) + 2, read(TextModeRule));
    if (single == nullptr)
        page.CheckItem(Id(CardBlock::CodeCharactersOn), false);
    SimplifyValues& values = holder.values;
    values.grouping = SimplifyIntValue(read(GroupingRule));
    values.byCount = SimplifyIntValue(read(FirstSimplifyRule));
    values.byPercentage = SimplifyIntValue(read(FirstSimplifyRule + 1));
    values.rowLimit = SimplifyIntValue(read(FirstSimplifyRule + 2));
    holder.SetSimplifyChecks(page, Id(CardBlock::Grouping), Id(CardBlock::Simplify));
    values.minCount = SimplifyIntValue(read(MinCountRule));
    values.maxCount = SimplifyIntValue(read(MaxCountRule));
    values.minPercentage = SimplifyRealValue(read(MinPercentRule));
    values.maxPercentage = SimplifyRealValue(read(MaxPercentRule));
    values.maxRows = SimplifyIntValue(read(MaxRowsRule));
    values.otherLabel = SimplifyTextValue(read(OtherLabelRule));
    // Without a value here, Apply leaves the grouping items alone.
    values.items = single != nullptr ? SimplifyTextValue(single->GetProperty(Property(ItemsRule))) : std::nullopt;
    page.EndUpdate();
    UpdateLayout();
}

void CardRulesBinding::Apply(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto write = [&](int offset, const Variant& value) {
        page.WriteProperty(kind, Property(offset), value, defaultStyle, selectionOnly);
    };
    write(IgnoreMissingRule, page.GetCheck(Id(-2)));
    write(IgnoreNotConcernedRule, page.GetCheck(Id(-1)));
    write(RankRule, page.GetCheckedTextOrZero(Id(CardBlock::RankOn), Id(CardBlock::Rank)));
    for (const CardOffsetRule& check : CardBlockChecks)
        write(check.rule, page.GetCheck(Id(check.offset)));
    for (const CardOffsetRule& text : CardBlockTexts)
        write(text.rule, page.GetText(Id(text.offset)));
    for (const CardOffsetRule& choice : CardBlockChoices)
        write(choice.rule, page.GetComboIndex(Id(choice.offset)));
    write(TextModeRule, page.GetRadioIndex(Id(CardBlock::FirstTextMode), Id(CardBlock::FirstTextMode) + 2));
    if (single != nullptr && !defaultStyle)
    {
        // Store works on a copy, which leaves the record as Load read it for the comparison below.
        StatisticRules stored = record;
        block->Store(stored);
        for (int rule : CardSingleRules)
        {
            const Variant value = GetCardRulesProperty(stored, rule);
            // Skips a value only when it equals both the loaded one and the one the card has now.
            // If the user left A in place but the card has since become B, A is written again.
            if (!value.Equals(GetCardRulesProperty(record, rule)) || !single->GetProperty(Property(rule)).Equals(value))
            {
                single->SetProperty(Property(rule), value);
                // SetProperty bypasses the page's WriteProperty, so the page is told of the change
                // here.
                page.NoteDirectChange();
            }
        }
        if (holder.values.items && !single->GetProperty(Property(ItemsRule)).Equals(Variant(*holder.values.items)))
        {
            single->SetProperty(Property(ItemsRule), Variant(*holder.values.items));
            page.NoteDirectChange();
        }
    }
    write(GroupingRule, SimplifyRulesDialog::GetGroupingCheck(page, Id(CardBlock::Grouping)));
    write(FirstSimplifyRule, holder.GetSimplifyByCount(page, Id(CardBlock::Simplify)));
    write(FirstSimplifyRule + 1, holder.GetSimplifyByPercentage(page, Id(CardBlock::Simplify)));
    write(FirstSimplifyRule + 2, holder.GetSimplifyRowLimit(page, Id(CardBlock::Simplify)));
    const SimplifyValues& values = holder.values;
    write(MinCountRule, SimplifyValueVariant(values.minCount));
    write(MaxCountRule, SimplifyValueVariant(values.maxCount));
    write(MinPercentRule, SimplifyValueVariant(values.minPercentage));
    write(MaxPercentRule, SimplifyValueVariant(values.maxPercentage));
    write(MaxRowsRule, SimplifyValueVariant(values.maxRows));
    write(OtherLabelRule, SimplifyValueVariant(values.otherLabel));
}

bool CardRulesBinding::OnCommand(int id, unsigned code)
{
    // The block is null until Prepare, and notifications raised while Load fills the controls must
    // not be taken for the user's.
    if (!block || page.IsUpdating())
        return false;
    if (code == platform::BN_CLICKED && id == Id(-2))
    {
        // Once a run, what ignoring non-responses changes.
        if (DocumentDialogs* dialogs = Service<DocumentDialogs>::Find())
            dialogs->ShowTip("IgnorerNonRéponses");
        // Left unhandled so that the page passes the click on to its base class.
        return false;
    }
    // The items stay in the holder until Apply, which writes them for a single card only.
    if (code == platform::BN_CLICKED && id == Id(CardBlock::GroupingButton))
    {
        (void)EditCategoryGrouping(groupingQuestion, holder.values.items, page.Window::GetHandle());
        return true;
    }
    if (code == platform::BN_CLICKED && id == Id(CardBlock::SimplifyButton))
    {
        if (holder.DoModal(page.Window::GetHandle()) == platform::IDOK)
        {
            // The grouping box keeps what the user made of it.
            holder.values.grouping = SimplifyIntValue(SimplifyRulesDialog::GetGroupingCheck(page, Id(CardBlock::Grouping)));
            holder.SetSimplifyChecks(page, Id(CardBlock::Grouping), Id(CardBlock::Simplify));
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

// On a zero result the page's WindowProc goes on to its base class.
platform::LRESULT CardRulesBinding::ColourHints(platform::WPARAM wParam, platform::LPARAM lParam) const
{
    return platform::ColourStaticsText(wParam, lParam, {Id(CardBlock::LimitsHint), Id(CardBlock::CodeHint)}, CardRulesHintColour);
}
