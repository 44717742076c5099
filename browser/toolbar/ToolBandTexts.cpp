#include "browser/toolbar/ToolBandTexts.h"

#include "core/Localize.h"

#include <memory>
#include <mutex>

namespace ovra {
namespace {

struct Texts {
    std::mutex mutex;
    std::unique_ptr<LangLines> lines;
};

Texts& ToolBandTexts() {
    static Texts texts;
    return texts;
}

} // namespace

void LoadToolBandTexts() {
    // Read outside the lock, so a reader never waits for the file; a missing file or section keeps the texts.
    std::unique_ptr<LangLines> lines;
    {
        std::lock_guard lock(ToolBandTexts().mutex);
        if (ToolBandTexts().lines)
            lines = std::make_unique<LangLines>(*ToolBandTexts().lines);
    }
    LoadLangSection("ToolBandForm", lines);
    std::lock_guard lock(ToolBandTexts().mutex);
    ToolBandTexts().lines = std::move(lines);
}

std::string ToolbarText(std::string_view english) {
    std::lock_guard lock(ToolBandTexts().mutex);
    return TranslateText(english, ToolBandTexts().lines.get());
}

} // namespace ovra
