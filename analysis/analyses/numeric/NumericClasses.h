#pragma once

#include <string>
#include <vector>

struct QuestionRecord;

// The study of one numeric variable by classes: the values of the selected
// observations in increasing order, the class limits laid over their range
// (equal rounded widths, the limits stored with the question, typed or
// dragged limits), the counts per class and the bar geometry of the
// histogram. One study at a time (NumericStudy()).
namespace quorin
{

inline constexpr double NumericMissing = 32767.0;
inline constexpr double NumericNotCounted = 32767.32767;
// The last limit lies this far above the maximum so that it counts in.
inline constexpr double LastLimitMargin = 1e-6;
inline constexpr int MaxNumericClasses = 253;
inline constexpr int ClassLimitSlots = 258;

struct HandleRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct ClassLimit
{
    bool selected = false;
    double value = 0.0;
    HandleRect handle;
    // Of class k (between limits k - 1 and k).
    int count = 0;
    int barX = 0;
    int barTop = 0;
};

enum ClassLayout
{
    RoundedWidths = 0,
    StoredLimits = 1,
    KeptLimits = 2,
    EqualWidths = 3, // "Répartir"
};

// Refusals of the limit commands, by their message code.
enum LimitRefusal
{
    LimitAccepted = 0,
    TooFewClasses = 3,  // text 739
    TooManyClasses = 4, // text 740
    LimitOutOfOrder = 5 // text 741
};

struct NumericClasses
{
    int question = -1;
    bool nonResponseAsZero = false;
    bool decimalStorage = false;
    // Per observation of the survey.
    std::vector<double> values;
    // The counted observations (in file order), and their values in
    // increasing order (set by OrderNumericValues).
    std::vector<int> counted;
    std::vector<double> ordered;
    int selectedCount = 0;
    int nonResponses = 0;
    double minimum = 0.0;
    double maximum = 0.0;
    int classCount = 0;
    std::vector<ClassLimit> limits = std::vector<ClassLimit>(ClassLimitSlots);
    bool modified = false;
    // Display options.
    bool countsShown = true;
    bool histogramMode = true;
    bool decimalLimits = false;
    int barWidth = 30;
    // The drawing area of the histogram (the child's client coordinates).
    int areaLeft = 20, areaTop = 0, areaRight = 580, areaBottom = 300;
    int lineHeight = 16;
    double scale = 1.0;

    int HandleWidth() const { return lineHeight; }
    int Baseline() const { return areaBottom - 3 * lineHeight - 10; }
    int SelectedLimit() const;
    double Value(int k) const { return limits[static_cast<std::size_t>(k)].value; }
};
NumericClasses& NumericStudy();

// Takes the counted list of values already set in values: orders their
// values and sets the minimum and maximum.
void OrderNumericValues(NumericClasses& study);
// The first layout: the question's stored limits when they cover the
// range with at least two classes, else 6 classes (the range when below 6).
void SetInitialClasses(NumericClasses& study, const QuestionRecord& question);
void LayOutClasses(NumericClasses& study, int mode, const QuestionRecord* question = nullptr);
// Places limit k's handle from its value.
void PlaceHandle(NumericClasses& study, int k);
// Counts per class (when counts are shown) and the bars.
void CountClasses(NumericClasses& study);
// The class (1..c) of a value: the last class holds every value from limit c - 1 on.
int ClassOfValue(const NumericClasses& study, double value);

// "Ajouter", "Supprimer", "Valider": the refusal, or LimitAccepted.
int AddLimit(NumericClasses& study);
int RemoveLimit(NumericClasses& study);
int SetSelectedLimit(NumericClasses& study, double value);
// The limit's handle dragged to x (kept between its neighbours' handles).
void DragLimit(NumericClasses& study, int x);
// Selects limit k (an inner one).
void SelectLimit(NumericClasses& study, int k);

// Writes the classes into the question when they were modified: true when
// it changed (the caller then saves the survey).
bool SaveClassesToQuestion(NumericClasses& study, QuestionRecord& question);
// Whether the question has stored class limits.
bool HasStoredClasses(const QuestionRecord& question);
void ClearStoredClassLimits(QuestionRecord& question);

// The decimals limits are shown with.
int LimitDecimals(const NumericClasses& study);
std::string FormatLimit(int decimals, double value);

} // namespace quorin
