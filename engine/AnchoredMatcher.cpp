#include "engine/AnchoredMatcher.h"

#include <algorithm>
#include <stdexcept>

namespace ovra {

AnchoredMatcher::AnchoredMatcher(std::string_view anchor, const NameTrie& trie) : m_anchor(anchor), m_trie(trie) {
    if (anchor.empty())
        throw std::invalid_argument("a name matcher needs an anchor");
    for (std::size_t k = 1; k < anchor.size(); ++k)
        if (anchor.substr(0, k) == anchor.substr(anchor.size() - k))
            throw std::invalid_argument("the anchor \"" + m_anchor + "\" overlaps itself");

    // The links of the stretches of names that hold the anchor: a node's link is where a walk over its name's
    // text alone (without the anchor in front) stands, and a stretch's walk starts where its parent's link
    // stands. The walks go by depth, all stretches a character at a time, so that every link a walk follows
    // is of a shallower node, made in an earlier round.
    struct Pending {
        std::uint32_t stretch;
        NameTrie::Stretch of;
        Walk walk;
    };
    std::vector<Pending> pending;
    for (std::uint32_t s = 0; s < trie.StretchCount(); ++s)
        if (const NameTrie::Stretch stretch = trie.StretchAt(s); stretch.name.find(anchor) != std::string_view::npos)
            pending.push_back({s, stretch, {}});
    if (pending.empty())
        return;
    m_fail.assign(trie.NodeCount(), kNone);
    m_output.assign(trie.NodeCount(), kNone);
    std::sort(pending.begin(), pending.end(),
              [](const Pending& a, const Pending& b) { return a.of.start < b.of.start; });
    std::vector<Pending> active;
    std::size_t next = 0;
    for (std::size_t depth = 1; next < pending.size() || !active.empty(); ++depth) {
        std::erase_if(active, [depth](const Pending& p) { return p.of.name.size() < depth; });
        for (; next < pending.size() && pending[next].of.start + 1 == depth; ++next) {
            Pending& p = active.emplace_back(pending[next]);
            if ((p.walk.walking = m_fail[p.of.parentId] != kNone))
                p.walk.node = trie.NodeOf(m_fail[p.of.parentId]);
        }
        for (Pending& p : active) {
            Step(p.walk, p.of.name, depth - 1);
            if (!p.walk.walking)
                continue;
            const std::uint32_t id = trie.Id(trie.StretchNode(p.stretch, depth));
            const std::uint32_t link = trie.Id(p.walk.node);
            m_fail[id] = link;
            if (trie.NameAt(p.walk.node) < 0)
                m_output[id] = m_output[link];
            else
                m_output[id] = p.walk.node == NameTrie::Root() ? kRootName : p.walk.node.run;
        }
    }
}

void AnchoredMatcher::Step(Walk& walk, std::string_view text, std::size_t i) const {
    const auto c = static_cast<unsigned char>(text[i]);
    if (walk.walking) {
        for (;;) {
            if (const NameTrie::Node child = m_trie.Child(walk.node, c); child.Valid()) {
                walk.node = child;
                return;
            }
            const std::uint32_t link = m_fail.empty() ? kNone : m_fail[m_trie.Id(walk.node)];
            if (link == kNone)
                break;
            walk.node = m_trie.NodeOf(link);
        }
        walk.walking = false;
    }
    const std::size_t a = m_anchor.size();
    if (i + 1 >= a && text[i] == m_anchor.back() && text.compare(i + 1 - a, a, m_anchor) == 0)
        walk = {true, NameTrie::Root()};
}

void AnchoredMatcher::Report(NameTrie::Node node, std::string_view text, std::size_t end, const Followers& followers,
                             std::vector<Occurrence>& found) const {
    const std::int32_t name = m_trie.NameAt(node);
    std::uint32_t further = m_output.empty() ? kNone : m_output[m_trie.Id(node)];
    if ((name < 0 && further == kNone) || end >= text.size() || !followers[static_cast<unsigned char>(text[end])])
        return;
    const std::size_t a = m_anchor.size();
    if (name >= 0)
        found.push_back({static_cast<std::uint32_t>(name), end - m_trie.Depth(node) - a});
    for (; further != kNone; further = m_output[m_trie.Id(NameEnd(further))]) {
        const NameTrie::Node ends = NameEnd(further);
        found.push_back({static_cast<std::uint32_t>(m_trie.NameAt(ends)), end - m_trie.Depth(ends) - a});
    }
}

void AnchoredMatcher::Scan(std::string_view text, const Followers& followers, std::vector<Occurrence>& found) const {
    const std::size_t a = m_anchor.size();
    Walk walk;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!walk.walking) {
            // Nothing is under way: straight on to the next anchor.
            const std::size_t at = text.find(m_anchor, i);
            if (at == std::string_view::npos)
                return;
            i = at + a;
            walk = {true, NameTrie::Root()};
            Report(walk.node, text, i, followers, found);
            continue;
        }
        // Without links, no name ends inside a stretch: the walk takes it whole.
        if (m_fail.empty()) {
            const std::size_t from = i;
            walk.node = m_trie.FollowStretch(walk.node, text, i);
            if (i != from && m_trie.NameAt(walk.node) >= 0)
                Report(walk.node, text, i, followers, found);
            if (i == text.size())
                break;
        }
        // Mostly the walk goes on down the trie; only where it does not are links followed.
        if (const NameTrie::Node child = m_trie.Child(walk.node, static_cast<unsigned char>(text[i])); child.Valid())
            walk.node = child;
        else
            Step(walk, text, i);
        ++i;
        if (!walk.walking) // the next anchor may have begun in the characters the walk took
            i = i >= a ? i - (a - 1) : 0;
        else if (m_trie.NameAt(walk.node) >= 0 || (!m_output.empty() && m_output[m_trie.Id(walk.node)] != kNone))
            Report(walk.node, text, i, followers, found);
    }
}

} // namespace ovra
