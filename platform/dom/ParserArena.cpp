#include "platform/dom/ParserArena.h"

#include <cstring>
#include <utility>

namespace ovra::detail {

namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);

std::vector<std::unique_ptr<std::byte[]>>& ThreadBlocks() {
    thread_local std::vector<std::unique_ptr<std::byte[]>> kept;
    return kept;
}

} // namespace

ParserArena::ParserArena() : m_spare(std::exchange(ThreadBlocks(), {})) {}

ParserArena::~ParserArena() {
    auto& kept = ThreadBlocks();
    // Only the blocks that stay are wiped; the rest are freed.
    for (std::size_t b = 0; b < m_blocks.size() && m_spare.size() < kKeptBlocks; ++b) {
        std::memset(m_blocks[b].bytes.get(), 0, m_blocks[b].used);
        m_spare.push_back(std::move(m_blocks[b].bytes));
    }
    // An arena made while another one held the thread's blocks leaves them be.
    if (kept.empty())
        kept = std::move(m_spare);
}

void* ParserArena::Allocate(void* self, std::size_t size) {
    return static_cast<ParserArena*>(self)->Take(size);
}

void ParserArena::Free(void*, void*) {} // everything goes with the arena

const std::vector<std::unique_ptr<std::byte[]>>& ParserArena::KeptBlocks() {
    return ThreadBlocks();
}

void* ParserArena::Take(std::size_t size) {
    size = (size + kAlign - 1) / kAlign * kAlign;
    if (size > kBlock / 4) // a large piece (a huge text) gets a block of its own
        return m_large.emplace_back(std::make_unique_for_overwrite<std::byte[]>(size)).get();
    if (m_blocks.empty() || m_blocks.back().used + size > kBlock) {
        std::unique_ptr<std::byte[]> bytes;
        if (!m_spare.empty()) {
            bytes = std::move(m_spare.back());
            m_spare.pop_back();
        } else if (m_blocks.size() < kKeptBlocks) {
            bytes = std::make_unique<std::byte[]>(kBlock); // may be kept: zeroed, so that it holds nothing older
        } else {
            bytes = std::make_unique_for_overwrite<std::byte[]>(kBlock);
        }
        m_blocks.push_back({std::move(bytes), 0});
    }
    Block& block = m_blocks.back();
    void* piece = block.bytes.get() + block.used;
    block.used += size;
    return piece;
}

} // namespace ovra::detail
