// Find over a node source: a small tree written as indented text shows the order, the wrap, the
// direction, the start and the slices; real objects and a library show that every node of a
// source is reached, those inside members never opened included, in the order the dump walks.
#include "structure/depth_first_walk.h"
#include "structure/library_structure.h"
#include "structure/tree_find.h"
#include "support/archive_bytes.h"
#include "support/coff_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

using namespace structure;
using namespace testing_coff;

namespace {

// A tree given as lines of labels, one space of indent per level; node n is line n (from 1).
class TextTree final : public NodeSource {
public:
    explicit TextTree(const std::vector<std::string>& lines) {
        std::vector<NodeId> open{kRootNode};
        m_children[kRootNode] = {};
        for (const std::string& line : lines) {
            const size_t depth = line.find_first_not_of(' ');
            open.resize(depth + 1);
            const NodeId node = m_labels.size() + 1;
            m_labels.push_back(line.substr(depth));
            m_parents.push_back(open.back());
            m_children[open.back()].push_back(node);
            open.push_back(node);
        }
    }
    bool IsValid(NodeId item) const override { return item >= 1 && item <= m_labels.size(); }
    uint32_t ChildCount(NodeId item) const override {
        const auto found = m_children.find(item);
        return found == m_children.end() ? 0 : static_cast<uint32_t>(found->second.size());
    }
    NodeId Child(NodeId item, uint32_t row) const override {
        return row < ChildCount(item) ? m_children.at(item)[row] : kNoItem;
    }
    NodeId Parent(NodeId item) const override { return IsValid(item) ? m_parents[item - 1] : 0; }
    uint32_t Row(NodeId item) const override {
        const auto& siblings = m_children.at(Parent(item));
        return static_cast<uint32_t>(std::find(siblings.begin(), siblings.end(), item) -
                                     siblings.begin());
    }
    std::string_view FormatLabel(NodeId item, LabelBuffer& label) const override {
        return label.Clear().Text(IsValid(item) ? m_labels[item - 1] : "").View();
    }

private:
    std::vector<std::string> m_labels;
    std::vector<NodeId> m_parents;
    std::map<NodeId, std::vector<NodeId>> m_children;
};

// Lines 1 to 9; "x" marks the labels the cases look for.
const TextTree kTree({
    "Root x1",   // 1
    " A",        // 2
    "  AA X2",   // 3
    "  AB",      // 4
    " B x3",     // 5
    "  BA",      // 6
    "   BAA x4", // 7
    "Other",     // 8
    " Last x5",  // 9
});

NodeId Find(const NodeSource& tree, const std::string& text, NodeId from, FindDirection direction,
            bool includeFrom) {
    TreeFind find(tree);
    find.Start(text, from, direction, includeFrom);
    // One node per slice, so that resuming is exercised on every step.
    while (find.Continue(1) == TreeFind::State::kRunning) {
    }
    return find.GetState() == TreeFind::State::kFound ? find.Match() : kNoItem;
}

TEST(TreeFindTest, OrderDirectionWrapAndStart) {
    constexpr auto kForward = FindDirection::kForward;
    constexpr auto kBackward = FindDirection::kBackward;
    struct Case {
        const char* text;
        NodeId from;
        FindDirection direction;
        bool includeFrom;
        NodeId expected;
    } const cases[] = {
        {"x", kNoItem, kForward, true, 1},  // nothing selected: from the first node
        {"x", kNoItem, kBackward, true, 9}, // ... or, backwards, the last
        {"x", 1, kForward, true, 1},        // typing keeps a node that still matches
        {"x", 1, kForward, false, 3},       // next: after it, case-insensitive
        {"x", 3, kForward, false, 5},       // from inside a subtree, onto its parent's sibling
        {"x", 5, kForward, false, 7},       // into the children of a node
        {"x", 9, kForward, false, 1},       // past the end: wraps to the first
        {"x", 9, kBackward, false, 7},      // back: the deepest last node before it
        {"x", 7, kBackward, false, 5},      // up to the parent
        {"x", 1, kBackward, false, 9},      // before the first: wraps to the last
        {"x3", 5, kForward, false, 5},      // the only match: found again at the end of the round
        {"x3", 5, kBackward, false, 5},     // the same backwards
        {"x3", 6, kForward, true, 5},       // before the start, after wrapping
        {"baa", 2, kForward, true, 7},      // lower-case text, upper-case label
        {"AB", 1, kForward, true, 4},       // upper-case text
        {"Other x", 1, kForward, true, kNoItem},          // a text no label holds
        {"", 1, kForward, true, kNoItem},                 // an empty text finds nothing
        {"Last x5 and more", 1, kForward, true, kNoItem}, // longer than any label
        {"x", 0xDEAD, kForward, false, 1},                // an invalid start is no start
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(kTree, c.text, c.from, c.direction, c.includeFrom), c.expected)
            << "\"" << c.text << "\" from " << c.from;
}

TEST(TreeFindTest, EmptyTreeFindsNothing) {
    const TextTree empty({});
    EXPECT_EQ(Find(empty, "a", kNoItem, FindDirection::kForward, true), kNoItem);
}

// A search with a budget below the nodes it needs stops and resumes where it stopped; cancelled,
// it reports nothing.
TEST(TreeFindTest, SlicesProgressAndCancel) {
    TreeFind find(kTree);
    find.Start("x5", 1, FindDirection::kForward, true);
    EXPECT_EQ(find.Continue(3), TreeFind::State::kRunning);
    const double halfway = find.Progress();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1);
    EXPECT_EQ(find.Continue(100), TreeFind::State::kFound);
    EXPECT_EQ(find.Match(), 9u);

    find.Start("none", 1, FindDirection::kForward, true);
    EXPECT_EQ(find.Continue(2), TreeFind::State::kRunning);
    find.Cancel();
    EXPECT_FALSE(find.IsRunning());
    EXPECT_EQ(find.Continue(100), TreeFind::State::kIdle);

    find.Start("none", 1, FindDirection::kForward, true);
    EXPECT_EQ(find.Continue(100), TreeFind::State::kNotFound);
    EXPECT_EQ(find.Progress(), 1);
}

// Every node whose label holds `text`, in the order the dump's walk visits them.
std::vector<NodeId> MatchesInDumpOrder(const NodeSource& source, const std::string& text) {
    std::vector<NodeId> matches;
    LabelBuffer label;
    const auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    WalkDepthFirst<16>(source, [&](NodeId item, size_t) {
        if (lower(std::string(source.FormatLabel(item, label))).find(lower(text)) !=
            std::string::npos)
            matches.push_back(item);
        return true;
    });
    return matches;
}

// Next from each match reaches the following one and wraps to the first; previous walks them
// back.
void ExpectRoundTrip(const NodeSource& source, const std::string& text, size_t atLeast) {
    const std::vector<NodeId> expected = MatchesInDumpOrder(source, text);
    ASSERT_GE(expected.size(), atLeast) << text;
    for (size_t i = 0; i < expected.size(); ++i) {
        const NodeId next = expected[(i + 1) % expected.size()];
        const NodeId previous = expected[(i + expected.size() - 1) % expected.size()];
        EXPECT_EQ(Find(source, text, expected[i], FindDirection::kForward, false), next) << text;
        EXPECT_EQ(Find(source, text, expected[i], FindDirection::kBackward, false), previous)
            << text;
    }
}

Bytes TwoSectionObject(const std::string& symbol) {
    CoffBuilder b;
    b.sections = {{".text", 0, 0, {0xC3, 0x90}, {{0, 0, 4}, {1, 1, 4}}, 0x60000020},
                  {".data", 0, 0, {1, 2, 3, 4}, {{0, 1, 1}}, 0xC0000040}};
    b.symbols = {{symbol, 0, 1, 0x20, 2, {}}, {"a_long_symbol_name", 0, 2, 0, 2, {}}};
    return b.Build();
}

TEST(TreeFindTest, ObjectNodesInDisplayOrder) {
    const Bytes bytes = TwoSectionObject("main");
    CoffStructure object;
    object.Open(ViewOf(bytes));
    for (const char* text : {"main", "SYMBOL", "0x", "relocation", "characteristics"})
        ExpectRoundTrip(object, text, 1);
}

// The inner nodes of members never asked for are searched; a symbol that only the last member
// defines is found from the top.
TEST(TreeFindTest, LibraryMembersNeverOpened) {
    const Bytes first = TwoSectionObject("alpha");
    const Bytes last = TwoSectionObject("omega");
    const std::string bytes =
        "!<arch>\n" + testing_archive::Member("a.obj/", std::string(first.begin(), first.end())) +
        testing_archive::Member("b.obj/", std::string(last.begin(), last.end()));
    LibraryStructure library;
    library.Open(
        {reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size())});
    const NodeId found = Find(library, "OMEGA", kNoItem, FindDirection::kForward, true);
    ASSERT_NE(found, kNoItem);
    LabelBuffer label;
    EXPECT_NE(std::string(library.FormatLabel(found, label)).find("omega"), std::string::npos);
    NodeId member = found;
    while (LibraryItems::IsInner(member))
        member = library.Parent(member);
    EXPECT_EQ(member, LibraryItems::Outer(LibraryNodeKind::Member, 1));

    LibraryStructure fresh;
    fresh.Open(
        {reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size())});
    for (const char* text : {"omega", "alpha", "header", ".text"})
        ExpectRoundTrip(fresh, text, 2);
}

// More members than the library keeps open: a walk over all of them closes the first ones, which
// answer as before when asked again.
TEST(TreeFindTest, WalkOverManyMembersReopensTheFirst) {
    const Bytes object = TwoSectionObject("common");
    const Bytes last = TwoSectionObject("omega");
    std::string bytes = "!<arch>\n";
    for (int member = 0; member < 1100; ++member)
        bytes += testing_archive::Member("m.obj/", std::string(object.begin(), object.end()));
    bytes += testing_archive::Member("z.obj/", std::string(last.begin(), last.end()));
    LibraryStructure library;
    library.Open(
        {reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size())});
    const NodeId first = Find(library, "common", kNoItem, FindDirection::kForward, true);
    ASSERT_NE(first, kNoItem);
    LabelBuffer label;
    const std::string firstLabel(library.FormatLabel(first, label));
    const NodeId firstParent = library.Parent(first);

    const NodeId omega = Find(library, "omega", first, FindDirection::kForward, false);
    ASSERT_NE(omega, kNoItem);
    EXPECT_EQ(Find(library, "common", omega, FindDirection::kForward, false), first);
    EXPECT_TRUE(library.IsValid(first));
    EXPECT_EQ(library.FormatLabel(first, label), firstLabel);
    EXPECT_EQ(library.Parent(first), firstParent);
}

} // namespace
