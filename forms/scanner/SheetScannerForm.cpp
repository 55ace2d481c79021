/*
 * Answers the page reader's questions about a printed form from the sheet it was built on. The
 * sheet is held by reference and has to outlive this object. Nothing is copied at construction:
 * each call reads the sheet as it is then. A sheet may have no study, in which case the texts
 * taken from the study are empty.
 */
#include "forms/scanner/SheetScannerForm.h"

#include "forms/question/InputObject.h"
#include "objects/Object.h"
#include "sheets/Sheet.h"
#include "study/Study.h"

#include <algorithm>

namespace
{

ScanRect SheetScannerFormRect(const platform::Rect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

// Looks through the sheet's entry objects for the first one bound to this very question, compared
// by address, and returns its mode and format. When several objects show the question, the first
// alone decides. When none does, the result is 0 and ocr is left as it was.
int SheetScannerForm::GetRecognitionKind(const Question& question, String& ocr) const
{
    ObjectList inputs;
    sheet.CollectPageObjects(KindEntry, false, -1, inputs);
    for (Object* object : inputs)
    {
        const auto* input = dynamic_cast<const InputObject*>(object);
        // The collected objects are of the general type, so those that are not input objects are
        // passed over.
        if (!input)
            continue;
        const std::vector<Question*>& questions = input->GetQuestions();
        if (std::find(questions.begin(), questions.end(), &question) == questions.end())
            continue;
        ocr = input->ocrFormat;
        return input->ocrMode;
    }
    return 0;
}

String SheetScannerForm::GetStudyPath() const
{
    const Study* study = sheet.GetStudy();
    return study ? String(study->GetFilePath()) : String();
}

int SheetScannerForm::GetFormNumber() const
{
    return sheet.GetScannerFormNumber();
}

ScanRect SheetScannerForm::GetReadingFrame() const
{
    return SheetScannerFormRect(sheet.scannerFrame);
}

ScanRect SheetScannerForm::GetCodeBox(int code) const
{
    switch (code)
    {
    case 1: return SheetScannerFormRect(sheet.scannerCode1);
    case 2: return SheetScannerFormRect(sheet.scannerCode2);
    case 3: return SheetScannerFormRect(sheet.scannerCode3);
    // A code other than 1, 2 or 3 gives a rectangle of zeros.
    default: return {};
    }
}

int SheetScannerForm::GetPageCount() const
{
    return sheet.pageCount;
}

ScanPoint SheetScannerForm::GetPageSize() const
{
    int width = 0, height = 0;
    sheet.GetPaperSize(width, height);
    return {width, height};
}

int SheetScannerForm::GetOrientation() const
{
    return sheet.orientation;
}

int SheetScannerForm::GetObservationNumber(int observation) const
{
    return sheet.GetObservationCode(observation);
}

String SheetScannerForm::GetObservationCaption(int observation) const
{
    return sheet.GetObservationCaption(observation);
}

bool SheetScannerForm::ChecksEntries() const
{
    return sheet.enableChecks;
}

void SheetScannerForm::RefreshObservation(int observation)
{
    // Without a study there are no system variables to update, and the call does nothing.
    if (Study* study = sheet.GetStudy())
        study->UpdateSystemVariables(observation, 0, 0, nullptr);
}

String SheetScannerForm::GetSurveyName() const
{
    const Study* study = sheet.GetStudy();
    return study ? study->GetName() : String();
}

const ScannerItems& SheetScannerForm::GetLayout() const
{
    return sheet.scannerItems;
}
