#pragma once
// A machine root of a benchmark's own (removed at the end; made under the umask 077 like the README's, so that
// what a benchmark makes in it is the user's alone) and a profile file with every key filled.

#include "core/ProfileFormat.h"
#include "core/RC6.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace ovra::bench {

class BenchMachineRoot {
public:
    BenchMachineRoot() : m_previousUmask(::umask(077)) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ovra-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            throw std::runtime_error("cannot create a temporary machine root");
        m_root = tmpl + "/";
        ::setenv("OVRA_ROOT", m_root.c_str(), 1);
    }
    ~BenchMachineRoot() {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
        ::umask(m_previousUmask);
    }
    BenchMachineRoot(const BenchMachineRoot&) = delete;
    BenchMachineRoot& operator=(const BenchMachineRoot&) = delete;

    // Ends in "/".
    [[nodiscard]] const std::string& Path() const { return m_root; }

private:
    mode_t m_previousUmask;
    std::string m_root;
};

// Every key of every data section with a value of typical length (a date for the date keys), enciphered
// under `password` when it is not empty.
inline std::string FilledProfileText(const std::string& password) {
    std::string text = "[OvraScribe]\r\nEncrypted=" + std::string(password.empty() ? "0" : "1") +
                       "\r\nValue=" + EncryptString(password, password) + "\r\n";
    for (const ProfileSectionDef& section : ProfileSections()) {
        text += "[" + std::string(section.section) + "]\r\n";
        for (const ProfileKeyDef& key : section.keys) {
            const std::string value =
                key.kind == ProfileFieldKind::Date ? "05/03/1970" : "value of " + std::string(key.key);
            text += std::string(key.key) + "=" + EncryptString(value, password) + "\r\n";
        }
    }
    return text;
}

} // namespace ovra::bench
