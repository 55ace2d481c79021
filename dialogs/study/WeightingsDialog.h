#pragma once

#include "ui/window/DialogBases.h"

#include <vector>

class Question;

// "Valeurs associées aux modalités de "name"": the number associated with
// each category of a question (32767 is no value). Enter moves to the next
// category; on the last one it closes with OK, which writes the values.
class WeightingsDialog : public Dialog
{
public:
    static constexpr int ListId = 3;
    static constexpr int CategoryId = 4;
    static constexpr int ValueId = 5;

    explicit WeightingsDialog(Question* question);

    // The values of categories 1 to n as the dialog holds them.
    const std::vector<double>& GetValues() const { return values; }
    // What a typed value stores: the number, or 32767 when it is none.
    static double ReadValue(const String& text);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void ApplySelection();
    void TakeTypedValue();
    String CategoryLabel(int index) const;

    Question* question;
    std::vector<double> values;
};
