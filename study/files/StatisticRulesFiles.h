#pragma once

#include "stats/StatisticRules.h"

class PropertyInputStream;
class PropertyOutputStream;
class Study;
class XMLPropertyReader;
class XMLPropertyWriter;

// The two file forms of a question's statistic rules. The dictionary paths
// are stored relative to the study and found through it (study may be null:
// the paths are then kept as they are). With writeAll clear, only the groups
// that differ from the defaults are written.

// The section "Règles" when it has a line; nothing otherwise.
void WriteStatisticRulesKeyed(PropertyOutputStream& stream, const Study* study, const StatisticRules& rules,
                              bool writeAll, const StatisticRules& defaults);
// Reads the section "Règles" at the current line, or (files older than
// 1.3.0.15) the bare keys of the rules; false when the line is none of them.
bool ReadStatisticRulesKeyed(PropertyInputStream& stream, const Study* study, StatisticRules& rules);
// The element "rules", written even when empty.
void WriteStatisticRulesXML(XMLPropertyWriter& writer, const Study* study, const StatisticRules& rules,
                            bool writeAll, const StatisticRules& defaults);
// False when the current element is not "rules".
bool ReadStatisticRulesXML(XMLPropertyReader& reader, const Study* study, StatisticRules& rules);
