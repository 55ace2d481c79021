#include "dialogs/objects/variable/VariableRulesPage.h"

#include "dialogs/objects/ObjectProperties.h"
#include "objects/cards/variable/VariableObject.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "stats/StatisticRules.h"

namespace {

using Block = RulesBlock;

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
constexpr int FirstSimplifyBitProperty = 203; // bits 2, 4 and 8
constexpr int TypeProperty = 250;
// The scales entry of the block's type list.
constexpr int ScalesType = 1;
constexpr platform::ColorRef HintColour = 0xFF0000; // blue

// What only one card holds, kept apart from the numbered properties (the
// simplification values, 206 to 211, are edited on a single card only too).
constexpr int SingleCardOffsets[] = {Block::ClassLimits,     Block::CodeCharactersOn,   Block::CodeCharacters,
                                     Block::CodeDictionaryOn, Block::CodeDictionary,     Block::CodeDictionaryButton,
                                     Block::CodeDictionaryColumn, Block::CustomPeriods, Block::TextDictionaries,
                                     Block::Separators,       Block::GroupingButton,     Block::SimplifyButton};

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

} // namespace

VariableRulesPage::VariableRulesPage(ObjectProperties& owner) : ObjectProfilePage(owner, "IDD_OBJPAGE_VARRULES")
{
    SetTitle(Literal("Calcul").GetText());
}

VariableRulesPage::~VariableRulesPage() = default;

void VariableRulesPage::PrepareControls()
{
    self = Window(Window::GetHandle());
    block = std::make_unique<RulesBlock>(self, BlockBase);
    block->study = GetStudy();
    block->Fill();
    // The weighting dialog is not part of this program yet.
    EnableItem(WeightingsId, false);
    ObjectProfilePage::PrepareControls();
}

void VariableRulesPage::UpdateLayout() const
{
    block->UpdateLayout();
    for (int offset : SingleCardOffsets)
        if (single == nullptr)
            EnableItem(Id(offset), false);
    ShowItem(WeightingsId, GetComboSelection(Id(Block::TypeSelector)) == ScalesType &&
                               IsItemChecked(Id(Block::ScalesAsNumbers)));
}

void VariableRulesPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    ObjectProfilePage::LoadFromObjects(kind, defaultStyle, selectionOnly);
    single = dynamic_cast<VariableObject*>(SingleObject(kind, defaultStyle, selectionOnly));
    const auto read = [&](int number) { return ReadProperty(kind, number, defaultStyle, selectionOnly); };
    // The type shown follows the cards' question when they agree on one.
    if (const Variant type = read(TypeProperty); !type.IsEmpty())
        RulesBlock::SetTypeFromQuestion(static_cast<unsigned>(type.ToInt()));
    BeginUpdate();
    block->Load(single != nullptr ? single->rules : StatisticRules());
    SetCheck(IgnoreMissingId, read(182));
    SetCheck(IgnoreNotConcernedId, read(183));
    SetCheckNumber(Id(Block::RankOn), Id(Block::Rank), read(RankProperty));
    for (const OffsetProperty& check : BlockChecks)
        SetCheck(Id(check.offset), read(check.number));
    for (const OffsetProperty& text : BlockTexts)
        SetText(Id(text.offset), read(text.number));
    for (const OffsetProperty& choice : BlockChoices)
        SetComboIndex(Id(choice.offset), read(choice.number));
    SetRadioIndex(Id(Block::FirstTextMode), Id(Block::FirstTextMode) + 2, read(TextModeProperty));
    // "Simplifier" stands for the three simplification bits.
    Variant simplify = Variant(0);
    for (int bit = 0; bit < 3; ++bit)
    {
        const Variant value = read(FirstSimplifyBitProperty + bit);
        if (value.IsEmpty())
            simplify = Variant();
        else if (!simplify.IsEmpty() && value.ToInt() != 0)
            simplify = Variant(1);
    }
    SetCheck(Id(Block::Simplify), simplify);
    EndUpdate();
    UpdateLayout();
}

bool VariableRulesPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    if (!ObjectProfilePage::ApplyToObjects(kind, defaultStyle, selectionOnly))
        return false;
    const auto write = [&](int number, const Variant& value) {
        WriteProperty(kind, number, value, defaultStyle, selectionOnly);
    };
    write(182, GetCheck(IgnoreMissingId));
    write(183, GetCheck(IgnoreNotConcernedId));
    write(RankProperty, GetCheckedTextOrZero(Id(Block::RankOn), Id(Block::Rank)));
    for (const OffsetProperty& check : BlockChecks)
        write(check.number, GetCheck(Id(check.offset)));
    for (const OffsetProperty& text : BlockTexts)
        write(text.number, GetText(Id(text.offset)));
    for (const OffsetProperty& choice : BlockChoices)
        write(choice.number, GetComboIndex(Id(choice.offset)));
    write(TextModeProperty, GetRadioIndex(Id(Block::FirstTextMode), Id(Block::FirstTextMode) + 2));
    if (single != nullptr && !defaultStyle)
    {
        // The single card's whole record as the block holds it.
        StatisticRules stored = single->rules;
        block->Store(stored);
        for (int bit = 0; bit < 3; ++bit)
            write(FirstSimplifyBitProperty + bit, Variant((stored.simplifyFlags & (2 << bit)) != 0 ? 1 : 0));
        if (!SameSingleCardRules(single->rules, stored))
        {
            CopySingleCardRules(stored, single->rules);
            single->MarkModified();
            NoteDirectChange();
        }
    }
    else if (GetCheckState(Id(Block::Simplify)) == platform::BST_UNCHECKED)
        for (int bit = 0; bit < 3; ++bit)
            write(FirstSimplifyBitProperty + bit, Variant(0));
    return true;
}

bool VariableRulesPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control != nullptr && !IsUpdating() && block && code == platform::BN_CLICKED && block->OnButton(item))
    {
        UpdateLayout();
        return true;
    }
    if (control != nullptr && !IsUpdating() && block && block->ChangesLayout(item) &&
        (code == platform::BN_CLICKED || code == platform::CBN_SELCHANGE))
    {
        UpdateLayout();
        return true;
    }
    return ObjectProfilePage::OnCommand(id, code, control);
}

platform::LRESULT VariableRulesPage::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC && block)
        if (const platform::LRESULT brush = platform::ColourStaticsText(
                wParam, lParam, {Id(Block::LimitsHint), Id(Block::CodeHint)}, HintColour))
            return brush;
    return ObjectProfilePage::WindowProc(message, wParam, lParam);
}
