#include "core/forms/CoreFormsResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function outside any namespace.
static void RegisterCoreForms() {
    Q_INIT_RESOURCE(CoreForms);
}

namespace ovra {

void InitCoreFormsResources() {
    RegisterCoreForms();
}

} // namespace ovra
