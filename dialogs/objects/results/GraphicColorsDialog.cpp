/*
 * Lets the user change the colours of a card's series through one picker for each entry of the
 * caller's vector. The pickers are created with the dialog, attached and filled when it opens, and
 * only OnOK copies their colours back. The vector is held by reference: it must outlive the dialog
 * and keep its size, since pickers and colours share one index.
 */
#include "dialogs/objects/results/GraphicColorsDialog.h"

#include "core/Service.h"
#include "objects/results/ResultSettings.h"
#include "objects/results/SeriesColours.h"
#include "platform/win/WinConstants.h"

GraphicColorsDialog::GraphicColorsDialog(std::vector<int>& colours) : Dialog("IDD_GRAPHIC_COLORS"), colours(colours)
{
    for (std::size_t k = 0; k < colours.size(); ++k)
        pickers.push_back(std::make_unique<SelectColor>());
}

GraphicColorsDialog::~GraphicColorsDialog() = default;

bool GraphicColorsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    const std::vector<std::uint32_t>& list = Service<ResultSettings>::Get().GetColourList();
    for (std::size_t k = 0; k < pickers.size(); ++k)
    {
        SelectColor& picker = *pickers[k];
        (void)picker.Attach(Window::GetHandle(), FirstColourId + static_cast<int>(k), false, true);
        for (const std::uint32_t colour : list)
            picker.GetPalette().Add(static_cast<int>(colour));
        picker.SetColor(colours[k]);
    }
    return true;
}

bool GraphicColorsDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control == nullptr || code != platform::BN_CLICKED)
        return Dialog::OnCommand(id, code, control);
    if (item == RestoreId)
    {
        for (std::size_t k = 0; k < pickers.size(); ++k)
            pickers[k]->SetColor(GetSeriesColour(static_cast<int>(k)));
        return true;
    }
    // With four series, id 103 gives k = 3, the last picker; id 104 is out of range and goes to
    // the base.
    const int k = item - FirstColourId;
    if (k >= 0 && k < static_cast<int>(pickers.size()))
    {
        (void)pickers[static_cast<std::size_t>(k)]->Pick();
        return true;
    }
    return Dialog::OnCommand(id, code, control);
}

void GraphicColorsDialog::OnOK()
{
    // A picker that yields no colour leaves the entry of its series unchanged.
    for (std::size_t k = 0; k < pickers.size(); ++k)
        if (int colour = 0; pickers[k]->GetColor(colour))
            colours[k] = colour;
    EndDialog(platform::IDOK);
}
