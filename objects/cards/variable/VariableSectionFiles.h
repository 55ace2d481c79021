#pragma once

#include "core/text/String.h"

#include <functional>

class PropertyInputStream;
class VariableObject;
class XMLPropertyReader;

// The keyed sections that a variable card and the cards built on it (the
// tree nodes) read alike, with the forms older files wrote.

// The chart numbers read (-1: absent) and the model names of "Modèle" and of
// an older "XGraph", until the end of the card's section.
struct CardChartReading
{
    int nominal = -1;
    int numeric = -1;
    String nominalName;
    String numericName;
    String xgraphModel;
};

// The keys of files before 1.3.0.7 that the card's section held directly
// ("Libellé", "Bordure", "Fond"); false for any other line.
bool ReadCardOlderKey(VariableObject& card, PropertyInputStream& stream);
// "Affichage" of the card's section, the shown parts and the title's
// content (files before 1.4.1.14 wrote five numbers).
void ReadCardDisplay(VariableObject& card, const PropertyInputStream& stream);
// The attributes of the "content" element, the same in XML.
void ReadCardContentXML(VariableObject& card, XMLPropertyReader& reader);
// The section "Tableau", at its first line.
void ReadCardTableSection(VariableObject& card, PropertyInputStream& stream);
// The elements of an entered "table" element, to its end.
void ReadCardTableElements(VariableObject& card, XMLPropertyReader& reader);
// The section "Graphique", at its first line; a line of today's layout that
// none of the common keys takes goes to readOwn when it is given.
void ReadCardChartSection(VariableObject& card, PropertyInputStream& stream, CardChartReading& charts,
                          const std::function<bool()>& readOwn = {});
// An older chart number in today's numbering.
int RenumberCardChart(int number, const PropertyInputStream& stream);
// The chart names after the section: the names of "Modèle" from 5.0.0.95
// on, else the names of the numbers read; both 0 switch the chart off.
void ApplyCardChartNames(VariableObject& card, const CardChartReading& charts, bool namesRead);
