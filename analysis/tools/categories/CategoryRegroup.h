#pragma once

#include <array>
#include <string>
#include <vector>

// The regrouping of a closed question's categories ("Regrouper/supprimer/
// ordonner des modalités d'une question fermée"): rows of old categories
// merged, relabelled, deleted, added and reordered, the question made single
// or multiple, the answers recomputed into a new variable or in place
// (kind 6); and the regrouped variable of a flat result table (kind 36).
namespace quorin
{

struct SurveyDocument;

namespace tools
{

inline constexpr int RegroupKind = 6;
inline constexpr int TableRegroupKind = 36;
inline constexpr int MaxRegroupRows = 255;

// One category of the new variable: the old categories it holds.
struct CategoryGroupRow
{
    int mark = 0; // set while an observation's codes are written
    std::array<unsigned char, 256> members = {};
    int count = 0; // the selected observations that chose one of its members
    std::string label;
};

struct RegroupState
{
    int source = -1;
    std::vector<CategoryGroupRow> rows;
    // [0] the selected observations without an answer, [c] those that chose c.
    std::array<int, 258> counts = {};
    int highestPosition = 0; // the highest answer position used (from 0)
    int selectedCount = 0;
    int outsideCount = 0;
    int initialCount = 0; // raised by one for every added row
    int oldPositions = 1; // the source's answer positions before the change
    bool single = true;
    int possibleAnswers = 1;
    std::string categoriesText;
};
RegroupState& Regrouping();

// Counts the source's answers over the selected observations and resets the
// rows to the source's categories (on opening and on "Re&venir").
void OpenRegroup(SurveyDocument& doc, int source);
// "&Regrouper"/"&Renommer": the first selected row takes the label and the
// members and counts of the other selected rows, which are removed.
bool MergeRows(const std::vector<int>& selected, const std::string& label);
// "&Supprimer": the message when fewer than two rows would remain (nothing
// removed), else "" with the rows removed and their counts added to the
// non-responses.
std::string DeleteRows(const std::vector<int>& selected);
// "&Ajouter": a row for a category no stored answer uses; false at 255 rows.
bool AddRow(const std::string& label);
// "Monter" (-1) / "Descendre" (+1): the row's new position, or -1 at an end.
int MoveRow(int row, int delta);
// The list line of a row: its count as "%d " in 5 characters, then its label.
std::string RowLine(const CategoryGroupRow& row);
// Static 11 and static 13 of the dialog.
std::string RegroupCountsText(const SurveyDocument& doc);
std::string RegroupMaximumText(const SurveyDocument& doc);
// "OK...": the number of possible answers and the categories text.
void FinishRegroupList(bool single, int typedAnswers);
// What "&Créer une nouvelle variable" (false) or "&Recoder la variable '#'"
// (true) does with the finished list: the index of the written variable, or
// -1 when nothing changed.
int ApplyRegroupTarget(SurveyDocument& doc, bool inPlace);
// Kind 6 for one old record: the new codes, each written once.
std::vector<int> RegroupedCodes(const SurveyDocument& doc, const unsigned char* oldRecord);

// The flat-table entry: the source (the table's row variable), the titles of
// the result's rows 1 .. count - 1 and its row map (old category -> new
// number, 0 dropped). Fills the template.
void PrepareTableRegroup(SurveyDocument& doc, int source, const std::vector<std::string>& rowTitles,
                         const std::array<int, 256>& rowMap);
// Appends the prepared variable (kind 36), then narrows the source's answer
// width to what is used. Its index, or -1.
int CreateTableRegroup(SurveyDocument& doc);

void RegisterRegroupKinds();

// IDD_153_MODIFMOD then, when confirmed, IDD_153_DECRECMOD on the source.
// The index of the written variable, or -1.
int RegroupCategories(SurveyDocument& doc, int source);

} // namespace tools

} // namespace quorin
