#include "engine/NameTrie.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <tuple>

namespace ovra {

NameTrie::NameTrie(const std::vector<std::string>& names) {
    std::fill(std::begin(m_rootChild), std::end(m_rootChild), kNoRun);
    if (names.size() >= std::numeric_limits<std::int32_t>::max())
        throw std::length_error("too many names for a name trie");
    // In sorted order each name shares with the one before it exactly its path down to where they part, and no
    // earlier name goes on from there with its next character; so it adds one stretch from there on. Of equal
    // names the first index comes first.
    std::vector<std::uint32_t> order(names.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&names](std::uint32_t a, std::uint32_t b) { return std::tie(names[a], a) < std::tie(names[b], b); });
    std::vector<std::uint32_t> path{0}; // the numbers of the previous name's nodes, by depth
    const std::string* previous = nullptr;
    std::uint64_t nodes = 1;
    for (const std::uint32_t n : order) {
        const std::string& name = names[n];
        if (previous && *previous == name)
            continue;
        previous = &name;
        if (name.empty()) {
            m_emptyName = static_cast<std::int32_t>(n);
            continue;
        }
        std::size_t shared = 0;
        if (!m_runs.empty()) {
            const std::string& before = names[m_runs.back().name];
            shared = static_cast<std::size_t>(
                std::mismatch(before.begin(), before.end(), name.begin(), name.end()).first - before.begin());
        }
        if (nodes + name.size() - shared >= kRoot)
            throw std::length_error("names too long for a name trie");
        const auto run = static_cast<std::uint32_t>(m_runs.size());
        const auto first = static_cast<std::uint32_t>(nodes);
        m_runs.push_back({name.data() + shared, static_cast<std::uint32_t>(name.size() - shared),
                          static_cast<std::uint32_t>(shared), first, n, path[shared]});
        if (shared == 0)
            m_rootChild[static_cast<unsigned char>(name[0])] = run;
        else
            m_branches.push_back({path[shared], static_cast<unsigned char>(name[shared]), run});
        path.resize(shared + 1);
        for (std::uint32_t i = 0; i < name.size() - shared; ++i)
            path.push_back(first + i);
        nodes += name.size() - shared;
    }
    m_nodeCount = static_cast<std::uint32_t>(nodes);
    std::sort(m_branches.begin(), m_branches.end(),
              [](const Branch& a, const Branch& b) { return std::tie(a.parentId, a.c) < std::tie(b.parentId, b.c); });
    // A stretch's nodes are numbered one after the other, so the branches off them stand together.
    const auto firstAtOrAfter = [this](std::uint32_t id) {
        return static_cast<std::uint32_t>(std::partition_point(m_branches.begin(), m_branches.end(),
                                                               [id](const Branch& b) { return b.parentId < id; }) -
                                          m_branches.begin());
    };
    for (Run& run : m_runs) {
        run.branches = firstAtOrAfter(run.firstId);
        run.branchesEnd = firstAtOrAfter(run.firstId + run.length);
    }
}

NameTrie::Node NameTrie::NodeOf(std::uint32_t id) const {
    if (id == 0)
        return Root();
    // The stretches are numbered in the order of their nodes' numbers.
    const auto run =
        std::partition_point(m_runs.begin(), m_runs.end(), [id](const Run& r) { return r.firstId + r.length <= id; });
    return {static_cast<std::uint32_t>(run - m_runs.begin()), id - run->firstId};
}

std::int32_t NameTrie::Find(std::string_view name) const {
    Node node = Root();
    for (const char c : name)
        if (!(node = Child(node, static_cast<unsigned char>(c))).Valid())
            return -1;
    return NameAt(node);
}

} // namespace ovra
