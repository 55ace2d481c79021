#include "analysis/document/listing/ObservationPrinting.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/listing/ObservationListing.h"
#include "analysis/document/listing/TextPrinting.h"

#include <cstdio>

namespace quorin
{

bool WriteObservationsText(SurveyDocument& doc, const std::string& path)
{
    ListingSettings settings;
    settings.format = 4; // a card with the questions' names
    for (int k = 0; k < doc.QuestionCount(); ++k)
        settings.questions.push_back(k);
    settings.file = path;
    // The listing appends: a file of that name from before is not part of it.
    (void)std::remove(path.c_str());
    ListingState state;
    return WriteListing(doc, settings, state, 0);
}

bool PrintObservationsText(SurveyDocument& doc)
{
    return PrintWrittenText("observations.txt", [&](const std::string& path) { return WriteObservationsText(doc, path); });
}

} // namespace quorin
