#pragma once

#include "analysis/text/corpus/CorpusSettings.h"
#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// The dialogs of a text corpus import and the annotation pre-scan: the
// text-open dialog (cut mode, separators, word limit, numbering, annotations,
// several files), the annotation, numbering and file-list dialogs. They fill
// TheCorpusSettings() when confirmed; the file list changes at once.
namespace quorin
{

inline constexpr const char* TextOpenTemplate = "IDD_240_OUVTEXTE";
inline constexpr const char* AnnotationTemplate = "IDD_240_GEREANNOT";
inline constexpr const char* NumberingTemplate = "IDD_280_NUMEROTER";
inline constexpr const char* CorpusFilesTemplate = "IDD_240_PLUSIEURSFICHIERS";

enum TextOpenControl : int
{
    TextOpenFiles = 12,
    TextOpenPreview = 3,
    TextOpenParagraph = 32,
    TextOpenSentence = 31,
    TextOpenSentenceSet = 9,
    TextOpenLimit = 110,
    TextOpenLimitWords = 111,
    TextOpenAnnotation = 35,
    TextOpenCharacters = 33,
    TextOpenCharacterSet = 8,
    TextOpenLevels = 34,
    TextOpenLevel1 = 5,
    TextOpenLevel2 = 6,
    TextOpenLevel3 = 7,
    TextOpenConventions = 23,
    TextOpenNumbering = 11,
    TextOpenNumberingDetail = 16,
    TextOpenAnnotations = 14,
    TextOpenAnnotationsDetail = 15,
    TextOpenSeveralFiles = 13,
    TextOpenFileList = 4,
};

enum AnnotationControl : int
{
    AnnotationMarkBox = 11,
    AnnotationMarkName = 12,
    AnnotationMarkTextBox = 16,
    AnnotationMarkTextName = 14,
    AnnotationCodeBox = 30,
    AnnotationCodeName = 29,
    AnnotationJalonBox = 20,
    AnnotationJalonName = 19,
    AnnotationCounterBox = 33,
    AnnotationCounterName = 34,
    AnnotationJalonTextBox = 24,
    AnnotationJalonTextName = 23,
    AnnotationStartsEdit = 27,
    AnnotationEndsEdit = 28,
    AnnotationKeepBox = 25,
    AnnotationReuseBox = 26,
};

enum NumberingControl : int
{
    NumberingObservationsBox = 3,
    NumberingPartBox = 4,
    NumberingPartCount = 6,
};

enum CorpusFilesControl : int
{
    CorpusFilesList = 5,
    CorpusFilesAdd = 3,
    CorpusFilesRemove = 4,
};

// Files of this size or more are not pre-scanned when the dialog opens.
inline constexpr long long LargestScannedFile = 10000000;
// The longest annotation the pre-scan sees.
inline constexpr std::size_t LongestScannedAnnotation = 255;

// Finds the annotation kinds of the files (kindMet); the ticks become the
// kinds found, or with keepTicks the user's ticks of the kinds found. True
// when one of the five kinds occurs; also left in annotationsFound.
bool ScanAnnotations(CorpusImportSettings& settings, const std::vector<CorpusFile>& files, bool keepTicks = false);

// 1 when confirmed. fromList: the files come from a list file, the file-list
// choice is ticked and fixed.
int RunTextOpenDialog(const std::string& path, bool fromList);
// 1 when confirmed (OK), 2 when cancelled.
int RunAnnotationDialog(CorpusImportSettings& settings);
void RunNumberingDialog(CorpusImportSettings& settings);
void RunCorpusFilesDialog();

// The text of the files label: the display names each followed by ", ",
// cut after 50 characters and then ending with "...".
std::string CorpusFilesLabel(const std::vector<CorpusFile>& files);

platform::INT_PTR TextOpenDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam);

} // namespace quorin
