#include "ui/draw/PlatformObjects.h"

#include "ui/draw/Font.h"
#include "ui/draw/Pen.h"

#include "core/draw/ScreenUnits.h"
#include "platform/gdi/DeviceContext.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>

// The page workers of the study server lay pages out side by side, and a
// handle made by one may be deleted by another (the fonts of a study's
// shared objects): the table is the process's, in parts each under its own
// lock, so that workers seldom wait for one another. Only the table's own
// work is done holding a lock; the platform objects are made and freed
// outside it.
struct PlatformHandleFactory::Impl
{
    using Object = std::variant<platform::PenHandle, platform::BrushHandle, platform::FontHandle>;
    struct Part
    {
        mutable std::mutex lock; // guards live
        std::unordered_map<GDIHandle, Object> live;
    };
    static constexpr std::size_t PartCount = 16;
    std::array<Part, PartCount> parts;

    Part& PartOf(GDIHandle handle)
    {
        // A handle is the object's address: its low bits are the allocator's alignment.
        return parts[(reinterpret_cast<std::uintptr_t>(handle) >> 4) % PartCount];
    }
    const Part& PartOf(GDIHandle handle) const { return const_cast<Impl*>(this)->PartOf(handle); }

    template <typename Handle> GDIHandle Keep(Handle object)
    {
        if (!object)
            return nullptr;
        GDIHandle key = const_cast<void*>(static_cast<const void*>(object.get()));
        Part& part = PartOf(key);
        Object replaced;
        std::lock_guard<std::mutex> guard(part.lock);
        replaced = std::exchange(part.live[key], std::move(object));
        return key;
    }

    // The object leaves the table under the lock; the caller frees it after.
    bool Remove(GDIHandle handle, Object& removed)
    {
        Part& part = PartOf(handle);
        std::lock_guard<std::mutex> guard(part.lock);
        auto found = part.live.find(handle);
        if (found == part.live.end())
            return false;
        removed = std::move(found->second);
        part.live.erase(found);
        return true;
    }

    template <typename Handle> Handle Find(GDIHandle handle) const
    {
        const Part& part = PartOf(handle);
        std::lock_guard<std::mutex> guard(part.lock);
        auto found = part.live.find(handle);
        if (found == part.live.end())
            return nullptr;
        const Handle* object = std::get_if<Handle>(&found->second);
        return object ? *object : nullptr;
    }

    int Count() const
    {
        std::size_t count = 0;
        for (const Part& part : parts)
        {
            std::lock_guard<std::mutex> guard(part.lock);
            count += part.live.size();
        }
        return static_cast<int>(count);
    }
};

PlatformHandleFactory::PlatformHandleFactory() : impl(new Impl) {}
PlatformHandleFactory::~PlatformHandleFactory() { delete impl; }

GDIHandle PlatformHandleFactory::CreatePen(const PenCreation& pen)
{
    return impl->Keep(platform::CreatePen(pen.style, pen.width, static_cast<platform::ColorRef>(pen.color)));
}

GDIHandle PlatformHandleFactory::CreateBrush(int style, int color, int hatch)
{
    const auto colour = static_cast<platform::ColorRef>(color);
    if (style == 2) // hatched
        return impl->Keep(platform::CreateHatchBrush(hatch, colour));
    if (style == 1) // hollow; an object of its own, so that every handle is distinct
        return impl->Keep(std::make_shared<const platform::Brush>(platform::LogBrush{1, 0, 0}));
    return impl->Keep(platform::CreateSolidBrush(colour));
}

GDIHandle PlatformHandleFactory::CreateFont(const FontCreation& font)
{
    platform::LogFont log;
    log.height = font.height;
    log.width = font.width;
    log.escapement = font.escapement;
    log.orientation = font.orientation;
    log.weight = font.weight;
    log.italic = font.italic;
    log.underline = font.underline;
    log.strikeOut = font.strikeOut;
    log.charSet = font.charSet;
    log.faceName = font.face.GetText();
    return impl->Keep(platform::CreateFontIndirect(log));
}

bool PlatformHandleFactory::DescribeFont(GDIHandle font, FontCreation& out)
{
    platform::FontHandle object = FontOf(font);
    if (!object)
        return false;
    const platform::LogFont& log = object->Description();
    out.face = String(log.faceName.c_str());
    out.height = log.height;
    out.width = log.width;
    out.escapement = log.escapement;
    out.orientation = log.orientation;
    out.weight = log.weight;
    out.italic = log.italic;
    out.underline = log.underline;
    out.strikeOut = log.strikeOut;
    out.charSet = log.charSet;
    return true;
}

int PlatformHandleFactory::DeleteHandle(GDIHandle handle)
{
    Impl::Object removed;
    return impl->Remove(handle, removed) ? 1 : 0;
}

platform::PenHandle PlatformHandleFactory::PenOf(GDIHandle handle) const
{
    return impl->Find<platform::PenHandle>(handle);
}

platform::BrushHandle PlatformHandleFactory::BrushOf(GDIHandle handle) const
{
    return impl->Find<platform::BrushHandle>(handle);
}

platform::FontHandle PlatformHandleFactory::FontOf(GDIHandle handle) const
{
    return impl->Find<platform::FontHandle>(handle);
}

int PlatformHandleFactory::LiveHandleCount() const
{
    return impl->Count();
}

namespace
{
// The pen and fonts every drawing may use. Each use acquires and releases
// them, which writes their use count and handle: every thread has its own.
struct SharedDrawing
{
    Pen blackPen{0};
    Font uiFont{String("MS Sans Serif"), 8, 0};
    Font uiBoldFont{String("MS Sans Serif"), 8, FontStyleBold};
};

struct DrawingObjects
{
    PlatformHandleFactory factory;
    // The starting thread's screen context and shared objects; every other
    // thread makes its own (ThreadDrawing).
    std::unique_ptr<platform::DeviceContext> screen;
    SharedDrawing shared;
    std::thread::id starter;
};

std::unique_ptr<DrawingObjects> objects;
// Each start and stop counts one: what a thread made for itself before is
// made again, at the resolution of the last start.
std::atomic<int> drawingGeneration{0};
std::atomic<int> screenResolution{96};

// Measuring selects a font into the screen context, a write: the page
// workers that lay pages out side by side each measure on a context of
// their own. Before start-up and after the stop, the shared objects stand
// in all the same, without a screen context.
struct ThreadDrawing
{
    int generation = -1;
    std::unique_ptr<platform::DeviceContext> screen;
    std::unique_ptr<SharedDrawing> shared;
};

ThreadDrawing& ThisThreadDrawing()
{
    thread_local ThreadDrawing own;
    const int generation = drawingGeneration.load(std::memory_order_acquire);
    if (own.generation != generation)
    {
        own.screen = objects ? platform::DeviceContext::CreateScreen(screenResolution.load(std::memory_order_relaxed))
                             : nullptr;
        own.shared = std::make_unique<SharedDrawing>();
        own.generation = generation;
    }
    return own;
}

bool OnStarter() { return objects && std::this_thread::get_id() == objects->starter; }

SharedDrawing& Shared() { return OnStarter() ? objects->shared : *ThisThreadDrawing().shared; }
} // namespace

void StartDrawingObjects(int screenDpi)
{
    if (!objects)
        objects = std::make_unique<DrawingObjects>();
    objects->screen = platform::DeviceContext::CreateScreen(screenDpi);
    objects->starter = std::this_thread::get_id();
    SetScreenPixelsPerInch(screenDpi, screenDpi);
    screenResolution.store(screenDpi, std::memory_order_relaxed);
    drawingGeneration.fetch_add(1, std::memory_order_release);
    Service<GDIHandleFactory>::Install(&objects->factory);
}

void StopDrawingObjects()
{
    if (!objects)
        return;
    // The shared objects give their handles back while the factory still exists.
    objects->shared.blackPen.DeleteHandle();
    objects->shared.uiFont.DeleteHandle();
    objects->shared.uiBoldFont.DeleteHandle();
    if (Service<GDIHandleFactory>::Find() == &objects->factory)
        Service<GDIHandleFactory>::Install(nullptr);
    objects.reset();
    drawingGeneration.fetch_add(1, std::memory_order_release);
}

PlatformHandleFactory* GetPlatformHandleFactory()
{
    return objects ? &objects->factory : nullptr;
}

platform::DeviceContext* GetScreenDeviceContext()
{
    if (!objects)
        return nullptr;
    return OnStarter() ? objects->screen.get() : ThisThreadDrawing().screen.get();
}

Pen& GetBlackPen() { return Shared().blackPen; }
Font& GetUIFont() { return Shared().uiFont; }
Font& GetUIBoldFont() { return Shared().uiBoldFont; }

platform::PenHandle PlatformPen(GDIHandle handle)
{
    return objects ? objects->factory.PenOf(handle) : nullptr;
}

platform::BrushHandle PlatformBrush(GDIHandle handle)
{
    return objects ? objects->factory.BrushOf(handle) : nullptr;
}

platform::FontHandle PlatformFont(GDIHandle handle)
{
    return objects ? objects->factory.FontOf(handle) : nullptr;
}

platform::TextMetrics GetFontTextMetrics(Font& font)
{
    platform::TextMetrics metrics;
    platform::DeviceContext* screen = GetScreenDeviceContext();
    GDIHandle handle = font.Acquire();
    if (screen)
    {
        platform::FontHandle previous = screen->SelectFont(PlatformFont(handle));
        metrics = screen->GetTextMetrics();
        screen->SelectFont(previous);
    }
    font.Release();
    return metrics;
}

int GetFontAscentAboveLeading(Font& font)
{
    platform::TextMetrics metrics = GetFontTextMetrics(font);
    return metrics.ascent - metrics.internalLeading;
}
