/*
 * Maps an optional table item's menu command to its preference switch, read afresh from Prefs at
 * each call, any non-zero value counting as on.
 */
#include "analysis/shell/menus/TableKinds.h"

#include "analysis/shell/settings/Preferences.h"

namespace quorin
{

bool TableKindShown(int command)
{
    const Preferences& p = Prefs();
    switch (command)
    {
    case 66: return p.articletricaracteristique != 0;
    case 69: return p.articletricompose != 0;
    case 691: return p.articletrigeneralise != 0;
    case 692: return p.articlelisto != 0;
    case 693: return p.articletriexterneeff != 0;
    case 694: return p.articletri2eval != 0;
    default: return false;
    }
}

} // namespace quorin
