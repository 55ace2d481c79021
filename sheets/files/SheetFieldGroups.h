/*
 * Turns groups of sheet settings into ordered lists of numbers and back, for any writer with
 * WriteNumbers and any reader with GetNumbers. The lists carry no field names, so a value is known
 * only by its position, and each write function and its read function must name the same fields in
 * the same order. Flags travel as numbers: the readers collect them in int variables and turn them
 * back into bool after GetNumbers has succeeded. A new value belongs at the end of a list, where
 * the positions of older ones do not move.
 */
#pragma once

#include "sheets/Sheet.h"

// The number lists that a sheet writes alike in both syntaxes (the XML
// writer and reader and the keyed ones share WriteNumbers and GetNumbers).
// Readers start from the current values, so a shorter list leaves the rest
// unchanged.
namespace sheetfields
{

template <class Writer>
void WritePlacement(Writer& out, const String& name, const Sheet& s)
{
    out.WriteNumbers(name, {s.placementMethod, s.placementColumns, s.placementSpacing[0], s.placementSpacing[1],
                            s.placementSize, s.placementQuestionnaireOrder, s.placementRestartAtPart});
}

template <class Reader>
bool ReadPlacement(Reader& in, const String& name, Sheet& s)
{
    int order = s.placementQuestionnaireOrder;
    int restart = s.placementRestartAtPart;
    if (!in.GetNumbers(name, {s.placementMethod, s.placementColumns, s.placementSpacing[0], s.placementSpacing[1],
                              s.placementSize, order, restart}))
        return false;
    s.placementQuestionnaireOrder = order != 0;
    s.placementRestartAtPart = restart != 0;
    return true;
}

template <class Writer>
void WriteOrganise(Writer& out, const String& name, const Sheet& s)
{
    out.WriteNumbers(name, {s.organiseMode, s.organiseStructuring, s.organiseSpacing[0], s.organiseSpacing[1],
                            s.treeDirection});
}

// Needs no intermediate variables, since the five values are handed to GetNumbers directly, and
// its result is returned as it is.
template <class Reader>
bool ReadOrganise(Reader& in, const String& name, Sheet& s)
{
    return in.GetNumbers(name, {s.organiseMode, s.organiseStructuring, s.organiseSpacing[0], s.organiseSpacing[1],
                                s.treeDirection});
}

template <class Writer>
void WriteAutoformat(Writer& out, const String& name, const Sheet& s)
{
    out.WriteNumbers(name, {s.colourVariablesBy, s.showRelationCounts, s.colourTreesBy, s.showDecomposition,
                            s.colourRelationsBy, s.relationWidthBySignificance, s.autoformat7, s.autoformat8});
}

template <class Reader>
bool ReadAutoformat(Reader& in, const String& name, Sheet& s)
{
    // Three of the eight values are flags and pass through these copies; the other five are filled
    // in place. Any non-zero number switches a flag on.
    int counts = s.showRelationCounts;
    int decomposition = s.showDecomposition;
    int widths = s.relationWidthBySignificance;
    if (!in.GetNumbers(name, {s.colourVariablesBy, counts, s.colourTreesBy, decomposition, s.colourRelationsBy,
                              widths, s.autoformat7, s.autoformat8}))
        return false;
    s.showRelationCounts = counts != 0;
    s.showDecomposition = decomposition != 0;
    s.relationWidthBySignificance = widths != 0;
    return true;
}

// Writes sixteen numbers, with enableChecks last. A list that stops after fifteen leaves that one
// setting unchanged when ReadOptions takes it in.
template <class Writer>
void WriteOptions(Writer& out, const String& name, const Sheet& s)
{
    out.WriteNumbers(name, {s.tickMode, s.browseFirst, s.twoCharacterCodes, s.noReturnInTexts, s.afterSaving,
                            s.noGoingBack, s.confirmChanges, s.askAccessKey, s.singlePage, s.imageFormat,
                            s.enableRouting, s.exactLayout, s.showElapsedTime, s.centreInBrowser,
                            s.autoCancelSeconds, s.enableChecks});
}

template <class Reader>
bool ReadOptions(Reader& in, const String& name, Sheet& s)
{
    // The array holds the flags in list order but without the numeric settings between them, so
    // its indexes are not list positions: noGoingBack is flags[2] yet the sixth number, after
    // afterSaving.
    int flags[10] = {s.twoCharacterCodes, s.noReturnInTexts, s.noGoingBack,   s.confirmChanges,  s.askAccessKey,
                     s.singlePage,        s.enableRouting,   s.exactLayout,   s.showElapsedTime, s.centreInBrowser};
    int checks = s.enableChecks;
    if (!in.GetNumbers(name, {s.tickMode, s.browseFirst, flags[0], flags[1], s.afterSaving, flags[2], flags[3],
                              flags[4], flags[5], s.imageFormat, flags[6], flags[7], flags[8], flags[9],
                              s.autoCancelSeconds, checks}))
        return false;
    // Must follow the order of flags exactly, because the loop pairs the two arrays by index;
    // swapping two entries in one of them would exchange two settings without any compile error.
    bool* targets[10] = {&s.twoCharacterCodes, &s.noReturnInTexts, &s.noGoingBack,   &s.confirmChanges,
                         &s.askAccessKey,      &s.singlePage,      &s.enableRouting, &s.exactLayout,
                         &s.showElapsedTime,   &s.centreInBrowser};
    for (int i = 0; i < 10; ++i)
        *targets[i] = flags[i] != 0;
    s.enableChecks = checks != 0;
    return true;
}

} // namespace sheetfields
