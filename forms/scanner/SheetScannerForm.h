#pragma once

#include "forms/scanner/ScannerPageReader.h"

class Sheet;

// A printed form's reading configuration as the sheet stores it at
// printing, for the reading of its scanned pages.
class SheetScannerForm : public ScannerReadingForm
{
public:
    explicit SheetScannerForm(Sheet& sheet) : sheet(sheet) {}

    int GetRecognitionKind(const Question& question, String& ocr) const override;
    String GetStudyPath() const override;
    int GetFormNumber() const override;
    ScanRect GetReadingFrame() const override;
    ScanRect GetCodeBox(int code) const override;
    int GetPageCount() const override;
    ScanPoint GetPageSize() const override;
    int GetOrientation() const override;
    int GetObservationNumber(int observation) const override;
    String GetObservationCaption(int observation) const override;
    bool ChecksEntries() const override;
    void RefreshObservation(int observation) override;
    String GetSurveyName() const override;
    const ScannerItems& GetLayout() const override;

private:
    Sheet& sheet;
};
