#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"
#include "core/text/Variant.h"

class InputObject;
class ObjectPage;
class Question;

// What the question pages edit beside the properties: the one question
// object of the scope (none in style mode, with several or with none) and
// its first question (none for an object without question).
struct InputTarget
{
    InputObject* object = nullptr;
    Question* question = nullptr;
};
InputTarget FindInputTarget(const ObjectPage& page, unsigned kind, bool defaultStyle, bool selectionOnly);

// The question's bounds unset, and the day number of 1 January 1900 that
// dates are stored from (the day count since 1 January of year 1, less it).
inline constexpr double UnsetQuestionBound = 32767;
inline constexpr double StoredDateOrigin = 693595;

// A typed bound: the unset marker when empty, else the number read (0 when unreadable).
double ParseQuestionBound(const String& text);
String FormatQuestionBound(double value);
// A typed date as stored: 0 when empty or not a date.
double ParseStoredDate(const String& text);
// The stored date in the question's date format; empty when unset.
String FormatStoredDate(const Question& question, double stored);

// The categories as typed, one a line (tabs and ";" also separate):
// trimmed, empty ones dropped, a repeat dropped after its first place.
Strings SplitTypedCategories(const String& text);

// The kind of question the zone controls are shown for, from property 81
// (a question type, 15 for a group of closed questions): ordered 1, numeric
// 2, text 3, code 4, date 5, group 6, other 0; the remembered kind when the
// objects disagree.
int ZoneKindOfType(const Variant& type, int remembered);

// The entries of the pages' lists, in their order.
Strings QuestionTypeTexts();
unsigned QuestionTypeOfIndex(int index);
int IndexOfQuestionType(unsigned type);
Strings AutomaticKindTexts();

class Study;
class Window;

// The code dictionary editor on the file of the page's field (looked up
// through the study); the file it ends with goes back into the field in the
// study's short form.
void EditCodeListFile(const Window& page, int field, Study* study);

class ObjectPage;

// "..." of the automatic variable: the formula dialog on the question, which
// is a computed variable for the time of the dialog and then takes its own
// kind back. True on OK; `computed` tells whether the question then has a
// formula to compute (the page unticks its automatic box when not).
bool EditAutomaticFormula(const ObjectPage& page, Question& question, bool& computed);
