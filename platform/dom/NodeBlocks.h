#pragma once
// Storage for the nodes of one page tree (internal to the page model): nodes are made in blocks, so that a
// page of thousands of nodes costs few allocations, and a node never moves once made.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace ovra::detail {

template <class T> class NodeBlocks {
public:
    NodeBlocks() = default;
    NodeBlocks(NodeBlocks&& other) noexcept
        : m_blocks(std::move(other.m_blocks)), m_usedInLast(std::exchange(other.m_usedInLast, kBlock)) {}
    NodeBlocks& operator=(NodeBlocks&& other) noexcept {
        if (this != &other) {
            Clear();
            m_blocks = std::move(other.m_blocks);
            m_usedInLast = std::exchange(other.m_usedInLast, kBlock);
        }
        return *this;
    }
    NodeBlocks(const NodeBlocks&) = delete;
    NodeBlocks& operator=(const NodeBlocks&) = delete;
    ~NodeBlocks() { Clear(); }

    template <class... Args> T& Emplace(Args&&... args) {
        if (m_usedInLast == kBlock) {
            m_blocks.push_back(std::allocator<T>().allocate(kBlock));
            m_usedInLast = 0;
        }
        T* node = ::new (static_cast<void*>(m_blocks.back() + m_usedInLast)) T(std::forward<Args>(args)...);
        ++m_usedInLast;
        return *node;
    }

private:
    static constexpr std::size_t kBlock = 256;

    void Clear() {
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            const std::size_t used = b + 1 == m_blocks.size() ? m_usedInLast : kBlock;
            for (std::size_t i = 0; i < used; ++i)
                m_blocks[b][i].~T();
            std::allocator<T>().deallocate(m_blocks[b], kBlock);
        }
        m_blocks.clear();
        m_usedInLast = kBlock;
    }

    std::vector<T*> m_blocks;
    std::size_t m_usedInLast = kBlock;
};

} // namespace ovra::detail
