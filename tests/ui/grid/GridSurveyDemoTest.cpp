// The demo dialog: the answers of the sample survey in a grid, saved as a picture.
#include "tests/ui/grid/GridTestSupport.h"

#include "survey/files/DBase.h"
#include "survey/Question.h"

#include "platform/controls/Button.h"
#include "platform/controls/StandardControls.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Paint.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace platform;

namespace
{

// The dialog template gives the grid this id and SubclassDlgItem finds it by the same id, so both
// must use the constant.
constexpr int kGridId = 300;

// The answers as the grid should show them: UTF-8 texts, a header row of question names.
struct SurveyTable
{
    // Names and answers are read in the same question order, so answers[o][q] belongs to names[q],
    // and each row is as long as this list.
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> answers; // one row per observation
};

// Returns false with the table untouched when the survey cannot be opened. Otherwise it appends to
// what the table holds, so the caller passes an empty one.
bool ReadSampleSurvey(SurveyTable* table)
{
    DBase survey(File(SUITE_SOURCE_DIR "/data/samples/enquete.que"), "enquete");
    if (!survey.Open(0, false, nullptr))
        return false;
    for (int q = 0; q < survey.GetQuestionCount(); ++q)
        table->names.push_back(survey.GetQuestion(q)->GetName().ToUTF8().GetText());
    for (int o = 0; o < survey.GetRecordCount(); ++o)
    {
        std::vector<std::string> row;
        for (int q = 0; q < survey.GetQuestionCount(); ++q)
            row.push_back(survey.GetQuestion(q)->GetValueText(o, -1).ToUTF8().GetText());
        table->answers.push_back(std::move(row));
    }
    return true;
}

// Fills a grid the way a database page does: numbers down the fixed column, names across the fixed row.
bool FillGrid(GridCtrl& grid, const SurveyTable& table)
{
    // One more than the data in each direction, for the headers: 3 questions and 10 observations
    // make 4 columns and 11 rows.
    const int columns = static_cast<int>(table.names.size()) + 1;
    const int rows = static_cast<int>(table.answers.size()) + 1;
    if (!grid.SetRowCount(rows) || !grid.SetColumnCount(columns) || !grid.SetFixedRowCount(1) ||
        !grid.SetFixedColumnCount(1))
        return false;
    // Grid indexes run one ahead of the table's because of the headers: column 1 shows names[0].
    // The corner cell (0, 0) gets no text.
    for (int col = 1; col < columns; ++col)
        if (!grid.SetCellText(0, col, table.names[col - 1]))
            return false;
    for (int row = 1; row < rows; ++row)
    {
        if (!grid.SetCellText(row, 0, std::to_string(row)))
            return false;
        for (int col = 1; col < columns; ++col)
            if (!grid.SetCellText(row, col, table.answers[row - 1][col - 1]))
                return false;
    }
    // Sizing waits until the last text is in, so that the headers and the answers can all count.
    grid.AutoSize();
    // The texts were set by code, so the grid must not look edited by a user.
    grid.SetModified(false);
    return true;
}

// The right and bottom edges are excluded and nothing is clipped here, so the caller keeps the
// area inside the image. A plain area gives 1, an empty one 0.
int DistinctColours(const Bitmap& image, const Rect& area)
{
    std::set<std::uint32_t> colours;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            colours.insert(image.GetPixel(x, y));
    return static_cast<int>(colours.size());
}

TEST(GridSurveyDemoTest, DialogShowsTheSampleSurveysAnswers)
{
    SurveyTable table;
    ASSERT_TRUE(ReadSampleSurvey(&table));
    ASSERT_FALSE(table.names.empty());
    ASSERT_FALSE(table.answers.empty());

    // Both window classes must exist before the dialog is created, because the template names its
    // controls by class.
    ASSERT_TRUE(RegisterStandardControls());
    ASSERT_TRUE(GridCtrl::RegisterWindowClass());
    static const DialogItemTemplate items[] = {
        {"GridCtrl", "", kGridId, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 7, 7, 346, 170},
        {ButtonClassName, "Fermer", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 303, 183, 50, 14},
    };
    static DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME;
    dialog.cx = 360;
    dialog.cy = 204;
    // The escapes are single-byte accented letters, not UTF-8 like the survey's texts. Each ends
    // at the next letter only because p and t are not hexadecimal digits; a letter from a to f
    // there would be taken into the escape.
    dialog.caption = "R\xE9ponses de l'enqu\xEAte";
    dialog.items = items;
    dialog.itemCount = static_cast<int>(std::size(items));
    const HWND window = CreateDialogIndirectParam(nullptr, &dialog, nullptr, nullptr, 0);
    ASSERT_NE(window, nullptr);

    GridCtrl grid;
    // The dialog has already created the control; this ties the C++ object to it, and the calls on
    // the grid below depend on that.
    ASSERT_TRUE(grid.SubclassDlgItem(kGridId, window));
    // The font has to be set before FillGrid, which ends by sizing the cells to their contents.
    if (const auto font = reinterpret_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0)))
        grid.ApplyFont(font->Description());
    ASSERT_TRUE(FillGrid(grid, table));
    grid.SetFocusCell(1, 1);
    gridtest::Pump();

    // Every answer is in its cell, under its question.
    ASSERT_EQ(grid.GetRowCount(), static_cast<int>(table.answers.size()) + 1);
    ASSERT_EQ(grid.GetColumnCount(), static_cast<int>(table.names.size()) + 1);
    for (int col = 1; col < grid.GetColumnCount(); ++col)
        EXPECT_EQ(grid.GetCellText(0, col), table.names[col - 1]) << "column " << col;
    for (int row = 1; row < grid.GetRowCount(); ++row)
        for (int col = 1; col < grid.GetColumnCount(); ++col)
            EXPECT_EQ(grid.GetCellText(row, col), table.answers[row - 1][col - 1])
                << "observation " << row << ", column " << col;
    EXPECT_TRUE(grid.IsCellVisible(1, 1));

    const std::string folder = std::string(SUITE_OUTPUT_DIR);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/grid_survey_demo.png";
    // An older picture is removed first, so that the existence check below proves this run wrote
    // one.
    std::filesystem::remove(path);
    ASSERT_TRUE(HeadlessDisplay::SaveWindowPng(window, path));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(std::filesystem::file_size(path), 2000u);

    // Not blank: the grid's part of the picture holds texts, lines and headers.
    const auto image = RenderWindowImage(grid.GetHandle());
    ASSERT_TRUE(image);
    const Rect client = grid.GetClientArea();
    // The area is cut to the smaller of client area and picture, since DistinctColours does not
    // clip.
    EXPECT_GT(DistinctColours(*image, Rect{0, 0, std::min(client.right, image->Width()),
                                           std::min(client.bottom, image->Height())}),
              8);
    // A visible cell with an answer has the ink of its text in it.
    GridCellID answered;
    const GridCellRange visible = grid.VisibleCellRange();
    // The search starts at 1 to skip the headers and includes maxRow and maxCol. Both loops stop
    // once a cell is found, which relies on a default GridCellID not being valid.
    for (int row = 1; row <= visible.maxRow && !grid.IsValid(answered); ++row)
        for (int col = 1; col <= visible.maxCol && !grid.IsValid(answered); ++col)
            if (!grid.GetCellText(row, col).empty() && grid.IsCellVisible(row, col))
                answered = GridCellID(row, col);
    ASSERT_TRUE(grid.IsValid(answered));
    Rect cell;
    ASSERT_TRUE(grid.GetCellRect(answered.row, answered.col, &cell));
    // Starting one pixel in keeps the left and top edges of the cell out of the count. The
    // background alone would give one colour, so a second one must come from something drawn
    // inside.
    EXPECT_GT(DistinctColours(*image, Rect{cell.left + 1, cell.top + 1, std::min(cell.right, image->Width()),
                                           std::min(cell.bottom, image->Height())}),
              1);

    // The grid goes before the dialog that contains it, and the last pump takes the messages left
    // by both.
    grid.DestroyWindow();
    DestroyWindow(window);
    gridtest::Pump();
}

} // namespace
