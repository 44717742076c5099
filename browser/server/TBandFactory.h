#pragma once
// The class factory of the two explorer bars and the command-bar button: the platform's factory, whose
// registration also writes (or removes) the product's own entries once per process, for whichever of these
// factories is asked first.

#include "platform/com/ComServer.h"

#include <functional>

namespace ovra {

class TBandFactory final : public ComObjectFactory {
public:
    // versionKind gives the system's version kind when registration asks for it (GetWindowsVersionKind).
    TBandFactory(const ComServer& server, ComClassInfo info, Creator creator, std::function<int()> versionKind);

    // The platform's part for the class, then, the first time in the process that any TBandFactory is asked,
    // RegisterBands (doRegister) or UnregisterBands.
    void UpdateRegistry(bool doRegister) override;

private:
    std::function<int()> m_versionKind;
};

} // namespace ovra
