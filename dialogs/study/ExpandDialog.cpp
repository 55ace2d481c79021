/*
 * Lists a sheet's automatic fields beside their current values and gives back the bracketed codes
 * of the rows picked. The constructor settles which fields are offered, OnInitDialog expands each
 * code and stores name, tab and value as one list row, and DrawRow splits that row again to paint
 * two columns. OnOK finds the codes through the row index, so the list must keep the order of the
 * fields vector.
 */
#include "dialogs/study/ExpandDialog.h"

#include "objects/StudyObjects.h"
#include "objects/fields/Expand.h"
#include "objects/labels/LabelMarkup.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "ui/controls/OwnerDrawReflector.h"
#include "ui/draw/DC.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <tuple>

namespace {

enum ExpandControl
{
    ExpandList = 3,
    ExpandInMask = 4,
};

// The fields a form's legend cannot show.
bool IsAnalysisOnlyField(const char* name)
{
    const String field = Literal(name);
    for (const char* only : {"Symboles", "Seuils de test", "Objets"})
        if (field.Equals(Literal(only), false))
            return true;
    return false;
}

// Translates a copy, so the French names stay the fixed keys while the display and the codes
// follow the interface language.
String ExpandFieldName(const char* french)
{
    String name = Literal(french);
    TranslateText(name);
    return name;
}

String ExpandFieldCode(const char* french) { return "[" + ExpandFieldName(french) + "]"; }

// One line: the value's rich-text lines made plain (its markup tags left
// out), joined by three blanks.
String ExpandOneLine(const String& value)
{
    String line;
    int position = 0;
    MarkupToken token;
    // The token's own text is added before its tag is looked at, so the blanks fall between two
    // lines: "a", line break, "b" gives "a   b".
    while (NextMarkupToken(value, position, token))
    {
        line += token.text;
        if (token.tag == "\n")
            line += "   ";
    }
    return line;
}

} // namespace

ExpandDialog::ExpandDialog(Sheet& sheet) : Dialog("IDD_STUDY_EXPAND"), sheet(sheet)
{
    // Kinds 4 and 5 are treated as forms, which lose the three analysis-only names; other kinds
    // get all eighteen.
    const bool form = sheet.kind == 4 || sheet.kind == 5;
    for (const char* name : {"Date", "Heure", "Organisme", "Période", "Utilisateur", "Base de données",
                             "Titre de l'étude", "Commentaire", "Nom de la vue", "Population étudiée",
                             "Nombre d'observations", "Nombre de pages", "Symboles", "Seuils de test", "Objets",
                             "Observation", "Page", "Partie courante"})
        if (!form || !IsAnalysisOnlyField(name))
            fields.push_back(name);
    MapControl(ExpandList, platform::LBN_DBLCLK, [this] { OnOK(); });
}

bool& ExpandDialog::RememberedInMask()
{
    static bool inMask = false;
    return inMask;
}

bool ExpandDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    Study* study = sheet.GetStudy();
    // A sheet without a study passes null services to the expansion.
    std::unique_ptr<StudyObjectServices> services = study ? std::make_unique<StudyObjectServices>(*study) : nullptr;
    Strings lines;
    for (const char* name : fields)
    {
        // A fresh string for each field, so no value can carry over from the row before.
        String value;
        (void)Expand(ExpandFieldCode(name)).ExpandFields(services.get(), &sheet, nullptr, -1, -1, value, false);
        lines.Add((ExpandFieldName(name) + "\t" + ExpandOneLine(value)).GetText());
    }
    FillListBox(GetItem(ExpandList).GetHandle(), lines);
    CheckItem(ExpandInMask, RememberedInMask());
    return true;
}

std::pair<platform::Rect, platform::Rect> ExpandDialog::RowColumns(const platform::Rect& row)
{
    // A row from 0 to 300 splits at 100: the name gets 0 to 100, the value 100 to 300.
    const int split = row.left + row.Width() / 3;
    return {{row.left, row.top, split, row.bottom}, {split, row.top, row.right, row.bottom}};
}

platform::LRESULT ExpandDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_DRAWITEM && lParam != 0 &&
        DrawRow(*reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam)))
        return 1;
    return Dialog::WindowProc(message, wParam, lParam);
}

// The name in bold, then the value, on the list's own colours.
bool ExpandDialog::DrawRow(const platform::DRAWITEMSTRUCT& item)
{
    if (static_cast<int>(item.CtlID) != ExpandList || item.hDC == nullptr)
        return false;
    DC dc(ToOwnerDrawItem(item), false);
    const bool selected = (item.itemState & platform::ODS_SELECTED) != 0;
    dc.FillRectangle(item.rcItem, selected ? 0x800000 : 0xFFFFFF);
    // Windows sends item -1 when the list is empty; the background is painted and there is no text
    // to fetch.
    if (item.itemID == static_cast<platform::UINT>(-1))
        return true;
    const String row = GetListBoxText(GetItem(ExpandList).GetHandle(), static_cast<int>(item.itemID));
    const int tab = row.FindChar('\t');
    // A row without a tab counts as a name with no value.
    const String name = tab < 0 ? row : row.Left(tab);
    const String value = tab < 0 ? String() : row.MidToEnd(tab + 1);
    const auto [nameBox, valueBox] = RowColumns(item.rcItem);
    const int color = selected ? 0xFFFFFF : 0;
    for (const auto& [font, box, part] : {std::tuple<Font*, platform::Rect, const String*>{&nameFont, nameBox, &name},
                                          std::tuple<Font*, platform::Rect, const String*>{&valueFont, valueBox, &value}})
    {
        const platform::TextMetrics metrics = dc.GetTextMetrics(*font);
        // Centres the text's height in the row, then goes down by the ascent to reach the
        // baseline: height 16, text height 13 and ascent 11 give 1 + 11 = 12 below the top.
        const int baseline = box.top + (box.Height() - metrics.height) / 2 + metrics.ascent;
        dc.DrawText(*font, color, *part, box.left + 2, baseline);
    }
    return true;
}

void ExpandDialog::OnOK()
{
    text.Clear();
    const platform::HWND list = GetItem(ExpandList).GetHandle();
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        // LB_GETSEL answers a positive number for a selected row, 0 for an unselected one and -1
        // on error, so both of the latter are skipped.
        if (platform::SendMessage(list, platform::LB_GETSEL, static_cast<platform::WPARAM>(i), 0) <= 0)
            continue;
        // The break goes before each code but the first, so the text never ends with an empty
        // line. With nothing selected it stays empty and the dialog still closes.
        if (!text.IsEmpty())
            text += "\r\n";
        text += ExpandFieldCode(fields[i]);
    }
    // Stored on OK alone; cancelling leaves the earlier choice in force.
    RememberedInMask() = IsItemChecked(ExpandInMask);
    Dialog::OnOK();
}
