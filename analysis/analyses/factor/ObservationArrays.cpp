#include "analysis/analyses/factor/ObservationArrays.h"

namespace quorin
{

ObservationArrays& Observations()
{
    static ObservationArrays arrays;
    return arrays;
}

void AllocObservationArrays(int mode, int count)
{
    ObservationArrays& a = Observations();
    if (a.count != count)
        FreeObservationArrays();
    const auto n = static_cast<std::size_t>(count > 0 ? count : 0);
    a.count = count;
    if ((mode & ArrayTexts) && !(a.mode & ArrayTexts))
    {
        a.texts.assign(n, std::string());
        a.secondTexts.assign(n, std::string());
    }
    if ((mode & ArrayCoordinates) && !(a.mode & ArrayCoordinates))
    {
        a.labels.assign(n, std::string());
        a.coordinates.assign(n, std::array<double, 5>{});
        a.distances.assign(n, 0.0);
        a.hidden.assign(n, 0);
    }
    if (a.codes.size() != n)
    {
        a.codes.assign(n, 0);
        a.second.assign(n, 0);
        a.values.assign(n, 0.0);
        a.excluded.assign(n, 0);
    }
    a.mode |= mode;
}

void FreeObservationArrays() { Observations() = ObservationArrays{}; }

} // namespace quorin
