/*
 * Checks that a scoped service override holds until its block ends, that a nested one gives way to
 * the one beneath it, and that asking for a service nobody installed ends the process with a
 * message naming the type.
 */
#include "core/Service.h"

#include <gtest/gtest.h>

namespace {

class Greeter
{
public:
    virtual ~Greeter() = default;
    virtual int Code() const = 0;
};

class FixedGreeter : public Greeter
{
public:
    explicit FixedGreeter(int code) : code(code) {}
    int Code() const override { return code; }

private:
    int code;
};

TEST(ServiceTest, ScopedOverridesNestAndRestore)
{
    EXPECT_EQ(Service<Greeter>::Find(), nullptr);
    FixedGreeter outer(1), inner(2);
    {
        ScopedService<Greeter> a(&outer);
        EXPECT_EQ(Service<Greeter>::Get().Code(), 1);
        {
            ScopedService<Greeter> b(&inner);
            EXPECT_EQ(Service<Greeter>::Get().Code(), 2);
        }
        EXPECT_EQ(Service<Greeter>::Get().Code(), 1);
    }
    EXPECT_FALSE(Service<Greeter>::IsInstalled());
}

TEST(ServiceDeathTest, MissingRequiredServiceStopsWithItsName)
{
    // EXPECT_DEATH runs the call in a child process, so the test binary itself goes on.
    EXPECT_DEATH(Service<Greeter>::Get(), "service not installed: .*Greeter");
}

} // namespace
