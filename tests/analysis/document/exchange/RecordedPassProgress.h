#pragma once

#include "analysis/document/PassProgress.h"

#include <string>
#include <vector>

// A wait dialog that writes down what it was told: "open <text>" (with
// " stoppable" when it offers a stop), each "<observation>/<total>", "close".
class RecordedPassProgress : public PassProgress
{
public:
    void Open(const std::string& text, bool canStop) override
    {
        log.push_back("open " + text + (canStop ? " stoppable" : ""));
    }
    bool Step(int observation, int total) override
    {
        log.push_back(std::to_string(observation) + "/" + std::to_string(total));
        return false;
    }
    void Close() override { log.push_back("close"); }
    std::vector<std::string> log;
};
