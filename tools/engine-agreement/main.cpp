// ovra-engine-agreement CORPUS_DIR... [-v]: fills every page of each corpus (pages/*.html) twice from a
// profile whose values name their keys, once in the page model the HTML parser builds and once in the mirror
// of the page shown by the real browser engine (offscreen, local files only), and prints per page and in
// total how many fields got the same key in both. -v lists every field that differs.

#include "engine/FillBrowser.h"
#include "engine/FillPage.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/PageDriver.h"
#include "platform/dom/Window.h"
#include "platform/fs/Files.h"
#include "platform/host/BrowserHost.h"
#include "platform/host/qt/WebEngineSession.h"
#include "platform/text/AnsiText.h"
#include "tools/fill-report/CorpusFill.h"

#include <cstdio>
#include <filesystem>
#include <map>

namespace {

using namespace ovra;
namespace fs = std::filesystem;

constexpr std::chrono::seconds kPageTimeout{60};

bool IsListedControl(const Element& e) {
    if (e.Tag() == "select" || e.Tag() == "textarea")
        return true;
    if (e.Tag() != "input")
        return false;
    const std::string t = e.Type();
    return t != "hidden" && t != "submit" && t != "button" && t != "image" && t != "reset" && t != "file";
}

std::string StateOf(const Element& e) {
    if (e.Tag() == "select") {
        const Element* option = e.Item(e.Selection());
        return option ? option->OptionText() : std::string();
    }
    if (e.Type() == "checkbox" || e.Type() == "radio")
        return e.IsChecked() ? "checked" : "unchecked";
    return e.Value();
}

// Each field of the page and its frames by frame path, tag, name (or id) and occurrence, with its state.
using Fields = std::map<std::string, std::string>;

void Collect(const Window& window, const std::string& path, Fields& fields) {
    std::map<std::string, int> seen;
    for (const Element* e : window.GetDocument().All()) {
        if (!IsListedControl(*e))
            continue;
        const std::string* name = e->FindAttribute("name");
        if (!name || name->empty())
            name = e->FindAttribute("id");
        std::string key = path + " " + e->Tag() + " " + (name ? *name : std::string("?"));
        key += " #" + std::to_string(seen[key]++);
        fields[key] = StateOf(*e);
    }
    const auto& frames = window.GetDocument().Frames();
    for (size_t i = 0; i < frames.size(); ++i)
        Collect(*frames[i], path + "/" + std::to_string(i), fields);
}

// What the fill gave each field: its state after the fill when the fill changed it, else empty.
Fields FillResult(const Fields& before, const Fields& after) {
    Fields result;
    for (const auto& [field, state] : after) {
        const auto was = before.find(field);
        result[field] = was != before.end() && was->second == state ? std::string() : state;
    }
    return result;
}

void FillParsedFrames(Document& document) {
    (void)FillPage(DocumentObject(document).Get(), FillMode::Fill, "");
    for (const auto& frame : document.Frames())
        FillParsedFrames(frame->GetDocument());
}

struct Tally {
    int fields = 0, same = 0;
};

} // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> corpora;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-v")
            verbose = true;
        else
            corpora.emplace_back(arg);
    }
    if (corpora.empty()) {
        std::fprintf(stderr, "usage: ovra-engine-agreement CORPUS_DIR... [-v]\n");
        return 2;
    }
    try {
        // Every corpus is looked at before the engine starts: a missing one fails at once, named.
        std::vector<std::vector<fs::path>> corpusPages;
        for (const fs::path& corpus : corpora)
            corpusPages.push_back(report::CorpusPages(corpus));
        const report::ReportMachine machine;
        HostOptions options;
        options.openToolBands = false;
        BrowserHost host(options);
        BrowserWindow& window = host.OpenWindow();
        WebEngineSession web(window, NetworkAccess::LocalFilesOnly);
        // The pages the engine reads go into the machine's own private root, removed with it, not a folder of a
        // guessable name.
        const fs::path scratch = machine.Root() + "Pages/";
        ForceDirectories(scratch.string());

        Tally total;
        for (const std::vector<fs::path>& pages : corpusPages) {
            for (const fs::path& page : pages) {
                const std::string html = report::WithKeyOptions(report::CorpusPageText(ReadFileBytes(page.string())));
                // The engine reads the file as UTF-8 by its byte order mark, which leaves the page's tree as it is.
                const fs::path file = scratch / page.filename();
                WriteFileAtomic(file.string(), "\xEF\xBB\xBF" + AnsiToPage(html));
                const std::string url = "file://" + file.string();

                PageDriver parsed;
                parsed.Load(html, url);
                Fields before, after;
                Collect(parsed.TopWindow(), "", before);
                FillParsedFrames(parsed.GetDocument());
                Collect(parsed.TopWindow(), "", after);
                const Fields expected = FillResult(before, after);

                window.Navigate(url);
                Fields got;
                if (web.Page().WaitSettled(kPageTimeout) && window.Page()) {
                    Fields liveBefore, liveAfter;
                    Collect(*window.Page(), "", liveBefore);
                    (void)FillBrowser(window.Browser().Get(), FillMode::Fill, "");
                    (void)web.Page().WaitSettled(kPageTimeout);
                    Collect(*window.Page(), "", liveAfter);
                    got = FillResult(liveBefore, liveAfter);
                }

                Tally tally;
                std::map<std::string, std::pair<std::string, std::string>> all;
                for (const auto& [field, key] : expected)
                    all[field].first = key;
                for (const auto& [field, key] : got)
                    all[field].second = key;
                for (const auto& [field, keys] : all) {
                    ++tally.fields;
                    if (keys.first == keys.second) {
                        ++tally.same;
                    } else if (verbose) {
                        const bool onlyParsed = !got.count(field), onlyLive = !expected.count(field);
                        std::printf("  %s: %s parser '%s'%s, engine '%s'%s\n", page.stem().c_str(), field.c_str(),
                                    AnsiToPage(keys.first).c_str(), onlyLive ? " (no such field)" : "",
                                    AnsiToPage(keys.second).c_str(), onlyParsed ? " (no such field)" : "");
                    }
                }
                std::printf("%-40s %5d fields, %5d the same\n", page.stem().c_str(), tally.fields, tally.same);
                total.fields += tally.fields;
                total.same += tally.same;
            }
        }
        std::printf(
            "total: %d fields, %d got the same key from both models (%.2f%%); changes skipped by the page: %d\n",
            total.fields, total.same, total.fields ? 100.0 * total.same / total.fields : 100.0,
            web.Page().Mirror().SkippedChanges());
        window.Quit();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ovra-engine-agreement: %s\n", error.what());
        return 1;
    }
}
