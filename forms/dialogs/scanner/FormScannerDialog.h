#pragma once

#include "forms/dialogs/FormDialog.h"
#include "forms/scanner/ScannerPageReader.h"
#include "forms/scanner/SheetScannerForm.h"

#include <memory>
#include <vector>

namespace platform
{
class Bitmap;
}

class Setup;
class Question;

// The scanner form: the pages read by the optical reader listed over the
// form, the answers found shown and corrected on it, and the end of a batch
// (accept, refuse, delete an observation). The engine is bound for the
// dialog's life by its caller.
class FormScannerDialog : public FormDialog
{
public:
    // engine: the bound reading module (a scripted one in tests).
    FormScannerDialog(Sheet& sheet, Setup& setup, const ScannerBinding& engine);
    ~FormScannerDialog() override;

    void RefreshPageList(int select);
    void SelectPage();
    void Accept();
    void Refuse();
    void ClearPages(bool deleteImages);
    void DeleteObservation();
    // The questions named by the diagnostics' lines, one entry a line (null
    // for a name that names no question).
    std::vector<const Question*> ProblemQuestions(const String& diagnostics) const;
    std::vector<int> ReadObservations() const;
    bool TouchesEarlierObservations() const;

    // Display mode: 0 answers, 1 zone images, 2 the whole page.
    int GetDisplayMode() const { return displayMode; }
    int GetCurrentPageIndex() const { return currentPage; }
    ScannerPageReader& GetReader() { return *reader; }
    // The run's questions to the user (the pre-scanned image, its file, the last image).
    ScannerReadingPrompts& GetPrompts() { return *prompts; }
    // Reads pages as the "Scanner..." button does, the keys given.
    void ReadPages(bool control, bool shift);
    // The reading layout kept in the image view, which the sheet's copy does
    // not carry past the dialog: false when none was kept. The caller puts
    // it back on the sheet once the dialog is gone.
    bool TakeKeptLayout(ScannerItems& layout);
    // The process-wide flag set once "Modifier la saisie ?" was confirmed.
    static bool& EditingConfirmed();

    // SheetDialog.
    Object* HitObject(platform::Point point) override;
    void OnSheetClick(platform::Point point) override;
    void PaintOverlay(DC& dc) override;
    void Finish() override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool PreTranslateMessage(platform::MSG& msg) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void PlaceScannerControls();
    void FillDisplayChoice();
    void ApplyDisplayChoice(int entry);
    void ShowInstruction();
    void ShowStatusIcon();
    void OpenSettings();
    void OpenModify();
    void WriteBatchCopy(const std::vector<int>& observations);
    String StatusText() const;
    ScannedPage* CurrentPage();

    Setup& setup;
    const ScannerBinding& engine;
    SheetScannerForm form;
    std::unique_ptr<ScannerReadingPrompts> prompts;
    std::unique_ptr<ScannerPageReader> reader;
    void OpenImageView();

    int displayMode = 1;
    int currentPage = -1;
    std::unique_ptr<ScannerItems> keptLayout;
    // Shown by control 25 for as long as the dialog lives.
    std::shared_ptr<platform::Bitmap> statusPicture;
};
