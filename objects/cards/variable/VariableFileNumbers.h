#pragma once

#include "core/text/String.h"

class VariableObject;

// The number lists a variable card writes in both file syntaxes; the cards
// built on it (the tree nodes) write the same lists.
String CardDisplayNumbers(const VariableObject& card);
String CardTableOptionsNumbers(const VariableObject& card);
String CardTableDisplayNumbers(const VariableObject& card);
void ReadCardTableOptions(VariableObject& card, const String& text);
void ReadCardTableDisplay(VariableObject& card, const String& text);
String CardNominalNumbers(const VariableObject& card);
String CardNumericNumbers(const VariableObject& card);
