// The numbered properties of the question object (14 to 82); 74 to 80 are
// settings of the bound questions, reached through the object.
#include "forms/question/InputObject.h"

#include "objects/ObjectServices.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "study/Study.h"

#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/xml/QuestionXML.h"

#include <algorithm>
#include <cstring>

namespace
{
// The questionnaire's "Format" and "FichierCodes" fields hold 255 characters.
constexpr int QuestionFieldLimit = 255;

// A question without an owner counts as old data, as does one whose survey has a data version
// below 3000. The format setters below then leave the question unchanged, and properties 75 and 80
// read as an empty Variant.
bool HasNewDataVersion(const Question& question)
{
    return question.GetOwner() && question.GetOwner()->GetDataVersion() >= 3000;
}

// Every format written here passes through this cut to 255 characters, so a longer text loses its
// end before it reaches the record.
void SetQuestionFormat(Question& question, const String& text)
{
    question.GetRecord().Format.Set(text.Left(QuestionFieldLimit));
}

// Changes the one mandatory bit of Attributs and keeps the others; a nonzero value sets it, zero
// clears it. The unnamed last parameter is there only to fit the function type that
// ApplyToQuestions expects.
void SetMandatoryBit(Question& question, const Variant& value, int)
{
    int& bits = question.GetRecord().Attributs;
    bits = value.ToInt() != 0 ? (bits | QuestionMandatory) : (bits & ~QuestionMandatory);
}

// Stores a width as a run of # characters: 5 becomes "#####", and property 75 gets the 5 back as
// the length of the format.
void SetHashFormat(Question& question, const Variant& value, int)
{
    if (HasNewDataVersion(question))
    {
        // The count is held between 0 and 255 before the text is built: -3 gives an empty format
        // and 400 gives 255 characters.
        const int count = std::max(0, std::min(value.ToInt(), QuestionFieldLimit));
        SetQuestionFormat(question, String('#', count));
    }
}

// Stores the text itself as the format, under the same data version condition as SetHashFormat.
void SetFormatText(Question& question, const Variant& value, int)
{
    if (HasNewDataVersion(question))
        SetQuestionFormat(question, value.ToString());
}

// Unlike the format setters, this writes the number for any data version.
void SetLineCharacters(Question& question, const Variant& value, int)
{
    question.GetRecord().NbCarLigne = value.ToInt();
}

Variant MakeFontFace(const Font& font)
{
    return Variant(font.face);
}

// Changes one part of a font and passes the other two back as they are. Part 0 is the face, 1 the
// size, anything else the style; callers get the part by subtracting the first property number of
// the font, so 21 - 20 = 1 sets the size of the item font.
void SetFontPart(Font& font, int part, const Variant& value)
{
    switch (part)
    {
    case 0: font.Copy({value.ToString(), font.size, font.style}); break;
    case 1: font.Copy({font.face, value.ToInt(), font.style}); break;
    default: font.Copy({font.face, font.size, value.ToInt()}); break;
    }
}

// Must number the parts as SetFontPart does, or a property would read back another part than the
// one written.
Variant GetFontPart(const Font& font, int part)
{
    switch (part)
    {
    case 0: return MakeFontFace(font);
    case 1: return Variant(font.size);
    default: return Variant(font.style);
    }
}
} // namespace

// Types are tested as bits, so one mask can pick questions of several types; the others are left
// untouched. It goes through all bound questions, not only those shown for the current
// observation, and does nothing when none is bound.
void InputObject::ApplyToQuestions(unsigned typeMask, void (*apply)(Question&, const Variant&, int),
                                   const Variant& value)
{
    for (Question* q : questions)
        if (q->GetType() & typeMask)
            apply(*q, value, 0);
}

// For 74 to 80 the first bound question alone answers, although SetProperty writes to every bound
// question of a fitting type. An empty Variant means that the property does not apply to that
// question or that no question is bound.
Variant InputObject::GetProperty(int number) const
{
    const Question* first = FirstQuestion();
    // Type 0 stands for no bound question. It equals none of the types compared below, so those
    // comparisons also protect each later use of first.
    const unsigned type = first ? first->GetType() : 0;
    switch (number)
    {
    case 14: case 15: case 16: return GetFontPart(titleFont, number - 14);
    case 17: return Variant(titleAlign);
    case 18: return Variant(titleColor);
    case 19: return Variant(titleBackground);
    case 20: case 21: case 22: return GetFontPart(itemFont, number - 20);
    case 23: return Variant(itemAlign);
    case 24: return Variant(itemColor);
    case 25: return Variant(rowBackground);
    case 26: return Variant(rowBackground2);
    case 27: case 28: case 29: return GetFontPart(answerFont, number - 27);
    case 30: return Variant(answerAlign);
    case 31: return Variant(answerColor);
    case 32: return Variant(showTitle);
    case 33: return Variant(labelMode);
    case 34: return Variant(showVariable);
    case 35: return Variant(showNumber);
    case 36: return Variant(showInput);
    case 37: return Variant(showText);
    case 38: return Variant(showMedia);
    case 39: return Variant(inputBelow);
    case 40: return Variant(fixedLabelWidth);
    case 41: return Variant(FormatLength(labelWidth));
    case 42: return Variant(mediaPosition);
    case 43: return Variant(opacity);
    case 44: return Variant(backgroundMode);
    case 45: return Variant(fixedMediaWidth);
    case 46: return Variant(FormatLength(mediaWidth));
    case 47: return Variant(pictogramSet);
    case 48: return Variant(pictograms);
    case 49: return Variant(presentation);
    case 50: return Variant(numberItems);
    case 51: return Variant(columns);
    case 52: return Variant(arrangement);
    case 53: return Variant(boxShape);
    case 54: return Variant(textPosition);
    case 55: return Variant(boxSize);
    case 56: return Variant(lineColor);
    case 57: return Variant(boxBackground);
    case 58: return Variant(verticalItems);
    case 59: return Variant(dynamicItems);
    case 60: return Variant(sliderVertical);
    case 61: return Variant(sliderTicks);
    case 62: return Variant(sliderNames);
    case 63: return Variant(fixedSliderLength);
    case 64: return Variant(FormatLength(sliderLength));
    case 65: return Variant(textPresentation);
    case 66: return Variant(ocrMode);
    case 67: return Variant(useCodeList);
    case 68:
        // A nonzero line count of the object wins over the one in the question's record.
        // SetProperty changes only the object's count, so writing 0 brings the question's own
        // count back into view.
        if (textLines != 0)
            return Variant(textLines);
        return type == TypeText ? Variant(first->GetRecord().NbLignes) : Variant();
    case 69: return Variant(useCalendar);
    case 70: return Variant(headerMode);
    case 71: return Variant(shadow);
    case 72: return Variant(randomOrder);
    case 73: return Variant(locked);
    // The bit is turned into a plain 0 or 1, so the caller never sees the value of the mask.
    case 74: return first ? Variant((first->GetRecord().Attributs & QuestionMandatory) ? 1 : 0) : Variant();
    case 75:
        // The type test must come first: it is what guarantees that first is not null when it is
        // dereferenced.
        if (type == TypeNumeric && HasNewDataVersion(*first))
            return Variant(first->GetRecord().Format.GetLength());
        return Variant();
    case 76:
        if (type != TypeCode)
            return Variant();
        // Properties 76 and 77 complement each other: with a nonzero entry width 76 gives the
        // width and 77 an empty text, otherwise 76 gives the empty text and 77 the format.
        return first->GetEntryWidth(false) != 0 ? Variant(first->GetEntryWidth(false)) : Variant(String());
    case 77:
        if (type != TypeCode)
            return Variant();
        return first->GetEntryWidth(false) != 0 ? Variant(String()) : Variant(first->GetRecord().Format.ToString());
    case 78:
        if (type != TypeCode)
            return Variant();
        // With a study the stored path is resolved through it, which undoes the relative path made
        // in SetProperty; without one the stored text is returned as it is.
        return Variant(study ? study->ResolvePath(first->GetRecord().FichierCodes.ToString())
                             : first->GetRecord().FichierCodes.ToString());
    case 79: return type == TypeText ? Variant(first->GetRecord().NbCarLigne) : Variant();
    case 80:
        if (type == TypeDate && HasNewDataVersion(*first))
            return Variant(first->GetRecord().Format.ToString());
        return Variant();
    case 81:
        if (!first)
            return Variant();
        // Several bound questions of which the first is closed give 15 in place of the type.
        // SetProperty has no case for 81.
        return Variant(questions.size() > 1 && first->IsClosed() ? 15 : static_cast<int>(type));
    case 82: return Variant(rowBackground);
    default: return LegendObject::GetProperty(number);
    }
}

// An empty value changes nothing, not even in the base class. Any other value goes on to
// LegendObject after the switch, also when a case here has already used it.
void InputObject::SetProperty(int number, const Variant& value)
{
    if (value.IsEmpty())
        return;
    // The integer form is made once for the numbers handled here. For other numbers n stays 0 and
    // the value is left unconverted for the base class.
    const int n = number >= 14 && number <= 82 ? value.ToInt() : 0;
    switch (number)
    {
    case 14: case 15: case 16: SetFontPart(titleFont, number - 14, value); break;
    case 17: titleAlign = n; break;
    case 18: titleColor = n; break;
    case 19: titleBackground = n; break;
    case 20: case 21: case 22: SetFontPart(itemFont, number - 20, value); break;
    case 23: itemAlign = n; break;
    case 24: itemColor = n; break;
    case 25: rowBackground = n; break;
    case 26: rowBackground2 = n; break;
    case 27: case 28: case 29: SetFontPart(answerFont, number - 27, value); break;
    case 30: answerAlign = n; break;
    case 31: answerColor = n; break;
    case 32: showTitle = n; break;
    case 33: labelMode = n; break;
    case 34: showVariable = n; break;
    case 35: showNumber = n; break;
    case 36: showInput = n; break;
    case 37: showText = n; break;
    case 38: showMedia = n; break;
    case 39: inputBelow = n; break;
    case 40: fixedLabelWidth = n; break;
    // Lengths arrive as text and are kept parsed; GetProperty turns them back into text with
    // FormatLength. Properties 46 and 64 work the same way.
    case 41: labelWidth = ParseLength(value.ToString()); break;
    case 42: mediaPosition = n; break;
    case 43: opacity = n; break;
    case 44: backgroundMode = n; break;
    case 45: fixedMediaWidth = n; break;
    case 46: mediaWidth = ParseLength(value.ToString()); break;
    case 47: pictogramSet = value.ToString(); break;
    case 48: pictograms = value.ToString(); break;
    case 49: presentation = n; break;
    case 50: numberItems = n; break;
    case 51: columns = n; break;
    case 52: arrangement = n; break;
    case 53: boxShape = n; break;
    case 54: textPosition = n; break;
    case 55: boxSize = n; break;
    case 56: lineColor = n; break;
    case 57: boxBackground = n; break;
    case 58: verticalItems = n; break;
    case 59: dynamicItems = n; break;
    case 60: sliderVertical = n; break;
    case 61: sliderTicks = n; break;
    case 62: sliderNames = n; break;
    case 63: fixedSliderLength = n; break;
    case 64: sliderLength = ParseLength(value.ToString()); break;
    case 65: textPresentation = n; break;
    case 66: ocrMode = n; break;
    case 67: useCodeList = n; break;
    case 68: textLines = n; break;
    case 69: useCalendar = n; break;
    case 70: headerMode = n; break;
    case 71: shadow = n; break;
    case 72: randomOrder = n; break;
    case 73: locked = n; break;
    // The mask joins all the types that take this setting; a bound question of another type keeps
    // its bit.
    case 74: ApplyToQuestions(ClosedTypes | TypeNumeric | TypeText | TypeCode | TypeDate, SetMandatoryBit, value); break;
    case 75: ApplyToQuestions(TypeNumeric, SetHashFormat, value); break;
    case 76: ApplyToQuestions(TypeCode, SetHashFormat, value); break;
    case 77: ApplyToQuestions(TypeCode, SetFormatText, value); break;
    case 78:
    {
        // The path is made relative once, before the loop, and cut to the field size only
        // afterwards, so the limit applies to the text really stored. Without a form study it is
        // stored as given.
        String stored = value.ToString();
        if (Study* owner = GetFormStudy())
            stored = owner->MakeRelativePath(stored, true);
        for (Question* q : questions)
            if (q->GetType() == TypeCode)
                q->GetRecord().FichierCodes.Set(stored.Left(QuestionFieldLimit));
        break;
    }
    case 79: ApplyToQuestions(TypeText, SetLineCharacters, value); break;
    case 80: ApplyToQuestions(TypeDate, SetFormatText, value); break;
    case 82:
        // One value sets four colours at once; reading 82 returns only rowBackground, so it tells
        // nothing of the other three if they were changed separately.
        rowBackground2 = n;
        rowBackground = n;
        background = n;
        titleBackground = n;
        break;
    default: break;
    }
    LegendObject::SetProperty(number, value);
}
