#pragma once

#include <string>

// The command that opens a data file: the choice of its kind, the files
// handed to the merging companion program, and the imports that make a new
// survey of a statistical study or a text of data, which is then opened.
namespace quorin
{

struct SurveyDocument;

// Data-file kinds.
inline constexpr int DataFileAsk = 0;
inline constexpr int DataFileForMerge = 1;
inline constexpr int DataSourceForMerge = 2;
inline constexpr int ClipboardForMerge = 3;
inline constexpr int CountTableFile = 4;
inline constexpr int SpssStudyFile = 5;
inline constexpr int TripleSStudyFile = 6;
inline constexpr int DataTextFile = 7;
inline constexpr int TextToAnalyse = 8;
inline constexpr int WebData = 9;

// The kind chosen last (preselected by the next choice).
int& DataFileKind();

// What the merging companion program reads of an import or a conversion.
struct DataImportSettings
{
    int sourceKind = 0;
    std::string filePath;
    int conversionKind = 1;
};
DataImportSettings& ImportSettings();

// Opens a table of counts read from a text file as the current result; the
// tabulation installs it (it lies above the survey document).
class CountTableOpening
{
public:
    virtual ~CountTableOpening() = default;
    virtual int OpenCountTableFile(const std::string& path) = 0;
};

// The kind of data file (IDD_240_TYPEFICHIER1 for 1, IDD_240_TYPEFICHIER2
// for 2); 1 with DataFileKind set, 0 when cancelled.
int ChooseDataFileKind(int dialog);
// Ctrl held at OK turns a data file into a data text.
int DataFileKindOfChoice(int button, int studyFormat, bool ctrlHeld);

// 1 when the file was opened or handed over, 0 when refused or cancelled;
// DataFileAsk asks the kind with the first dialog.
int OpenDataFile(SurveyDocument& doc, int kind, const std::string& path);
// The same, the kind asked with the dialog given (2: the texts and the web
// data) once the open survey is closed.
int ChooseAndOpenDataFile(SurveyDocument& doc, int dialog, const std::string& path);

// A free questionnaire name in the path's folder, into ProposedSurveyName:
// the base itself, else the base without its final number followed by
// that number, the next ... An empty path empties it.
void SuggestSurveyFileName(const std::string& path);

} // namespace quorin
