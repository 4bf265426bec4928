// Libraries dumped by the program, checked against LLVM's tools: the members and their order
// against `llvm-ar t`, where each member's data lie against `llvm-ar tO`, each object member's
// subtree against the dump of that member extracted with `llvm-ar x` (its ranges moved to where it
// lies), each object's file header against llvm-readobj, and the symbol index against
// `llvm-nm --print-armap`. The libraries are the mingw-w64
// runtime's (GNU ar archives of GCC objects and of dlltool import members, installed by the test
// command) and those written at test time by tests/data/make-libraries.sh.
#include "document/coff_document.h"
#include "document/document_dump.h"
#include "support/meaning_check.h"
#include "support/readobj_view.h"
#include "support/run_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace coff;
using namespace document;
using namespace structure;

namespace fs = std::filesystem;

namespace {

using testing_process::Quote;
using testing_process::RunCommand;

const fs::path kMingwLibraries = "/usr/x86_64-w64-mingw32/lib";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Hex(uint64_t value) {
    std::ostringstream out;
    out << std::hex << value;
    return out.str();
}

// One member as the dump lists it: its label's name, and its lines (its own first).
struct DumpedMember {
    std::string name;
    std::vector<std::string> lines;
};

// The members below "Archive" in a dump, with the members' "[0x<i>] " checked to count from 0.
std::vector<DumpedMember> MembersOf(const std::string& dump) {
    std::vector<DumpedMember> members;
    for (const std::string& line : Lines(dump)) {
        if (line.starts_with("  [0x")) {
            const std::string index = "  [0x" + Hex(members.size()) + "] \"";
            EXPECT_TRUE(line.starts_with(index)) << line;
            const size_t end = line.find_last_of('"');
            members.push_back({line.substr(index.size(), end - index.size()), {}});
        }
        if (!members.empty())
            members.back().lines.push_back(line);
    }
    return members;
}

bool IsIndexOrLongNames(const DumpedMember& member) {
    return member.name == "/" || member.name == "/SYM64/" || member.name == "//";
}

// The object's own dump as it appears inside a library: two levels deeper, ranges moved.
std::vector<std::string> Nested(const std::string& dump, uint64_t offset) {
    std::vector<std::string> nested;
    for (std::string line : Lines(dump)) {
        line = "    " + line;
        if (const size_t at = line.find("\t@0x"); at != std::string::npos) {
            const size_t plus = line.find('+', at);
            const uint64_t first = std::stoull(line.substr(at + 4, plus - at - 4), nullptr, 16);
            line = line.substr(0, at) + "\t@0x" + Hex((first + offset) & 0xFFFF'FFFF) +
                   line.substr(plus);
        }
        nested.push_back(line);
    }
    return nested;
}

std::string DumpOf(const fs::path& file, bool& accepted) {
    CoffDocument document;
    EXPECT_EQ(document.Open(file.c_str()).result, ImageReadResult::Read) << file;
    accepted = document.IsAccepted() && !document.IsLibrary();
    std::string dump;
    AppendDocumentDump(document, {.ranges = true}, dump);
    return dump;
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tarnwick-library-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

struct Library {
    fs::path path;
    bool thin = false;
};

std::vector<Library> Libraries() {
    std::vector<Library> libraries{{kMingwLibraries / "libmingwex.a"},
                                   {kMingwLibraries / "libkernel32.a"}};
    for (const char* name :
         {"llvm-lib.lib", "llvm-lib-ms.lib", "llvm-dlltool.lib", "lld-link.lib", "lld-link-ms.lib",
          "gnu-ar.a", "gnu-ar-longname.a", "stamped.lib", "sym64.a", "machines.lib"})
        libraries.push_back({fs::path(TARNWICK_LIBRARIES) / name});
    libraries.push_back({fs::path(TARNWICK_LIBRARIES) / "thin.a", true});
    return libraries;
}

void PrintTo(const Library& library, std::ostream* out) {
    *out << library.path;
}

std::string TestName(const ::testing::TestParamInfo<Library>& info) {
    std::string name;
    for (char c : info.param.path.filename().string())
        name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return name;
}

class LibraryCompareTest : public ::testing::TestWithParam<Library> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(Path())) << Path() << ": run the test command, which makes it";
        const auto dump =
            RunCommand(std::string(TARNWICK_BINARY) + " --dump --ranges " + Quote(Path()));
        ASSERT_EQ(dump.status, 0) << dump.err;
        m_members = MembersOf(dump.out);
        ASSERT_FALSE(m_members.empty());
    }
    const fs::path& Path() const { return GetParam().path; }
    // The members llvm-ar lists: all but the symbol index and the long names.
    std::vector<const DumpedMember*> ListedMembers() const {
        std::vector<const DumpedMember*> listed;
        for (const DumpedMember& member : m_members) {
            if (!IsIndexOrLongNames(member))
                listed.push_back(&member);
        }
        return listed;
    }

    std::vector<DumpedMember> m_members;
};

TEST_P(LibraryCompareTest, MembersAndTheirOrderAreLlvmArs) {
    // From the library's folder, where a thin archive's member paths start.
    const auto ar = RunCommand("cd " + Quote(Path().parent_path()) + " && llvm-ar t " +
                               Quote(Path().filename()));
    ASSERT_EQ(ar.status, 0) << ar.err;
    std::vector<std::string> shown;
    for (const DumpedMember* member : ListedMembers())
        shown.push_back(member->name);
    EXPECT_EQ(shown, Lines(ar.out));
}

TEST_P(LibraryCompareTest, ObjectMembersAreTheirOwnDumpWhereLlvmArPutsThem) {
    if (GetParam().thin) {
        // A thin archive holds no member data: members show their headers only.
        for (const DumpedMember* member : ListedMembers())
            EXPECT_EQ(member->lines.size(), 9u) << member->name;
        return;
    }
    const auto offsets = RunCommand("llvm-ar tO " + Quote(Path()));
    ASSERT_EQ(offsets.status, 0) << offsets.err;
    const std::vector<std::string> offsetLines = Lines(offsets.out);
    const std::vector<const DumpedMember*> listed = ListedMembers();
    ASSERT_EQ(offsetLines.size(), listed.size());

    const TempDir scratch;
    const auto extract =
        RunCommand("cd " + Quote(scratch.Path()) + " && llvm-ar x " + Quote(fs::absolute(Path())));
    ASSERT_EQ(extract.status, 0) << extract.err;
    // Extraction keeps the last of members that share a name: only that one is compared.
    std::map<std::string, size_t> last;
    for (size_t i = 0; i < listed.size(); ++i)
        last[listed[i]->name] = i;

    size_t objects = 0;
    for (size_t i = 0; i < listed.size(); ++i) {
        const DumpedMember& member = *listed[i];
        SCOPED_TRACE(member.name);
        ASSERT_GE(member.lines.size(), 10u) << "the member, its header and its seven fields";
        const uint64_t offset =
            std::stoull(offsetLines[i].substr(offsetLines[i].rfind(' ') + 1), nullptr, 16);
        const std::string& content = member.lines[9];
        EXPECT_TRUE(content.starts_with("    COFF\t@0x" + Hex(offset) + "+") ||
                    content.starts_with("    Data\t@0x" + Hex(offset) + "+"))
            << content;
        if (last[member.name] != i)
            continue;
        bool accepted = false;
        const std::string alone = DumpOf(scratch.Path() / member.name, accepted);
        EXPECT_EQ(content.starts_with("    COFF"), accepted) << "shown as an object on its own";
        if (!accepted)
            continue;
        ++objects;
        const std::vector<std::string> subtree(member.lines.begin() + 9, member.lines.end());
        EXPECT_EQ(subtree, Nested(alone, offset));
    }
    EXPECT_GT(objects, 0u);
}

// llvm-readobj of a library: one "File: library(member)" block per member, each with what
// `options` ask for.
std::vector<readobj::ReadobjNode> ReadobjMembers(const fs::path& library,
                                                 const std::string& options = "--file-headers") {
    const auto readobj = RunCommand("llvm-readobj " + options + " " + Quote(library));
    EXPECT_EQ(readobj.status, 0) << readobj.err;
    std::vector<readobj::ReadobjNode> members;
    std::string block;
    for (const std::string& line : Lines(readobj.out + "\nFile: end\n")) {
        if (line.starts_with("File: ") && block.starts_with("File: ")) {
            members.push_back(readobj::ParseReadobj(block));
            block.clear();
        }
        if (line.starts_with("File: ") || !block.empty())
            block += line + "\n";
    }
    return members;
}

// The value after " -- 0x" in a header field's label, and the label's start.
uint64_t ValueIn(const std::string& line, const std::string& field) {
    const std::string start = "        " + field + " -- 0x";
    EXPECT_TRUE(line.starts_with(start)) << line << " is not " << field;
    return std::stoull(line.substr(start.size()), nullptr, 16);
}

TEST_P(LibraryCompareTest, ObjectHeadersAreLlvmReadobjs) {
    if (GetParam().thin)
        GTEST_SKIP() << "llvm-readobj reads the members' own files";
    const std::vector<readobj::ReadobjNode> readobj = ReadobjMembers(Path());
    const std::vector<const DumpedMember*> listed = ListedMembers();
    ASSERT_EQ(readobj.size(), listed.size());
    size_t compared = 0;
    for (size_t i = 0; i < listed.size(); ++i) {
        const DumpedMember& member = *listed[i];
        SCOPED_TRACE(member.name);
        const readobj::ReadobjNode* header = readobj[i].Find("ImageFileHeader");
        // Ordinary objects: the file header is the COFF node's first child, seven fields.
        if (header == nullptr || member.lines.size() < 18 ||
            !member.lines[9].starts_with("    COFF") ||
            !member.lines[11].starts_with("        Machine -- "))
            continue;
        ++compared;
        EXPECT_EQ(ValueIn(member.lines[11], "Machine"), readobj::U32In(header->Get("Machine")));
        EXPECT_EQ(ValueIn(member.lines[12], "NumberOfSections"),
                  readobj::U32In(header->Get("SectionCount")));
        EXPECT_EQ(ValueIn(member.lines[13], "TimeDateStamp"),
                  readobj::U32In(header->Get("TimeDateStamp")));
        EXPECT_EQ(ValueIn(member.lines[14], "PointerToSymbolTable"),
                  readobj::U32In(header->Get("PointerToSymbolTable")));
        EXPECT_EQ(ValueIn(member.lines[15], "NumberOfSymbols"),
                  readobj::U32In(header->Get("SymbolCount")));
        EXPECT_EQ(ValueIn(member.lines[16], "SizeOfOptionalHeader"),
                  readobj::U32In(header->Get("OptionalHeaderSize")));
        EXPECT_EQ(ValueIn(member.lines[17], "Characteristics"),
                  readobj::U32In(header->Get("Characteristics")));
    }
    const bool importOnly = Path().filename() == "llvm-dlltool.lib" ||
                            Path().filename().string().starts_with("lld-link");
    if (!importOnly) {
        EXPECT_GT(compared, 0u);
    }
}

// "2022-12-14 19:07:33 UTC" as `llvm-ar tv` writes a date in UTC: "Dec 14 19:07 2022".
std::string ArDate(const std::string& meaning) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (meaning.size() != 23)
        return meaning;
    const int month = std::stoi(meaning.substr(5, 2));
    const int day = std::stoi(meaning.substr(8, 2));
    char text[32];
    std::snprintf(text, sizeof text, "%s %2d %s %s", kMonths[(month - 1) % 12], day,
                  meaning.substr(11, 5).c_str(), meaning.substr(0, 4).c_str());
    return text;
}

// What --explain says: each object member's values as llvm-readobj names them, and each
// member's mode and date as `llvm-ar tv` prints them.
TEST_P(LibraryCompareTest, MeaningsAreLlvmReadobjsAndLlvmArs) {
    const auto explained =
        RunCommand(std::string(TARNWICK_BINARY) + " --dump --explain " + Quote(Path()));
    ASSERT_EQ(explained.status, 0) << explained.err;
    std::vector<DumpedMember> members = MembersOf(explained.out);
    std::vector<const DumpedMember*> listed;
    for (const DumpedMember& member : members) {
        if (!IsIndexOrLongNames(member))
            listed.push_back(&member);
    }
    const auto ar = RunCommand("cd " + Quote(Path().parent_path()) + " && TZ=UTC llvm-ar tv " +
                               Quote(Path().filename()));
    ASSERT_EQ(ar.status, 0) << ar.err;
    const std::vector<std::string> arLines = Lines(ar.out);
    ASSERT_EQ(arLines.size(), listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        const std::vector<std::string>& lines = listed[i]->lines;
        SCOPED_TRACE(listed[i]->name);
        ASSERT_GE(lines.size(), 9u);
        const std::string mode = lines[6].substr(lines[6].find("\t# ") + 3);
        EXPECT_TRUE(lines[6].starts_with("      Mode -- ")) << lines[6];
        EXPECT_EQ(mode.substr(mode.find('(') + 1, 9), arLines[i].substr(0, 9)) << mode;
        const std::string date = lines[3].substr(lines[3].find("\t# ") + 3);
        if (date != "not set")
            EXPECT_NE(arLines[i].find(ArDate(date)), std::string::npos) << date;
    }
    if (GetParam().thin)
        return;
    const std::vector<readobj::ReadobjNode> readobj =
        ReadobjMembers(Path(), "--file-headers --sections --relocations --expand-relocs --symbols");
    ASSERT_EQ(readobj.size(), listed.size());
    size_t compared = 0;
    for (size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(listed[i]->name);
        const std::vector<std::string>& lines = listed[i]->lines;
        if (lines.size() < 10 || !lines[9].starts_with("    COFF") ||
            readobj[i].Find("ImageFileHeader") == nullptr)
            continue;
        compared += readobj::ExpectMeaningsAgree({lines.begin() + 9, lines.end()}, 4, readobj[i]);
    }
    const bool importOnly = Path().filename() == "llvm-dlltool.lib" ||
                            Path().filename().string().starts_with("lld-link");
    if (!importOnly) {
        EXPECT_GT(compared, 0u);
    }
}

// A line of the dump without its range, its escaped bytes (`\x7f`) as they are stored.
std::string LabelOf(const std::string& line) {
    std::string label;
    for (size_t i = 0; i < line.size() && line[i] != '\t'; ++i) {
        if (line.compare(i, 2, "\\x") == 0 && i + 4 <= line.size()) {
            label.push_back(static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16)));
            i += 3;
        } else {
            label.push_back(line[i]);
        }
    }
    return label;
}

// The symbol rows of the first member, "/" or "/SYM64/", as llvm-nm prints the symbol map:
// "<symbol> in <member>", each row's member found by its index among the dumped members.
std::vector<std::string> IndexRows(const std::vector<DumpedMember>& members) {
    std::vector<std::string> rows;
    const std::vector<std::string>& lines = members[0].lines;
    const auto symbols = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return LabelOf(line) == "    Symbols";
    });
    if (symbols == lines.end())
        return rows;
    const std::string arrow = " -> [0x";
    for (auto line = symbols + 1; line != lines.end() && line->starts_with("      [0x"); ++line) {
        const std::string label = LabelOf(*line);
        const size_t name = label.find(']') + 1;
        const size_t value = label.rfind(" -- 0x");
        const size_t target = label.rfind(arrow);
        if (value == std::string::npos || target == std::string::npos) {
            ADD_FAILURE() << "a symbol row without a member: " << label;
            continue;
        }
        const size_t member = std::stoul(label.substr(target + arrow.size()), nullptr, 16);
        EXPECT_LT(member, members.size()) << label;
        rows.push_back(label.substr(name, value - name) + " in " +
                       (member < members.size() ? members[member].name : "?"));
    }
    return rows;
}

TEST_P(LibraryCompareTest, SymbolIndexIsLlvmNmsSymbolMap) {
    ASSERT_TRUE(m_members[0].name == "/" || m_members[0].name == "/SYM64/") << m_members[0].name;
    const auto nm = RunCommand("cd " + Quote(Path().parent_path()) + " && llvm-nm --print-armap " +
                               Quote(Path().filename()));
    ASSERT_EQ(nm.status, 0) << nm.err;
    std::vector<std::string> map;
    const std::vector<std::string> lines = Lines(nm.out);
    auto line = std::find(lines.begin(), lines.end(), "Archive map");
    ASSERT_NE(line, lines.end()) << nm.out;
    for (++line; line != lines.end() && !line->empty(); ++line)
        map.push_back(*line);
    std::vector<std::string> rows = IndexRows(m_members);
    EXPECT_GT(rows.size(), 0u);
    // With Microsoft's second member, llvm-nm lists that one's symbols, sorted by name.
    if (m_members.size() > 1 && m_members[1].name == "/") {
        std::sort(rows.begin(), rows.end());
        std::sort(map.begin(), map.end());
    }
    EXPECT_EQ(rows, map);
    const std::string count = LabelOf(m_members[0].lines[9]);
    EXPECT_EQ(count, "    NumberOfSymbols -- 0x" + Hex(rows.size()));
}

// The defined symbols llvm-nm lists for each member, in the order of the members, each as its
// type letter, a space and its name ("I __imp_CreateFileW").
std::vector<std::set<std::string>> DefinedSymbolsByMember(const fs::path& library) {
    const auto nm = RunCommand("llvm-nm --defined-only " + Quote(library));
    EXPECT_EQ(nm.status, 0) << nm.err;
    std::vector<std::set<std::string>> members;
    for (const std::string& line : Lines(nm.out)) {
        if (line.empty())
            continue;
        if (line.back() == ':' && line.find(' ') == std::string::npos)
            members.emplace_back();
        else if (!members.empty() && line.size() > 11)
            members.back().insert(line.substr(line.find(' ') + 1));
    }
    return members;
}

// An import member says what it imports: "X from D" where the member defines X's import address
// "__imp_X", as llvm-nm reads it; a short import member's DLL is its member name. Every member
// whose import address lies in an import section (llvm-nm's type I: dlltool's objects) says so;
// other objects may define "__imp_" names of their own (mingwex's redirections do).
TEST_P(LibraryCompareTest, ImportMembersSayWhatTheyImport) {
    if (GetParam().thin)
        GTEST_SKIP() << "a thin archive holds no member data";
    const auto explained =
        RunCommand(std::string(TARNWICK_BINARY) + " --dump --explain " + Quote(Path()));
    ASSERT_EQ(explained.status, 0) << explained.err;
    std::vector<const DumpedMember*> listed;
    const std::vector<DumpedMember> members = MembersOf(explained.out);
    for (const DumpedMember& member : members) {
        if (!IsIndexOrLongNames(member))
            listed.push_back(&member);
    }
    const std::vector<std::set<std::string>> symbols = DefinedSymbolsByMember(Path());
    ASSERT_EQ(symbols.size(), listed.size());
    size_t imports = 0;
    for (size_t i = 0; i < listed.size(); ++i) {
        const std::string& line = listed[i]->lines.front();
        SCOPED_TRACE(line);
        const size_t hash = line.find("\t# ");
        const bool importSection =
            std::any_of(symbols[i].begin(), symbols[i].end(),
                        [](const std::string& name) { return name.starts_with("I __imp_"); });
        if (importSection)
            EXPECT_NE(hash, std::string::npos);
        if (hash == std::string::npos)
            continue;
        const std::string meaning = line.substr(hash + 3);
        const size_t from = meaning.rfind(" from ");
        ASSERT_NE(from, std::string::npos) << meaning;
        const std::string address = "__imp_" + meaning.substr(0, from);
        EXPECT_TRUE(std::any_of(symbols[i].begin(), symbols[i].end(), [&](const std::string& name) {
            return name.substr(name.find(' ') + 1) == address;
        })) << meaning;
        const std::string dll = meaning.substr(from + 6);
        EXPECT_FALSE(dll.empty());
        if (Path().extension() == ".lib")
            EXPECT_EQ(dll, listed[i]->name);
        ++imports;
    }
    if (Path().filename() == "libkernel32.a" || Path().filename() == "llvm-dlltool.lib")
        EXPECT_GT(imports, 5u);
}

INSTANTIATE_TEST_SUITE_P(Libraries, LibraryCompareTest, ::testing::ValuesIn(Libraries()), TestName);

// A library cut inside its last member lists every member, the last one cut at the end of the
// file, and is shown (exit status 0) like the whole library.
TEST(LibraryCompareCut, ListsWhatFits) {
    const fs::path whole = fs::path(TARNWICK_LIBRARIES) / "llvm-lib-ms.lib";
    const fs::path cut = fs::path(TARNWICK_LIBRARIES) / "cut.lib";
    const auto wholeDump = RunCommand(std::string(TARNWICK_BINARY) + " --dump " + Quote(whole));
    const auto cutDump =
        RunCommand(std::string(TARNWICK_BINARY) + " --dump --ranges " + Quote(cut));
    ASSERT_EQ(cutDump.status, 0) << cutDump.err;
    const std::vector<DumpedMember> wholeMembers = MembersOf(wholeDump.out);
    const std::vector<DumpedMember> cutMembers = MembersOf(cutDump.out);
    ASSERT_EQ(cutMembers.size(), wholeMembers.size());
    const std::string& last = cutMembers.back().lines.front();
    const uint64_t first = std::stoull(last.substr(last.find("@0x") + 3), nullptr, 16);
    const uint64_t count = std::stoull(last.substr(last.find("+0x") + 3), nullptr, 16);
    EXPECT_EQ(first + count, fs::file_size(cut)) << last;
}

} // namespace
