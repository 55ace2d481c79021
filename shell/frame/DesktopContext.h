#pragma once

#include "core/text/String.h"
#include "platform/win/WinTypes.h"
#include "ui/controls/FontControls.h"

// What the main frame, its bars and its status bar read of the open studies
// and of the active sheet window at idle time. The main view and the sheet
// windows answer it; the program installs it as Service<DesktopContext>
// (tests install a double).
class DesktopContext
{
public:
    virtual ~DesktopContext() = default;

    virtual int GetOpenStudyCount() const = 0;
    // The study of the active window (or the only one) exists.
    virtual bool HasActiveStudy() const = 0;
    virtual int GetActiveStudyQuestionCount() const = 0;

    // A sheet window is active.
    virtual bool HasActiveSheet() const = 0;
    // 0 page, 1 tables, 2 graph, 3 tree, 4 printed form, 5 screen form.
    virtual int GetActiveSheetKind() const = 0;
    virtual int GetActiveSheetPageCount() const = 0;
    // Objects of the kinds of the mask on the active sheet.
    virtual int CountActiveSheetObjects(int kindMask) const = 0;
    // The union of the selected objects (header and trailer objects only when
    // nothing else is selected); false when nothing is selected.
    virtual bool GetSelectionRect(platform::Rect& rect) const = 0;
    // The top-left of the page that holds the sheet ordinate y.
    virtual platform::Point GetPageTopLeft(int y) const = 0;
    // The common face, size, style and colours of the selected objects, each
    // empty when they disagree.
    virtual FontValues GetCommonTextFormat() const = 0;
    // The study's current sample, as the status bar shows it.
    virtual String DescribeSample() const = 0;
    // The automatic text fields of the text, for the study and the active sheet.
    virtual String ExpandFields(const String& text) const = 0;

    virtual bool IsQuestionnaireWindowActive() const = 0;
    virtual bool IsPrintPreviewShowing() const = 0;
    virtual bool IsEditingInPlace() const = 0;
    // Ends every editing in progress in the active view, with an undo snapshot.
    virtual void EndEdit() = 0;
    // Shows or hides every sheet window and questionnaire window.
    virtual void ShowStudyWindows(bool show) = 0;
};
