/*
 * Passes the chosen ranges to the form's study and takes any text left in the list as success.
 */
#include "forms/dialogs/printing/FormOfficeCopy.h"

#include "sheets/Sheet.h"
#include "study/Study.h"

bool CopyFormToOffice(Sheet& form, const PrintRanges& observations, const PrintRanges& pages)
{
    Study* study = form.GetStudy();
    if (!study)
        return false;
    const bool none[3] = {false, false, false};
    String list;
    // Only a lone (0, 0) means the empty questionnaire; with no range at all neither export runs
    // and the result is false.
    const bool empty = observations.size() == 1 && observations.front() == std::pair<int, int>(0, 0);
    if (empty)
        study->ExportObservationPages(form, -1, pages, -1, none, list);
    else if (!observations.empty())
        study->ExportObservations(form, false, observations, pages, -1, none, list);
    return !list.IsEmpty();
}
