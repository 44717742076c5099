// The browser window list: one node per browser window, found by the window's browser whatever interface
// of it a piece holds, gone once its last form goes, and never mistaken for a later window's.
#include "browser/windowlist/BrowserBandList.h"
#include "browser/windowlist/ThreadVariables.h"
#include "core/WindowContext.h"
#include "platform/com/ComObject.h"
#include "platform/com/IDispatch.h"

#include <gtest/gtest.h>

#include <thread>

namespace ovra {

// Only their addresses matter here.
class TToolBandForm {};
class TVBandLinksForm {};
class TVBandFormsForm {};

namespace {

// A browser object with two interfaces, so that pieces holding different ones still find one node.
class FakeBrowser final : public ComObject<IDispatch> {
public:
    HRESULT GetIDsOfNames(std::span<const std::string>, std::span<DISPID>) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, uint16_t, const DISPPARAMS&, Variant*, EXCEPINFO*, uint32_t*) override { return E_NOTIMPL; }
};

class BrowserBandListTest : public ::testing::Test {
protected:
    BrowserBandList m_list;
    TToolBandForm m_toolbar1, m_toolbar2;
    TVBandLinksForm m_links1;
    TVBandFormsForm m_forms2;
};

TEST_F(BrowserBandListTest, TwoWindowsGetTwoNodesAndABarOpenedFirstSharesItsNodeWithTheLaterToolbar) {
    const auto browser1 = MakeCom<FakeBrowser>();
    const auto browser2 = MakeCom<FakeBrowser>();
    m_list.SetLinksForm(browser1->Identity(), &m_links1); // the Linking bar before the toolbar
    m_list.SetToolBandForm(static_cast<IDispatch*>(browser1.Get()), &m_toolbar1);
    m_list.SetToolBandForm(browser2->Identity(), &m_toolbar2);
    m_list.SetFormsForm(browser2->Identity(), &m_forms2);

    ASSERT_EQ(m_list.Nodes().size(), 2u);
    const auto node1 = m_list.FindByToolBandForm(&m_toolbar1);
    ASSERT_TRUE(node1);
    EXPECT_EQ(node1->LinksForm, &m_links1);
    EXPECT_EQ(node1->FormsForm, nullptr); // the other window's bar is not this window's
    const auto node2 = m_list.FindByBrowser(browser2->Identity());
    ASSERT_TRUE(node2);
    EXPECT_EQ(node2->ToolBandForm, &m_toolbar2);
    EXPECT_EQ(node2->FormsForm, &m_forms2);
    EXPECT_EQ(node2->LinksForm, nullptr);
}

TEST_F(BrowserBandListTest, ANodeGoesWithItsLastFormAndAWindowOpenedAtOnceFindsNoStaleNode) {
    auto closing = MakeCom<FakeBrowser>();
    m_list.SetToolBandForm(closing->Identity(), &m_toolbar1);
    m_list.SetLinksForm(closing->Identity(), &m_links1);

    // While a slot is filled the node holds the browser, so no later window can take its place.
    const uint32_t held = closing->AddRef() - 1;
    closing->Release();
    EXPECT_GE(held, 2u);

    m_list.SetToolBandForm(closing->Identity(), nullptr);
    EXPECT_TRUE(m_list.FindByBrowser(closing->Identity())); // the Linking bar is still open
    m_list.SetLinksForm(closing->Identity(), nullptr);
    EXPECT_TRUE(m_list.Nodes().empty());
    EXPECT_EQ(closing->AddRef(), 2u); // the list let go of it
    closing->Release();
    closing.Reset();

    // A new window, possibly at the address the closed one had: it starts without forms.
    const auto opened = MakeCom<FakeBrowser>();
    EXPECT_FALSE(m_list.FindByBrowser(opened->Identity()));
    EXPECT_FALSE(m_list.FindByToolBandForm(&m_toolbar1));
    m_list.SetFormsForm(opened->Identity(), &m_forms2);
    const auto node = m_list.FindByBrowser(opened->Identity());
    ASSERT_TRUE(node);
    EXPECT_EQ(node->ToolBandForm, nullptr);
    EXPECT_EQ(node->LinksForm, nullptr);
}

TEST_F(BrowserBandListTest, ClearingASlotOfAnUnknownBrowserOrWithNoBrowserChangesNothing) {
    const auto browser = MakeCom<FakeBrowser>();
    m_list.SetToolBandForm(browser->Identity(), nullptr);
    m_list.SetLinksForm(nullptr, &m_links1);
    EXPECT_TRUE(m_list.Nodes().empty());
    EXPECT_FALSE(m_list.FindByToolBandForm(nullptr));
}

TEST_F(BrowserBandListTest, TheThreadVariablesBelongToTheWindowWhoseContextIsCurrent) {
    WindowContext window1, window2;
    {
        WindowContextScope scope(window1);
        SetThreadToolBandForm(&m_toolbar1);
        SetSavedParentWndProc([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 7; });
    }
    {
        WindowContextScope scope(window2);
        EXPECT_EQ(ThreadToolBandForm(), nullptr);
        EXPECT_FALSE(SavedParentWndProc());
    }
    WindowContextScope scope(window1);
    EXPECT_EQ(ThreadToolBandForm(), &m_toolbar1);
    ASSERT_TRUE(SavedParentWndProc());
    EXPECT_EQ(SavedParentWndProc()(0, 0, 0, 0), 7);
    SetThreadToolBandForm(nullptr);
    EXPECT_EQ(ThreadToolBandForm(), nullptr);
}

TEST_F(BrowserBandListTest, WindowsOnSeveralThreadsChangeTheListWithoutLosingANode) {
    constexpr int kThreads = 8;
    std::vector<ComPtr<FakeBrowser>> browsers;
    for (int i = 0; i < kThreads; ++i)
        browsers.push_back(MakeCom<FakeBrowser>());
    std::vector<TToolBandForm> forms(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round <= 200; ++round) { // ends on an even round: set
                m_list.SetToolBandForm(browsers[i]->Identity(), &forms[i]);
                if (round % 2)
                    m_list.SetToolBandForm(browsers[i]->Identity(), nullptr);
            }
        });
    for (auto& thread : threads)
        thread.join();
    ASSERT_EQ(m_list.Nodes().size(), static_cast<size_t>(kThreads));
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(m_list.FindByBrowser(browsers[i]->Identity())->ToolBandForm, &forms[i]);
}

} // namespace
} // namespace ovra
