#pragma once

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/listing/BriefListing.h"

#include <string>
#include <utility>
#include <vector>

// A brief listing that records what it is asked to show (the title, the
// mode, the observations it would list and their number) and answers from a
// script in turn, 0 once the script is spent.
class RecordingBriefListing : public quorin::BriefListing
{
public:
    int Show(quorin::SurveyDocument& doc, const std::string& title, int mode) override
    {
        titles.push_back(title);
        modes.push_back(mode);
        std::vector<int> members;
        for (int i = 0; i < doc.observationCount; i++)
            if (quorin::IsCellMember(i))
                members.push_back(i);
        counts.push_back(static_cast<int>(members.size()));
        shown.push_back(std::move(members));
        const std::size_t n = titles.size() - 1;
        return n < answers.size() ? answers[n] : 0;
    }
    std::vector<int> answers;
    std::vector<std::string> titles;
    std::vector<int> modes;
    std::vector<int> counts;
    std::vector<std::vector<int>> shown;
};
