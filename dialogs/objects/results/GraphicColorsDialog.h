#pragma once

#include "ui/controls/SelectColor.h"
#include "ui/window/DialogBases.h"

#include <memory>
#include <vector>

// "Couleurs": one colour button per series of a card, each offering the
// settings' colour list. OK stores the chosen colours in the caller's array;
// "Restaurer" puts every series back on its default colour.
class GraphicColorsDialog : public Dialog
{
public:
    static constexpr int FirstColourId = 100;
    static constexpr int RestoreId = 3;

    explicit GraphicColorsDialog(std::vector<int>& colours);
    ~GraphicColorsDialog() override;

    SelectColor& Picker(int k) { return *pickers[static_cast<std::size_t>(k)]; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    void OnOK() override;

private:
    std::vector<int>& colours;
    std::vector<std::unique_ptr<SelectColor>> pickers;
};
