/*
 * Hands loading and saving of the scanner models straight to the list returned by
 * GetScannerModels(), and passes its Save result back unchanged.
 */
#include "forms/scanner/ScannerProgramDataFiles.h"

#include "forms/scanner/ScannerModels.h"

void ScannerProgramDataFiles::LoadScannerModels(const File& file)
{
    GetScannerModels().Load(file);
}

bool ScannerProgramDataFiles::SaveScannerModels(const File& file)
{
    return GetScannerModels().Save(file);
}
