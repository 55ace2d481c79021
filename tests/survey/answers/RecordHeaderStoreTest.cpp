#include "survey/answers/RecordHeaderStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using Header = SurveyRecordHeader;

// A step of the sequence applied to the store and to a plain vector of whole
// headers; at step `wholeAt` a caller asks for a whole header.
struct Step
{
    char op; // r resize, i insert, d delete, s set status and flag
    int at;
    int status = 0;
    int flag = 0;
};

bool Same(const Header& a, const Header& b) { return std::memcmp(&a, &b, sizeof(Header)) == 0; }

void Apply(const Step& step, RecordHeaderStore& store, std::vector<Header>& model)
{
    switch (step.op)
    {
    case 'r':
        store.Resize(step.at);
        model.resize(static_cast<std::size_t>(step.at));
        break;
    case 'i':
        store.Insert(step.at);
        model.insert(model.begin() + step.at, Header());
        break;
    case 'd':
        store.Remove(step.at);
        model.erase(model.begin() + step.at);
        break;
    default:
        store.SetStatusAndFlag(step.at, static_cast<std::uint8_t>(step.status), static_cast<std::int16_t>(step.flag));
        model[static_cast<std::size_t>(step.at)].status = static_cast<std::uint8_t>(step.status);
        model[static_cast<std::size_t>(step.at)].flag = static_cast<std::int16_t>(step.flag);
        break;
    }
}

// Status and flag alone, then whole headers from the first asked for on:
// every observation keeps its header through resizes, insertions and
// deletions, before and after, and the whole header's other fields stay.
TEST(RecordHeaderStore, KeepsEachObservationsHeaderBeforeAndAfterItIsMadeWhole)
{
    const std::vector<Step> steps = {
        {'r', 5},        {'s', 0, 1, -1}, {'s', 4, 255, 127}, {'i', 2},        {'s', 2, 9, 3},
        {'d', 0},        {'i', 5},        {'s', 5, 7, -128},  {'r', 8},        {'d', 3},
        {'s', 6, 42, 5}, {'r', 4},        {'i', 0},           {'s', 0, 17, 0}, {'r', 6},
    };
    for (std::size_t wholeAt : {std::size_t(1), std::size_t(4), std::size_t(9), steps.size()})
    {
        SCOPED_TRACE(wholeAt);
        RecordHeaderStore store;
        std::vector<Header> model;
        for (std::size_t k = 0; k < steps.size(); k++)
        {
            if (k == wholeAt)
            {
                Header& h = store.GetWhole(0);
                h.value = 1234;
                h.words[2] = -9;
                model[0].value = 1234;
                model[0].words[2] = -9;
                EXPECT_TRUE(store.IsWhole());
            }
            Apply(steps[k], store, model);
            ASSERT_EQ(store.GetCount(), static_cast<int>(model.size()));
            for (int o = 0; o < store.GetCount(); o++)
            {
                const Header& expected = model[static_cast<std::size_t>(o)];
                EXPECT_TRUE(Same(store.Get(o), expected)) << "step " << k << ", observation " << o;
                EXPECT_EQ(store.GetStatus(o), expected.status);
                EXPECT_EQ(store.GetFlag(o), expected.flag);
            }
        }
        EXPECT_EQ(store.IsWhole(), wholeAt < steps.size());
    }
}

TEST(RecordHeaderStore, ClearForgetsTheWholeHeaders)
{
    RecordHeaderStore store;
    store.Resize(3);
    store.GetWhole(1).status = 4;
    store.Clear();
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_FALSE(store.IsWhole());
    store.Resize(2);
    EXPECT_EQ(store.GetStatus(1), 0);
    EXPECT_FALSE(store.IsWhole());
}

} // namespace
