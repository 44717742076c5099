#include "browser/library/LibraryLoad.h"

#include "browser/server/DllRegister.h"
#include "browser/server/OvraServer.h"
#include "browser/windowlist/BrowserBandList.h"
#include "core/StartupPaths.h"
#include "core/SystemRoutines.h"
#include "core/forms/TDebugForm.h"
#include "engine/FillBrowser.h"
#include "engine/TFindList.h"
#include "platform/com/ComError.h"
#include "platform/host/PageFillHook.h"
#include "platform/ui/qt/QtUi.h"
#include "platform/window/Window.h"
#include "platform/window/qt/QtMessagePump.h"

#include <QCoreApplication>
#include <QObject>

#include <memory>
#include <optional>

namespace ovra {
namespace {

// The Qt side of the library: it lives while the application does and goes with it.
void StartQtSide() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    std::shared_ptr<QtMessagePump> pump;
    if (!QtMessagePump::ActiveOnThisThread())
        pump = std::make_shared<QtMessagePump>();
    InstallQtUi(); // the add-on's message boxes and the desktop's colours through Qt
    CreateDebugForm();
    QObject::connect(app, &QObject::destroyed, [pump]() mutable {
        FreeDebugForm();
        pump.reset();
    });
}

class LoadedLibrary {
public:
    LoadedLibrary() {
        // Made first, so that it is destroyed after this object, whose destructor empties it.
        (void)BrowserBandList::Get();
        try {
            RunCoreStartup();
            (void)FindList();
            SetProductProcess(true);
            m_server.emplace(kOvraServerName, ModulePathOf(reinterpret_cast<const void*>(&LoadedServer)));
            AddOvraFactories(*m_server, [] { return GetWindowsVersionKind(); });
            StartQtSide();
            SetPageFillHook(&FillBrowserWithProfile);
        } catch (const std::exception& error) {
            m_error = error.what();
            m_server.reset();
        }
    }
    ~LoadedLibrary() {
        ReleaseRegisterBrowser();
        BrowserBandList::Get().Clear();
    }

    ComServer& Server() {
        if (!m_server)
            throw ComError(E_FAIL, "the library OvraWebAid could not start: " + m_error);
        return *m_server;
    }

private:
    std::optional<ComServer> m_server;
    std::string m_error;
};

} // namespace

ComServer& LoadedServer() {
    // Made by the first export called: nothing reaches the library before that, and every global of the
    // library is constructed by then, whatever order the loader ran their initialisers in.
    static LoadedLibrary library;
    return library.Server();
}

} // namespace ovra
