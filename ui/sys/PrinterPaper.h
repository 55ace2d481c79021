#pragma once

// The application's printer defaults (paper and orientation, Windows paper
// codes) and paper sizes in tenths of a millimetre.
struct PrinterDefaults
{
    int paperCode = 9; // A4
    int orientation = 1; // 1 portrait, 2 landscape
};

// Width and height of a paper code (A4 for an unknown one), exchanged when
// the orientation is 2 (landscape).
void GetPaperSize(int paperCode, int orientation, int& width, int& height);

// Whether the application has printer defaults yet (made by the first print
// set-up); SetPrinterPaper changes nothing before.
bool HasPrinterDefaults();
void MakePrinterDefaults();
void SetPrinterPaper(int paperCode, int orientation);
PrinterDefaults GetPrinterDefaults();
