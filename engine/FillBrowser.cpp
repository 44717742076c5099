/*
 * Fills a browser's document, then recurses through each frame's own browser, so nested frames at
 * any depth are filled. During an automatic fill, the top document's origin is captured once and
 * passed down. Frames of another origin, and everything inside them, are then skipped.
 * FillBrowserWithProfile loads the named or current profile into the window context before filling
 * and turns any failure into -1. InstallPageFill registers it as the page-fill hook.
 */
#include "engine/FillBrowser.h"

#include "core/PageKeys.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "core/browseraccess/BrowserAccess.h"
#include "engine/PageFillState.h"
#include "engine/TFindList.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/host/PageFillHook.h"

#include <memory>
#include <optional>

namespace ovra {

namespace {

std::string DocumentUrl(IHTMLDocument2* doc) {
    std::string url;
    CheckPageCall(doc->get_URL(&url), "URL");
    return url;
}

// `topOrigin` set: frames of another origin are left out, with the frames inside them.
int FillBrowserFrom(IWebBrowser2* browser, FillMode mode, std::string_view formKey,
                    const std::optional<std::string>& topOrigin) {
    ComPtr<IHTMLDocument2> doc;
    if (!GetHtmlDocument(browser, doc))
        return 0;
    // The origin is checked before FillPage, so a foreign frame is never filled; returning here
    // also skips all of its subframes.
    if (topOrigin && AddressOrigin(DocumentUrl(doc.Get())) != *topOrigin)
        return 0;
    const int result = FillPage(doc.Get(), mode, formKey);
    ComPtr<IHTMLFramesCollection2> frames;
    CheckPageCall(doc->get_frames(frames.Put()), "frames");
    int32_t count = 0;
    // A document without a frames collection counts as having zero frames.
    if (frames)
        CheckPageCall(frames->get_length(&count), "frames.length");
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<IUnknown> item;
        CheckPageCall(frames->item(i, item.Put()), "frames.item");
        // An item that is not a window offering a service provider is skipped. So is one whose
        // browser service query fails or yields null.
        const ComPtr<IServiceProvider> services = item.As<IHTMLWindow2>().As<IServiceProvider>();
        if (!services)
            continue;
        ComPtr<IWebBrowser2> frameBrowser;
        if (Failed(services->QueryService(SID_SWebBrowserApp, IWebBrowser2::kIid, frameBrowser.PutVoid())) ||
            !frameBrowser)
            continue;
        (void)FillBrowserFrom(frameBrowser.Get(), mode, formKey, topOrigin);
    }
    return result;
}

} // namespace

int FillBrowser(IWebBrowser2* browser, FillMode mode, std::string_view formKey) {
    std::optional<std::string> topOrigin;
    if (AutomaticFillUnderWay()) {
        ComPtr<IHTMLDocument2> doc;
        if (!GetHtmlDocument(browser, doc))
            return 0;
        topOrigin = AddressOrigin(DocumentUrl(doc.Get()));
    }
    return FillBrowserFrom(browser, mode, formKey, topOrigin);
}

int FillBrowserWithProfile(IWebBrowser2* browser, const std::string& profileName) noexcept {
    try {
        const std::string name = profileName.empty() ? RegReadString("CurrentProfile", kSectionCommon) : profileName;
        WindowContext& context = CurrentWindowContext();
        if (!context.Profile())
            context.SetProfile(std::make_unique<TProfile>());
        TProfile& profile = *context.Profile();
        // The profile is reloaded only when none is loaded or a different name is. A failed load
        // returns -1 before any filling happens.
        if ((!profile.FLoaded() || profile.FName() != name) && !profile.LoadProfile(name))
            return -1;
        LoadFieldColors();
        return FillBrowser(browser, FillMode::Fill, "");
    } catch (...) {
        return -1;
    }
}

void InstallPageFill() {
    // What loading the add-on library does first: the core's start-up and the rule list.
    RunCoreStartup();
    (void)FindList();
    // The hook is set only after the startup steps and the rule list, so a fill through it finds
    // both ready.
    SetPageFillHook(&FillBrowserWithProfile);
}

} // namespace ovra
