#pragma once
// A browser window of the host with the add-on's toolbar form and both event sinks connected as the tool band
// connects them, the profile "Home" current, and a QuickForms bar stand-in that notes every notification 1004.

#include "browser/events/TEventSink.h"
#include "core/NotifyRecord.h"
#include "platform/com/Variant.h"
#include "platform/dom/Document.h"
#include "platform/dom/FieldInput.h"
#include "platform/dom/Window.h"
#include "platform/host/BrowserHost.h"
#include "platform/ini/IniFile.h"
#include "tests/browser/toolbar/ToolbarFixture.h"

#include <string>
#include <vector>

namespace ovra::test {

// Holds one recorded notification: the record's Code and its two texts. The defaulted == lets
// tests compare whole lists.
struct FormsNotice {
    int32_t op;
    std::string s1;
    std::string s2;
    bool operator==(const FormsNotice&) const = default;
};

class EventsMachine {
public:
    // window is made from host, which is declared earlier and so already exists; `visible` is
    // passed on to OpenWindow.
    explicit EventsMachine(bool visible = true) : window(host.OpenWindow(visible)) {
        machine.install.WriteProfile("Home", {{"Personal", "FirstName", "Anna"}});
        machine.install.Register({"Home"});
        RegWriteString("CurrentProfile", "Home", kSectionCommon);
        m_bar = CreateWindow("TVBandFormsForm", "", [this](HWND, UINT msg, WPARAM, LPARAM lParam) -> LRESULT {
            const auto notification = msg == WM_COPYDATA ? ReadNotification(lParam) : std::nullopt;
            if (notification && notification->Code == cdQuickFormsChanged) {
                const TNotifyRecord& record = notification->Record;
                notices.push_back({record.Code, RecordText(record.S1), RecordText(record.S2)});
            }
            return 1;
        });
        RegisterBandWindow(m_bar, 3);
        // The toolbar machine's open state gets this window's browser before the sinks connect.
        machine.Open().Browser = window.Browser();
        browserSink = MakeCom<TEventSink>(window.Browser());
        pageSink = MakeCom<TEventSink>(window.Browser());
        // Only the browser sink connects; it receives the page sink through SetPageSink instead of
        // connecting it here.
        browserSink->Connect(TEventSink::SinkMode::Browser);
        browserSink->SetPageSink(pageSink);
    }
    ~EventsMachine() {
        window.Quit();
        DestroyWindow(m_bar);
    }

    // Opens a page of the test's root (written from `html`) and returns its address.
    std::string Open(const std::string& name, const std::string& html) {
        const std::string path = machine.install.Root().WriteFile(name, html);
        Navigate("file://" + path);
        return "file://" + path;
    }
    void Navigate(const std::string& url) {
        (void)window.Browser()->Navigate(url, Variant(0), Variant(0), Variant(0), Variant(0));
        host.RunUntilIdle();
    }
    // Throws instead of returning null, so a missing field fails the test at once.
    [[nodiscard]] Element& Field(const std::string& name) const {
        Element* found = FindNamedElement(window.Page()->GetDocument(), name);
        if (!found)
            throw std::runtime_error("no field " + name);
        return *found;
    }
    void Act(const std::function<void(UserActions&)>& action) { window.Act(action); }

    // The forms and sites files are named after the profile Home in the data directory.
    [[nodiscard]] std::string FormsFile() const { return machine.install.DataDir() + "Home.ovf"; }
    [[nodiscard]] std::string SitesFile() const { return machine.install.DataDir() + "Home.ovd"; }
    // The key=value lines of one section of the forms file.
    [[nodiscard]] std::vector<std::string> FormLines(const std::string& formKey) const {
        std::vector<std::string> lines;
        // Reads the section fresh from the file on every call.
        for (const auto& [key, value] : MemIniFile(FormsFile()).ReadSectionValues(formKey))
            lines.push_back(key + "=" + value);
        return lines;
    }

    ToolbarMachine machine;
    BrowserHost host;
    BrowserWindow& window;
    ComPtr<TEventSink> browserSink;
    ComPtr<TEventSink> pageSink;
    std::vector<FormsNotice> notices;

private:
    HWND m_bar = 0;
};

} // namespace ovra::test
