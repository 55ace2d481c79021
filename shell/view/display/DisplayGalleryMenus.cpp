// The result cards' galleries as menus: each lists its items in a popup
// under the cursor and applies the one chosen (DisplayGalleries.h).
#include "shell/view/commands/ViewCommandHandlers.h"

#include "core/Service.h"
#include "objects/results/ChartModels.h"
#include "objects/results/ResultSettings.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "shell/view/View.h"
#include "shell/view/display/DisplayGalleries.h"
#include "ui/texts/Translation.h"

#include <vector>

namespace
{

// The first command id of a list popup: item i is GalleryFirstItem + i.
constexpr unsigned GalleryFirstItem = 1;

// The index chosen among the names, -1 when dismissed or when there is none.
int ChooseFromPopup(View& view, const std::vector<String>& names, const std::vector<unsigned>& ids)
{
    platform::HMENU popup = platform::CreatePopupMenu();
    if (!popup)
        return -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        (void)platform::AppendMenu(popup, platform::MF_STRING, ids[i], names[i].GetText());
    platform::Point at{};
    (void)platform::GetCursorPos(&at);
    const int chosen = platform::TrackPopupMenu(popup, platform::TPM_RETURNCMD, at.x, at.y, 0, view.GetHandle(),
                                                nullptr);
    (void)platform::DestroyMenu(popup);
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (static_cast<unsigned>(chosen) == ids[i])
            return static_cast<int>(i);
    return -1;
}

// A gallery of names: nothing to choose is said, not shown as an empty popup.
int ChooseName(View& view, const std::vector<String>& names, const char* none)
{
    if (names.empty())
    {
        String text = Literal(none);
        (void)TranslateText(text);
        (void)platform::MessageBox(view.GetHandle(), text.GetText(), "", platform::MB_OK | platform::MB_ICONINFORMATION);
        return -1;
    }
    std::vector<unsigned> ids;
    for (std::size_t i = 0; i < names.size(); ++i)
        ids.push_back(GalleryFirstItem + static_cast<unsigned>(i));
    return ChooseFromPopup(view, names, ids);
}

void GalleryApplied(View& view)
{
    view.GetSheet()->MarkObjectsModified();
    view.Redraw();
}

// A gallery of names: the one chosen goes to the apply function.
void ApplyChosenName(View& view, const std::vector<String>& names, const char* none,
                     void (*apply)(Sheet&, const String&))
{
    const int chosen = ChooseName(view, names, none);
    if (chosen < 0)
        return;
    view.EndEdit(true);
    apply(*view.GetSheet(), names[static_cast<std::size_t>(chosen)]);
    GalleryApplied(view);
}

} // namespace

namespace viewcmd
{

void DisplayLayoutGallery(View& view, int)
{
    const std::vector<String> names = {Literal("Tableau"), Literal("Graphique"), Literal("Tableau et graphique"),
                                       Literal("Libellé, tableau et graphique")};
    const std::vector<unsigned> ids = {33282, 33283, 33284, 33285};
    const int chosen = ChooseFromPopup(view, names, ids);
    if (chosen < 0)
        return;
    view.EndEdit(true);
    ApplyDisplayLayout(*view.GetSheet(), ids[static_cast<std::size_t>(chosen)]);
    GalleryApplied(view);
}

void ColourGallery(View& view, int)
{
    std::vector<String> names;
    if (const ResultSettings* settings = Service<ResultSettings>::Find())
        for (int i = 0; i < settings->GetPaletteCount(); ++i)
            if (const String name = settings->GetPaletteName(i); !name.IsEmpty())
                names.push_back(name);
    ApplyChosenName(view, names, "Aucune palette de couleurs n'est installée.", ApplyColourScheme);
}

void ChartModelGallery(View& view, int)
{
    std::vector<String> names;
    for (const GraphicModel& model : GetChartModels())
    {
        bool listed = model.name.IsEmpty();
        for (const String& name : names)
            listed = listed || name.Equals(model.name, false);
        if (!listed)
            names.push_back(model.name);
    }
    ApplyChosenName(view, names, "Aucun modèle de graphique n'est installé.", ApplyChartModel);
}

} // namespace viewcmd
