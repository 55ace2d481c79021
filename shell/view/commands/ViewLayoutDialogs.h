#pragma once

class Object;
class Sheet;
class View;

// The study dialogs that the view's layout commands open, each carrying out
// its command on the sheet at OK: the automatic format of a graph or tree
// sheet, the grouping of close variables, the insertion or removal of
// pages and space, bringing objects closer or apart, placing and organising. Installed by the program as Service<ViewLayoutDialogs>
// where those dialogs live; tests install a double.
class ViewLayoutDialogs
{
public:
    virtual ~ViewLayoutDialogs() = default;
    // Each answers false when cancelled (the sheet unchanged).
    virtual bool RunAutoFormat(Sheet& sheet) = 0;
    // The preset variable card is null for none.
    virtual bool RunGroupClose(Sheet& sheet, Object* preset) = 0;
    // At the vertical position y of the sheet.
    virtual bool RunInsertPage(Sheet& sheet, int y) = 0;
    // Closer or apart: the dialog moves the objects itself.
    virtual bool RunScale(Sheet& sheet) = 0;
    // These store the sheet's placement or organisation settings and give
    // what the view hands to the sheet: the frame reference (0 the view, 1
    // the page, 2 the selection) or the pivot card, and the selection flag.
    virtual bool AskPlace(Sheet& sheet, int& frame, bool& selectedOnly) = 0;
    virtual bool AskOrganise(Sheet& sheet, Object*& pivot, bool& selectedOnly) = 0;
    // "Etudier": the relations of the graph's cards tested at OK, limited to
    // the pairs of the card when one is given.
    virtual bool RunRelationStudy(Sheet& sheet, Object* card) = 0;
};

namespace viewcmd
{

// The layout dialogs' commands (ViewLayoutDialogCommands.cpp).
void AutoFormatDialog(View& view, int);
// Code 0: the single selected variable card as preset, 1: the context object.
void GroupCloseDialog(View& view, int code);
// Code 0: at the top of the selection, 1: at the context point.
void InsertPageDialog(View& view, int code);
void ScaleDialog(View& view, int);
// These take their snapshot after the dialog's OK.
void PlaceDialog(View& view, int);
// Code 0: the single selected variable card as pivot, 1: the context object.
void OrganiseDialog(View& view, int code);
// Code 0: the single selected variable card as limit, 1: the context object.
void RelationStudyDialog(View& view, int code);

} // namespace viewcmd
