// ovra-browser: the browser host as a program. See CommandLine.h for its command line.
#include "apps/ovra-browser/BrowserMainWindow.h"
#include "apps/ovra-browser/CommandLine.h"
#include "apps/ovra-browser/HeadlessRun.h"
#include "apps/ovra-browser/PasswordPrompt.h"
#include "apps/ovra-browser/WindowPicture.h"
#include "engine/FillBrowser.h"
#include "platform/dom/PrintPreview.h"
#include "platform/host/qt/LiveEngine.h"
#include "platform/shell/CoreDumps.h"
#include "platform/text/AnsiText.h"
#include "platform/ui/qt/QtPrintPreview.h"
#include "platform/ui/qt/QtUi.h"
#include "platform/window/qt/QtMessagePump.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv) {
    // The browser holds profile passwords and decrypted values: a crash must not write them to a core file.
    (void)ovra::DisableCoreDumps();
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto line = ovra::ParseCommandLine(args, error);
    if (!line) {
        std::cerr << "ovra-browser: " << ovra::EscapeMalformedUtf8(error) << "\n"
                  << "usage: ovra-browser [URL]\n"
                  << "       ovra-browser --headless URL [--profile NAME] [--fill] [--command NAME | --act ACTION |\n"
                  << "                    --context-menu ENTRY --target NAME]... [--drag-link KEY=FIELD] [--dump]\n"
                  << "                    [--dump-forms] [--engine gumbo|web [--picture FILE]]\n";
        return 2;
    }
    try {
        // The form-fill engine is linked in until the add-on library is loaded as a COM server.
        ovra::InstallPageFill();
        if (line->headless) {
            ovra::InstallTerminalPasswordPrompt();
            return ovra::RunHeadless(*line, std::cout, std::cerr);
        }
        ovra::WebEngine().PrepareWindow();
        QApplication app(argc, argv);
        ovra::InstallQtUi();
        ovra::InstallWindowPasswordPrompt();
        ovra::QtMessagePump pump;
        ovra::SetPrintPreviewHandler(ovra::ShowQtPrintPreview);
        ovra::BrowserMainWindow window;
        window.show();
        if (!line->url.empty())
            window.Open(line->url);
        ScheduleWindowPicture(window, [&window] { return window.PageShown(); });
        return app.exec();
    } catch (const std::exception& failure) {
        std::cerr << "ovra-browser: " << ovra::EscapeMalformedUtf8(failure.what()) << "\n";
        return 1;
    }
}
