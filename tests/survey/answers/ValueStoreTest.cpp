#include "survey/answers/ValueStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{

std::vector<int> Codes(const ValueStore& s)
{
    std::vector<int> list;
    for (int o = 0; o < s.GetCount(); o++)
        for (int p = 0; p < s.GetWidth(); p++)
            list.push_back(s.GetCode(o, p));
    return list;
}

TEST(ValueStore, CodesStayOneByteUntilACodeNeedsTwo)
{
    struct Case
    {
        int code;
        bool narrow;
    };
    const Case cases[] = {{0, true}, {1, true}, {255, true}, {256, false}, {-1, false}, {32000, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        ValueStore s;
        s.Reset(ValueStore::Kind::Codes, 2, 0);
        s.Resize(3);
        s.SetCode(0, 1, 7);
        s.SetCode(2, 0, 200);
        s.SetCode(1, 1, c.code);
        EXPECT_EQ(s.GetNarrowCodes() != nullptr, c.narrow);
        EXPECT_EQ(s.GetWideCodes() != nullptr, !c.narrow);
        EXPECT_EQ(Codes(s), (std::vector<int>{0, 7, 0, c.code, 200, 0}));
    }
}

TEST(ValueStore, InsertAndRemoveMoveWholeObservations)
{
    for (bool wide : {false, true})
    {
        SCOPED_TRACE(wide);
        ValueStore s;
        s.Reset(ValueStore::Kind::Codes, 2, 0);
        s.Resize(2);
        s.SetCode(0, 0, 1);
        s.SetCode(0, 1, 2);
        s.SetCode(1, 0, wide ? 300 : 3);
        s.Insert(1);
        EXPECT_EQ(Codes(s), (std::vector<int>{1, 2, 0, 0, wide ? 300 : 3, 0}));
        s.Remove(0);
        EXPECT_EQ(Codes(s), (std::vector<int>{0, 0, wide ? 300 : 3, 0}));
        s.Resize(3);
        EXPECT_EQ(s.GetCount(), 3);
        EXPECT_EQ(s.GetCode(2, 0), 0);
        EXPECT_EQ(s.GetCode(2, 1), 0);
    }
}

TEST(ValueStore, NewNumbersTakeTheFillValue)
{
    ValueStore s;
    s.Reset(ValueStore::Kind::Numbers, 1, 32767);
    s.Resize(2);
    s.SetNumber(0, -1.5);
    s.Insert(0);
    s.Resize(4);
    const double expected[] = {32767, -1.5, 32767, 32767};
    for (int o = 0; o < 4; o++)
        EXPECT_EQ(s.GetNumber(o), expected[o]) << o;
    s.Remove(1);
    EXPECT_EQ(s.GetNumber(1), 32767);
}

TEST(ValueStore, NumbersKeepTheirFieldFormUntilAValueNeedsAWiderOne)
{
    using Form = ValueStore::NumberForm;
    struct Case
    {
        Form start;
        double value;
        Form after;
    };
    const Case cases[] = {
        {Form::Int16, -32768, Form::Int16},     {Form::Int16, 32767, Form::Int16},
        {Form::Int16, 32768, Form::Float},      {Form::Int16, 2.5, Form::Float},
        {Form::Int16, -0.0, Form::Float},       {Form::Int16, 0.1, Form::Double},
        {Form::Int32, 2147483647, Form::Int32}, {Form::Int32, 0.5, Form::Double},
        {Form::Int32, 3e9, Form::Double},       {Form::Float, 16777216, Form::Float},
        {Form::Float, 16777217, Form::Double},  {Form::Float, -1.0 / 0.0, Form::Float},
        {Form::Float, 0.0 / 0.0, Form::Double}, {Form::Double, 1e300, Form::Double},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.start)) + " " + std::to_string(c.value));
        ValueStore s;
        s.Reset(ValueStore::Kind::Numbers, 1, 32767, c.start);
        s.Resize(3);
        s.SetNumber(0, -7);
        s.SetNumber(2, c.value);
        EXPECT_EQ(s.GetNumberForm(), c.after);
        // Every value reads back with its own bits, the earlier ones too.
        double v = s.GetNumber(2);
        EXPECT_EQ(std::memcmp(&v, &c.value, sizeof v), 0) << v;
        EXPECT_EQ(s.GetNumber(0), -7);
        EXPECT_EQ(s.GetNumber(1), 32767);
        s.Insert(0);
        EXPECT_EQ(s.GetNumber(0), 32767);
        EXPECT_EQ(s.GetNumber(1), -7);
    }
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ValueStore, NumbersReadBackToTheBitAfterTheOpenAndAnyLaterWidening)
{
    using Form = ValueStore::NumberForm;
    using F = std::numeric_limits<float>;
    using D = std::numeric_limits<double>;
    const double noAnswer = 32767;
    struct Case
    {
        Form form;
        std::vector<double> read; // what the open writes in place, each a value of the form
        double later;             // what is entered after the open
        Form after;
    };
    const Case cases[] = {
        {Form::Int16, {-32768, 32767, noAnswer, 0}, 1, Form::Int16},
        {Form::Int16, {-32768, 32767, 5}, 32768, Form::Float},
        {Form::Int16, {-32768, 32767, 5}, -0.0, Form::Float},
        {Form::Int16, {-32768, 32767, 5}, D::quiet_NaN(), Form::Double},
        {Form::Int16, {-32768, 32767, 5}, 0.1, Form::Double},
        {Form::Int32, {-2147483648.0, 2147483647.0, noAnswer}, -2147483647.0, Form::Int32},
        {Form::Int32, {-2147483648.0, 2147483647.0, noAnswer}, 2147483648.0, Form::Double},
        {Form::Int32, {-2147483648.0, 2147483647.0, noAnswer}, -0.0, Form::Double},
        {Form::Int32, {-2147483648.0, 2147483647.0, noAnswer}, 2.5, Form::Double},
        {Form::Float, {F::max(), -F::max(), F::denorm_min(), F::min(), -0.0, noAnswer}, F::infinity(), Form::Float},
        {Form::Float, {F::max(), F::denorm_min(), -0.0}, 16777217, Form::Double},
        {Form::Float, {F::max(), F::denorm_min(), -0.0}, D::quiet_NaN(), Form::Double},
        {Form::Float, {F::max(), F::denorm_min(), -0.0}, 2.0 * F::max(), Form::Double},
        {Form::Double, {D::max(), D::denorm_min(), -0.0, -D::quiet_NaN(), noAnswer}, D::lowest(), Form::Double},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.form)) + " then " + std::to_string(c.later));
        ValueStore s;
        s.Reset(ValueStore::Kind::Numbers, 1, noAnswer, c.form);
        const int n = static_cast<int>(c.read.size());
        s.ResizeForReading(n);
        for (int o = 0; o < n; o++)
        {
            const double v = c.read[static_cast<std::size_t>(o)];
            switch (c.form)
            {
            case Form::Int16: s.GetShortsForWriting()[o] = static_cast<std::int16_t>(v); break;
            case Form::Int32: s.GetIntsForWriting()[o] = static_cast<std::int32_t>(v); break;
            case Form::Float: s.GetFloatsForWriting()[o] = static_cast<float>(v); break;
            case Form::Double: s.GetDoublesForWriting()[o] = v; break;
            }
        }
        std::vector<double> expected = c.read;
        for (int o = 0; o < n; o++)
            EXPECT_TRUE(SameBits(s.GetNumber(o), expected[static_cast<std::size_t>(o)])) << o;
        // A new observation (no answer), then the later value on an old one.
        s.Resize(n + 1);
        expected.push_back(noAnswer);
        s.SetNumber(1, c.later);
        expected[1] = c.later;
        EXPECT_EQ(s.GetNumberForm(), c.after);
        s.Insert(0);
        expected.insert(expected.begin(), noAnswer);
        s.Remove(2);
        expected.erase(expected.begin() + 2);
        ASSERT_EQ(s.GetCount(), static_cast<int>(expected.size()));
        for (int o = 0; o < s.GetCount(); o++)
            EXPECT_TRUE(SameBits(s.GetNumber(o), expected[static_cast<std::size_t>(o)]))
                << o << ": " << s.GetNumber(o) << " for " << expected[static_cast<std::size_t>(o)];
    }
}

TEST(ValueStore, TextsReadWithOneByteLengthsTakeLongerOnesAfterTheOpen)
{
    const int n = 1000;
    ValueStore s;
    s.Reset(ValueStore::Kind::Texts, 1, 0);
    s.Resize(n);
    std::vector<std::string> expected(static_cast<std::size_t>(n));
    std::size_t bytes = 0;
    for (int o = 0; o < n; o++)
    {
        expected[static_cast<std::size_t>(o)] = std::string(static_cast<std::size_t>(o % 256), static_cast<char>('a' + o % 26));
        bytes += expected[static_cast<std::size_t>(o)].size();
    }
    s.ReserveText(bytes, 255);
    for (int o = 0; o < n; o++)
        s.SetText(o, expected[static_cast<std::size_t>(o)].data(), expected[static_cast<std::size_t>(o)].size());
    // An offset of 4 bytes and a length of one per observation beside the texts.
    EXPECT_LE(s.GetMemoryBytes(), bytes + 5 * n + 64);
    struct Step
    {
        int o;
        std::size_t length;
    };
    // Longer than a byte can tell, empty, back to short, at the ends.
    const Step steps[] = {{3, 256}, {0, 70000}, {999, 1}, {3, 0}, {500, 255}, {998, 300}};
    for (const Step& step : steps)
    {
        std::string& text = expected[static_cast<std::size_t>(step.o)];
        text = std::string(step.length, static_cast<char>('A' + step.o % 26));
        s.SetText(step.o, text.data(), text.size());
    }
    s.Insert(0);
    expected.insert(expected.begin(), std::string());
    s.Remove(501);
    expected.erase(expected.begin() + 501);
    ASSERT_EQ(s.GetCount(), n);
    for (int o = 0; o < n; o++)
        EXPECT_EQ(std::string(s.GetText(o)), expected[static_cast<std::size_t>(o)]) << o;
}

TEST(ValueStore, TextsReplacedInAnyOrderReadBackWhole)
{
    ValueStore s;
    s.Reset(ValueStore::Kind::Texts, 1, 0);
    s.Resize(3);
    struct Step
    {
        int o;
        std::string text;
    };
    // Shorter texts stay in place, longer ones move to the end, empty ones free their bytes.
    const Step steps[] = {{0, "premier"}, {1, "deux"},   {0, "un"},   {2, std::string(300, 'x')},
                          {1, "deuxième réponse"}, {2, ""}, {0, "un"}, {2, "trois"}};
    std::string expected[3];
    for (const Step& step : steps)
    {
        s.SetText(step.o, step.text.data(), step.text.size());
        expected[step.o] = step.text;
        for (int o = 0; o < 3; o++)
            EXPECT_EQ(std::string(s.GetText(o)), expected[o]) << "after setting " << step.o << " to " << step.text;
    }
    s.Insert(1);
    EXPECT_EQ(s.GetText(1), "");
    EXPECT_EQ(s.GetText(2), expected[1]);
    s.Remove(0);
    EXPECT_EQ(s.GetText(0), "");
    EXPECT_EQ(s.GetText(2), expected[2]);
}

TEST(ValueStore, ManyReplacementsKeepTheArenaSmall)
{
    ValueStore s;
    s.Reset(ValueStore::Kind::Texts, 1, 0);
    s.Resize(100);
    for (int round = 0; round < 200; round++)
        for (int o = 0; o < 100; o++)
        {
            std::string text = std::to_string(o) + "/" + std::string(static_cast<std::size_t>(round % 50 + 1), 'a');
            s.SetText(o, text.data(), text.size());
        }
    for (int o = 0; o < 100; o++)
        EXPECT_EQ(std::string(s.GetText(o)), std::to_string(o) + "/" + std::string(50, 'a')) << o;
    // 100 texts of about 53 bytes: the replaced ones were squeezed out.
    EXPECT_LT(s.GetMemoryBytes(), 400000u);
}

TEST(ValueStore, TextCopiedFromTheArenaItself)
{
    ValueStore s;
    s.Reset(ValueStore::Kind::Texts, 1, 0);
    s.Resize(2);
    std::string first(1000, 'q');
    s.SetText(0, first.data(), first.size());
    s.SetText(1, "b", 1);
    // A longer text from inside the arena: the arena grows under it.
    for (int i = 0; i < 20; i++)
    {
        std::string_view source = s.GetText(0);
        s.SetText(1, source.data(), source.size());
        EXPECT_EQ(std::string(s.GetText(1)), first);
        s.SetText(0, std::string(1000 + 100 * i, 'q').data(), 1000 + 100 * static_cast<std::size_t>(i));
        first = std::string(s.GetText(0));
    }
}

} // namespace
