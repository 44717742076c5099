#include "core/ProfileStamp.h"

#include "core/Settings.h"
#include "platform/registry/Registry.h"

#include <atomic>
#include <chrono>
#include <unistd.h>

namespace ovra {
namespace {

constexpr std::string_view kBusyStamp = "busy";
// Between a renamed profile's new stamp and its new name; a new stamp holds no blank.
constexpr std::string_view kRenamedMark = " renamed to ";

std::string StampsKeyPath() {
    return std::string(SettingsKey) + "\\ProfileStamps";
}

void WriteStamp(std::string_view name, std::string_view stamp) {
    auto key = RegKey::Create(RootKey::LocalMachine, StampsKeyPath());
    if (!key)
        throw RegistryError("cannot write the stamp of profile '" + std::string(name) + "': the key '" +
                            StampsKeyPath() + "' is read-only");
    key->WriteString(name, stamp);
}

// Never the same twice on the machine: the time, the process and a counter. A stamp that a deleted profile
// had is not handed to a new profile of that name.
std::string NewStamp() {
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + "-" +
           std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

} // namespace

std::string ReadProfileStamp(std::string_view name) {
    const auto key = RegKey::Open(RootKey::LocalMachine, StampsKeyPath());
    return key ? key->ReadStringIfExists(name).value_or(std::string()) : std::string();
}

ProfileView CurrentProfileView(std::string_view name) {
    return {std::string(name), ReadProfileStamp(name)};
}

bool ProfileIsBusy(std::string_view name) {
    return ReadProfileStamp(name) == kBusyStamp;
}

std::optional<std::string> ProfileRenamedTo(std::string_view name) {
    const std::string stamp = ReadProfileStamp(name);
    const std::size_t mark = stamp.find(kRenamedMark);
    if (mark == std::string::npos)
        return std::nullopt;
    return stamp.substr(mark + kRenamedMark.size());
}

bool ProfileViewIsCurrent(const ProfileView& view) {
    return view.stamp != kBusyStamp && ReadProfileStamp(view.name) == view.stamp;
}

void MarkProfileBusy(std::string_view name) {
    WriteStamp(name, kBusyStamp);
}

void RenewProfileStamp(std::string_view name) {
    WriteStamp(name, NewStamp());
}

void MarkProfileRenamed(std::string_view name, std::string_view newName) {
    WriteStamp(name, NewStamp() + std::string(kRenamedMark) + std::string(newName));
}

} // namespace ovra
