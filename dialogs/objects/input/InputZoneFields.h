#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"
#include "core/text/Variant.h"

#include <initializer_list>
#include <span>

class ObjectPage;

// How one property of a question object shows on the "Présentation" and
// "Zones" pages.
enum class ZoneControl
{
    Check,   // a three-state box
    Combo,   // a list of 0-based values
    Text,    // an edit, "###" where the objects disagree
    Columns, // an editable list whose "(auto)" stands for 0 where the objects agree
    Size,    // an editable list whose "(auto)" stands for 0, also where they disagree
    Radio,   // the pair of radio buttons id, id + 1
};

struct ZoneField
{
    int property;
    ZoneControl control;
    int id;
};

// The fields' controls from the scope, and back (an indeterminate control writes nothing).
void LoadZoneFields(const ObjectPage& page, std::span<const ZoneField> fields, unsigned kind, bool defaultStyle,
                    bool selectionOnly);
void ApplyZoneFields(const ObjectPage& page, std::span<const ZoneField> fields, unsigned kind, bool defaultStyle,
                     bool selectionOnly);

// "Nombre de caractères :" (property 76) and "Format :" (77), each a box
// and its edit: loaded checked when the value is not empty; applied as 76
// when its box is ticked, else as 77 (its text, or the empty text when its
// box is not ticked either). Ticking one box unticks the other.
struct CodeFormatControls
{
    int charactersCheck;
    int charactersEdit;
    int formatCheck;
    int formatEdit;
};
void LoadCodeFormat(const ObjectPage& page, const CodeFormatControls& controls, unsigned kind, bool defaultStyle,
                    bool selectionOnly);
void ApplyCodeFormat(const ObjectPage& page, const CodeFormatControls& controls, unsigned kind, bool defaultStyle,
                     bool selectionOnly);
// After a click on one of the boxes: the other unticked, each edit enabled by its box.
void ExcludeCodeFormat(const ObjectPage& page, const CodeFormatControls& controls, int clicked);

// The lists of both pages, in their order.
enum class ZoneList
{
    Kinds,
    Presentations,
    Columns,
    Layouts,
    Shapes,
    TextPositions,
    Sizes,
    TextPresentations,
    ColumnTitles,
    Orientations,
    PictogramKinds,
};
Strings ZoneListTexts(ZoneList list);
void FillZoneList(const ObjectPage& page, int id, ZoneList list);

// The zone kind shown first by a page: its choice kept for the run.
int& RememberedZoneKind(const char* page);

// Shows each control of the ids when show holds.
void ShowItems(const ObjectPage& page, std::initializer_list<int> ids, bool show);
void ShowItemRange(const ObjectPage& page, int first, int last, bool show);
