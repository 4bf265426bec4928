/*
 * Turns an explained dump into a tree of labels and meanings, then walks it beside llvm-readobj's
 * tree and records a test failure for each compared meaning that differs. ExpectMeaningsAgree
 * parses the dump, picks its COFF node and hands both trees to a MeaningComparison, which goes
 * through the header, the sections with their relocations, and the symbols with their section
 * definitions. The two sides write some names differently, so small helpers bring them to a common
 * form first. A mismatch does not stop the walk, and the result is the number of comparisons made.
 */
#include "support/meaning_check.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace readobj {

namespace {

struct ExplainedNode {
    std::string label;
    // Empty for a line that carries no meaning.
    std::string meaning;
    std::vector<ExplainedNode> children;

    // Matches by prefix because a label goes on after the field's name; the first match wins, and
    // null means there is none. The pointer stays good only while the tree is left unchanged.
    const ExplainedNode* ChildStarting(std::string_view start) const {
        for (const ExplainedNode& child : children) {
            if (child.label.starts_with(start))
                return &child;
        }
        return nullptr;
    }
};

// The lines as a tree; ranges are dropped, the meaning kept apart from the label.
ExplainedNode ParseExplained(const std::vector<std::string>& lines, size_t indent) {
    ExplainedNode root;
    // The chain of open nodes, root first: path[d] is the parent of a line at depth d. Adding a
    // child can move its siblings in memory, but the resize below has by then dropped them from
    // the path, so the pointers kept here stay valid.
    std::vector<ExplainedNode*> path{&root};
    for (const std::string& whole : lines) {
        std::string_view line(whole);
        line.remove_prefix(std::min(indent, line.size()));
        const size_t spaces = std::min(line.find_first_not_of(' '), line.size());
        // Two spaces make one level, and a line can sit at most one level below the previous one.
        // Four spaces after a line at depth 0 find two nodes in the path, so the depth is 1 and
        // the two extra spaces stay in the label.
        const size_t depth = std::min(spaces / 2, path.size() - 1);
        line.remove_prefix(2 * depth);
        ExplainedNode node;
        // The meaning runs to the end of the line, so it is cut off before the range is looked
        // for; a "\t@" inside a meaning is thus kept.
        if (const size_t hash = line.find("\t# "); hash != std::string_view::npos) {
            node.meaning = line.substr(hash + 3);
            line = line.substr(0, hash);
        }
        node.label = line.substr(0, line.find("\t@"));
        path.resize(depth + 1);
        path.back()->children.push_back(std::move(node));
        path.push_back(&path.back()->children.back());
    }
    return root;
}

// "IMAGE_FILE_MACHINE_AMD64 (0x8664)" -> "IMAGE_FILE_MACHINE_AMD64".
std::string NameBefore(std::string_view value) {
    // Without a " (" the whole text comes back, since npos makes substr take everything: "0x44"
    // stays "0x44".
    return std::string(value.substr(0, value.rfind(" (")));
}

// A constant and llvm-readobj's name for it compared letter for letter, case and underscores
// aside: IMAGE_SYM_CLASS_WEAK_EXTERNAL is "WeakExternal", IMAGE_COMDAT_SELECT_NODUPLICATES is
// "NoDuplicates".
std::string Letters(std::string_view text) {
    std::string letters;
    for (const char c : text) {
        if (c != '_' && c != ' ')
            letters.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return letters;
}
// The prefix has to match exactly; only the rest is compared loosely. A constant of another family
// fails even when its last words agree.
bool SameName(std::string_view constant, std::string_view prefix, std::string_view readobjName) {
    return constant.starts_with(prefix) &&
           Letters(constant.substr(prefix.size())) == Letters(readobjName);
}

// The names in a flag meaning, and the names llvm-readobj lists below "Characteristics [".
std::set<std::string> MeaningFlags(const std::string& meaning) {
    std::set<std::string> names;
    std::istringstream in(meaning);
    for (std::string name; std::getline(in, name, '|');) {
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        // "A | B | 0x10" gives {A, B}, and "none" gives the empty set, which equals what
        // ReadobjFlags returns for a scope without flags.
        if (name != "none" && !name.starts_with("0x"))
            names.insert(name);
    }
    return names;
}
// A flag line holds no ": ", so ParseReadobj leaves all of it in the key. Being a set, the result
// does not depend on the order in which flags are listed.
std::set<std::string> ReadobjFlags(const ReadobjNode& characteristics) {
    std::set<std::string> names;
    for (const ReadobjNode& flag : characteristics.children)
        names.insert(NameBefore(flag.key));
    return names;
}

class MeaningComparison {
public:
    // Both trees are kept by reference and must outlive the comparison.
    MeaningComparison(const ExplainedNode& coff, const ReadobjNode& root)
        : m_coff(coff), m_root(root) {}

    size_t Run() {
        Header();
        Sections();
        Symbols();
        return m_compared;
    }

private:
    // EXPECT_TRUE lets the test go on, and the count rises for a mismatch too: it tells how much
    // was looked at, not how much agreed.
    void Expect(bool same, const std::string& what) {
        EXPECT_TRUE(same) << what;
        ++m_compared;
    }

    void Header() {
        const ExplainedNode* header = m_coff.ChildStarting("Header");
        // Child itself reports a missing scope as a failure, whereas a node absent from the dump
        // just skips its comparisons and leaves the count lower.
        const ReadobjNode& readobj = m_root.Child("ImageFileHeader");
        if (header == nullptr)
            return;
        if (const ExplainedNode* machine = header->ChildStarting("Machine -- "))
            Expect(machine->meaning == NameBefore(readobj.Get("Machine")),
                   machine->label + " means " + machine->meaning);
        // A big object's header has no Characteristics; llvm-readobj shows it as 0.
        if (const ExplainedNode* flags = header->ChildStarting("Characteristics -- "))
            Expect(MeaningFlags(flags->meaning) == ReadobjFlags(readobj.Child("Characteristics")),
                   flags->label + " means " + flags->meaning);
    }

    void Sections() {
        const ExplainedNode* sections = m_coff.ChildStarting("Sections");
        const ReadobjNode& readobj = m_root.Child("Sections");
        if (sections == nullptr)
            return;
        // Sections are paired by position, up to the end of the shorter list.
        const size_t count = std::min(sections->children.size(), readobj.children.size());
        for (size_t i = 0; i < count; ++i) {
            const ExplainedNode& section = sections->children[i];
            if (const ExplainedNode* flags = section.ChildStarting("Characteristics -- "))
                Expect(MeaningFlags(flags->meaning) ==
                           ReadobjFlags(readobj.children[i].Child("Characteristics")),
                       section.label + " " + flags->label + " means " + flags->meaning);
            // The entries are nested under the line that gives their count. llvm-readobj numbers
            // sections from 1, hence i + 1.
            if (const ExplainedNode* entries = section.ChildStarting("NumberOfRelocations -- "))
                Relocations(i + 1, *entries);
        }
    }

    void Relocations(size_t number, const ExplainedNode& entries) {
        // The closing bracket is part of the key so that section 1 does not also match "Section
        // (10)".
        const std::string key = "Section (" + std::to_string(number) + ")";
        const ReadobjNode* listed = nullptr;
        for (const ReadobjNode& node : m_root.Child("Relocations").children) {
            if (node.key.starts_with(key))
                listed = &node;
        }
        if (listed == nullptr)
            return;
        const size_t count = std::min(entries.children.size(), listed->children.size());
        for (size_t i = 0; i < count; ++i) {
            const ExplainedNode* type = entries.children[i].ChildStarting("Type -- ");
            if (type == nullptr)
                continue;
            const std::string name = NameBefore(listed->children[i].Get("Type"));
            // Whatever llvm-readobj prints without the IMAGE_REL_ prefix, a bare number included,
            // has to read "unknown" in the dump.
            const std::string expected = name.starts_with("IMAGE_REL_") ? name : "unknown";
            Expect(type->meaning == expected, key + " entry " + std::to_string(i) + " type " +
                                                  type->label + " means " + type->meaning);
        }
    }

    void Symbols() {
        const ExplainedNode* rows = m_coff.ChildStarting("Symbols");
        if (rows == nullptr)
            return;
        // llvm-readobj lists symbols only; a symbol's record follows its predecessor's aux
        // records.
        std::vector<const ReadobjNode*> byRecord;
        for (const ReadobjNode& symbol : m_root.Child("Symbols").children) {
            // Grows by the symbol and its auxiliary records, then puts the symbol in the first new
            // slot; the others stay null. Auxiliary counts of 1, 0 and 2 give sizes 2, 3 and 6 and
            // place the symbols at 0, 2 and 3.
            byRecord.resize(byRecord.size() + 1 + U32In(symbol.Get("AuxSymbolCount")));
            byRecord[byRecord.size() - 1 - U32In(symbol.Get("AuxSymbolCount"))] = &symbol;
        }
        for (size_t row = 0; row < rows->children.size(); ++row) {
            const ExplainedNode& node = rows->children[row];
            if (!node.label.starts_with("[0x"))
                continue;
            // stoul stops at the first character that is no hex digit, so "[0x1A]" gives record
            // 26.
            const size_t record = std::stoul(node.label.substr(3), nullptr, 16);
            // A null slot belongs to an auxiliary record. The size check is needed because Symbol
            // reads children 1 to 3 unchecked.
            if (record >= byRecord.size() || byRecord[record] == nullptr ||
                node.children.size() < 4)
                continue;
            const ReadobjNode& symbol = *byRecord[record];
            Symbol(node, symbol);
            // Find instead of Child, as a symbol without a section definition is no failure. The
            // dump's side of the definition is taken from the very next row.
            if (const ReadobjNode* definition = symbol.Find("AuxSectionDef");
                definition != nullptr && row + 1 < rows->children.size())
                SectionDefinition(rows->children[row + 1], *definition, node.label);
        }
    }

    void Symbol(const ExplainedNode& node, const ReadobjNode& symbol) {
        // Fields are taken by position, so this depends on the order in which the dump lists them.
        const ExplainedNode& section = node.children[1];
        const ExplainedNode& type = node.children[2];
        const ExplainedNode& storage = node.children[3];
        Expect(section.meaning == NameBefore(symbol.Get("Section")),
               node.label + " " + section.label + " means " + section.meaning);
        const std::string base = NameBefore(symbol.Get("BaseType"));
        const std::string complex = NameBefore(symbol.Get("ComplexType"));
        // The meaning holds two constants. In "IMAGE_SYM_TYPE_NULL, IMAGE_SYM_DTYPE_FUNCTION" the
        // comma is at 19, so the second starts at 21, and they are compared with "Null" and
        // "Function". Without a comma the && stops before either substr.
        const size_t comma = type.meaning.find(", ");
        Expect(comma != std::string::npos &&
                   SameName(type.meaning.substr(0, comma), "IMAGE_SYM_TYPE_", base) &&
                   SameName(type.meaning.substr(comma + 2), "IMAGE_SYM_DTYPE_", complex),
               node.label + " " + type.label + " means " + type.meaning);
        Expect(
            SameName(storage.meaning, "IMAGE_SYM_CLASS_", NameBefore(symbol.Get("StorageClass"))),
            node.label + " " + storage.label + " means " + storage.meaning);
    }

    void SectionDefinition(const ExplainedNode& aux, const ReadobjNode& definition,
                           const std::string& symbol) {
        // HexOf writes lowercase digits without padding, so section 10 is sought as ", Number
        // 0xa,". The commas on both sides keep 0x1 from matching 0x1f.
        const std::string number = "Number 0x" + HexOf(U32In(definition.Get("Number")));
        Expect(aux.meaning.find(", " + number + ",") != std::string::npos,
               symbol + "'s section definition means " + aux.meaning + ", not " + number);
        const std::string& selection = definition.Get("Selection");
        const size_t at = aux.meaning.find("Selection ");
        // Skips the 10 characters of "Selection " and takes all that follows, so Selection has to
        // come last in the meaning. If it is absent, shown is empty and fails either test below.
        const std::string shown = at == std::string::npos ? "" : aux.meaning.substr(at + 10);
        const bool same = U32In(selection) == 0
                              ? shown == "none"
                              : SameName(shown, "IMAGE_COMDAT_SELECT_", NameBefore(selection));
        Expect(same,
               symbol + "'s section definition selects " + shown + ", llvm-readobj " + selection);
    }

    static std::string HexOf(uint32_t value) {
        std::ostringstream out;
        out << std::hex << value;
        return out.str();
    }

    const ExplainedNode& m_coff;
    const ReadobjNode& m_root;
    size_t m_compared = 0;
};

} // namespace

size_t ExpectMeaningsAgree(const std::vector<std::string>& dumpLines, size_t indent,
                           const ReadobjNode& root) {
    const ExplainedNode tree = ParseExplained(dumpLines, indent);
    const ExplainedNode* coff = tree.ChildStarting("COFF");
    if (coff == nullptr) {
        ADD_FAILURE() << "no COFF node in the dump";
        return 0;
    }
    return MeaningComparison(*coff, root).Run();
}

} // namespace readobj
