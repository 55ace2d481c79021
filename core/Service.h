#pragma once

// Services installed from above.
//
// A library that needs something only a higher layer can provide (the script
// engine for formulas, the settings for thresholds, the message boxes of the
// desktop) declares a small interface and reaches its implementation through
// Service<Interface>. Each program's start-up installs every real
// implementation it uses in one function (InstallServices in apps/*/main.cpp
// and in tools/demo); tests put doubles in place with ScopedService.
//
// A required service is read with Get(): when nothing is installed the
// program stops with a message naming the interface, instead of answering a
// silent default. An optional service (one whose absence the caller handles
// on purpose, such as the URL reader of a server-less tool) is read with
// Find(), which may give null.
//
// Slots are process-wide and may be read from any thread; installing is done
// at start-up or by a test, before the readers run.
//
// Two kinds of setter stay outside this idiom on purpose:
// - values that the settings hand down (SetDecimalChars, SetCodePage,
//   SetWriteBufferSize, SetFontCharSet, SetStatisticsSettings,
//   SetStopWordFile, SetScriptDecimals, the server-mode flag SetServerMode):
//   they hold a value with a shipped default, not an implementation;
// - the answers that tests give to the platform's common dialogs
//   and the printers they offer (SetColorDialogAnswer, SetPrintDialogAnswer,
//   SetPrintDialogPrinters, QueueMessageBoxAnswer ...):
//   test hooks of a headless run, which a real program never sets.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace service_detail {

[[noreturn]] inline void Missing(const char* mangled)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    std::fprintf(stderr, "service not installed: %s\n", status == 0 && name ? name.get() : mangled);
    std::abort();
}

} // namespace service_detail

template <class Interface>
class Service
{
public:
    // Not owned; null removes it. Gives the one installed before.
    static Interface* Install(Interface* implementation) { return slot.exchange(implementation); }

    // The installed implementation, or null.
    static Interface* Find() { return slot.load(std::memory_order_acquire); }

    // The installed implementation; stops the program when there is none.
    static Interface& Get()
    {
        Interface* found = Find();
        if (!found)
            service_detail::Missing(typeid(Interface).name());
        return *found;
    }

    static bool IsInstalled() { return Find() != nullptr; }

private:
    static inline std::atomic<Interface*> slot{nullptr};
};

// Installs an implementation for the lifetime of the object, then puts back
// what was there (a test double, or a real one installed for one test).
template <class Interface>
class ScopedService
{
public:
    explicit ScopedService(Interface* implementation) : previous(Service<Interface>::Install(implementation)) {}
    ~ScopedService() { Service<Interface>::Install(previous); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Interface* previous;
};
