/*
 * Moves computation rules between relation properties and the controls of a shared rules block.
 * Values common to several relations go through ReadProperty and WriteProperty, mostly driven by
 * tables of control offset and property number; those of a single relation go straight through the
 * object held in single. Values edited in sub-dialogs have no text box here, so members keep them
 * from LoadShared, through OpenSubDialog, to ApplyShared. PrepareControls must have built the
 * block before anything is loaded, because loading ends in UpdateLayout, which uses it.
 */
#include "dialogs/objects/content/RelationRulesPage.h"

#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/variable/VariableRulesBinding.h"
#include "dialogs/study/DictionaryDialogs.h"
#include "dialogs/study/computation/TextSeparatorsDialog.h"
#include "objects/Object.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"

#include <utility>

namespace {

using Block = RulesBlock;

// The check boxes of the block and their property numbers.
struct CheckProperty
{
    // Counted from the start of the block; Id() adds BlockBase to get the control id. The property
    // number is used as it stands.
    int offset;
    int number;
};
// Loading and applying both walk these tables, so one new row covers both directions.
constexpr CheckProperty BlockChecks[] = {
    {Block::ScalesAsNumbers, 23}, {Block::ScaleClasses, 24}, {Block::NumberClasses, 25},
    {Block::GroupDates, 42},
};
// Its texts (the editable lists of counts included).
constexpr CheckProperty BlockTexts[] = {
    {Block::EqualWidthCount, 27}, {Block::MeanClassCount, 28}, {Block::MeanClassWidth, 29},
    {Block::EqualCountCount, 30},
};
// Combo boxes whose value is the index of the chosen entry, read and written with SetComboIndex
// and GetComboIndex.
constexpr CheckProperty BlockChoices[] = {{Block::ClassKind, 26}, {Block::DatePeriod, 43}};

// The values of one relation only, by control.
constexpr int ClassLimitsProperty = 31;
constexpr int CodeCharactersProperty = 38;
constexpr int CodeDictionaryOnProperty = 39;
constexpr int CodeDictionaryProperty = 40;
constexpr int CodeColumnProperty = 41;
constexpr int CustomPeriodsProperty = 44;
constexpr int TextModeProperty = 32;
constexpr int RankProperty = 22;

// The shared values of the sub-dialogs.
constexpr int StopWordsProperty = 33;
constexpr int DictionaryModeProperty = 34;
constexpr int DictionaryFileProperty = 35;
constexpr int WordSeparatorsProperty = 36;
constexpr int AnswerSeparatorsProperty = 37;
// The grouping flag, then the nine simplification values (to 54).
constexpr int GroupingProperty = 45;
// Comes straight after the simplification values: 45 is the flag, 46 to 54 the nine values, 55 the
// items.
constexpr int ItemsProperty = 55;

// What only one relation holds.
constexpr int SingleRelationOffsets[] = {Block::ClassLimits,     Block::CodeCharactersOn,     Block::CodeCharacters,
                                         Block::CodeDictionaryOn, Block::CodeDictionary,      Block::CodeDictionaryButton,
                                         Block::CodeDictionaryColumn, Block::CustomPeriods};

} // namespace

RelationRulesPage::RelationRulesPage(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_RELATIONRULES")
{
    SetTitle(Literal("Calcul").GetText());
}

RelationRulesPage::~RelationRulesPage() = default;

void RelationRulesPage::PrepareControls()
{
    // Done here and not in the constructor because the window handle has to exist. As self is
    // declared before block, it is also destroyed after it.
    self = Window(Window::GetHandle());
    block = std::make_unique<RulesBlock>(self, BlockBase);
    // The study is set before Fill, so that it is there while the block fills its controls.
    block->study = GetStudy();
    block->Fill();
    SetComboSelection(Id(Block::TypeSelector), RulesBlock::SelectorState());
}

// The block decides first, then the controls for one relation are switched off on top. In the
// other order the block could enable them again. With a single relation the block's decision
// stands.
void RelationRulesPage::UpdateLayout() const
{
    block->UpdateLayout();
    for (int offset : SingleRelationOffsets)
        if (single == nullptr)
            EnableItem(Id(offset), false);
}

// Reads what the sub-dialogs edit into members. The same reader is handed to
// ReadSimplifyProperties, so the simplification values follow the same scope as the others.
void RelationRulesPage::LoadShared(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto read = [&](int number) { return ReadProperty(kind, number, defaultStyle, selectionOnly); };
    ignoreStopWords = read(StopWordsProperty);
    dictionaryMode = read(DictionaryModeProperty);
    dictionaryFile = read(DictionaryFileProperty);
    wordSeparators = read(WordSeparatorsProperty);
    answerSeparators = read(AnswerSeparatorsProperty);
    ReadSimplifyProperties(holder.values, GroupingProperty, read);
    // Must follow the reading above, since the boxes are set from holder.values.
    holder.SetSimplifyChecks(*this, Id(Block::Grouping), Id(Block::Simplify));
    holder.values.items = SimplifyTextValue(read(ItemsProperty));
}

// Counterpart of LoadShared. The scope is never a default style here, because ApplyToObjects has
// already returned in that case; hence the fixed false.
void RelationRulesPage::ApplyShared(unsigned kind, bool selectionOnly) const
{
    const auto write = [&](int number, const Variant& value) { WriteProperty(kind, number, value, false, selectionOnly); };
    write(StopWordsProperty, ignoreStopWords);
    write(DictionaryModeProperty, dictionaryMode);
    write(DictionaryFileProperty, dictionaryFile);
    write(WordSeparatorsProperty, wordSeparators);
    write(AnswerSeparatorsProperty, answerSeparators);
    // The flag comes from the box on the page and not from holder.values, which is not updated
    // when the user clicks the box.
    write(GroupingProperty, SimplifyRulesDialog::GetGroupingCheck(*this, Id(Block::Grouping)));
    WriteSimplifyProperties(holder, *this, Id(Block::Simplify), GroupingProperty, write);
    write(ItemsProperty, SimplifyValueVariant(holder.values.items));
}

bool RelationRulesPage::OpenSubDialog(int id)
{
    const platform::HWND parent = Window::GetHandle();
    if (id == Id(Block::TextDictionaries))
    {
        // The dialog leaves its values as they were on Cancel.
        TextDictionaryDialog dialog(GetStudy(), ignoreStopWords, dictionaryMode, dictionaryFile);
        (void)dialog.DoModal(parent);
        return true;
    }
    if (id == Id(Block::Separators))
    {
        // The dialog works on local copies, and the members take them over only on OK, so Cancel
        // loses nothing.
        String words = wordSeparators.IsEmpty() ? String() : wordSeparators.ToString();
        String answers = answerSeparators.IsEmpty() ? String() : answerSeparators.ToString();
        TextSeparatorsDialog dialog(words, answers);
        if (dialog.DoModal(parent) == platform::IDOK)
        {
            wordSeparators = Variant(words);
            answerSeparators = Variant(answers);
        }
        return true;
    }
    if (id == Id(Block::GroupingButton))
    {
        // The two ends are different questions: the rules are edited as text.
        (void)EditCategoryGrouping(nullptr, holder.values.items, parent);
        return true;
    }
    if (id == Id(Block::SimplifyButton))
    {
        // SetSimplifyChecks also sets the grouping box from holder.values. Copying the box into
        // the values first keeps a click made on the page from being undone by what was loaded
        // earlier.
        if (holder.DoModal(parent) == platform::IDOK)
        {
            // The grouping box keeps what the user made of it.
            holder.values.grouping = SimplifyIntValue(SimplifyRulesDialog::GetGroupingCheck(*this, Id(Block::Grouping)));
            holder.SetSimplifyChecks(*this, Id(Block::Grouping), Id(Block::Simplify));
        }
        return true;
    }
    // The code dictionary's file is the single relation's own box.
    return id == Id(Block::CodeDictionaryButton) && single != nullptr && block->OnButton(id);
}

void RelationRulesPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // Set before anything else: the reader for the relation's own values and UpdateLayout both
    // depend on it. It is null when the scope is not one single relation.
    single = SingleObject(kind, defaultStyle, selectionOnly);
    BeginUpdate();
    const auto read = [&](int number) { return ReadProperty(kind, number, defaultStyle, selectionOnly); };
    SetCheck(IgnoreMissingId, read(20));
    SetCheck(IgnoreNotConcernedId, read(21));
    SetCheckNumber(Id(Block::RankOn), Id(Block::Rank), read(RankProperty));
    for (const CheckProperty& check : BlockChecks)
        SetCheck(Id(check.offset), read(check.number));
    for (const CheckProperty& text : BlockTexts)
        SetText(Id(text.offset), read(text.number));
    for (const CheckProperty& choice : BlockChoices)
        SetComboIndex(Id(choice.offset), read(choice.number));
    // Three radio buttons with consecutive ids; the property holds the index of the chosen one.
    SetRadioIndex(Id(Block::FirstTextMode), Id(Block::FirstTextMode) + 2, read(TextModeProperty));
    // The single relation's own values, through the relation itself.
    const auto own = [&](int number) { return single != nullptr ? single->GetProperty(number) : Variant(""); };
    SetItemText(Id(Block::ClassLimits), own(ClassLimitsProperty).ToString());
    // The cards keep the characters as a mask; the page shows them as typed ("1;3-5").
    const int characters = single != nullptr ? own(CodeCharactersProperty).ToInt() : 0;
    // A mask of 0 and the lack of a single relation both give an empty text.
    SetCheckText(Id(Block::CodeCharactersOn), Id(Block::CodeCharacters),
                 Variant(characters != 0 ? Block::FormatCodeCharacters(characters) : String("")));
    CheckItem(Id(Block::CodeDictionaryOn), single != nullptr && own(CodeDictionaryOnProperty).ToInt() != 0);
    SetItemText(Id(Block::CodeDictionary), own(CodeDictionaryProperty).ToString());
    // Without a single relation, -1 leaves no column selected instead of suggesting the first.
    SetComboSelection(Id(Block::CodeDictionaryColumn), single != nullptr ? own(CodeColumnProperty).ToInt() : -1);
    SetItemText(Id(Block::CustomPeriods), own(CustomPeriodsProperty).ToString());
    LoadShared(kind, defaultStyle, selectionOnly);
    EndUpdate();
    // Comes last because the layout depends on the values just loaded as well as on single.
    UpdateLayout();
}

// Writes in three steps: the block's tables, the values of the sub-dialogs, then the six values of
// a single relation. Each number written here must match the one read in LoadFromObjects.
bool RelationRulesPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // Rules belong to the variables at the ends, never to a style.
    if (defaultStyle)
        return true;
    const auto write = [&](int number, const Variant& value) { WriteProperty(kind, number, value, false, selectionOnly); };
    write(20, GetCheck(IgnoreMissingId));
    write(21, GetCheck(IgnoreNotConcernedId));
    write(RankProperty, GetCheckAndText(Id(Block::RankOn), Id(Block::Rank)));
    for (const CheckProperty& check : BlockChecks)
        write(check.number, GetCheck(Id(check.offset)));
    for (const CheckProperty& text : BlockTexts)
        write(text.number, GetText(Id(text.offset)));
    for (const CheckProperty& choice : BlockChoices)
        write(choice.number, GetComboIndex(Id(choice.offset)));
    write(TextModeProperty, GetRadioIndex(Id(Block::FirstTextMode), Id(Block::FirstTextMode) + 2));
    ApplyShared(kind, selectionOnly);
    if (single != nullptr)
    {
        // The whole array is built, and so all the controls are read, before the first property is
        // set.
        const std::pair<int, Variant> own[] = {
            {ClassLimitsProperty, Variant(GetItemText(Id(Block::ClassLimits)))},
            {CodeCharactersProperty,
             Variant(Block::ParseCodeCharacters(
                 GetCheckedText(Id(Block::CodeCharactersOn), Id(Block::CodeCharacters)).ToString()))},
            {CodeDictionaryOnProperty, Variant(IsItemChecked(Id(Block::CodeDictionaryOn)) ? 1 : 0)},
            {CodeDictionaryProperty, Variant(GetItemText(Id(Block::CodeDictionary)))},
            {CodeColumnProperty, GetComboIndex(Id(Block::CodeDictionaryColumn))},
            {CustomPeriodsProperty, Variant(GetItemText(Id(Block::CustomPeriods)))},
        };
        for (const auto& [number, value] : own)
        {
            // The value is read back after setting and compared with the earlier one, not with the
            // text typed. If the relation stores the same value as before, no change is reported.
            const Variant before = single->GetProperty(number);
            single->SetProperty(number, value);
            if (!single->GetProperty(number).Equals(before))
                NoteDirectChange();
        }
    }
    return true;
}

bool RelationRulesPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    // Commands can arrive while the page is still being created, before PrepareControls has made
    // the block; those go to the base class.
    if (control == nullptr || IsUpdating() || !block)
        return ObjectPage::OnCommand(id, code, control);
    // OpenSubDialog returns false for an id it does not handle, so every click may be offered to
    // it. It returns true after Cancel as well, and the layout is then simply worked out again.
    if (code == platform::BN_CLICKED && OpenSubDialog(static_cast<int>(id)))
    {
        UpdateLayout();
        return true;
    }
    // Check boxes and radio buttons report BN_CLICKED, combo boxes CBN_SELCHANGE. Other
    // notifications from the same controls do not touch the layout.
    if (block->ChangesLayout(static_cast<int>(id)) && (code == platform::BN_CLICKED || code == platform::CBN_SELCHANGE))
    {
        UpdateLayout();
        return true;
    }
    return ObjectPage::OnCommand(id, code, control);
}

// The answer to WM_CTLCOLORSTATIC is a brush handle. A zero result means the control is not one of
// the two hints, and the base class answers instead. The colour 0xFF0000 is blue because Windows
// keeps blue in the high byte (0xBBGGRR).
platform::LRESULT RelationRulesPage::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                platform::LPARAM lParam)
{
    // The hints under the class limits and the code characters are blue.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush =
                platform::ColourStaticsText(wParam, lParam, {Id(Block::LimitsHint), Id(Block::CodeHint)}, 0xFF0000))
            return brush;
    return ObjectPage::WindowProc(message, wParam, lParam);
}
