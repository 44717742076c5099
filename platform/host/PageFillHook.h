#pragma once
// The page fill as the scripted browser runs it ("ovra-browser --fill"): the form-fill engine sets this hook
// when it is linked or loaded into the browser's process; until then the browser reports that the page fill
// is not available. The fill works on the window's page and its frames with the profile named (empty: the
// current profile) and answers the number of fields it filled, or -1 when it could not fill.

#include <string>

namespace ovra {

struct IWebBrowser2;

using PageFillFunc = int (*)(IWebBrowser2* browser, const std::string& profileName);

void SetPageFillHook(PageFillFunc fill);
// Null while no page fill has been set.
[[nodiscard]] PageFillFunc PageFillHook();

} // namespace ovra
