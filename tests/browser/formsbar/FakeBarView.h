#pragma once
// Stand-ins around the QuickForms bar for tests and benchmarks: a view that answers without a display and
// a browser that records what it is asked.

#include "browser/formsbar/FormsBarView.h"
#include "platform/com/ComObject.h"
#include "platform/com/Variant.h"
#include "platform/host/IWebBrowser2.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ovra::test {

// A browser that shows nothing and records the addresses it is sent to and the bars it is asked to show.
class RecordingBrowser final : public ComObject<IWebBrowser2> {
public:
    std::vector<std::string> navigated;
    std::vector<std::string> bars;

    HRESULT GetIDsOfNames(std::span<const std::string>, std::span<DISPID>) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, uint16_t, const DISPPARAMS&, Variant*, EXCEPINFO*, uint32_t*) override { return E_NOTIMPL; }
    HRESULT Navigate(const std::string& url, const Variant&, const Variant&, const Variant&, const Variant&) override {
        navigated.push_back(url);
        return S_OK;
    }
    HRESULT ShowBrowserBar(const Variant& classId, const Variant& show, const Variant&) override {
        bars.push_back(classId.ToText() + (show.ToText() == "0" || show.ToText() == "False" ? " hide" : " show"));
        return S_OK;
    }
    HRESULT Quit() override { return S_OK; }
    HRESULT get_ReadyState(READYSTATE* state) override {
        *state = READYSTATE_UNINITIALIZED;
        return S_OK;
    }
    HRESULT get_Busy(bool* busy) override {
        *busy = false;
        return S_OK;
    }
    HRESULT get_Document(ComPtr<IUnknown>* document) override {
        document->Reset();
        return S_OK;
    }
    HRESULT get_Type(std::string* type) override {
        *type = "";
        return S_OK;
    }
    HRESULT get_LocationURL(std::string* url) override {
        *url = "";
        return S_OK;
    }
};

class FakeBarView final : public FormsBarView {
public:
    bool onScreen = true;
    int treeHeight = 300;
    std::vector<std::string> iconsLoaded;
    int headerChanges = 0;
    bool failIcons = false; // the picture list fails as a display without memory would
    int localized = 0;

    NativeWindow* OwnerWindow() override { return nullptr; }
    int AddTreeIcon(const std::string& path) override {
        if (failIcons)
            throw std::runtime_error("cannot load the picture '" + path + "'");
        iconsLoaded.push_back(path);
        return 100 + static_cast<int>(iconsLoaded.size()) - 1;
    }
    int TreeHeight() const override { return treeHeight; }
    bool TreeOnScreen() const override { return onScreen; }
    void HeaderChanged() override { ++headerChanges; }
    void ColorsChanged() override {}
    void Localize() override { ++localized; }
    std::string Caption(const std::string& action) const override {
        static const std::map<std::string, std::string> captions = {
            {"actDelete", "Delete"}, {"actRename", "Rename"}, {"msgBadPassword", "Invalid password"}};
        return captions.at(action);
    }
};

} // namespace ovra::test
