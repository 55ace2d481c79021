/*
 * Builds the benchmark's survey in two steps. MakeQuestions creates the questions in a fixed
 * order, closed, then numeric, then text, and MakeSurvey fills them observation by observation,
 * finding each one by its position in that order. Every random value comes from one Sequence
 * handed down by reference, so adding, removing or moving a single draw changes all the answers
 * after it.
 */
#include "bench/compare/SyntheticSurvey.h"

#include "survey/Survey.h"

namespace synthetic
{

bool ParseShape(const std::string& name, Shape& shape)
{
    if (name != "uniform" && name != "realistic")
        return false;
    // The output is written only for a known name; on false the caller's shape keeps its value.
    shape = name == "uniform" ? Shape::Uniform : Shape::Realistic;
    return true;
}

int CategoryCount(int closed)
{
    // The counts cycle through 2 to 12: question 0 has 2 categories, question 10 has 12, question
    // 11 has 2 again.
    return 2 + closed % 11;
}

std::string ClosedName(int closed)
{
    return "f" + std::to_string(closed + 1);
}

std::string NumericName(int numeric)
{
    return "n" + std::to_string(numeric + 1);
}

namespace
{

Question* Add(Survey& s, const std::string& name, unsigned type)
{
    auto* q = new Question(&s);
    q->SetNameText(name.c_str());
    q->SetType(type);
    // MakeSurvey's indexes count on each question landing after those inserted before it.
    s.InsertQuestion(q, -1);
    return q;
}

double NumberFor(int kind, Sequence& r)
{
    switch (kind)
    {
    case 1: return r.Below(1000);
    case 2: return r.Below(2000000) - 1000000;
    // Sixteenths below 6250 are exact in a float, so the cast loses nothing.
    case 3: return static_cast<float>(r.Below(100000) / 16.0);
    default: return r.Below(10000000) / 1000.0;
    }
}

// Category c of n with a weight of 1/c: the first categories answered most.
int SkewedCategory(int n, Sequence& r)
{
    // With n = 2 the total is 1.5, and a draw below 1 picks category 1, two times in three.
    double total = 0;
    for (int c = 1; c <= n; c++)
        total += 1.0 / c;
    double draw = r.Below(1000000) / 1000000.0 * total;
    for (int c = 1; c < n; c++)
    {
        draw -= 1.0 / c;
        if (draw < 0)
            return c;
    }
    // The last category takes whatever remains, so rounding in the subtractions cannot lead
    // outside 1..n.
    return n;
}

// Amounts spread over six orders of magnitude, with cents.
double WideNumber(Sequence& r)
{
    double scale = 1;
    for (int d = r.Below(6); d > 0; d--)
        scale *= 10;
    // A draw of 123456 with two steps of scale gives 1234.56 * 100 / 1000 = 123.456; the largest
    // value is 999999.
    return (r.Below(1000000) / 100.0) * scale / 1000.0;
}

std::string WordsFor(Sequence& r)
{
    // Plain ASCII: both programs' files keep them byte for byte.
    static const char* const words[] = {"oui", "non", "peut etre", "tres satisfait", "prix", "qualite", "service",
                                        "delai", "trop cher", "rien a dire", "accueil", "livraison"};
    std::string text;
    if (r.Below(10) == 0)
        return text;
    // A length of 0 can be drawn too, which gives another empty text.
    const int length = r.Below(61);
    while (static_cast<int>(text.size()) < length)
    {
        if (!text.empty())
            text.push_back(' ');
        // The bound must equal the number of entries in words.
        text += words[r.Below(12)];
    }
    // The loop stops at or past the length, so the last word may be cut.
    return text.substr(0, static_cast<std::size_t>(length));
}

std::string TextFor(Sequence& r)
{
    std::string text;
    int length = 8 + r.Below(13);
    for (int i = 0; i < length; i++)
        text.push_back(static_cast<char>('a' + r.Below(26)));
    return text;
}

} // namespace

std::unique_ptr<Survey> MakeQuestions(Shape shape)
{
    auto s = std::make_unique<Survey>();
    s->GetHeader().Version = 5000;
    for (int i = 0; i < ClosedCount; i++)
    {
        Question* q = Add(*s, ClosedName(i), TypeClosed);
        Strings labels;
        for (int c = 1; c <= CategoryCount(i); c++)
            labels.Add(("modalite " + std::to_string(c)).c_str());
        q->SetModalities(labels);
    }
    for (int i = 0; i < NumericCount; i++)
    {
        auto* q = new Question(s.get());
        q->SetNameText(NumericName(i).c_str());
        // MakeSurvey picks the kind of number with the same 1 + i % 4; the two must change
        // together. The type is set before SetType, which Add leaves no room for.
        q->GetRecord().TypeNombre = shape == Shape::Uniform ? 1 + i % 4 : 4;
        q->SetType(TypeNumeric);
        s->InsertQuestion(q, -1);
    }
    for (int i = 0; i < TextCount; i++)
        Add(*s, "t" + std::to_string(i + 1), TypeText);
    return s;
}

std::unique_ptr<Survey> MakeSurvey(int observations, Shape shape)
{
    auto s = MakeQuestions(shape);
    const bool uniform = shape == Shape::Uniform;
    s->SetRecordCount(observations);
    Sequence r;
    for (int o = 0; o < observations; o++)
    {
        // Categories start at 1 and 0 stands for a missing answer, drawn 3 times in 100.
        for (int i = 0; i < ClosedCount; i++)
            s->GetQuestion(i)->SetClosedAnswer(
                o, r.Below(100) < 3 ? 0 : (uniform ? 1 + r.Below(CategoryCount(i)) : SkewedCategory(CategoryCount(i), r)),
                -1);
        for (int i = 0; i < NumericCount; i++)
        {
            Question* q = s->GetQuestion(ClosedCount + i);
            q->SetNumericValue(o, r.Below(100) < 3 ? MissingNumber : (uniform ? NumberFor(1 + i % 4, r) : WideNumber(r)), -1);
        }
        for (int i = 0; i < TextCount; i++)
            s->GetQuestion(ClosedCount + NumericCount + i)->SetText(o, (uniform ? TextFor(r) : WordsFor(r)).c_str());
    }
    return s;
}

} // namespace synthetic
