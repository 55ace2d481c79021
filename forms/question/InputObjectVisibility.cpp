// Which bound questions a question object shows for an observation, in
// which order, and its painting.
#include "forms/question/InputObject.h"

#include "forms/controls/FormRandom.h"
#include "forms/controls/InputCheck.h"
#include "forms/controls/InputChecks.h"
#include "forms/controls/InputItem.h"
#include "forms/question/QuestionObjectServices.h"
#include "objects/ObjectServices.h"
#include "objects/RenderFlags.h"
#include "objects/labels/FixedLabel.h"
#include "objects/media/Media.h"
#include "sheets/Sheet.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"
#include "ui/draw/ScreenDC.h"

#include "core/ServerMode.h"
#include "core/text/NumberText.h"
#include "script/samples/SampleConditions.h"
#include "survey/Question.h"
#include "survey/Survey.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace
{
constexpr int MarkerSize = 32;
constexpr int FocusCorner = 16;

// Null means that GetFormTicks reads the system clock.
FormTickSource formTickSource = nullptr;
// Kept per thread, so writing blank answers on one thread does not blank those another thread is
// producing.
thread_local bool webAnswersBlank = false;

// Milliseconds of the steady clock cut to 32 bits. The value wraps after about 49.7 days, so it
// suits a seed but not the measuring of long spans.
std::uint32_t SystemTicks()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Sets a flag for the lifetime of the guard, so that an early return cannot leave it set.
class ScopedInputFlag
{
public:
    // The old value is saved before the flag is set, so nested guards on one flag give back the
    // outer state and not simply false.
    explicit ScopedInputFlag(bool& flag) : flag(flag), previous(flag) { flag = true; }
    ~ScopedInputFlag() { flag = previous; }
    ScopedInputFlag(const ScopedInputFlag&) = delete;
    ScopedInputFlag& operator=(const ScopedInputFlag&) = delete;

private:
    bool& flag;
    bool previous;
};

// The number of modalities is itself looked up as a code: for a question with 5 modalities the
// answer must contain code 5.
bool AnswersIncludeLast(const Question& question, int observation)
{
    return question.GetAnswerCodeList(observation).IndexOf(question.GetModalityCount()) >= 0;
}
} // namespace

void SetFormTickSource(FormTickSource source)
{
    formTickSource = source;
}

std::uint32_t GetFormTicks()
{
    return formTickSource ? formTickSource() : SystemTicks();
}

// Without a survey or a valid record the index itself is the seed; -1 then becomes 4294967295 by
// the unsigned conversion.
std::uint32_t GetObservationSeed(const Survey* survey, int observation)
{
    if (!survey || !survey->IsValidRecord(observation))
        return static_cast<std::uint32_t>(observation);
    return static_cast<std::uint32_t>(survey->GetKeySum(observation));
}

// Outside server mode an observation gives the same seed as long as its key is unchanged, so
// ShuffleQuestions repeats its order from one paint to the next. In server mode the order can
// differ between two calls.
std::uint32_t GetFormSeed(const Survey* survey, int observation)
{
    return IsServerMode() ? GetFormTicks() : GetObservationSeed(survey, observation);
}

bool IsWebAnswersBlank()
{
    return webAnswersBlank;
}

// Remembers the earlier state, so that the end of an inner scope does not switch off the blanking
// of an outer one.
ScopedWebAnswersBlank::ScopedWebAnswersBlank() : previous(webAnswersBlank)
{
    webAnswersBlank = true;
}

ScopedWebAnswersBlank::~ScopedWebAnswersBlank()
{
    webAnswersBlank = previous;
}

// Runs the draw of the whole sheet even though one object asks, because what this object may take
// depends on what the objects before it took. Each object that asks repeats the same draws from
// the same seed, so the separate answers fit together without being stored.
Question* DrawSheetRandomQuestion(const Sheet& sheet, const InputObject& object, int observation)
{
    // The sheet's survey goes before the object's own, so that all objects of a sheet draw on the
    // same one.
    Survey* survey = sheet.GetSurvey() ? sheet.GetSurvey() : object.survey;
    if (!survey)
        return nullptr;
    // Uses the observation seed even in server mode; with a tick count, two objects of the sheet
    // could see different draws and take the same question.
    SeedFormRandom(GetObservationSeed(survey, observation));
    std::vector<const Question*> taken;
    Question* result = nullptr;
    const auto& objects = sheet.GetObjects();
    // The direction is part of the result: another order would hand out the random numbers
    // differently and change the questions drawn for existing observations.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    {
        const auto* input = dynamic_cast<const InputObject*>(it->get());
        if (!input || input->randomDraw.IsEmpty())
            continue;
        Questions list;
        ParseQuestionList(input->randomDraw, *survey, list);
        std::vector<Question*> free;
        for (int i = 0; i < list.GetCount(); ++i)
            if (std::find(taken.begin(), taken.end(), list[i]) == taken.end())
                free.push_back(list[i]);
        // With nothing left to take, the object uses up no random number and gets no question; if
        // it is the one asked for, the result stays null.
        if (free.empty())
            continue;
        // The remainder picks the place in the free list: with 3 free questions a random number 7
        // gives index 1, the second of them.
        Question* drawn = free[static_cast<std::size_t>(NextFormRandom()) % free.size()];
        taken.push_back(drawn);
        if (input == &object)
            result = drawn;
    }
    return result;
}

// Works out the shown questions and brings the child controls up to date, so it is more than a
// test: painting relies on it having run for the same observation. The steps are bind, filter,
// shuffle, rebuild, arrange. An object with no bound questions at all stays visible, while one
// whose questions were all dropped is hidden.
bool InputObject::IsVisible(int observation)
{
    // Returns before any state changes, so a hidden object keeps the questions and controls of its
    // last visible observation.
    if (!Object::IsVisibleFor(observation))
        return false;
    // Kept to find out below whether the controls still fit the list.
    const std::vector<Question*> before = shownQuestions;
    // Without a draw the list starts again from all bound questions, so one dropped for an earlier
    // observation can come back.
    if (!randomDraw.IsEmpty())
        BindQuestions(observation);
    else
        shownQuestions = questions;
    // When output is rendered with script visibility, the filters below are skipped and the
    // questions stay in the list.
    const bool browserDecides = IsOutputRendering() && IsScriptVisibility();
    if (!browserDecides && observation >= 0 && survey && survey->IsValidRecord(observation) && FollowsSkips())
    {
        Question* parent = GetOtherParent();
        std::vector<Question*> kept;
        for (Question* q : shownQuestions)
        {
            // A question without a restriction always passes; one with a restriction must match it
            // for this observation.
            const auto& filter = q->GetRecord().Restriction;
            if (filter && !survey->RecordMatchesSample(*filter, observation))
                continue;
            // With a parent question, the questions are kept only if the parent's answer includes
            // its last modality.
            if (parent && !AnswersIncludeLast(*parent, observation))
                continue;
            kept.push_back(q);
        }
        shownQuestions = kept;
    }
    // Shuffling follows filtering, so the blocks are formed from the questions that remain.
    shownQuestions = ShuffleQuestions(shownQuestions, observation);
    // The comparison includes the order, so the same questions in a new order also cause a
    // rebuild.
    const bool rebuilt = shownQuestions != before;
    if (rebuilt)
    {
        ScopedInputFlag single(singleObservationRebuild);
        RebuildChildren();
    }
    if (shownQuestions.empty() && !questions.empty())
        return false;
    // The boxes move only after a rebuild or when the observation decides them.
    if (rebuilt || arrangedFor == NotArranged || (observation != arrangedFor && ArrangementFollowsObservation()))
    {
        // Measuring needs a device context, and this method is given none, so it uses one for the
        // screen.
        ScreenDC screen;
        FitCheckColumns(screen, observation);
        // Remembered so that further calls for the same observation leave the arrangement alone.
        arrangedFor = observation;
    }
    return true;
}

// Tells whether a new observation can move the check boxes although the questions are the same:
// with arrangement 2 and no headers, or with dynamic items when a shown question has a modality
// restriction.
bool InputObject::ArrangementFollowsObservation() const
{
    if (!IsChecks())
        return false;
    if (arrangement == 2 && headers.empty())
        return true;
    if (dynamicItems == 0)
        return false;
    for (const Question* q : shownQuestions)
        if (HasText(q->GetRecord().RestrictionMod))
            return true;
    return false;
}

// Casts away const because IsVisible refreshes the shown questions and the controls. After this
// call, pointers to child controls may no longer hold.
bool InputObject::IsVisibleFor(int record) const
{
    return const_cast<InputObject*>(this)->IsVisible(record);
}

// Exchanges whole blocks and keeps the order inside each. With 7 questions and a block size of 3
// there are 2 whole blocks: the first six places can change, and the seventh question stays last.
// A block size below 1 counts as 1.
std::vector<Question*> InputObject::ShuffleQuestions(const std::vector<Question*>& list, int observation) const
{
    std::vector<Question*> shuffled = list;
    const int c = static_cast<int>(shuffled.size());
    const int b = std::max(blockSize, 1);
    if (randomOrder == 0 || c <= 1)
        return shuffled;
    const int k = c / b;
    // No whole block: nothing to exchange, and nothing drawn.
    if (k < 1)
        return shuffled;
    // Seeding just before the draws makes the order depend on the seed alone and not on random
    // numbers used earlier.
    SeedFormRandom(GetFormSeed(survey, observation));
    // Makes as many exchanges as there are questions, each using two random numbers. With blocks
    // of 2, i = 0 and j = 2 swap places 0 with 4 and 1 with 5; equal i and j change nothing.
    for (int step = 0; step < c; ++step)
    {
        const int i = NextFormRandom() % k;
        const int j = NextFormRandom() % k;
        for (int t = 0; t < b; ++t)
            std::swap(shuffled[static_cast<std::size_t>(i * b + t)], shuffled[static_cast<std::size_t>(j * b + t)]);
    }
    return shuffled;
}

// Gives an empty text for a missing answer, an invalid record or no survey, and also while web
// answers are blanked, unless the object is locked.
String InputObject::GetShownAnswer(const Question& question, int observation) const
{
    if ((IsWebAnswersBlank() && locked == 0) || !survey || !survey->IsValidRecord(observation) ||
        question.IsMissing(observation, false))
        return String();
    if (question.GetType() == TypeNumeric)
    {
        const double value = question.GetNumericValue(observation, -1);
        const bool grouping = study && study->UsesThousandsGrouping();
        const int numberType = question.GetRecord().TypeNombre;
        // Number types 1 and 2 are shown rounded, whatever number of decimals the record holds.
        if (numberType == 1 || numberType == 2)
            return FormatRoundedNumber(value, grouping);
        return ::FormatNumber(value, question.GetRecord().NbDecimales, true, grouping);
    }
    return question.GetValueText(observation, -1);
}

// Pairs controls and shown questions by position, so it must follow IsVisible, which rebuilds the
// controls when the list changes. The shorter of the two lists sets the end.
void InputObject::SetControlAnswers(int observation)
{
    for (std::size_t i = 0; i < controls.size() && i < shownQuestions.size(); ++i)
    {
        controls[i]->currentObservation = observation;
        controls[i]->SetText(GetShownAnswer(*shownQuestions[i], observation), nullptr);
    }
}

// Fills the cells behind the children, so it has to run before Paint. The expanded texts are not
// used here; the calls are made with the labels whose cells are filled next.
void InputObject::PaintBackgrounds(DC& dc, int observation)
{
    if (captionLabel)
    {
        String expanded;
        (void)ExpandText(expanded, captionText, captionLabel, observation, pageIndex, &dc);
        DrawFrame(dc, rect, captionLabel->cell, titleBackground, true, -1);
    }
    if (picture)
        DrawFrame(dc, rect, picture->cell, titleBackground, true, -1);
    for (std::size_t i = 0; i < rowLabels.size(); ++i)
    {
        String expanded;
        (void)ExpandText(expanded, rowTexts.GetAt(static_cast<int>(i)), rowLabels[i], observation, pageIndex, &dc);
        // With the input below, the row labels alternate: row 0 takes rowBackground2, row 1
        // rowBackground, and so on. Otherwise they all take the title background.
        const int fill = inputBelow != 0 ? (i % 2 == 0 ? rowBackground2 : rowBackground) : titleBackground;
        DrawFrame(dc, rect, rowLabels[i]->cell, fill, true, -1);
    }
    if (headerFiller)
        DrawFrame(dc, rect, headerFiller->cell, rowBackground, true, -1);
    for (Component* header : headers)
        DrawFrame(dc, rect, header->cell, rowBackground, true, -1);
    const bool vertical = IsVerticalTable();
    for (std::size_t i = 0; i < controls.size(); ++i)
    {
        auto* checks = dynamic_cast<InputChecks*>(controls[i]);
        // In a vertical table the stripes follow the check boxes of each control instead of the
        // controls, and boxes without a place are left out.
        if (vertical && checks)
        {
            for (int j = 0; j < checks->GetCheckCount(); ++j)
                if (checks->IsPlaced(j))
                    DrawFrame(dc, rect, checks->GetCheck(j).cell, j % 2 == 0 ? rowBackground2 : rowBackground, true,
                              -1);
            continue;
        }
        int fill = rowBackground;
        // Stripes change per block, not per question: with a block size of 3, controls 0 to 2 take
        // rowBackground2, 3 to 5 rowBackground, and 6 to 8 rowBackground2 again. A single question
        // takes rowBackground.
        if (questions.size() > 1)
            fill = (static_cast<int>(i) / std::max(blockSize, 1)) % 2 == 0 ? rowBackground2 : rowBackground;
        DrawFrame(dc, rect, controls[i]->cell, fill, true, -1);
    }
}

void InputObject::PaintBackgroundPicture(DC& dc)
{
    if (!backgroundPicture)
        return;
    // The setting is a percentage: 40 becomes 0.4. It is put back to 1.0 at the end because the
    // rest of the object is painted on the same DC.
    dc.SetOpacity(opacity / 100.0);
    FixedMedia& media = *backgroundPicture;
    // At least 1 in each direction, as the tiling loops advance by these values and would not end
    // with 0.
    const int width = std::max(media.rect.Width(), 1);
    const int height = std::max(media.rect.Height(), 1);
    if (backgroundMode == 1)
    {
        // Mode 1 stretches: the picture is moved to the object's corner first, then its right and
        // bottom edges are set to those of the object.
        media.Offset(rect.left - media.rect.left, rect.top - media.rect.top);
        media.rect.right = rect.right;
        media.rect.bottom = rect.bottom;
        media.Paint(dc);
    }
    else if (backgroundMode == 2)
    {
        for (int y = rect.top; y < rect.bottom; y += height)
            for (int x = rect.left; x < rect.right; x += width)
            {
                // Each tile is placed relative to where the last one left the picture, so the
                // offset is worked out anew every time.
                media.Offset(x - media.rect.left, y - media.rect.top);
                media.Paint(dc);
            }
    }
    else
    {
        // Any other mode centres the picture: an object at left 10 and 100 wide with a picture 40
        // wide gives x = 10 + 50 - 20 = 40.
        const int x = rect.left + rect.Width() / 2 - width / 2;
        const int y = rect.top + rect.Height() / 2 - height / 2;
        media.Offset(x - media.rect.left, y - media.rect.top);
        media.Paint(dc);
    }
    dc.SetOpacity(1.0);
}

// Draws lines around the single cells, only for the hidden frame style and a border colour other
// than -1.
void InputObject::PaintCellGrid(DC& dc)
{
    if (GetFrameStyle() != FrameHidden || border.color == -1)
        return;
    Pen pen(border.color, 0, 1);
    // Takes the cell by value, so widening it leaves the layout alone. A right edge of 50 becomes
    // 51 and overlaps the start of the next cell, which avoids a double line; a cell that ends at
    // the object's edge is not widened, so the grid stays inside.
    auto drawCell = [&](platform::Rect cell) {
        if (cell.right < rect.right)
            ++cell.right;
        if (cell.bottom < rect.bottom)
            ++cell.bottom;
        dc.DrawRectangle(cell, pen);
    };
    for (FixedLabel* row : rowLabels)
        drawCell(row->cell);
    if (headerFiller)
        drawCell(headerFiller->cell);
    for (Component* header : headers)
        drawCell(header->cell);
    const bool checksGrid = IsChecks();
    for (InputItem* control : controls)
    {
        auto* checks = checksGrid ? dynamic_cast<InputChecks*>(control) : nullptr;
        if (!checks)
        {
            drawCell(control->cell);
            continue;
        }
        for (int j = 0; j < checks->GetCheckCount(); ++j)
        {
            if (!checks->IsPlaced(j))
                continue;
            platform::Rect cell = checks->GetCheck(j).cell;
            if (!rowLabels.empty())
            {
                // With row labels each box cell is stretched to the height of its row, so the
                // lines join: a box from 12 to 28 in a control from 10 to 40 is drawn from 10 to
                // 40.
                cell.top = std::min(cell.top, control->cell.top);
                cell.bottom = std::max(cell.bottom, control->cell.bottom);
            }
            drawCell(cell);
        }
    }
    if (label)
        drawCell(label->cell);
}

// Draws the sign of a random draw only when no observation is given (-1), and the hatching
// whenever no question is bound.
void InputObject::PaintDesignMarks(DC& dc, int observation)
{
    if (observation == -1 && !randomDraw.IsEmpty())
    {
        // The marker of a random draw: a framed square with a question mark.
        const platform::Rect marker{rect.left, rect.top, rect.left + MarkerSize, rect.top + MarkerSize};
        Pen pen(0x808080, 0, 1);
        dc.FillDrawRectangle(marker, 0xFFFFE0, pen);
        Font markFont("Arial", 16, 1);
        dc.DrawText(markFont, 0x800000, "?", marker.left + 10, marker.top + 24);
    }
    if (questions.empty())
        dc.FillHatchedRectangle(rect, sheet ? sheet->GetBackgroundColour() : 0xFFFFFF);
}

// The order matters: IsVisible first, since it builds the controls that SetControlAnswers fills;
// then backgrounds, picture, children, border, grid and marks, each over the one before.
void InputObject::PaintFor(DC& dc, int record)
{
    if (!IsVisible(record))
        return;
    SetControlAnswers(record);
    // The applet shows the answers itself over its page pictures.
    if (IsAppletDrawing() && !IsLocked())
        for (auto& control : controls)
            control->SetText(String(), nullptr);
    PaintBackgrounds(dc, record);
    PaintBackgroundPicture(dc);
    if (label)
    {
        String expanded;
        (void)ExpandText(expanded, sourceText, label, record, pageIndex, &dc);
        DrawFrame(dc, rect, label->cell, background, true, -1);
    }
    Paint(dc);
    DrawBorder(dc, rect);
    PaintCellGrid(dc);
    PaintDesignMarks(dc, record);
    DrawHandles(dc);
}

// Takes the border's own width for styles 1 and 4 if it is at least 2, otherwise 2, so the focus
// stays noticeable on a thin border. Styles outside 0 to 6 get no frame.
void InputObject::DrawFocusFrame(DC& dc)
{
    const int style = border.style;
    if (style < 0 || style > 6)
        return;
    const int width = (style == 1 || style == 4) && border.width >= 2 ? border.width : 2;
    Pen pen(answerColor, 0, width);
    // Styles 4 and 5 get rounded corners.
    if (style == 4 || style == 5)
        dc.DrawRoundRectangle(rect, FocusCorner, FocusCorner, pen);
    else
        dc.DrawRectangle(rect, pen);
}

bool InputObject::HasVisibleBorder() const
{
    return border.style != 0 && border.color != -1;
}

// White and -1 both count as no background. The second row colour matters only from two controls
// on, since a single question is painted with rowBackground.
bool InputObject::HasItemBackground() const
{
    auto coloured = [](int colour) { return colour != -1 && colour != 0xFFFFFF; };
    return (!controls.empty() && coloured(rowBackground)) || (controls.size() >= 2 && coloured(rowBackground2));
}
