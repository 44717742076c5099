/*
 * Wraps the Qt form in the localisable-form adapter and runs the shared localisation on it; any
 * std::exception it raises is shown in an error box owned by that form.
 */
#include "core/forms/LocalizeWidget.h"

#include "core/Localize.h"
#include "core/OvraConst.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/qt/QtLocalizableForm.h"
#include "platform/ui/qt/QtUi.h"

#include <QWidget>

#include <exception>

namespace ovra {

void LocalizeForm(QWidget* form) {
    QtLocalizableForm adapter(form);
    try {
        LocalizeForm(adapter);
    } catch (const std::exception& error) {
        ShowMessageBox({AsNativeWindow(form), error.what(), std::string(OvraConst::ApplicationTitle), MsgButtons::Ok,
                        MsgIcon::Error});
    }
}

} // namespace ovra
