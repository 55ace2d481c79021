#pragma once

#include "core/io/File.h"
#include "core/text/String.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Setup;

// "Le saviez-vous": the tips of "Conseils.txt", in rotation, on demand, or the
// tip of a situation once per run. The constructor reads the setting
// "Conseils" of "Fichiers" (start-up flag;situation flag;last index), the
// destructor writes it back.
class TipsDialog : public Dialog
{
public:
    // The tips file is found through the settings' language lookup.
    explicit TipsDialog(Setup& setup);
    TipsDialog(Setup& setup, const File& tipsFile);
    ~TipsDialog() override;

    // The next tip (or the context key's tip), then the dialog.
    void Show();
    void ShowAtStartup();
    // Once per run and only when tips in situation are on.
    void ShowTip(const String& key);

    bool ShowsAtStartup() const { return atStartup; }
    // The start screen's box writes the start-up flag back through here.
    void SetShowsAtStartup(bool show) { atStartup = show; }
    bool ShowsInSituation() const { return inSituation; }
    int GetIndex() const { return index; }
    const std::vector<String>& GetTips() const { return tips; }

    // The keys of the situations shown in this run (tests empty it).
    static std::vector<String>& ShownKeys();

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    bool ReadTips();
    void ShowCurrentTip();
    void Close();

    Setup& setup;
    File tipsFile;
    bool atStartup = true;
    bool inSituation = true;
    int index = -1;
    std::vector<String> tips;
    String contextKey;
};
