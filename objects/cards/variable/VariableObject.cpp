/*
 * Gives a one-question result card its numbered properties, chart names, title, hit testing, file
 * list and plain text. A property number goes through three lookup helpers that return the address
 * of a field, shared by GetProperty and SetProperty, then through a switch for values that need
 * converting, and then to CardObject. The card knows its question in two ways: variableName, which
 * FindQuestion looks up in the survey, and the bound pointer question, which may be null and is
 * tested before use. The child pointers for title, summary, table and chart may be null as well.
 */
#include "objects/cards/variable/VariableObject.h"

#include "objects/ObjectFactory.h"
#include "objects/ObjectServices.h"
#include "objects/charts/Graphic.h"
#include "objects/labels/Label.h"
#include "objects/results/ChartModels.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/ResultsSetup.h"

#include "core/Service.h"
#include "core/text/NumberText.h"
#include "stats/Statistic.h"
#include "survey/Survey.h"

namespace
{

// The index of a name is its chart type number, so the order matters: the code below compares with
// 11 ("colimg0") and 12 ("mapping0"). A new entry also needs the bounds in ChartTypeOfName and
// ChartNameOfType changed.
const char* const variableChartNames[13] = {"",       "pie0",   "col0",  "bar0",   "1bar0",   "curve0",  "vcurve0",
                                            "area0",  "ring0",  "radar0", "boxplot0", "colimg0", "mapping0"};

// The integer fields of properties 213 to 237 that are plain integers.
int* VariableIntField(VariableObject& card, int number)
{
    // Returning the address lets one table serve both reading and writing. Numbers 179 to 181 and
    // 240 to 247 are found here too, while 224, 225, 238, 239 and 244 are absent because their
    // fields are doubles or strings.
    VariableValues& v = card.values;
    switch (number)
    {
    case 213: return &v.showResponseRate;
    case 214: return &v.showMode;
    case 215: return &v.showDistinctValues;
    case 216: return &v.showMeanCount;
    case 217: return &v.showMean;
    case 218: return &v.showDeviation;
    case 219: return &v.showMedian;
    case 220: return &v.showMinMax;
    case 221: return &v.showSum;
    case 222: return &v.showPercentiles;
    case 223: return &v.showPercentileMean;
    case 226: return &v.showNotes;
    case 227: return &card.totalRow;
    case 228: return &card.cumulative;
    case 229: return &card.percentBase;
    case 230: return &card.columnTitles;
    case 231: return &card.showCounts;
    case 232: return &card.showPercents;
    case 233: return &card.percentBar;
    case 234: return &card.showInterval;
    case 235: return &card.referenceMode;
    case 236: return &card.referencePercents;
    case 237: return &card.showImportance;
    case 240: return &card.chartLabels;
    case 241: return &card.chartValues;
    case 242: return &card.chartPercents;
    case 243: return &card.chartLegend;
    case 245: return &card.boxValues;
    case 246: return &card.boxQuartiles;
    case 247: return &card.boxMean;
    case 179: return &card.titleLabel;
    case 180: return &card.titleVariable;
    case 181: return &card.titleNumber;
    // Null sends the caller on to the next lookup, so a number must appear in just one of the
    // helpers or switches.
    default: return nullptr;
    }
}

// The integer fields of the statistic rules, properties 182 to 212.
int* VariableRulesField(StatisticRules& r, int number)
{
    // The gaps are deliberate: 191, 202 to 205, 208 and 209 need conversion in the property
    // switches, and 196 to 198 and 211 are strings found by VariableRulesText.
    switch (number)
    {
    case 182: return &r.ignoreMissing;
    case 183: return &r.ignoreNotConcerned;
    case 184: return &r.answerRank;
    case 185: return &r.scalesAsNumbers;
    case 186: return &r.scaleClasses;
    case 187: return &r.numbersInClasses;
    case 188: return &r.classMode;
    case 189: return &r.classCount;
    case 190: return &r.sdClassCount;
    case 192: return &r.quantileCount;
    case 193: return &r.textMode;
    case 194: return &r.ignoreStopWords;
    case 195: return &r.textDictionaryMode;
    case 199: return &r.groupDates;
    case 200: return &r.datePeriod;
    case 201: return &r.simplifyFlags;
    case 206: return &r.minCount;
    case 207: return &r.maxCount;
    case 210: return &r.maxRows;
    case 212: return &r.sortMode;
    default: return nullptr;
    }
}

String* VariableRulesText(StatisticRules& r, int number)
{
    switch (number)
    {
    case 196: return &r.textDictionary;
    case 197: return &r.wordSeparators;
    case 198: return &r.answerSeparators;
    case 211: return &r.otherLabel;
    default: return nullptr;
    }
}

std::unique_ptr<Object> MakeVariableCard(ObjectSheet* sheet)
{
    // The card starts with an empty variable name, so FindQuestion gives null until a name is set.
    return std::make_unique<VariableObject>(sheet, String(), KindVariableCard);
}

} // namespace

void RegisterVariableCardKinds()
{
    RegisterObjectKind(KindVariableCard, &MakeVariableCard);
}

VariableObject::VariableObject(ObjectSheet* sheet, const String& name, unsigned kind)
    : CardObject(sheet, kind), variableName(name)
{
    border.style = FrameRounded;
    parts[TitlePart] = 1;
}

VariableObject::~VariableObject() = default;

int VariableObject::ChartTypeOfName(const String& name)
{
    // The empty name matches index 0 and "curve0" gives 5. Only a name outside the table is looked
    // up among the chart models.
    for (int i = 0; i < 13; ++i)
        if (name == variableChartNames[i])
            return i;
    return FindModelType(KindVariableCard, name);
}

String VariableObject::ChartNameOfType(int type)
{
    // Covers the built-in types only: a model's type or -1 gives the empty string, just as type 0
    // does.
    return type >= 0 && type <= 12 ? String(variableChartNames[type]) : String();
}

Question* VariableObject::FindQuestion() const
{
    // Searches by name on each call and does not touch the bound pointer, so it also works on a
    // card whose question member is still null.
    return survey && !variableName.IsEmpty() ? survey->FindQuestion(variableName) : nullptr;
}

bool VariableObject::IsMultipleQuestion() const
{
    // The mask 6 joins bits 2 and 4, so either one is enough: type 4 passes, type 32 does not.
    return question && (question->GetType() & 6) != 0;
}

bool VariableObject::UsesMapping() const
{
    if (ChartTypeOfName(nominalChart) != 12 || !question)
        return false;
    // Type 32 is compared as a whole value and counts only while textMode is 1. Changing that rule
    // can therefore switch the mapping on or off without a change of chart.
    return (question->GetType() & 6) != 0 || (question->GetType() == 32 && rules.textMode == 1);
}

int VariableObject::FirstPartBackground() const
{
    return FirstShownBackground(titleLabelComponent != nullptr);
}

void VariableObject::SetFirstPartBackground(int colour)
{
    // Assigns through the reference that FirstShownBackground returns. The argument must stay the
    // same as in the getter, or property 251 would write one part's colour and read another's.
    FirstShownBackground(titleLabelComponent != nullptr) = colour;
}

Variant VariableObject::GetProperty(int number) const
{
    // The lookup helpers hand out writable pointers, hence the cast; this method only reads
    // through them.
    auto& self = const_cast<VariableObject&>(*this);
    if (const int* field = VariableIntField(self, number))
        return Variant(*field);
    if (const int* field = VariableRulesField(self.rules, number))
        return Variant(*field);
    if (const String* text = VariableRulesText(self.rules, number))
        return Variant(*text);
    const ResultsSetup& setup = Service<ResultsSetup>::Get();
    switch (number)
    {
    // The width is kept as a whole number of hundredths: a stored 150 reads as 1.5, and
    // SetProperty rounds 1.5 * 100 back to 150.
    case 191: return Variant(rules.sdClassWidth / 100.0);
    case 202:
    case 203:
    case 204:
    // Each number reads one bit of simplifyFlags, from bit 0 for 202 to bit 3 for 205. With flags
    // 5, properties 202 and 204 give 1 while 203 and 205 give 0.
    case 205: return Variant((rules.simplifyFlags & (1 << (number - 202))) ? 1 : 0);
    // Percentages travel as text in the form ResultsSetup gives them, and SetProperty parses them
    // with the same service.
    case 208: return Variant(setup.FormatPercent(rules.minPercentage, -1));
    case 209: return Variant(setup.FormatPercent(rules.maxPercentage, -1));
    case 224: return Variant(values.lowPercentile);
    case 225: return Variant(values.highPercentile);
    case 238: return Variant(setup.FormatPercent(risk, -1));
    case 239: return Variant(nominalChart);
    case 244: return Variant(numericChart);
    case 248: return Variant(deviationFactor);
    case 249: return Variant(medias);
    // The question's type can be read but has no case in SetProperty; an unbound card gives an
    // empty Variant.
    case 250: return question ? Variant(static_cast<int>(question->GetType())) : Variant();
    case 251: return Variant(FirstPartBackground());
    default: return CardObject::GetProperty(number);
    }
}

void VariableObject::SetProperty(int number, const Variant& value)
{
    // An empty value means no change, so it cannot be used to clear a text or reset a number.
    if (value.IsEmpty())
        return;
    const ResultsSetup& setup = Service<ResultsSetup>::Get();
    if (int* field = VariableIntField(*this, number))
        *field = value.ToInt();
    else if (int* rule = VariableRulesField(rules, number))
        *rule = value.ToInt();
    else if (String* text = VariableRulesText(rules, number))
        *text = value.ToString();
    else
        switch (number)
        {
        case 191: rules.sdClassWidth = RoundToInt(value.ToDouble() * 100); break;
        case 202:
        case 203:
        case 204:
        case 205:
        {
            const int bit = 1 << (number - 202);
            // Changes one bit and keeps the other three. From flags 5, setting 203 to 1 gives 7,
            // and then setting 202 to 0 gives 6.
            rules.simplifyFlags = value.ToInt() ? (rules.simplifyFlags | bit) : (rules.simplifyFlags & ~bit);
            break;
        }
        case 208: rules.minPercentage = setup.ParsePercent(value.ToString()); break;
        case 209: rules.maxPercentage = setup.ParsePercent(value.ToString()); break;
        case 224: values.lowPercentile = value.ToDouble(); break;
        case 225: values.highPercentile = value.ToDouble(); break;
        case 238: risk = setup.ParsePercent(value.ToString()); break;
        case 239: nominalChart = value.ToString(); break;
        case 244: numericChart = value.ToString(); break;
        case 248: deviationFactor = value.ToDouble(); break;
        case 249: medias = value.ToString(); break;
        case 251: SetFirstPartBackground(value.ToInt()); break;
        default: break;
        }
    // Reached for the numbers handled above as well, unlike GetProperty, which asks the base class
    // only about numbers it does not know.
    CardObject::SetProperty(number, value);
}

void VariableObject::ApplyDefaultStyle()
{
    // The sheet's default card can be this very card, which must not copy from itself. Without a
    // sheet or a default the style stays as it is.
    if (const Object* standard = sheet ? sheet->GetDefaultObject(KindVariableCard) : nullptr;
        standard && standard != this)
        CopyStyle(*standard);
}

void VariableObject::RenameReference(const String& oldName, const String& newName)
{
    if (variableName == oldName)
        variableName = newName;
    MarkModified();
}

void VariableObject::RenameQuestion(Question& renamed, const String& newName)
{
    // The match is made on the question's present name, so this has to run before the question
    // itself takes the new one. The reference profile is updated even if the card shows another
    // question.
    if (variableName == renamed.GetName())
        variableName = newName;
    referenceProfile.RenameVariable(renamed, newName);
    CardObject::RenameQuestion(renamed, newName);
}

bool VariableObject::UsesQuestion(const Question& other) const
{
    // Compares the bound pointer, not the name: a card not yet bound uses no question.
    return question == &other;
}

void VariableObject::GetQuestionCaption(String& caption) const
{
    caption = question ? IntegerText(question->GetRecord().Id) : String();
}

String VariableObject::QuestionLabel() const
{
    return question ? question->GetLabel(GetStudyTranslation()) : String();
}

int VariableObject::HitPart(int x, int y)
{
    Component* child = FindChildAt(x, y);
    // The test for a null child matters: on a miss both sides could be null, and an absent title
    // would count as hit.
    if (child && child == titleLabelComponent)
        return 3;
    if (child && child == summaryLabel)
        return 4;
    if (child && static_cast<Component*>(table) == child)
        return 5;
    // The notice counts as the chart, so a click on either gives 6.
    if (child && (static_cast<Component*>(chart) == child || child == chartNotice))
        return 6;
    return CardObject::HitPart(x, y);
}

bool VariableObject::HitAction(int x, int y, int record, int page)
{
    // The card's body (no part) and its title take the click; the point must
    // be on the card, as for any object.
    return (page == -1 || page == pageIndex) && IsVisibleFor(record) && rect.Contains({x, y}) && HitPart(x, y) <= 3;
}

void VariableObject::AddUsedFiles(Strings& files, std::int64_t& total)
{
    // A dictionary is listed only when the question's type and the rules make use of it. The study
    // resolves its path; without a study the path is passed as stored.
    if (question && question->GetType() == 64 && rules.useCodeDictionary && !rules.codeDictionary.IsEmpty())
        AddFileToList(study ? study->ResolvePath(rules.codeDictionary) : rules.codeDictionary, files, total);
    if (question && question->GetType() == 32 && rules.textMode != 0 && rules.textDictionaryMode &&
        !rules.textDictionary.IsEmpty())
        AddFileToList(study ? study->ResolvePath(rules.textDictionary) : rules.textDictionary, files, total);
    // Type 16 draws with numericChart. Other types, and a card without a question, go by
    // nominalChart.
    const String& used = question && question->GetType() == 16 ? numericChart : nominalChart;
    if (ChartTypeOfName(used) == 11)
    {
        Strings names;
        GetMediaFiles(medias, names);
        for (int i = 0; i < names.GetCount(); ++i)
            AddFileToList(names.GetAt(i), files, total);
    }
    if (UsesMapping())
        CardObject::AddUsedFiles(files, total);
}

String VariableObject::MakeTitleText() const
{
    if (!parts[TitlePart])
        return String();
    String text;
    if (question)
    {
        // With all three switches on, the third question, named AGE, gives "3. AGE - " and then
        // its caption. IndexOf counts from 0, hence the + 1.
        if (titleNumber && survey)
            text += IntegerText(survey->IndexOf(question) + 1) + ". ";
        if (titleVariable)
        {
            text += question->GetName();
            if (titleLabel)
                text += " - ";
        }
        if (titleLabel)
        {
            String caption;
            // titleLabel is more than a switch: its value is also passed on to the caption
            // formatting.
            FormatQuestionCaption(caption, titleLabel, *question);
            text += caption;
        }
    }
    else
        text = variableName;
    return text;
}

void VariableObject::SetTitleColour(const StatisticX* main)
{
    // This colour remains for colouring 0, for unknown modes and without a sheet.
    titleColour = groups[DescriptionGroup].background;
    switch (sheet ? sheet->GetVariableColouring() : 0)
    {
    case 1: titleColour = ColourOfQuestionType(question, rules); break;
    case 2:
    {
        if (!main)
        {
            titleColour = 12632256;
            break;
        }
        const double x = main->GetMissingPercentage();
        // The limits belong to the upper band: 4.9 gives 65280, 5 gives 16711935 and 20 gives 255.
        titleColour = x < 5 ? 65280 : x < 20 ? 16711935 : 255;
        break;
    }
    case 3: titleColour = ColourOfQuestionPart(question); break;
    default: break;
    }
}

String VariableObject::GetHeadingText() const
{
    return FirstLabelText({titleLabelComponent, GetLabel()});
}

void VariableObject::GetPlainText(int, String& text) const
{
    // Before the title label exists, the text comes from MakeTitleText, with its fields not yet
    // expanded.
    text = (titleLabelComponent ? titleLabelComponent->GetText() : MakeTitleText()) + "\r\n";
    // The casts give the braced list a single element type, which the loop needs. Parts that are
    // null add no line.
    for (const Label* part : {static_cast<const Label*>(descriptionLabel), static_cast<const Label*>(label),
                              static_cast<const Label*>(summaryLabel)})
        if (part)
            text += part->GetText() + "\r\n";
    if (table)
        text += table->GetText() + "\r\n";
    text += "\r\n";
}
