#include "platform/text/LocaleOrder.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

using Names = std::vector<std::string>;

TEST(LocaleOrder, SortsWithoutCaseInTheLocalesOwnOrder) {
    const Names input = {"beta", "Alpha", "\xC4rger", "gamma", "\xE9t\xE9", "alpha", "Zebra"};
    const struct {
        const char* locale;
        Names sorted;
    } cases[] = {
        // Equal without case: the input's order stays.
        {"C", {"Alpha", "alpha", "beta", "gamma", "Zebra", "\xC4rger", "\xE9t\xE9"}},
        {"de_DE", {"Alpha", "alpha", "\xC4rger", "beta", "\xE9t\xE9", "gamma", "Zebra"}},
        // Swedish puts A with diaeresis after Z, but e acute beside e.
        {"sv_SE", {"Alpha", "alpha", "beta", "\xE9t\xE9", "gamma", "Zebra", "\xC4rger"}},
    };
    for (const auto& c : cases) {
        Names list = input;
        SortLocaleAware(list, c.locale);
        EXPECT_EQ(list, c.sorted) << c.locale;
    }
}

} // namespace
} // namespace ovra
