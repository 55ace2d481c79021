#pragma once

#include "platform/scan/ScanApi.h"
#include "ui/window/DialogBases.h"

class Setup;
class ScannerModels;
struct ScannerBinding;

// "Régler": the reading settings of the section "Scanner". Whatever closes
// the window, every control is stored in its setting, out-of-range values
// brought back into range.
class ScannerDialog : public Dialog
{
public:
    // engine may be null (no engine loaded): the scanner buttons then do nothing.
    ScannerDialog(Setup& setup, ScannerModels& models, ScanPoint pageSize, const ScannerBinding* engine);

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void ApplyStateRules();
    void StoreModel();
    void Configure();
    void OpenDictionary();

    Setup& setup;
    ScannerModels& models;
    ScanPoint pageSize;
    const ScannerBinding* engine;
};
