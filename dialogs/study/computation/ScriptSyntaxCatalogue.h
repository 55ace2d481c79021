#pragma once

#include "core/text/Strings.h"

#include <vector>

class Question;
class Survey;

// The syntax help of the script editors: twelve categories of insertable
// items (variables, properties, functions, operators, constants, control
// structures) with what each item inserts.
enum ScriptCatalogueCategory
{
    ScriptCatalogueVariables = 0,
    ScriptCatalogueProperties = 1,
    ScriptCatalogueControl = 11,
    ScriptCatalogueCount = 12,
};

struct ScriptCatalogueItem
{
    String text;
    String syntax;
    String help;
    String insertion;
    const Question* question = nullptr; // category 0
};

// The category names in order; the formula and profile dialogs leave out
// the control structures.
Strings ScriptCatalogueCategories(bool withControl);
// The items of a category, with the survey's questions for category 0.
std::vector<ScriptCatalogueItem> ScriptCatalogueItems(int category, const Survey* survey);
