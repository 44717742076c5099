// The parser's memory kept from one page to the next: it is reused, bounded, and holds no page text between
// parses. Each case runs on a thread of its own, whose kept blocks start empty.

#include "platform/dom/ParserArena.h"
#include "platform/dom/Document.h"
#include "platform/dom/PageDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace ovra::detail {

class ParserArenaTestApi {
public:
    // The blocks the calling thread keeps, in address order.
    static std::vector<const std::byte*> KeptBlocks() {
        std::vector<const std::byte*> blocks;
        for (const auto& block : ParserArena::KeptBlocks())
            blocks.push_back(block.get());
        std::sort(blocks.begin(), blocks.end());
        return blocks;
    }
};

} // namespace ovra::detail

using namespace ovra;
using detail::ParserArena;
using detail::ParserArenaTestApi;

namespace {

bool AllZero(const std::byte* block) {
    return std::all_of(block, block + ParserArena::kBlock, [](std::byte b) { return b == std::byte{0}; });
}

template <class Body> void OnThreadOfItsOwn(Body body) {
    std::thread(body).join();
}

TEST(ParserArenaTest, KeptBlocksAreReusedAndWipedOfThePage) {
    OnThreadOfItsOwn([] {
        const std::string secret = "4929-1234-5678-9012 Jane Q. Secret";
        std::string page = "<form><input name=card value=\"" + secret + "\"><p>" + secret + "</p></form>";
        for (int i = 0; i < 3000; ++i) // more than one block of the parser's nodes
            page += "<p title=\"" + secret + "\">" + std::to_string(i) + "</p>";
        PageDriver driver;
        driver.Load(page);
        ASSERT_EQ(driver.Find("card").Value(), secret);
        const std::vector<const std::byte*> first = ParserArenaTestApi::KeptBlocks();
        ASSERT_GT(first.size(), 1u);
        for (const std::byte* block : first)
            EXPECT_TRUE(AllZero(block)) << "a kept block holds what the page parsed into it";

        PageDriver again;
        again.Load(page);
        EXPECT_EQ(ParserArenaTestApi::KeptBlocks(), first)
            << "the next parse took fresh blocks instead of the kept ones";
    });
}

TEST(ParserArenaTest, ALargePageKeepsNoMoreThanTheBound) {
    OnThreadOfItsOwn([] {
        std::string page;
        for (int i = 0; i < 60000; ++i)
            page += "<b>x</b>";
        PageDriver driver;
        driver.Load(page);
        const std::vector<const std::byte*> kept = ParserArenaTestApi::KeptBlocks();
        EXPECT_EQ(kept.size(), ParserArena::kKeptBlocks);
        EXPECT_TRUE(std::all_of(kept.begin(), kept.end(), AllZero));
    });
}

} // namespace
