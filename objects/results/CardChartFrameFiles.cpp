/*
 * Reads one element of a card's chart frame into the card's fields. The element's name picks the
 * branch, and each branch reads the attributes of that element alone, so elements can come in any
 * order and some can be absent. A known name gives true; any other gives false and leaves the card
 * unchanged, so that the caller can try another reader.
 */
#include "objects/results/CardObject.h"

#include "core/persist/XMLPropertyReader.h"

// The chart's frame elements of a card's "graph" element, which every card
// kind writes alike; its own elements are the kind's to read.
bool CardObject::ReadChartFrameXML(XMLPropertyReader& reader, const String& name)
{
    if (name.Compare("options", false) == 0)
    {
        reader.GetAttributeInt("style", relief);
        reader.GetAttributeInt("gradings", gradings);
        reader.GetAttributeInt("grid", grid);
        reader.GetAttributeInt("filled", filled);
        reader.GetAttributeInt("lineWidth", lineWidth);
    }
    else if (name.Compare("width", false) == 0)
    {
        reader.GetAttributeInt("fix", fixedWidthOn);
        reader.GetAttributeInt("w", fixedWidth);
    }
    else if (name.Compare("height", false) == 0)
    {
        reader.GetAttributeInt("fix", fixedHeightOn);
        reader.GetAttributeInt("h", fixedHeight);
    }
    else if (name.Compare("limits", false) == 0)
    {
        reader.GetAttributeInt("fix", limitsOn);
        reader.GetAttributeDouble("min", limitMin);
        reader.GetAttributeDouble("max", limitMax);
    }
    else if (name.Compare("target", false) == 0)
    {
        reader.GetAttributeInt("enable", targetOn);
        reader.GetAttributeDouble("value", targetValue);
        reader.GetAttributeInt("color", targetColour);
    }
    else if (name.Compare("dual", false) == 0)
    {
        int mode = 0;
        reader.GetAttributeInt("mode", mode);
        // Bit 0 is the difference and bit 1 the two parts: mode 1 gives 1 and 0, mode 2 gives 0
        // and 1.
        dualDifference = mode & 1;
        dualTwoParts = (mode & 2) ? 1 : 0;
        reader.GetAttributeInt("median", dualSplit);
    }
    else if (name.Compare("curve", false) == 0)
        reader.GetAttributeInt("joinNaN", joinNaN);
    else
        return false;
    return true;
}
