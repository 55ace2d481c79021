/*
 * Gives the generalised-table tests a clean start, a set of fake answers and short ways to build a
 * table and read it back. The table, the code list and the settings are global, so they are
 * cleared before and after each test. Build runs the whole sequence on the chosen questions, and
 * Find, At and ListOf then read the result.
 */
#pragma once

#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/generalised/FakeAnswers.h"

#include "analysis/tabulation/generalised/CodeList.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/generalised/GeneralisedText.h"

#include <string>
#include <vector>

// Every generalised-table setting back to its start value around each test.
class GeneralisedFixture : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        quorin::FreeGeneralisedTable();
        quorin::FreeCodeList();
        quorin::Generalised() = quorin::GeneralisedSettings{};
    }
    void TearDown() override
    {
        // The derived state is cleared before the base class tears down, the reverse of SetUp.
        quorin::FreeGeneralisedTable();
        quorin::FreeCodeList();
        quorin::Generalised() = quorin::GeneralisedSettings{};
        TabulationFixture::TearDown();
    }

    // Builds on the chosen questions of the fake answers.
    void Build(std::vector<int> chosen)
    {
        // The choice is stored first because classification reads it, and the table is built from
        // settings that classification may have changed.
        quorin::Generalised().chosen = std::move(chosen);
        quorin::ClassifyChosenVariables(fake);
        quorin::BuildGeneralisedTable(fake);
    }

    // The index of the value with that text, -1 when none.
    static int Find(const std::string& text)
    {
        const quorin::GeneralisedData& d = quorin::GeneralisedTableData();
        // Stopping at valueCount keeps the totals entry at the end from being found as a value.
        for (int v = 0; v < d.valueCount; v++)
            if (d.values[static_cast<std::size_t>(v)].text == text)
                return v;
        return -1;
    }
    static const quorin::GeneralisedValue& At(int v)
    {
        // The -1 of a failed Find would become a huge index here, so tests assert v >= 0 first.
        // The reference should not be kept across another Build.
        return quorin::GeneralisedTableData().values[static_cast<std::size_t>(v)];
    }
    static std::vector<std::uint32_t> ListOf(int observation)
    {
        std::vector<std::uint32_t> list;
        // The list ends at the first 0. Its entries are value indexes plus one, so subtract 1
        // before passing one to At.
        for (const std::uint32_t* p = quorin::ObservationValues(observation); *p != 0; p++)
            list.push_back(*p);
        return list;
    }
    // The file written under the test folder with those bytes.
    std::string WriteFixture(const std::string& name, const std::string& bytes);

    FakeAnswers fake;
};

inline std::string GeneralisedFixture::WriteFixture(const std::string& name, const std::string& bytes)
{
    const std::string path = folder + "/" + name;
    // Binary mode writes the line ends exactly as given. If the file cannot be opened, the path is
    // returned all the same and the failure shows only when the test loads it.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f != nullptr)
    {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}
