/*
 * Members are built in declaration order, so the sites lock is always taken before the forms lock.
 */
#include "core/QuickFormsLock.h"

#include "core/ProfileName.h"

namespace ovra {

QuickFormsLock::QuickFormsLock(std::string_view profile)
    : m_sites(SitesFileName(profile)), m_forms(FormsFileName(profile)) {}

} // namespace ovra
