/*
 * Adds the product's own registry entries to the platform factory's registration, so that they are
 * written or removed once per process by whichever band factory is asked first.
 */
#include "browser/server/TBandFactory.h"

#include "browser/server/DllRegister.h"

namespace ovra {

TBandFactory::TBandFactory(const ComServer& server, ComClassInfo info, Creator creator,
                           std::function<int()> versionKind)
    : ComObjectFactory(server, std::move(info), std::move(creator)), m_versionKind(std::move(versionKind)) {}

void TBandFactory::UpdateRegistry(bool doRegister) {
    ComObjectFactory::UpdateRegistry(doRegister);
    // The platform's part runs for every factory. TakeRegistryUpdate answers true to one caller
    // only, so the other two band factories return here.
    if (!detail::TakeRegistryUpdate())
        return;
    if (doRegister)
        RegisterBands(Server().LibraryPath(), m_versionKind());
    else
        UnregisterBands();
}

} // namespace ovra
