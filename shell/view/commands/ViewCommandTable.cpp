// The view's command table: every id once, with its handler, what it does
// first with the editing in progress, and its update rule.
#include "shell/view/commands/ViewCommandTable.h"

#include "platform/framework/CommandTarget.h"
#include "shell/view/View.h"
#include "shell/view/ViewValueList.h"
#include "shell/view/commands/ViewCommandHandlers.h"
#include "shell/view/commands/ViewGeometryDialogs.h"
#include "shell/view/commands/ViewGroupCommands.h"
#include "shell/view/commands/ViewLayoutDialogs.h"
#include "shell/view/commands/ViewOperationCommands.h"
#include "shell/view/commands/ViewRelationOperations.h"
#include "shell/view/commands/ViewStudyCommands.h"
#include "shell/view/commands/ViewStyleDialogs.h"
#include "shell/view/commands/ViewTreeDialogs.h"
#include "shell/view/insert/ViewInsertCommands.h"
#include "shell/view/insert/ViewInsertDialogs.h"
#include "shell/view/sheetcmds/ViewSheetCommands.h"

#include <algorithm>
#include <array>

namespace
{

using namespace viewcmd;
using P = ViewEditPolicy;
using Ins = ViewInsertDialogs::Insertion;

// The table holds plain ints, and an enum class does not convert to one by itself, so the rows
// that name a RelationOperation pass it through this cast. RelationQuery and WouldChange receive
// the same number, which keeps a command and its update rule on the same operation.
constexpr int Op(RelationOperation code) { return static_cast<int>(code); }
// The same cast for the insertion dialogs. The argument tells InsertDialog which one is meant, so
// many ids share one handler, and 35146 and 33323 even share one dialog, CrossTables.
constexpr int Dialog(Ins which) { return static_cast<int>(which); }

// Kind masks of the update rules.
constexpr int InputKinds = 512;
// These masks are sums of kind bits, so one kind can be in several of them: 40 is 32 + 8, which
// takes in the 8 of VariableCards.
constexpr int CardsOfTests = 40;
// 232 is 128 + 64 + 32 + 8. Both bits of CardsOfTests are in it, so a kind in that mask is in this
// one too.
constexpr int ResultCards = 232;
// Serves twice in the row of 35220, where one argument is both the kinds KeepKinds gets and the
// kinds SelectedKinds tests. VariableCards does the same for 35221.
constexpr int Relations = 256;
constexpr int VariableCards = 8;
// 2048 + 2 + 1. It reaches the rule of 33340 through ViewCommandUpdateKinds, because that row's
// own argument is the 1 that tells Mask to put objects in.
constexpr int MaskableKinds = 2051;

// Page indexes of the property commands (ViewPropertiesCommands.cpp).
enum : int
{
    // Counted from 0 in the order written, so PageContent is 1 and PageDisplay is 8. The number
    // goes unchanged to SelectionProperties; a name added in the middle would shift the pages
    // after it.
    PageFirst,
    PageContent,
    // The row of this page, 33289, pairs its number with a rule that expects kinds, so the rule's
    // argument has to come from ViewCommandUpdateKinds. PageBehaviour is in the same position.
    PageZones,
    PageComputation,
    PageValues,
    PageBehaviour,
    PageTable,
    PageChart,
    PageDisplay,
};

// Sorted by id once at start so that lookups are a binary search.
constexpr ViewCommand ViewCommandEntries[] = {
    // Clipboard, undo and deletion: while a text is edited they act on its control.
    {57634, P::Untouched, Copy, HasObjectsOrEditing, 0},
    {35075, P::Untouched, CopyAsText, HasObjectsOrEditing, 0},
    {57635, P::Untouched, Cut, HasSelectionOrEditing, 0},
    {57637, P::Untouched, Paste, nullptr, 0},
    {33304, P::Untouched, Paste, nullptr, 0},
    {57632, P::Untouched, Delete, HasSelectionOrEditing, 0},
    {57643, P::Untouched, Undo, CanUndo, 0},
    {57644, P::Untouched, Redo, CanRedo, 0},
    {57642, P::Untouched, SelectAll, HasObjectsOrEditing, 0},
    {35104, P::Untouched, CopyFormat, HasSelection, 0},
    {35110, P::Snapshot, PasteFormat, CanPasteFormat, 0},
    {35109, P::Untouched, nullptr, CanPasteFormat, 0},
    {35113, P::Untouched, ChooseAsFormat, nullptr, 0},
    // Selection tool and insertion tools.
    {35007, P::EndOnly, Nothing, nullptr, 0},
    {35055, P::EndOnly, ShapeTool, nullptr, 0},
    {35056, P::EndOnly, ShapeTool, nullptr, 10},
    {35050, P::EndOnly, ShapeTool, nullptr, 20},
    {35053, P::EndOnly, ShapeTool, nullptr, 30},
    {35054, P::EndOnly, ShapeTool, nullptr, 44},
    {35052, P::EndOnly, ShapeTool, nullptr, 40},
    {35049, P::EndOnly, ShapeTool, nullptr, 41},
    {35051, P::EndOnly, ShapeTool, nullptr, 43},
    {35047, P::EndOnly, TextBoxTool, ToolChecked, 2},
    {35048, P::EndOnly, TreeNodeTool, ToolChecked, 16},
    {35155, P::Untouched, RelationTool, ToolChecked, 256},
    {33312, P::Untouched, RelationTool, nullptr, 256},
    // Insertions through dialogs.
    {35158, P::Snapshot, InsertDialog, nullptr, Dialog(Ins::FlatTables)},
    {33324, P::Snapshot, InsertDialog, nullptr, Dialog(Ins::FlatTables)},
    {35149, P::Snapshot, InsertDialog, nullptr, Dialog(Ins::Questions)},
    {35146, P::Snapshot, InsertDialog, nullptr, Dialog(Ins::CrossTables)},
    {33323, P::Snapshot, InsertDialog, nullptr, Dialog(Ins::CrossTables)},
    {35143, P::Snapshot, InsertDialog, nullptr, Dialog(Ins::MeansAndCorrelations)},
    {33325, P::Snapshot, InsertDialog, nullptr, Dialog(Ins::MeansAndCorrelations)},
    {35145, P::Snapshot, InsertDialog, nullptr, Dialog(Ins::GroupOfQuestions)},
    {35135, P::Snapshot, InsertDialog, nullptr, Dialog(Ins::Characteristics)},
    {33321, P::Snapshot, InsertDialog, nullptr, Dialog(Ins::Characteristics)},
    {35136, P::Snapshot, InsertDialog, nullptr, Dialog(Ins::CharacteristicsSecond)},
    {35142, P::Snapshot, InsertDialog, nullptr, Dialog(Ins::OtherGroup)},
    {33171, P::Snapshot, InsertDialog, nullptr, Dialog(Ins::GroupSecond)},
    {35157, P::Snapshot, InsertDialog, nullptr, Dialog(Ins::Parts)},
    {35144, P::Snapshot, GroupOrDialog, nullptr, 0},
    // Direct insertions.
    {35153, P::Snapshot, TreeRoot, nullptr, 0},
    {35137, P::Snapshot, CompoundTable, nullptr, 0},
    {35138, P::Snapshot, CompoundTable, nullptr, 1},
    {33208, P::Snapshot, CompoundTable, nullptr, 2},
    {35150, P::Snapshot, NewTextBox, nullptr, 0},
    {33295, P::Snapshot, NewTextBox, nullptr, 0},
    {33297, P::Snapshot, ButtonBox, nullptr, 11},
    {33277, P::Snapshot, ButtonBox, nullptr, 1},
    {35134, P::AfterDialog, AutomaticTextBox, nullptr, 0},
    {33339, P::AfterDialog, AutomaticTextBox, nullptr, 0},
    {35147, P::Snapshot, Picture, nullptr, 0},
    {35148, P::Snapshot, Picture, nullptr, 1},
    {35152, P::Snapshot, OtherShape, nullptr, 0},
    {35151, P::Snapshot, MediaFile, nullptr, 0},
    {33244, P::Snapshot, MediaFile, nullptr, 1},
    {33264, P::Snapshot, MediaFile, nullptr, 2},
    {33192, P::Snapshot, MediaFile, nullptr, 3},
    {35139, P::Snapshot, ExternalObject, nullptr, 0},
    {35140, P::Snapshot, LibraryObject, nullptr, 0},
    {33182, P::Snapshot, LibraryObject, nullptr, 1},
    {33279, P::Snapshot, LibraryObject, nullptr, 1},
    {35154, P::Untouched, Disabled, NeverEnabled, 0},
    // Object properties: the property commands end the editing themselves.
    {35111, P::Untouched, SelectionProperties, HasObjects, PageFirst},
    {35175, P::Untouched, SelectionProperties, nullptr, PageContent},
    {33289, P::Untouched, SelectionProperties, SelectedKinds, PageZones},
    {35174, P::Untouched, SelectionProperties, nullptr, PageComputation},
    {35179, P::Untouched, SelectionProperties, nullptr, PageValues},
    {33281, P::Untouched, SelectionProperties, SelectedKinds, PageBehaviour},
    {35178, P::Untouched, SelectionProperties, nullptr, PageTable},
    {35177, P::Untouched, SelectionProperties, nullptr, PageChart},
    {35176, P::Untouched, SelectionProperties, nullptr, PageDisplay},
    {33296, P::Untouched, SelectionProperties, nullptr, PageDisplay},
    {35034, P::Untouched, ContextProperties, nullptr, 0},
    {35108, P::Snapshot, PictureProperties, nullptr, 0},
    {35168, P::Untouched, Tests, SelectedKinds, CardsOfTests},
    {35025, P::Untouched, EditContextText, ContextTextPart, 0},
    // Zoom: no snapshot.
    {33170, P::Untouched, Zoom, nullptr, 0},
    {33191, P::Untouched, Zoom, nullptr, 1},
    {35250, P::Untouched, Zoom, ZoomChecked, 2},
    // The geometry dialogs of the study dialogs: align and resize take their
    // snapshot before the dialog, which stays when it is cancelled.
    {35160, P::Snapshot, AlignDialog, nullptr, 0},
    {35164, P::Snapshot, ResizeDialog, nullptr, 0},
    {35167, P::Untouched, ZoomDialog, nullptr, 0},
    {35010, P::AfterDialog, SubstituteDialog, nullptr, 0},
    // Layout dialogs of the study dialogs, acting at their OK (ViewLayoutDialogCommands.cpp).
    {35161, P::Snapshot, AutoFormatDialog, nullptr, 0},
    {35123, P::Snapshot, GroupCloseDialog, nullptr, 0},
    {35026, P::Snapshot, GroupCloseDialog, nullptr, 1},
    {35245, P::Snapshot, RelationStudyDialog, nullptr, 0},
    {35042, P::Snapshot, RelationStudyDialog, nullptr, 1},
    {35228, P::Snapshot, InsertPageDialog, nullptr, 0},
    {35041, P::Snapshot, InsertPageDialog, nullptr, 1},
    {35165, P::Snapshot, ScaleDialog, nullptr, 0},
    {35163, P::AfterDialog, PlaceDialog, nullptr, 0},
    {35006, P::AfterDialog, OrganiseDialog, nullptr, 0},
    {35012, P::AfterDialog, OrganiseDialog, nullptr, 1},
    {33333, P::Untouched, Zoom, nullptr, 5},
    {33332, P::Untouched, Zoom, nullptr, -5},
    // Alignment (horizontal × 10 + vertical) and distribution.
    {35002, P::Snapshot, Align, HasSelection, 10},
    {35001, P::Snapshot, Align, nullptr, 20},
    {35003, P::Snapshot, Align, HasSelection, 30},
    {35004, P::Snapshot, Align, HasSelection, 1},
    {35005, P::Snapshot, Align, nullptr, 2},
    {35000, P::Snapshot, Align, HasSelection, 3},
    {35233, P::Snapshot, Distribute, HasSelection, 1},
    {35234, P::Snapshot, Distribute, HasSelection, 2},
    // Widths.
    {35206, P::Snapshot, Widths, HasSelection, 0},
    {35210, P::Snapshot, Widths, HasSelection, 1},
    {35207, P::Snapshot, Widths, HasSelection, 2},
    {35211, P::Snapshot, Widths, HasSelection, 3},
    {35208, P::Snapshot, Widths, HasSelection, 4},
    {35209, P::Snapshot, Widths, HasSelection, 5},
    // Stacking order.
    {35224, P::Snapshot, RelationQuery, WouldChange, Op(RelationOperation::ToFront)},
    {35222, P::Snapshot, RelationQuery, WouldChange, Op(RelationOperation::ToBack)},
    {35225, P::Snapshot, RelationQuery, WouldChange, Op(RelationOperation::Forward)},
    {35223, P::Snapshot, RelationQuery, WouldChange, Op(RelationOperation::Backward)},
    {35170, P::Snapshot, NextPlacementMode, nullptr, 0},
    // Pictures: 1 colour, 2 brightness, 3 contrast, 4 rotation, 5 reset.
    {35215, P::Snapshot, Pictures, nullptr, 1},
    {35214, P::Snapshot, Pictures, nullptr, -1},
    {35009, P::Snapshot, Pictures, nullptr, 2},
    {35008, P::Snapshot, Pictures, nullptr, -2},
    {35046, P::Snapshot, Pictures, nullptr, 3},
    {35045, P::Snapshot, Pictures, nullptr, -3},
    {35213, P::Snapshot, Pictures, nullptr, 4},
    {35212, P::Snapshot, Pictures, nullptr, 5},
    // Text style of the selection.
    {33179, P::Snapshot, TextStyle, TextStyleChecked, 1},
    {33210, P::Snapshot, TextStyle, TextStyleChecked, 2},
    {33260, P::Snapshot, TextStyle, TextStyleChecked, 4},
    {33336, P::Snapshot, TextColour, HasSelection, 0},
    {33335, P::Snapshot, BackgroundColour, HasSelection, 0},
    {35106, P::Snapshot, FontBox, nullptr, 0},
    {35107, P::Snapshot, FontBox, nullptr, 1},
    {35102, P::Snapshot, TextSize, nullptr, 1},
    {35103, P::Snapshot, TextSize, nullptr, -1},
    // Galleries: a popup of their items, applied through display/DisplayGalleries.h; the
    // form skin is chosen among the skins on the form's properties.
    {33319, P::Untouched, DisplayLayoutGallery, Always, 0},
    {33280, P::Untouched, SheetProperties, Always, -1},
    {33320, P::Untouched, ColourGallery, SelectedKinds, ResultCards},
    {33291, P::Untouched, ChartModelGallery, SelectedKinds, ResultCards},
    // Parts of the selected cards: 0 label, 1 values, 2 table, 3 chart, 4 and 5 relations.
    {35072, P::Snapshot, ShowParts, nullptr, 0},
    {35073, P::Snapshot, ShowParts, nullptr, 1},
    {35071, P::Snapshot, ShowParts, nullptr, 2},
    {35068, P::Snapshot, ShowParts, nullptr, 3},
    {35069, P::Snapshot, ShowParts, nullptr, 4},
    {35070, P::Snapshot, ShowParts, nullptr, 5},
    {35067, P::Snapshot, ShowParts, SelectedKinds, 6},
    // Relations and variable groups; the selection commands end no editing.
    {35156, P::Snapshot, RelationQuery, WouldChange, Op(RelationOperation::DrawAll)},
    {35011, P::Snapshot, RelationQuery, WouldChange, Op(RelationOperation::DrawContext)},
    {35066, P::Snapshot, RelationQuery, WouldChange, Op(RelationOperation::DeleteBetween)},
    {35024, P::Snapshot, RelationQuery, WouldChange, Op(RelationOperation::DeleteContext)},
    {35015, P::Snapshot, Direction, DirectionChecked, 0},
    {35016, P::Snapshot, Direction, DirectionChecked, 1},
    {35017, P::Snapshot, Direction, DirectionChecked, 2},
    {35018, P::Snapshot, Direction, DirectionChecked, 3},
    {35216, P::Untouched, RelationQuery, WouldChange, Op(RelationOperation::ExtendClose)},
    {35217, P::Untouched, RelationQuery, WouldChange, Op(RelationOperation::ExtendNeighbours)},
    {35037, P::Untouched, RelationQuery, WouldChange, Op(RelationOperation::ContextClose)},
    {35038, P::Untouched, RelationQuery, WouldChange, Op(RelationOperation::ContextNeighbours)},
    {35040, P::Untouched, RelationQuery, WouldChange, Op(RelationOperation::ContextRelations)},
    {35218, P::Untouched, RelationQuery, WouldChange, Op(RelationOperation::Isolated)},
    {35219, P::Untouched, RelationQuery, WouldChange, Op(RelationOperation::RelationsBetween)},
    {35220, P::Untouched, KeepKinds, SelectedKinds, Relations},
    {35221, P::Untouched, KeepKinds, SelectedKinds, VariableCards},
    {35124, P::Snapshot, RelationQuery, WouldChange, Op(RelationOperation::Group)},
    {35133, P::Untouched, AnalyseRelations, CanAnalyseRelation, 0},
    {35035, P::Snapshot, PermuteCube, nullptr, 0},
    {35036, P::Snapshot, PermuteVariables, nullptr, 0},
    {35031, P::Snapshot, StepProfile, CanStepProfile, 1},
    {35033, P::Snapshot, StepProfile, CanStepProfile, -1},
    // Group cards taken apart: ungrouping, and the study of a group on its own page.
    {35120, P::Snapshot, Ungroup, GroupsSelected, 0},
    {35022, P::Snapshot, Ungroup, nullptr, 1},
    {35122, P::Untouched, StudyGroup, OneGroupSelected, 0},
    {35044, P::Untouched, StudyGroup, nullptr, 1},
    // Segmentation trees.
    {35013, P::Snapshot, TreeOrientation, TreeOrientationChecked, 0},
    {35014, P::Snapshot, TreeOrientation, TreeOrientationChecked, 1},
    {35023, P::Snapshot, RelationQuery, WouldChange, Op(RelationOperation::CutTree)},
    {35027, P::Snapshot, RelationQuery, WouldChange, Op(RelationOperation::Merge)},
    {35039, P::Untouched, SelectContextTree, nullptr, 0},
    {35019, P::Snapshot, DecomposeDialog, ContextIsNode, 0},
    {35021, P::Snapshot, DecomposeDialog, ContextIsNode, 1},
    // Other object commands: the page mask.
    {35030, P::Snapshot, ContextMask, ContextMaskState, 0},
    {33340, P::Snapshot, Mask, SelectedKinds, 1},
    {33293, P::Snapshot, Mask, nullptr, 1},
    {33343, P::Snapshot, Mask, MaskSelected, 0},
    // Navigation.
    {35229, P::Snapshot, SelectNext, HasObjectsOrEditing, 1},
    {35230, P::Snapshot, SelectNext, HasObjectsOrEditing, -1},
    {35169, P::Snapshot, NextSheet, HasNextSheet, 0},
    // Sheet commands.
    {35247, P::Untouched, DuplicateSheet, nullptr, 0},
    {35248, P::Untouched, ImportSheets, nullptr, 0},
    {35231, P::Untouched, SheetProperties, NotForm, -1},
    {35116, P::Untouched, SheetProperties, FormOnly, -1},
    {57605, P::Untouched, SheetProperties, nullptr, 1},
    {35064, P::Untouched, SheetProperties, nullptr, 2},
    {35162, P::Untouched, FullScreen, FullScreenText, 0},
    {35093, P::Untouched, TakeAway, nullptr, 0},
    {33334, P::Untouched, TakeAway, nullptr, 0},
    {35098, P::Untouched, Publish, nullptr, 0},
    {33311, P::Untouched, Publish, nullptr, 0},
    {35099, P::Untouched, Publish, NotForm, 1},
    {35065, P::Untouched, ExportSelectionXML, nullptr, 0},
    // Printing through the view's print operations.
    {57607, P::Untouched, Print, nullptr, 0},
    {57608, P::Untouched, Print, nullptr, 1},
    // The view's own operations behind ids that open no study dialog (ViewOperationCommands.cpp).
    {35246, P::Snapshot, viewops::TestRelations, nullptr, 0},
    {35243, P::Snapshot, viewops::StepRelations, nullptr, -1},
    {35244, P::Snapshot, viewops::StepRelations, nullptr, 1},
    {35076, P::Untouched, viewops::ToolbarsDialog, nullptr, 0},
    {35032, P::Snapshot, viewops::PlayContextMedia, nullptr, 0},
    {57696, P::Snapshot, viewops::FontDialog, nullptr, 0},
    {35105, P::Snapshot, viewops::BackgroundColourPicker, nullptr, 0},
    // The zoom box: the zoom dialog, where a percent is typed.
    {35251, P::Untouched, ZoomDialog, Always, 0},
    {35074, P::Untouched, Disabled, NeverEnabled, 0},
    {57609, P::Untouched, viewops::PrintPreview, nullptr, 0},
    {35115, P::Untouched, viewops::FormAnalysis, FormOnly, 0},
    // The structured list of values (ViewValueListCommand.cpp).
    {35029, P::Untouched, ShowViewValueList, nullptr, 0},
    // Display options of result cards: no snapshot, the editing goes on.
    {33242, P::Untouched, DisplaySwitch, DisplayState, 33242},
    {33243, P::Untouched, DisplaySwitch, DisplayState, 33243},
    {35117, P::Untouched, DisplaySwitch, DisplayState, 35117},
    {35118, P::Untouched, DisplaySwitch, DisplayState, 35118},
    {35119, P::Untouched, DisplaySwitch, DisplayState, 35119},
    {33215, P::Untouched, DisplaySwitch, DisplayState, 33215},
    {33216, P::Untouched, DisplaySwitch, DisplayState, 33216},
    {33245, P::Untouched, DisplaySwitch, DisplayState, 33245},
    {33256, P::Untouched, DisplaySwitch, DisplayState, 33256},
    {33253, P::Untouched, DisplaySwitch, DisplayState, 33253},
    {33225, P::Untouched, DisplaySwitch, DisplayState, 33225},
    {33189, P::Untouched, DisplaySwitch, DisplayState, 33189},
    {33209, P::Untouched, DisplaySwitch, DisplayState, 33209},
    {33219, P::Untouched, DisplaySwitch, DisplayState, 33219},
    {33218, P::Untouched, DisplaySwitch, DisplayState, 33218},
    {33258, P::Untouched, DisplaySwitch, DisplayState, 33258},
    {33257, P::Untouched, DisplaySwitch, DisplayState, 33257},
    {33259, P::Untouched, DisplaySwitch, DisplayState, 33259},
    // The context card's profile, the office copy, page pictures and graph
    // exploration, handed to the study (ViewStudyCommands.cpp).
    {35043, P::Snapshot, ContextProfile, nullptr, 8},
    {35028, P::Snapshot, ContextProfile, nullptr, 32},
    {35100, P::Untouched, OfficeExport, nullptr, 0},
    {33315, P::Untouched, OfficeExport, nullptr, 0},
    {35159, P::Untouched, PreparePageImages, nullptr, 0},
    {35141, P::Snapshot, ExploreGraph, nullptr, 0},
    {33200, P::Snapshot, ExploreGraph, nullptr, 17},
    {33234, P::Snapshot, ExploreGraph, nullptr, 17},
    {33263, P::Snapshot, ExploreGraph, nullptr, 18},
    {33204, P::Snapshot, ExploreGraph, nullptr, 19},
    // The galleries' menu forms: the frame's colour or the format bar's font, as the buttons.
    {33193, P::Snapshot, TextColour, Always, 0},
    {33190, P::Snapshot, BackgroundColour, Always, 0},
    {33337, P::Snapshot, FontBox, nullptr, 0},
    {33338, P::Snapshot, FontBox, nullptr, 1},
    // The style choice; the snapshot comes after its OK.
    {35112, P::AfterDialog, ApplyStyle, nullptr, 0},
    {35114, P::Untouched, DefineStyles, nullptr, 0},
};

// Update rules whose argument differs from the command's: by id, the kinds they test.
struct ViewUpdateKinds
{
    unsigned id;
    // Replaces the row's argument for the update rule only; the handler still gets the argument of
    // the table.
    int kinds;
};

// A row has a single argument, and in these four the handler needs it for something else. 33289
// carries PageZones, which is 2: handed to SelectedKinds it would be taken for kind bit 2, so the
// rule gets 512 instead. 35067 carries the 6 that leads ShowParts to the factorial map, and its
// rule gets 232. A row whose argument already is a kind mask, such as 35168 with 40, needs no line
// here; a new SelectedKinds row with any other argument does.
constexpr ViewUpdateKinds ViewCommandUpdateKinds[] = {
    {33289, InputKinds}, {33281, InputKinds}, {33340, MaskableKinds}, {35067, ResultCards},
};

using ViewCommandIndex = std::array<ViewCommand, std::size(ViewCommandEntries)>;

// Gives the rows ordered by id. The table above stays grouped by subject for reading, and this
// copy serves the lookups. The array lasts until the program ends, so references and pointers into
// it may be kept.
const ViewCommandIndex& ViewCommandsSorted()
{
    // Filled on the first call and reused afterwards. A local static is initialised once even when
    // threads arrive together, and being const the list does not change after that.
    static const ViewCommandIndex sorted = [] {
        // The length comes from the table itself, so a row added there needs no count changed
        // here.
        ViewCommandIndex list{};
        std::copy(std::begin(ViewCommandEntries), std::end(ViewCommandEntries), list.begin());
        // Orders by id alone, as the search in FindViewCommand needs. The sort is not stable: if
        // two rows had the same id, it would be open which of them came first, and so which one
        // was found. That is why an id may stand in the table only once.
        std::sort(list.begin(), list.end(), [](const ViewCommand& a, const ViewCommand& b) { return a.id < b.id; });
        return list;
    }();
    return sorted;
}

// Chooses what the update rule receives: the kinds listed for the id, or else the row's own
// argument. For 33340 this gives 2051 while Mask gets 1; for 35220 it gives the same 256 that
// KeepKinds gets.
int ViewCommandUpdateArgument(const ViewCommand& entry)
{
    for (const ViewUpdateKinds& special : ViewCommandUpdateKinds)
        if (special.id == entry.id)
            return special.kinds;
    return entry.argument;
}

} // namespace

// The span looks into the static list, in id order and not in the order of the table. It copies
// nothing and stays valid for the whole run.
std::span<const ViewCommand> GetViewCommands() { return ViewCommandsSorted(); }

// Returns null for an id that has no row, which both callers below turn into the answer false. A
// pointer it returns leads into the static list, so the caller must not delete it.
const ViewCommand* FindViewCommand(unsigned id)
{
    const ViewCommandIndex& list = ViewCommandsSorted();
    // Finds the first row whose id is not below the wanted one by halving the list, which relies
    // on the order made in ViewCommandsSorted.
    auto found = std::lower_bound(list.begin(), list.end(), id,
                                  [](const ViewCommand& entry, unsigned wanted) { return entry.id < wanted; });
    // The search also stops somewhere when the id is missing, so both checks count. 35020 stops at
    // the row of 35021, and the ids differ; 57700 lies above the highest id, 57696, and stops at
    // the end, which must not be read. Both give null.
    return found != list.end() && found->id == id ? &*found : nullptr;
}

// Runs the command of an id in a fixed order: find the row, refresh the context object, deal with
// the text being edited, call the handler. 35214, for instance, has the Snapshot policy, so
// EndEdit(true) comes first and then Pictures with -1, which steps by -3. The answer tells whether
// a handler was called, not whether it changed anything: ContextMask without a context object
// still counts as done.
bool RunViewCommand(View& view, unsigned id)
{
    const ViewCommand* entry = FindViewCommand(id);
    // A row may lack a handler: 35109 has only an update rule, so the table settles its state
    // while running it is left to the base class.
    if (!entry || !entry->run)
        return false;
    // A command whose context object has left the sheet finds none (GetContextObject clears it).
    (void)view.GetContextObject();
    // The editing ends before the handler runs, so a snapshot precedes the change it is for.
    // Untouched and AfterDialog have no branch: the handler is called with the editing as it
    // stands. Copy needs that to act on the text control, and ApplyStyle because its snapshot
    // waits for the dialog's OK.
    if (entry->policy == ViewEditPolicy::Snapshot)
        view.EndEdit(true);
    else if (entry->policy == ViewEditPolicy::EndOnly)
        view.EndEdit(false);
    // The handler may close this view (the next sheet): nothing touches it afterwards.
    entry->run(view, entry->argument);
    // Reached after a handler that may have closed the view, so it returns a constant and reads no
    // member.
    return true;
}

// Sets the state of the item that stands for an id. Unlike RunViewCommand it ends no editing
// itself, so asking for a state while a text is being edited does not close that text.
bool UpdateViewCommand(View& view, unsigned id, platform::CommandState& state)
{
    const ViewCommand* entry = FindViewCommand(id);
    if (!entry)
        return false;
    // Set before the rule is called and for each row found, so it holds whichever way the rule
    // decides.
    state.SetHandled();
    // Without a rule the item is enabled as soon as there is a handler: 35113 is offered even when
    // nothing is selected, so such a handler must cope with having nothing to work on. A row with
    // neither rule nor handler would be disabled.
    if (entry->update)
        entry->update(view, ViewCommandUpdateArgument(*entry), state);
    else
        state.Enable(entry->run != nullptr);
    return true;
}

// One entry for both uses: a null update means that the command is to be run, otherwise only its
// state is wanted.
bool View::OnCmdMsg(platform::UINT id, platform::CommandState* update)
{
    // After a command that closed the view this returns at once, without touching a member.
    if (update ? UpdateViewCommand(*this, id, *update) : RunViewCommand(*this, id))
        return true;
    // A false answer comes only before a handler was called, so the view still exists here. Ids
    // without a row get this far, and so does 35109 when it is run.
    return ViewBase::OnCmdMsg(id, update);
}
