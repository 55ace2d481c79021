// The drawing objects reached from several threads at once, as the study
// server's page workers reach them laying out pages side by side: handles
// made on one thread and deleted on another, fonts measured on the screen
// context, the shared pen and fonts acquired and released.
#include "DrawingTestSupport.h"

#include "ui/draw/Font.h"
#include "ui/draw/Pen.h"
#include "ui/draw/ScreenDC.h"

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace
{

constexpr int DrawingThreads = 8;
constexpr int RoundsPerThread = 300;

// What one thread found wrong, empty when nothing.
std::string MeasureAndDraw(int thread, std::vector<GDIHandle>& handedOver, std::mutex& handedOverLock,
                           platform::TextMetrics expected, const std::string& expectedFace)
{
    PlatformHandleFactory* factory = GetPlatformHandleFactory();
    for (int round = 0; round < RoundsPerThread; ++round)
    {
        Font font("Arial", 10, 0);
        const platform::TextMetrics metrics = GetFontTextMetrics(font);
        if (metrics.height != expected.height || metrics.ascent != expected.ascent)
            return "metrics of another font on thread " + std::to_string(thread);
        ScreenDC screen;
        if (screen.MeasureTextWidth(font, "Bonjour") <= 0)
            return "no width on thread " + std::to_string(thread);
        if (GetUIFont().face.GetText() != expectedFace)
            return "another UI font on thread " + std::to_string(thread);
        (void)GetBlackPen().Acquire();
        GetBlackPen().Release();
        // A handle made here is deleted by whichever thread comes next.
        FontCreation creation = font.GetCreation(0);
        creation.height -= round % 3;
        GDIHandle made = factory->CreateFont(creation);
        if (PlatformFont(made) == nullptr)
            return "a font made is not found on thread " + std::to_string(thread);
        GDIHandle taken = nullptr;
        {
            std::lock_guard<std::mutex> guard(handedOverLock);
            handedOver.push_back(made);
            if (handedOver.size() > 4)
            {
                taken = handedOver.front();
                handedOver.erase(handedOver.begin());
            }
        }
        if (taken != nullptr && factory->DeleteHandle(taken) != 1)
            return "a handle handed over was gone on thread " + std::to_string(thread);
    }
    return {};
}

TEST_F(DrawingTest, ThreadsShareTheHandlesAndMeasureEachOnItsOwnScreen)
{
    PlatformHandleFactory* factory = GetPlatformHandleFactory();
    const int before = factory->LiveHandleCount();
    Font arial("Arial", 10, 0);
    const platform::TextMetrics expected = GetFontTextMetrics(arial);
    std::vector<GDIHandle> handedOver;
    std::mutex handedOverLock;
    std::vector<std::string> faults(DrawingThreads);
    std::vector<platform::DeviceContext*> screens(DrawingThreads, nullptr);
    std::atomic<int> ready{0};
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < DrawingThreads; ++t)
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < DrawingThreads)
                std::this_thread::yield();
            screens[static_cast<std::size_t>(t)] = GetScreenDeviceContext();
            faults[static_cast<std::size_t>(t)] = MeasureAndDraw(t, handedOver, handedOverLock, expected, "MS Sans Serif");
            // A thread's context goes with it: none ends before all are counted.
            done.fetch_add(1);
            while (done.load() < DrawingThreads)
                std::this_thread::yield();
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < DrawingThreads; ++t)
        EXPECT_EQ(faults[static_cast<std::size_t>(t)], "");
    for (GDIHandle left : handedOver)
        EXPECT_EQ(factory->DeleteHandle(left), 1);
    EXPECT_EQ(factory->LiveHandleCount(), before);
    // Each thread measured on a screen context of its own, none on this one's.
    std::set<platform::DeviceContext*> distinct(screens.begin(), screens.end());
    distinct.insert(GetScreenDeviceContext());
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(DrawingThreads + 1));
    EXPECT_EQ(distinct.count(nullptr), 0u);
}

} // namespace
