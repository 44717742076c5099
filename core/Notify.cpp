#include "core/Notify.h"

#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "core/TextRoutines.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/registry/Registry.h"
#include "platform/text/AnsiText.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string.h>

namespace ovra {
namespace {

std::string BandKey() {
    return std::string(SettingsKey) + "\\" + std::string(kSectionBand);
}

// The stamp is read by no receiver; its own generator, so the clock seed touches no other random numbers.
int32_t DrawStamp() {
    std::mt19937 generator(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return std::uniform_int_distribution<int32_t>(0, 2147483646)(generator);
}

void Deliver(uintptr_t code, TNotifyRecord& record) {
    COPYDATASTRUCT data{code, sizeof record, &record};
    SendToForms(&data);
    SendToBands(&data);
    ::explicit_bzero(&record, sizeof record); // S2 may hold a password
}

// A password goes only to the product's own windows; the window layer proves that and refuses the rest.
SendFlags FlagsFor(const COPYDATASTRUCT* data) {
    return CarriesPassword(*data) ? SendFlags::ProductOnly : SendFlags::None;
}

HWND BandHandle(const std::string& name) {
    HWND wnd = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), wnd);
    if (name.empty() || ec != std::errc() || end != name.data() + name.size())
        throw std::invalid_argument("'" + name + "' is not a valid integer value (a Band window handle)");
    return wnd;
}

} // namespace

void NotifyProfileChanged(HWND sender, std::string_view profileName, std::string_view passwordState) {
    TNotifyRecord record = MakeNotifyRecord(sender, DrawStamp(), profileName, passwordState);
    Deliver(cdProfileChanged, record);
}

void NotifyQuickFormsChanged(HWND sender, QuickFormsOp op, std::string_view s1, std::string_view s2) {
    // A new title that does not fit is cut, but never inside a character that it holds as "&#N;": the other
    // bars show what is left as text.
    TNotifyRecord record = MakeNotifyRecord(sender, static_cast<int32_t>(op), CutToWholeCharacters(s1, 255),
                                            CutToWholeCharacters(s2, 255));
    Deliver(cdQuickFormsChanged, record);
}

void SendToForms(const COPYDATASTRUCT* data) {
    // Always the English file: its section names are the form classes, whatever language is chosen.
    const std::string fileName = InstalledFile(LangDir(), "_English.ini");
    if (!FileExists(fileName))
        return;
    const SendFlags flags = FlagsFor(data);
    for (const auto& section : IniFile(fileName).ReadSections())
        if (const HWND wnd = FindWindow("T" + section))
            (void)SendMessage(wnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(data), flags);
}

void SendToBands(const COPYDATASTRUCT* data) {
    std::optional<RegKey> key;
    try {
        key = RegKey::Create(RootKey::LocalMachine, BandKey());
    } catch (const RegistryError&) {
    }
    if (!key)
        return; // no rights on the key, or no database: no add-on window is reached
    ObjectLines bands;
    for (const auto& name : key->GetValueNames())
        if (const auto kind = key->ReadIntegerIfExists(name)) // else its window unregistered itself meanwhile
            bands.emplace_back(name, *kind);
    std::vector<size_t> order(bands.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) { return CompareByObject(bands, i, j) < 0; });
    const SendFlags flags = FlagsFor(data);
    for (const size_t i : order) {
        const HWND wnd = BandHandle(bands[i].first);
        if (!IsWindow(wnd))
            UnregisterBandWindow(bands[i].first);
        else
            (void)SendMessage(wnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(data), flags);
    }
}

} // namespace ovra
