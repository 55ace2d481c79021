#include "ui/draw/PlatformObjects.h"

#include "ui/draw/Font.h"
#include "ui/draw/Pen.h"

#include "core/draw/ScreenUnits.h"
#include "platform/gdi/DeviceContext.h"

#include <memory>
#include <unordered_map>
#include <variant>

struct PlatformHandleFactory::Impl
{
    using Object = std::variant<platform::PenHandle, platform::BrushHandle, platform::FontHandle>;
    std::unordered_map<GDIHandle, Object> live;

    template <typename Handle> GDIHandle Keep(Handle object)
    {
        if (!object)
            return nullptr;
        GDIHandle key = const_cast<void*>(static_cast<const void*>(object.get()));
        live[key] = std::move(object);
        return key;
    }

    template <typename Handle> Handle Find(GDIHandle handle) const
    {
        auto found = live.find(handle);
        if (found == live.end())
            return nullptr;
        const Handle* object = std::get_if<Handle>(&found->second);
        return object ? *object : nullptr;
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
    return impl->live.erase(handle) ? 1 : 0;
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
    return static_cast<int>(impl->live.size());
}

namespace
{
struct DrawingObjects
{
    PlatformHandleFactory factory;
    std::unique_ptr<platform::DeviceContext> screen;
    Pen blackPen{0};
    Font uiFont{String("MS Sans Serif"), 8, 0};
    Font uiBoldFont{String("MS Sans Serif"), 8, FontStyleBold};
};

std::unique_ptr<DrawingObjects> objects;

// Stands in before start-up and after the stop, so that the accessors always
// return an object.
DrawingObjects& Fallback()
{
    static DrawingObjects fallback;
    return fallback;
}
} // namespace

void StartDrawingObjects(int screenDpi)
{
    if (!objects)
        objects = std::make_unique<DrawingObjects>();
    objects->screen = platform::DeviceContext::CreateScreen(screenDpi);
    SetScreenPixelsPerInch(screenDpi, screenDpi);
    Service<GDIHandleFactory>::Install(&objects->factory);
}

void StopDrawingObjects()
{
    if (!objects)
        return;
    // The shared objects give their handles back while the factory still exists.
    objects->blackPen.DeleteHandle();
    objects->uiFont.DeleteHandle();
    objects->uiBoldFont.DeleteHandle();
    if (Service<GDIHandleFactory>::Find() == &objects->factory)
        Service<GDIHandleFactory>::Install(nullptr);
    objects.reset();
}

PlatformHandleFactory* GetPlatformHandleFactory()
{
    return objects ? &objects->factory : nullptr;
}

platform::DeviceContext* GetScreenDeviceContext()
{
    return objects ? objects->screen.get() : nullptr;
}

Pen& GetBlackPen() { return objects ? objects->blackPen : Fallback().blackPen; }
Font& GetUIFont() { return objects ? objects->uiFont : Fallback().uiFont; }
Font& GetUIBoldFont() { return objects ? objects->uiBoldFont : Fallback().uiBoldFont; }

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
