/*
 * Edits a StatisticRules record through a block of controls inside a parent window. Fill puts the
 * choices in the combo boxes, Load shows a record and keeps a copy in held, and Store writes the
 * controls and held back into a record. Settings without a control of their own are changed in
 * held by the dialogs that OnButton opens. UpdateLayout shows only the controls that suit the
 * selected variable type and the checked boxes. The selected type is a static shared by all
 * blocks, so it carries over from one to the next.
 */
#include "dialogs/study/computation/RulesBlock.h"

#include "dialogs/study/computation/SimplifyRulesDialogs.h"
#include "dialogs/study/DictionaryDialogs.h"
#include "dialogs/study/computation/TextSeparatorsDialog.h"
#include "study/Study.h"

#include "core/text/NumberText.h"
#include "core/text/Strings.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "stats/StatisticRules.h"
#include "stats/Statistics.h"
#include "survey/files/Dictionary.h"
#include "survey/QuestionTypes.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/Window.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{

// The simplification bits that the simplify box stands for.
constexpr int RulesBlockSimplifyBits = 2 | 4 | 8;

Strings RulesBlockTexts(std::initializer_list<const char*> texts)
{
    Strings out;
    for (const char* text : texts)
        out.Add(InterfaceText(text).GetText());
    return out;
}

Strings RulesBlockRange(int first, int last)
{
    Strings out;
    for (int i = first; i <= last; ++i)
        out.Add(IntegerText(i).GetText());
    return out;
}

// Reads the raw button state because Store must tell the third, indeterminate state apart from
// checked and unchecked.
unsigned RulesBlockCheck(const Window& parent, int id)
{
    return static_cast<unsigned>(platform::SendMessage(parent.GetItem(id).GetHandle(), platform::BM_GETCHECK, 0, 0));
}

void RulesBlockSetCheck(const Window& parent, int id, unsigned state)
{
    (void)platform::SendMessage(parent.GetItem(id).GetHandle(), platform::BM_SETCHECK, state, 0);
}

// Text that is not a number counts as 0, so an emptied box is stored as 0 rather than keeping the
// earlier value.
double RulesBlockNumber(const String& text)
{
    double value = 0;
    String trimmed = text;
    trimmed.Trim();
    return ParseNumber(trimmed.GetText(), value) ? value : 0;
}

// Standard deviations as typed: "0.5", "1", "2".
String RulesBlockDeviations(int hundredths)
{
    // The whole part and the hundredths are written separately, without floating point. 50 gives
    // "0" and "5", so "0.5"; 125 gives "1.25"; 205 has a rest of 5, which needs the leading zero
    // of "2.05".
    String text = IntegerText(hundredths / 100);
    const int rest = hundredths % 100;
    if (rest != 0)
        text += "." + (rest % 10 == 0 ? IntegerText(rest / 10) : String(rest < 10 ? "0" : "") + IntegerText(rest));
    return text;
}

} // namespace

RulesBlock::RulesBlock(const Window& parent, int base)
    : parent(parent), base(base), held(std::make_unique<StatisticRules>())
{
}

RulesBlock::~RulesBlock() = default;

// The static outlives any block. Load selects this type and UpdateLayout writes back the one on
// screen.
int& RulesBlock::SelectorState()
{
    static int state = 0;
    return state;
}

// Must run before Load to have an effect, since Load reads the state into the selector. The
// numbers are the positions of the entries that Fill puts in that combo box. The first matching
// bit wins: a question with both the scale and the numeric bit gets 1. With none of these bits it
// gets 0, the closed multiple variables.
void RulesBlock::SetTypeFromQuestion(unsigned typeBits)
{
    int state = 0;
    if (typeBits & TypeScale)
        state = 1;
    else if (typeBits & TypeNumeric)
        state = 2;
    else if (typeBits & TypeText)
        state = 3;
    else if (typeBits & TypeCode)
        state = 4;
    else if (typeBits & TypeDate)
        state = 5;
    SelectorState() = state;
}

// Must run before Load, which selects entries by position. The order of the type, class kind and
// date period texts is part of the stored format or of the layout tests: Store saves the last two
// as positions, and UpdateLayout compares against fixed positions. Inserting a text in the middle
// would change the meaning of saved rules.
void RulesBlock::Fill() const
{
    const auto fill = [this](int offset, const Strings& texts) {
        FillComboBox(parent.GetItem(Id(offset)).GetHandle(), texts);
    };
    fill(TypeSelector, RulesBlockTexts({"Variables fermées multiples", "Variables fermées échelles",
                                        "Variables numériques", "Variables textes", "Variables codes",
                                        "Variables dates"}));
    fill(Rank, RulesBlockRange(1, 10));
    fill(ClassKind, RulesBlockTexts({"de même valeur", "de même amplitude", "autour de la moyenne", "de même effectif",
                                     "personnalisées"}));
    fill(EqualWidthCount, RulesBlockRange(2, 10));
    fill(MeanClassCount, RulesBlockTexts({"3", "5", "7"}));
    fill(MeanClassWidth, RulesBlockTexts({"0.5", "1", "2"}));
    fill(EqualCountCount, RulesBlockTexts({"4", "6", "10"}));
    fill(DatePeriod, RulesBlockTexts({"en année", "en mois / année", "en mois", "en jour / mois", "en jour du mois",
                                      "en semaine", "en jour de semaine", "en heure ronde", "en heure / minute",
                                      "en périodes personnalisées", "en bimestre", "en trimestre", "en semestre"}));
}

void RulesBlock::Load(const StatisticRules& rules)
{
    parent.SetComboSelection(Id(TypeSelector), SelectorState());
    parent.CheckItem(Id(RankOn), rules.answerRank != 0);
    // A rank of 0 means the option is off. The box then proposes 1, but Store still writes 0 as
    // long as the option stays unchecked.
    parent.SetItemText(Id(Rank), IntegerText(rules.answerRank != 0 ? rules.answerRank : 1));
    parent.CheckItem(Id(ScalesAsNumbers), rules.scalesAsNumbers != 0);
    parent.CheckItem(Id(ScaleClasses), rules.scaleClasses != 0);
    parent.CheckItem(Id(NumberClasses), rules.numbersInClasses != 0);
    parent.SetComboSelection(Id(ClassKind), rules.classMode);
    parent.SetItemText(Id(EqualWidthCount), IntegerText(rules.classCount));
    parent.SetItemText(Id(MeanClassCount), IntegerText(rules.sdClassCount));
    parent.SetItemText(Id(MeanClassWidth), RulesBlockDeviations(rules.sdClassWidth));
    parent.SetItemText(Id(EqualCountCount), IntegerText(rules.quantileCount));
    parent.SetItemText(Id(ClassLimits), rules.classLimits);
    // The three text modes are consecutive radio buttons, so mode 2 checks the button at
    // FirstTextMode + 2. Store subtracts the same base.
    parent.CheckRadio(Id(FirstTextMode), Id(FirstTextMode + 2), Id(FirstTextMode + rules.textMode));
    parent.CheckItem(Id(CodeCharactersOn), rules.codeCharacters != 0);
    parent.SetItemText(Id(CodeCharacters), FormatCodeCharacters(rules.codeCharacters));
    parent.CheckItem(Id(CodeDictionaryOn), rules.useCodeDictionary != 0);
    // Must come before the column is selected, because it refills the column list and selects its
    // first entry.
    ShowCodeDictionary(rules.codeDictionary);
    parent.SetComboSelection(Id(CodeDictionaryColumn), rules.codeDictionaryColumn);
    parent.CheckItem(Id(GroupDates), rules.groupDates != 0);
    parent.SetComboSelection(Id(DatePeriod), rules.datePeriod);
    parent.SetItemText(Id(CustomPeriods), rules.dateLimits);
    parent.CheckItem(Id(Grouping), (rules.simplifyFlags & 1) != 0);
    *held = rules;
    // One box stands for three bits; which of them are set is known only to held, where the
    // simplification dialog edits them.
    parent.CheckItem(Id(Simplify), (rules.simplifyFlags & RulesBlockSimplifyBits) != 0);
    // Comes last because it reads the selections and check marks set above.
    UpdateLayout();
}

void RulesBlock::ShowCodeDictionary(const String& file) const
{
    // Shown in its short form, beside the study or the program's data.
    parent.SetItemText(Id(CodeDictionary), study != nullptr && !file.IsEmpty() ? study->MakeRelativePath(file, false) : file);
    Strings columns;
    // Column names come from the header of the dictionary, looked up by its resolved path. Without
    // a study, a file name or a dictionary the list stays empty and nothing is selected; Store
    // then records column 0.
    if (study != nullptr && !file.IsEmpty())
        if (const Dictionary* dictionary = study->statistics.GetDictionaries().Get(study->ResolvePath(file, false), true))
            dictionary->GetHeaderTokens(columns);
    FillComboBox(parent.GetItem(Id(CodeDictionaryColumn)).GetHandle(), columns);
    parent.SetComboSelection(Id(CodeDictionaryColumn), columns.IsEmpty() ? -1 : 0);
}

// The fraction is cut off, not rounded: "4.7" gives 4. Text that is not a number gives 0.
int RulesBlock::Integer(int offset) const { return static_cast<int>(RulesBlockNumber(parent.GetItemText(Id(offset)))); }

// The record passed in must already hold its current values, since boxes in the third state and a
// "###" dictionary leave parts of it as they are. Load must have run before, because the last
// group of fields is copied from held whatever the user touched.
void RulesBlock::Store(StatisticRules& rules) const
{
    rules.answerRank = parent.IsItemChecked(Id(RankOn)) ? Integer(Rank) : 0;
    rules.scalesAsNumbers = parent.IsItemChecked(Id(ScalesAsNumbers)) ? 1 : 0;
    rules.scaleClasses = parent.IsItemChecked(Id(ScaleClasses)) ? 1 : 0;
    rules.numbersInClasses = parent.IsItemChecked(Id(NumberClasses)) ? 1 : 0;
    rules.classMode = parent.GetComboSelection(Id(ClassKind));
    rules.classCount = Integer(EqualWidthCount);
    rules.sdClassCount = Integer(MeanClassCount);
    // Rounded: 0.57 is 56.999... hundredths in binary.
    rules.sdClassWidth = RoundToInt(RulesBlockNumber(parent.GetItemText(Id(MeanClassWidth))) * 100);
    rules.quantileCount = Integer(EqualCountCount);
    rules.classLimits = parent.GetItemText(Id(ClassLimits));
    // Only the first three offsets are radio buttons. An id below the first one falls back to mode
    // 0.
    const int mode = parent.GetCheckedButton(Id(FirstTextMode), Id(FirstTextMode + 2));
    rules.textMode = mode >= Id(FirstTextMode) ? mode - Id(FirstTextMode) : 0;
    // A box left in its third state keeps what the record held.
    const unsigned characters = RulesBlockCheck(parent, Id(CodeCharactersOn));
    if (characters != platform::BST_INDETERMINATE)
        rules.codeCharacters =
            characters == platform::BST_CHECKED ? ParseCodeCharacters(parent.GetItemText(Id(CodeCharacters))) : 0;
    rules.useCodeDictionary = parent.IsItemChecked(Id(CodeDictionaryOn)) ? 1 : 0;
    // "###" stands for cards that disagree: each keeps its own file.
    if (const String file = parent.GetItemText(Id(CodeDictionary)); file != String("###"))
        rules.codeDictionary = study != nullptr && !file.IsEmpty() ? String(study->ResolvePath(file, false)) : file;
    // An empty column list has selection -1, which is stored as 0.
    rules.codeDictionaryColumn = std::max(0, parent.GetComboSelection(Id(CodeDictionaryColumn)));
    rules.groupDates = parent.IsItemChecked(Id(GroupDates)) ? 1 : 0;
    rules.datePeriod = parent.GetComboSelection(Id(DatePeriod));
    rules.dateLimits = parent.GetItemText(Id(CustomPeriods));
    const unsigned grouping = RulesBlockCheck(parent, Id(Grouping));
    const unsigned simplify = RulesBlockCheck(parent, Id(Simplify));
    // Rebuilt from 0 so that an unchecked box clears its bits. Grouping is bit 1 and
    // simplification bits 2, 4 and 8. With grouping checked, simplification checked and 2 and 4
    // set in held, the result is 7.
    int flags = 0;
    if (grouping == platform::BST_INDETERMINATE ? (rules.simplifyFlags & 1) != 0 : grouping == platform::BST_CHECKED)
        flags |= 1;
    if (simplify == platform::BST_CHECKED)
        flags |= held->simplifyFlags & RulesBlockSimplifyBits;
    else if (simplify == platform::BST_INDETERMINATE)
        flags |= rules.simplifyFlags & RulesBlockSimplifyBits;
    rules.simplifyFlags = flags;
    // These fields have no control in this block. They travel from Load to Store in held, and the
    // dialogs opened by OnButton are what changes them in between.
    rules.wordSeparators = held->wordSeparators;
    rules.answerSeparators = held->answerSeparators;
    rules.ignoreStopWords = held->ignoreStopWords;
    rules.textDictionaryMode = held->textDictionaryMode;
    rules.textDictionary = held->textDictionary;
    rules.items = held->items;
    rules.minCount = held->minCount;
    rules.maxCount = held->maxCount;
    rules.minPercentage = held->minPercentage;
    rules.maxPercentage = held->maxPercentage;
    rules.maxRows = held->maxRows;
    rules.otherLabel = held->otherLabel;
}

// Answers true once the id is one of this block's buttons, even if the dialog was cancelled; false
// leaves the id to the caller.
bool RulesBlock::OnButton(int id)
{
    if (id == Id(Separators))
    {
        TextSeparatorsDialog dialog(held->wordSeparators, held->answerSeparators);
        (void)dialog.DoModal(parent.GetHandle());
        return true;
    }
    if (id == Id(TextDictionaries))
    {
        // The dialog works on variants because they can also be empty. They start with the values
        // of held, so an option the user leaves alone is written back unchanged.
        Variant ignore(held->ignoreStopWords);
        Variant mode(held->textDictionaryMode);
        Variant dictionary(held->textDictionary);
        TextDictionaryDialog dialog(study, ignore, mode, dictionary);
        (void)dialog.DoModal(parent.GetHandle());
        // An empty value stands for objects that differ: each keeps its own.
        if (!ignore.IsEmpty())
            held->ignoreStopWords = ignore.ToInt();
        // The dictionary is taken only together with the mode: when the mode is empty, both stay
        // as they were.
        if (!mode.IsEmpty())
        {
            held->textDictionaryMode = mode.ToInt();
            held->textDictionary = dictionary.ToString();
        }
        return true;
    }
    if (id == Id(CodeDictionaryButton))
    {
        // The control shows the short form of the path, so it is resolved against the study before
        // the dialog gets it. Without a study the text is used as it stands.
        const String stored = parent.GetItemText(Id(CodeDictionary));
        const File file = study && !stored.IsEmpty() ? study->ResolvePath(stored, false) : File(stored);
        CodeDictionaryDialog dialog(file, study);
        (void)dialog.DoModal(parent.GetHandle());
        const String chosen = String(dialog.GetFile());
        // The chosen file is kept in the control and not in held; Store reads it from there.
        // Showing it also reloads the column list and returns to the first column.
        ShowCodeDictionary(chosen);
        return true;
    }
    if (id == Id(GroupingButton))
    {
        // Without one question whose categories apply, the rules are edited as text.
        std::optional<String> items = held->items;
        (void)EditCategoryGrouping(groupingQuestion, items, parent.GetHandle());
        // An empty result leaves the grouping rules in held unchanged.
        if (items)
            held->items = *items;
        return true;
    }
    if (id == Id(SimplifyButton))
    {
        SimplifyRulesDialog dialog(*held);
        // After OK the box follows the bits now in held: checked if at least one of the three is
        // set, otherwise unchecked. This also ends a third state.
        if (dialog.DoModal(parent.GetHandle()) == platform::IDOK)
            RulesBlockSetCheck(parent, Id(Simplify),
                               (held->simplifyFlags & RulesBlockSimplifyBits) != 0 ? platform::BST_CHECKED
                                                                                   : platform::BST_UNCHECKED);
        // Setting a check mark by message sends no click notification, so the layout has to be
        // refreshed here for the button to follow the box.
        UpdateLayout();
        return true;
    }
    return false;
}

// Lists the controls whose state UpdateLayout reads. A control added to its conditions must be
// added here too, or changing it would leave the layout out of date.
bool RulesBlock::ChangesLayout(int id) const
{
    for (int offset : {TypeSelector, RankOn, ScalesAsNumbers, ScaleClasses, NumberClasses, ClassKind,
                       CodeCharactersOn, CodeDictionaryOn, GroupDates, DatePeriod, Grouping, Simplify})
        if (id == Id(offset))
            return true;
    return false;
}

void RulesBlock::UpdateLayout() const
{
    int type = parent.GetComboSelection(Id(TypeSelector));
    // A combo box without a selection answers -1, which is treated as the first type.
    if (type < 0 || type > 5)
        type = 0;
    SelectorState() = type;
    const auto show = [this](int offset, bool shown) { parent.ShowItem(Id(offset), shown); };
    const auto checked = [this](int offset) { return parent.IsItemChecked(Id(offset)); };
    show(RankOn, type == 0);
    show(Rank, type == 0);
    parent.EnableItem(Id(Rank), checked(RankOn));
    show(ScalesAsNumbers, type == 1);
    show(ScaleClasses, type == 1);
    parent.EnableItem(Id(ScaleClasses), checked(ScalesAsNumbers));
    // Scales get the class controls only when both boxes are checked, because classes apply to
    // scales once they are read as numbers.
    const bool scaleInClasses = type == 1 && checked(ScalesAsNumbers) && checked(ScaleClasses);
    show(NumberClasses, type == 2);
    // For a type other than scale or numeric this is false, since scaleInClasses already requires
    // the scale type.
    const bool classes = type == 2 ? checked(NumberClasses) : scaleInClasses;
    // Numeric variables show the class kind even while classes are off, only disabled; for scales
    // it stays hidden until both boxes are checked.
    show(ClassKind, type == 2 || scaleInClasses);
    parent.EnableItem(Id(ClassKind), classes);
    const int kind = parent.GetComboSelection(Id(ClassKind));
    // From here the class kind's position picks the detail controls. For a numeric variable with
    // classes on, position 2, "autour de la moyenne", shows the class count, the width and their
    // two labels. Position 0, "de même valeur", needs no details and shows none.
    const bool classesShown = (type == 1 || type == 2) && classes;
    show(EqualWidthCount, classesShown && kind == 1);
    show(ClassesLabel, classesShown && (kind == 1 || kind == 3));
    show(MeanClassCount, classesShown && kind == 2);
    show(MeanClassWidth, classesShown && kind == 2);
    show(ClassesOfLabel, classesShown && kind == 2);
    show(DeviationLabel, classesShown && kind == 2);
    show(EqualCountCount, classesShown && kind == 3);
    show(ClassLimits, classesShown && kind == 4);
    show(LimitsHint, classesShown && kind == 4);
    // Covers the three radio buttons and the two controls that follow them, so these five offsets
    // must stay consecutive.
    for (int offset = FirstTextMode; offset <= FirstTextMode + 4; ++offset)
        show(offset, type == 3);
    show(CodeCharactersOn, type == 4);
    show(CodeCharacters, type == 4 && checked(CodeCharactersOn));
    show(CodeHint, type == 4 && checked(CodeCharactersOn));
    show(CodeDictionaryOn, type == 4);
    // Everything numbered from CodeDictionary to CodeDictionaryColumn appears and disappears
    // together; a control given an offset in between joins the group.
    for (int offset = CodeDictionary; offset <= CodeDictionaryColumn; ++offset)
        show(offset, type == 4 && checked(CodeDictionaryOn));
    show(GroupDates, type == 5);
    show(DatePeriod, type == 5 && checked(GroupDates));
    // 9 is the position of "en périodes personnalisées" in the list made by Fill.
    show(CustomPeriods, type == 5 && checked(GroupDates) && parent.GetComboSelection(Id(DatePeriod)) == 9);
    parent.EnableItem(Id(GroupingButton), checked(Grouping));
    parent.EnableItem(Id(SimplifyButton), checked(Simplify));
}

// Writes the mask as 1-based positions, with runs of neighbouring bits joined. Mask 23 has bits 0,
// 1, 2 and 4 and gives "1-3;5"; mask 0 gives an empty text. ParseCodeCharacters reads this form
// back to the same mask.
String RulesBlock::FormatCodeCharacters(int mask)
{
    String text;
    // The run search below can ask for bit 32. The limit stops it there, as shifting a 32-bit
    // value by 32 is undefined; the unsigned cast keeps bit 31 from acting as a sign.
    const auto set = [mask](int bit) { return bit < 32 && (static_cast<unsigned>(mask) >> bit & 1U) != 0; };
    for (int bit = 0; bit < 32; ++bit)
    {
        if (!set(bit))
            continue;
        int last = bit;
        while (set(last + 1))
            ++last;
        if (!text.IsEmpty())
            text += ";";
        text += IntegerText(bit + 1);
        if (last > bit)
            text += "-" + IntegerText(last + 1);
        // Jumps to the end of the run so that its bits are not written again one by one.
        bit = last;
    }
    return text;
}

// Builds the mask from items separated by semicolons: "1-3;5" sets bits 0 to 2 and bit 4, which is
// 23. An item that cannot be used is skipped and the others still count.
int RulesBlock::ParseCodeCharacters(const String& text)
{
    unsigned mask = 0;
    Strings items;
    items.Split(text.GetText(), ';');
    for (int i = 0; i < items.GetCount(); ++i)
    {
        String item = items.GetAt(i);
        item.Trim();
        const int dash = item.FindChar('-');
        double first = 0;
        double last = 0;
        // A single position is treated as a range from itself to itself, so "5" sets bit 4 alone.
        const String from = dash < 0 ? item : item.Left(dash);
        const String to = dash < 0 ? item : item.MidToEnd(dash + 1);
        if (!ParseNumber(from.GetText(), first) || !ParseNumber(to.GetText(), last))
            continue;
        // Accepts only whole positions from 1 to 32 in rising order: "0", "1.5", "5-3" and "30-40"
        // are skipped. This also keeps the shift below within bits 0 to 31.
        if (first != std::floor(first) || last != std::floor(last) || first < 1 || first > last || last > 32)
            continue;
        for (int bit = static_cast<int>(first) - 1; bit < static_cast<int>(last); ++bit)
            mask |= 1U << bit;
    }
    return static_cast<int>(mask);
}
