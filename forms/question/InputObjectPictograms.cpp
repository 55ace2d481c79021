// Pictograms spread over the categories by their scores, the arrangement of
// check boxes in columns, and the files a question object uses.
#include "forms/question/InputObject.h"

#include "forms/controls/FormRandom.h"
#include "forms/controls/InputCheck.h"
#include "forms/controls/InputChecks.h"
#include "forms/question/QuestionObjectServices.h"
#include "objects/ObjectServices.h"
#include "objects/labels/Label.h"
#include "objects/media/Media.h"
#include "platform/gdi/GdiObjects.h"
#include "ui/draw/DC.h"
#include "ui/draw/ScreenDC.h"

#include "core/Service.h"
#include "core/draw/ScreenUnits.h"
#include "survey/Question.h"
#include "survey/Survey.h"

#include <algorithm>
#include <utility>

namespace
{
// Chooses the images for a question's categories, lays out its check boxes in columns and gathers
// the files the object uses. A named set becomes a list of images by ranking the categories'
// scores, and GetPictogramFiles keeps that list in pictograms. FitCheckColumns settles the number
// of columns, if need be by trying ArrangeChecks with more and more of them, and ends with a
// forced call that fixes the layout.
constexpr int GradedPictograms = 5;
// The weight that marks a category without a score; such a category is kept out of the ranking.
constexpr int NoScore = 32767;

// The graded images kept for m distinct values, as indices 0..4 of p1..p5.
std::vector<int> KeptPictogramGrades(int m)
{
    switch (m)
    {
    case 1: return {2};
    case 2: return {0, 4};
    case 3: return {0, 2, 4};
    case 4: return {0, 1, 3, 4};
    case 5: return {0, 1, 2, 3, 4};
    default:
    {
        // Above five values the middle image repeats and the others stay single: m = 7 gives 0, 1,
        // 2, 2, 2, 3, 4. There is one entry for each rank.
        std::vector<int> kept = {0, 1};
        for (int i = 0; i < m - 4; ++i)
            kept.push_back(2);
        kept.push_back(3);
        kept.push_back(4);
        return kept;
    }
    }
}
} // namespace

// Returns the images joined by semicolons, in category order. Equal scores share an image: scores
// 10, 20, 10 make two distinct values, the kept grades are 0 and 4, and the result is images 0, 4,
// 0. Without weights the category number serves as the score.
String InputObject::MakePictogramList(const String& setName, const Question* question) const
{
    PictogramSets* sets = Service<PictogramSets>::Find();
    // Without settings (a tool that loads no pictogram sets) no set is known.
    const std::vector<String> images = sets ? sets->FindPictogramSet(setName) : std::vector<String>();
    // Five graded images and a sixth for missing scores are needed; a shorter set gives an empty
    // list.
    if (images.size() < GradedPictograms + 1)
        return String();
    // Pairs (category, value), kept sorted by value; a new pair goes before
    // the first whose value is not smaller.
    std::vector<std::pair<int, double>> pairs;
    bool unscored = false;
    if (!question)
        for (int k = 1; k <= GradedPictograms; ++k)
            pairs.emplace_back(k, k);
    else
    {
        const QuestionRecord& record = question->GetRecord();
        // Categories count from 1 and entry 0 of the weights is not read, so the last usable index
        // is one below the size.
        const int n = std::min(question->GetModalityCount(), static_cast<int>(record.Ponderations.size()) - 1);
        for (int k = 1; k <= n; ++k)
        {
            double value = k;
            if (record.weightsPresent)
            {
                value = record.Ponderations[static_cast<std::size_t>(k)];
                if (value == NoScore)
                {
                    unscored = true;
                    continue;
                }
            }
            auto place = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.second >= value; });
            pairs.insert(place, {k, value});
        }
    }
    std::vector<double> distinct;
    for (const auto& p : pairs)
        if (distinct.empty() || distinct.back() != p.second)
            distinct.push_back(p.second);
    const int m = static_cast<int>(distinct.size());
    Strings result;
    if (m == 0)
    {
        // No value to grade: the five graded images alone, even when every
        // category went without a score.
        for (int g = 0; g < GradedPictograms; ++g)
            result.AddString(images[static_cast<std::size_t>(g)]);
        unscored = false;
    }
    else
    {
        const std::vector<int> kept = KeptPictogramGrades(m);
        // Back to category order; the ranks are not lost, as they are looked up in distinct.
        std::sort(pairs.begin(), pairs.end());
        for (const auto& p : pairs)
        {
            const int rank = static_cast<int>(std::find(distinct.begin(), distinct.end(), p.second) - distinct.begin());
            result.AddString(images[static_cast<std::size_t>(kept[static_cast<std::size_t>(rank)])]);
        }
    }
    // Added once, at the end, however many categories lack a score.
    if (unscored)
        result.AddString(images[GradedPictograms]);
    String joined;
    for (int i = 0; i < result.GetCount(); ++i)
        joined += (i > 0 ? ";" : "") + result.GetAt(i);
    return joined;
}

// Rebuilds pictograms on each call when a set is named, so a list put in that field by other means
// lasts only while pictogramSet is empty.
void InputObject::GetPictogramFiles(Strings& files)
{
    if (!pictogramSet.IsEmpty())
        pictograms = MakePictogramList(pictogramSet, FirstQuestion());
    GetMediaFiles(pictograms, files);
}

std::unique_ptr<FixedMedia> InputObject::BuildPictogram(const Strings& files, int i, DC* dc) const
{
    int width = 0;
    if (boxSize != 0)
    {
        // Declared outside the test below so that a screen DC made there still exists when dc is
        // used.
        std::unique_ptr<ScreenDC> screen;
        if (!dc)
        {
            screen = std::make_unique<ScreenDC>();
            dc = screen.get();
        }
        Font dialogFont("MS Sans Serif", boxSize, 0);
        width = ScreenPixelsToMmTenthsX(2 * dc->GetTextMetrics(dialogFont).height);
    }
    Medias* medias = study ? study->GetMedias() : nullptr;
    // The files are used in turn: with five files, i = 7 takes the one at index 2.
    const File file = files.GetCount() > 0 ? File(files.GetAt(i % files.GetCount())) : File("");
    return std::make_unique<FixedMedia>(file, medias, width);
}

// Returns whether at least one control was arranged. Unless forced, a control with fewer shown
// categories than columns is left as it is.
bool InputObject::ArrangeChecks(int observation, int columnCount, bool force)
{
    const int n = std::max(columnCount, 1);
    bool arranged = false;
    for (std::size_t c = 0; c < controls.size(); ++c)
    {
        auto* checks = dynamic_cast<InputChecks*>(controls[c]);
        if (!checks)
            continue;
        std::vector<int> shown;
        for (int i = 0; i < checks->GetCheckCount(); ++i)
            if (checks->IsCategoryShown(observation, i))
                shown.push_back(i);
        const int m = static_cast<int>(shown.size());
        if (m < n && !force)
            continue;
        arranged = true;
        checks->ClearPlacement();
        if (m == 0)
            continue;
        // Rounded up: 7 checks in 3 columns need 3 rows.
        const int rows = (m - 1) / n + 1;
        std::vector<int> order(static_cast<std::size_t>(m));
        for (int p = 0; p < m; ++p)
            order[static_cast<std::size_t>(p)] = p;
        Question* q = checks->GetQuestion();
        if (arrangement == 2 && headers.empty() && m > 1)
        {
            // Seeded anew for each control and call, so the trials of FitCheckColumns draw the
            // same order as long as the seed is the same.
            SeedFormRandom(GetFormSeed(survey, observation));
            if (q && q->GetType() == TypeScale)
            {
                // The steps of a scale must stay in sequence, so they are only turned round or
                // left.
                if (NextFormRandom() % 2 == 1)
                    std::reverse(order.begin(), order.end());
            }
            else
                for (int t = 0; t < m; ++t)
                {
                    const int i = NextFormRandom() % m;
                    const int j = NextFormRandom() % m;
                    auto fixed = [&](int at) {
                        return q && (GetCategoryFlags(*q, shown[static_cast<std::size_t>(order[static_cast<std::size_t>(at)])]) &
                                     CategoryFixed) != 0;
                    };
                    // A swap that touches a fixed category is dropped, which keeps that category
                    // in its place.
                    if (!fixed(i) && !fixed(j))
                        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
                }
        }
        std::vector<bool> filled(static_cast<std::size_t>(rows * n), false);
        for (int p = 0; p < m; ++p)
        {
            // Arrangement 1 fills down the columns, the others along the rows. With 7 checks in 3
            // columns, p = 5 goes to row 2, column 1 in the first case and to row 1, column 2 in
            // the second.
            const int row = arrangement == 1 ? p % rows : p / n;
            const int column = arrangement == 1 ? p / rows : p % n;
            checks->PlaceCheck(shown[static_cast<std::size_t>(order[static_cast<std::size_t>(p)])], row, column);
            filled[static_cast<std::size_t>(row * n + column)] = true;
        }
        // Empty labels complete the grid; 7 checks in 3 rows of 3 leave 2 cells to fill.
        for (int cell = 0; cell < rows * n; ++cell)
            if (!filled[static_cast<std::size_t>(cell)])
                checks->AddFiller(cell / n, cell % n, std::make_unique<Label>(0, false, false));
        if (headers.empty())
            for (int column = 0; column < n; ++column)
                checks->AddEqualColumn(column);
    }
    return arranged;
}

// A vertical table gives one column; otherwise the headers decide, then the columns setting. With
// none of these the number is searched for.
void InputObject::FitCheckColumns(DC& dc, int observation)
{
    if (IsChecks())
    {
        int n = 1;
        const bool automatic = columns == 0 && headers.empty() && !IsVerticalTable();
        if (IsVerticalTable())
            n = 1;
        else if (!headers.empty())
            n = static_cast<int>(headers.size());
        else if (columns > 0)
            n = columns;
        if (automatic)
        {
            n = 2;
            // Stops at the first count that is not narrower than the rectangle, or that exceeds
            // the shown categories of every control, which bounds the loop.
            while (ArrangeChecks(observation, n, false) && GetMinimumWidth(dc) < rect.Width())
                ++n;
            // If 4 columns failed, 3 are used. The last trial may have left the checks in the
            // layout that failed, so they are arranged again below, with force to include controls
            // with few categories.
            n = std::max(n - 1, 1);
        }
        (void)ArrangeChecks(observation, n, true);
    }
    if (backgroundPicture)
    {
        backgroundPicture->rect = rect;
        backgroundPicture->Layout(dc);
    }
    LegendObject::Layout(dc);
}

void InputObject::ListUsedFiles(Strings& files, std::int64_t& total)
{
    // Without a set, GetPictogramFiles leaves pictograms as it is and only splits it into files.
    if (pictogramSet.IsEmpty())
    {
        Strings pictogramFiles;
        GetPictogramFiles(pictogramFiles);
        for (int i = 0; i < pictogramFiles.GetCount(); ++i)
            AddFileToList(pictogramFiles.GetAt(i), files, total);
    }
    // A media file that is not shown is not listed.
    if (showMedia != 0 && !mediaFile.IsEmpty() && study)
        AddFileToList(study->ResolvePath(mediaFile), files, total);
    if (!survey || !study)
        return;
    for (int i = 0; i < names.GetCount(); ++i)
    {
        const Question* q = GetNamedQuestion(i);
        if (q && q->GetType() == TypeCode && !q->GetRecord().FichierCodes.IsEmpty())
            AddFileToList(study->ResolvePath(q->GetRecord().FichierCodes.ToString()), files, total);
    }
}
