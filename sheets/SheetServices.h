#pragma once

#include "platform/gdi/Geometry.h"
#include "sheets/ScannerItem.h"
#include "sheets/SheetView.h"

#include <vector>

class DC;
class HTMLOutputStream;
class Object;
class Question;

// What the sheets read of subsystems above them or not built yet: the
// program's settings and the view that shows a sheet (the shell), the tree
// nodes and group cards (group analysis), and the question objects of forms
// with their reading boxes (forms). Each comes through a small interface
// here; the layers that own them implement it and the programs install the
// services at start-up (core/Service.h). Tests install doubles.

// Settings the sheets read (section "MiseAuPoint" and "Scanner" of the
// settings file). Installed as Service<SheetSettings> (required).
class SheetSettings
{
public:
    virtual ~SheetSettings() = default;
    // The program-wide smoothing (anti-aliasing) setting.
    virtual bool UsesSmoothing() const = 0;
    // "DernierID" of "Scanner": the number the next printed form gets (128 in new settings).
    virtual int GetLastFormNumber() const = 0;
    virtual void SetLastFormNumber(int number) = 0;
    // The JPEG quality of saved pictures ("Configuration").
    virtual int GetJpegQuality() const = 0;
};

// Visibility of an object for an observation, with the case where its
// condition cannot be evaluated (a renamed variable, a script error).
enum class Visibility
{
    Accepted,
    Refused,
    NotEvaluable,
};

// Where a question object sends the entry after it.
struct RoutingTarget
{
    enum Kind
    {
        None,          // no skip
        EndOfForm,     // the end of the questionnaire
        ToQuestion,    // the question below
    };
    Kind kind = None;
    const Question* question = nullptr;
};

// A question placed on a form (object kind 512), as the sheet queries it.
class SheetInput
{
public:
    virtual ~SheetInput() = default;
    virtual const std::vector<Question*>& GetShownQuestions() const = 0;
    // The questions it shows as visible (as opposed to hidden) for the observation.
    virtual std::vector<Question*> GetVisibleQuestions(int observation) const = 0;
    virtual Visibility GetVisibility(int observation) const = 0;
    virtual bool IsLocked() const = 0;
    virtual bool HasEntryControl() const = 0;
    virtual RoutingTarget GetRoutingTarget(int observation) const = 0;
    // Adds the reading boxes of its controls, moved by (x, y).
    virtual void AddScannerItems(ScannerItems& items, int x, int y) const = 0;

    // Form checks: its own checks of the answers (false and a message on
    // failure), and the list of questions it draws one from ("randomVariables").
    virtual bool CheckEntryAnswers(int, String&) { return true; }
    virtual String GetRandomQuestionList() const { return String(); }

    // Page writers, part two: its parameters for the applet (param tags) and
    // for the collection file ("name=value" lines), numbered by the running
    // counter, at the page's content origin; the value of its reading items
    // for the listed questions (-1 for the others). Nothing by default.
    virtual void WriteAppletParameters(HTMLOutputStream&, int&, int, int, bool, int, int) const {}
    virtual String GetCollectionParameters(int&, bool, int, int, int) const { return String(); }
    virtual void MarkReadingItems(const std::vector<const Question*>&, int) {}

    // Adding survey content: the question of that name joins the ones it
    // shows. Nothing for a kind that holds no question list.
    virtual void AddQuestionName(const String&) {}
};

// What the sheet reads of kinds it does not know: the two ends of a
// relation, the tree links of a node, the question that orders an object in
// questionnaire order, the question object of an input kind. The layer that
// knows every kind installs it as Service<SheetObjectRoles>; the sheet asks it
// only about objects of the kinds concerned.
class SheetObjectRoles
{
public:
    virtual ~SheetObjectRoles() = default;
    // End 1 or 2 of a relation; null when missing.
    virtual Object* GetRelationEnd(const Object& relation, int end) const = 0;
    // Whether a relation's label lies in the rectangle, and its painting.
    virtual bool RelationLabelIntersects(const Object& relation, const platform::Rect& clip) const = 0;
    virtual void PaintRelationLabel(Object& relation, DC& dc) const = 0;
    // Tree nodes: the child nodes in order, the rectangle of the node and its
    // sub-tree, and the links to its children.
    virtual std::vector<Object*> GetChildNodes(const Object& node) const = 0;
    virtual platform::Rect GetNodeExtent(const Object& node) const = 0;
    virtual void PaintNodeLinks(Object& node, DC& dc) const = 0;
    // The question that orders the object (a title's part question, a card's
    // question, a group's first question, an input's first); null for none.
    // titleIndex is -1 unless the object is a title.
    virtual const Question* GetOrderQuestion(const Object& object, int& titleIndex) const = 0;
    // Whether a title starts a new page on screen forms.
    virtual bool StartsNewPage(const Object& title) const = 0;
    // The question object of an input kind; null for other objects.
    virtual SheetInput* AsInput(Object& object) const = 0;
};

class XMLPropertyReader;
class XMLPropertyWriter;

