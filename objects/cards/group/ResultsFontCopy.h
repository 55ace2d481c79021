#pragma once

#include "objects/results/ResultsObject.h"

// One font group made a copy of another (the readers of older files, whose
// missing fonts were the table's); the alignment too when asked.
inline void CopyResultsFontGroup(ResultsFontGroup& target, const ResultsFontGroup& source, bool withAlignment)
{
    target.font.Copy(source.font);
    target.colour = source.colour;
    target.background = source.background;
    if (withAlignment)
        target.alignment = source.alignment;
}
