#pragma once
// The real browser engine as ovra-browser reaches it. Qt WebEngine brings Qt Quick, QML and some fifty
// further libraries that a run on the HTML parser never needs, so the engine's code is a module of its own
// (libovra-webengine.so beside the program), loaded the first time a window or a headless run asks for the
// engine. The program reaches the live page only through these interfaces: a call of the engine's code
// itself would make the program map the engine's libraries at every start again.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QPoint;
class QWidget;

namespace ovra {

class BrowserWindow;
class PageMirror;
class UserInput;

// A browser window's page shown by the real engine and mirrored into the window's page model (a LivePage).
class LiveEngine {
public:
    virtual ~LiveEngine() = default;

    [[nodiscard]] virtual PageMirror& Mirror() = 0;
    // Sends what the add-on changed to the page now.
    virtual void Flush() = 0;
    // No load, snapshot or change push is under way.
    [[nodiscard]] virtual bool Settled() const = 0;
    // Runs the event loop until the page has loaded and every change is applied; false on time-out.
    virtual bool WaitSettled(std::chrono::milliseconds timeout) = 0;
    // The last load ended in an error page.
    [[nodiscard]] virtual bool LoadFailed() const = 0;
    // `changed` runs whenever the model was built anew or changed, as long as the page lives.
    virtual void OnPageChanged(std::function<void()> changed) = 0;
    // A widget showing the page, for the caller to place and to delete before the page goes. Its context menu
    // is the caller's, asked for with the position the user right-clicked at.
    [[nodiscard]] virtual QWidget* CreateView(std::function<void(const QPoint& globalPosition)> contextMenu) = 0;
    // Draws the page as a view of `width` x `height` shows it into a PNG file; false when it cannot be written.
    virtual bool SavePicture(const std::string& file, int width, int height) = 0;
};

// The page of a run without a window of its own, with the scripted user's input into the view that shows it.
class LiveSession : public LiveEngine {
public:
    [[nodiscard]] virtual UserInput& Input() = 0;
};

// What the module offers: the engine under one browser window.
class WebEngineModule {
public:
    // Run before the program makes the application object of its window.
    virtual void PrepareWindow() = 0;
    // The page of a window of the program's own application.
    [[nodiscard]] virtual std::unique_ptr<LiveEngine> OpenWindowPage(BrowserWindow& window) = 0;
    // The page of a window of a run without a window of its own: the engine with an application object of its
    // own, offscreen, torn down with the page. Nobody can answer the page's dialogs there: each is dismissed at
    // once and named to `dialogNote`.
    [[nodiscard]] virtual std::unique_ptr<LiveSession>
    OpenSession(BrowserWindow& window, std::function<void(const std::string& dialog)> dialogNote) = 0;

protected:
    ~WebEngineModule() = default;
};

// The module, loaded from the running program's own folder at the first call (never from a path the
// environment or the command line chooses). Throws, naming the file and why, when it cannot be loaded.
[[nodiscard]] WebEngineModule& WebEngine();

} // namespace ovra

// The module's one export, looked up by WebEngine().
extern "C" ovra::WebEngineModule& OvraWebEngineModule();
