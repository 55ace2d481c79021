/*
 * Holds one shared set of per-observation arrays and sizes the groups a caller's mode bits ask
 * for. Successive calls with the same count add groups and keep the contents of those present; a
 * different count drops everything first.
 */
#include "analysis/analyses/factor/ObservationArrays.h"

namespace quorin
{

ObservationArrays& Observations()
{
    static ObservationArrays arrays;
    return arrays;
}

namespace
{

template <typename T>
void SizeArray(std::vector<T>& array, std::size_t n)
{
    // Only a changed length clears the array, so values from an earlier use remain otherwise.
    if (array.size() != n)
        array.assign(n, T{});
}

} // namespace

void AllocObservationArrays(int mode, int count)
{
    ObservationArrays& a = Observations();
    if (a.count != count)
        FreeObservationArrays();
    const auto n = static_cast<std::size_t>(count > 0 ? count : 0);
    a.count = count;
    if (mode & ArrayTexts)
    {
        SizeArray(a.texts, n);
        SizeArray(a.secondTexts, n);
    }
    if (mode & ArrayCoordinates)
    {
        SizeArray(a.coordinates, n);
        SizeArray(a.hidden, n);
    }
    if (mode & ArrayLabels)
        SizeArray(a.labels, n);
    if (mode & ArrayFactorWork)
    {
        SizeArray(a.distances, n);
        SizeArray(a.second, n);
        SizeArray(a.values, n);
    }
    SizeArray(a.codes, n);
    SizeArray(a.excluded, n);
    // The bits add up over calls: mode 2 and then 4 leave 6.
    a.mode |= mode;
}

void FreeObservationArrays() { Observations() = ObservationArrays{}; }

} // namespace quorin
