#pragma once
// The HTML parser's memory for one parse (internal to the page model): pieces are cut from blocks that are all
// let go together once the tree is copied, since the parser's own clean-up walks its tree recursively, which a
// deeply nested page would overflow, and one release of a few blocks is cheaper than freeing every node.
//
// Blocks of the usual size stay with the thread for its next parse (up to kKeptBlocks of them), so that a page
// costs no fresh memory from the system each time. They hold page text while the parser runs, so the part of
// each that was given out is wiped when the parse lets them go: no page's text outlives its parse in them.

#include <cstddef>
#include <memory>
#include <vector>

namespace ovra::detail {

class ParserArenaTestApi;

class ParserArena {
public:
    static constexpr std::size_t kBlock = 256 * 1024;
    static constexpr std::size_t kKeptBlocks = 16;

    ParserArena();
    ~ParserArena();
    ParserArena(const ParserArena&) = delete;
    ParserArena& operator=(const ParserArena&) = delete;

    // The parser's allocator and deallocator, `self` being the arena.
    static void* Allocate(void* self, std::size_t size);
    static void Free(void* self, void* piece);

private:
    friend class ParserArenaTestApi;

    // The blocks the calling thread keeps for its next parse.
    [[nodiscard]] static const std::vector<std::unique_ptr<std::byte[]>>& KeptBlocks();

    void* Take(std::size_t size);

    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t used = 0;
    };
    std::vector<Block> m_blocks;                       // of kBlock bytes, the last one being filled
    std::vector<std::unique_ptr<std::byte[]>> m_spare; // kept blocks not needed yet
    std::vector<std::unique_ptr<std::byte[]>> m_large; // a piece larger than a quarter block each
};

} // namespace ovra::detail
