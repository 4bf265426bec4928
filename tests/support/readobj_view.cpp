/*
 * Runs llvm-readobj on an object file and turns its text into data that tests can compare.
 * RunReadobj gets the output, ParseReadobj makes it a generic tree of keys, values and nested
 * scopes, and ViewOf reads the header, sections, relocations and symbols from that tree. Small
 * readers take the number or the name out of texts such as "Static (0x3)". A missing key or an
 * unreadable number is recorded as a test failure and replaced by an empty or zero value, so that
 * reading goes on.
 */
#include "support/readobj_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <unistd.h>

namespace fs = std::filesystem;

namespace readobj {

using testing_process::Quote;

// Tries fixed paths in order, so the unversioned program wins over release 14; nullopt means that
// none of them can be executed.
std::optional<std::string> ReadobjProgram() {
    for (const char* candidate : {"/usr/bin/llvm-readobj", "/usr/bin/llvm-readobj-14",
                                  "/usr/lib/llvm-14/bin/llvm-readobj"}) {
        if (::access(candidate, X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

// For 16 this tries /usr/bin/llvm-readobj-16, then /usr/lib/llvm-16/bin/llvm-readobj.
std::optional<std::string> ReadobjProgramOfVersion(int major) {
    const std::string version = std::to_string(major);
    for (const std::string& candidate :
         {"/usr/bin/llvm-readobj-" + version, "/usr/lib/llvm-" + version + "/bin/llvm-readobj"}) {
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

// --expand-relocs prints each relocation as a scope of named fields, which ViewOf looks up by key.
// Only the file is quoted; the program goes into the shell command as it is.
testing_process::CommandOutput RunReadobj(const std::string& program, const fs::path& file) {
    return testing_process::RunCommand(
        program + " --file-headers --sections --relocations --expand-relocs --symbols " +
        Quote(file));
}

ReadobjNode ParseReadobj(const std::string& text) {
    ReadobjNode root;
    // The scopes still open, with the root at the bottom. New nodes go into the innermost one,
    // whose children are not on this stack, so growing that vector leaves the pointers here valid.
    std::vector<ReadobjNode*> open{&root};
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        if (line.empty())
            continue;
        if (line == "}" || line == "]") {
            // The root is never popped, so a surplus closing bracket is ignored and open.back()
            // stays usable.
            if (open.size() > 1)
                open.pop_back();
            continue;
        }
        ReadobjNode node;
        const size_t flags = line.find(" [ ("); // "Characteristics [ (0x60500020)"
        if (line.ends_with(" {") || line.ends_with(" [")) {
            node.key = line.substr(0, line.size() - 2);
        } else if (flags != std::string_view::npos && line.ends_with(")")) {
            node.key = line.substr(0, flags);
            // Skipping three characters leaves "(0x60500020)" as the value, a form NumberIn can
            // read, while the flags become the children.
            node.value = line.substr(flags + 3);
        } else {
            // Splits at the first ": ", so the value may hold another. A line without one, such as
            // "IMAGE_SCN_ALIGN_16BYTES (0x500000)", becomes a key with an empty value.
            const size_t colon = line.find(": ");
            node.key = line.substr(0, colon);
            if (colon != std::string_view::npos)
                node.value = line.substr(colon + 2);
            open.back()->children.push_back(std::move(node));
            continue;
        }
        open.back()->children.push_back(std::move(node));
        // The node has been moved into its parent, so the address to keep is that of the stored
        // child.
        open.push_back(&open.back()->children.back());
    }
    return root;
}

// The number in a value: "0x1E0", "30", or the last parenthesised one, as in "Static (0x3)",
// "1970-01-01 00:00:00 (0x0)", ".text (1)" or "IMAGE_SYM_DEBUG (-2)".
int64_t NumberIn(std::string_view text) {
    std::string_view digits = text;
    // In ".text (1)" the bracket is at 6 of 9 characters, so 9 - 6 - 2 = 1 character is taken from
    // position 7: "1".
    if (digits.ends_with(")")) {
        const size_t open = digits.rfind('(');
        if (open != std::string_view::npos)
            digits = digits.substr(open + 1, digits.size() - open - 2);
    }
    // from_chars, reading an unsigned value, takes neither a minus sign nor "0x". Both are
    // stripped first, and the sign is put back at the end.
    const bool negative = digits.starts_with("-");
    if (negative)
        digits.remove_prefix(1);
    int base = 10;
    if (digits.starts_with("0x")) {
        digits.remove_prefix(2);
        base = 16;
    }
    uint64_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // The digits must be used up completely: "12 bytes" is a failure, not 12.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        ADD_FAILURE() << "no number in llvm-readobj's \"" << text << "\"";
        return 0;
    }
    return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

// Keeps the low 32 bits, so -2 becomes 0xFFFFFFFE; where the sign matters, NumberIn is the one to
// call.
uint32_t U32In(std::string_view text) {
    return static_cast<uint32_t>(NumberIn(text));
}

std::string NameIn(std::string_view text) {
    const size_t open = text.rfind(" (");
    return open == std::string_view::npos ? std::string() : std::string(text.substr(0, open));
}

// The flags listed under a "Characteristics [ (0x...)" scope.
std::vector<Flag> FlagsOf(const ReadobjNode& characteristics) {
    std::vector<Flag> flags;
    for (const ReadobjNode& line : characteristics.children)
        flags.push_back({NameIn(line.key), U32In(line.key)});
    return flags;
}

// "Name: .text (2E 74 65 78 74 00 00 00)": the name bytes as stored, up to the first NUL.
std::string StoredName(std::string_view value) {
    std::string name;
    // The last opening bracket starts the bytes, so brackets within the name itself do not confuse
    // the search.
    const size_t open = value.rfind('(');
    if (open == std::string_view::npos || !value.ends_with(")")) {
        ADD_FAILURE() << "no name bytes in llvm-readobj's \"" << value << "\"";
        return name;
    }
    std::string_view bytes = value.substr(open + 1, value.size() - open - 2);
    while (!bytes.empty()) {
        unsigned byte = 0;
        const auto [end, error] =
            std::from_chars(bytes.data(), bytes.data() + bytes.size(), byte, 16);
        if (error != std::errc() || byte == 0)
            break;
        name.push_back(static_cast<char>(byte));
        // from_chars stops at the blank after a byte and the + 1 steps over it; the last byte has
        // none, so the minimum keeps the step inside the text. "2F 34 00" gives "/4" and ends at
        // the zero.
        bytes.remove_prefix(std::min<size_t>(end - bytes.data() + 1, bytes.size()));
    }
    return name;
}

ReadobjView ViewOf(const ReadobjNode& root) {
    ReadobjView view;
    const ReadobjNode& header = root.Child("ImageFileHeader");
    // Filled by position, so the values must follow the order of FileHeader's fields.
    // Characteristics is read twice: its value for the number, its children for the flags.
    view.header = {U32In(header.Get("Machine")),         U32In(header.Get("SectionCount")),
                   U32In(header.Get("TimeDateStamp")),   U32In(header.Get("PointerToSymbolTable")),
                   U32In(header.Get("SymbolCount")),     U32In(header.Get("OptionalHeaderSize")),
                   U32In(header.Get("Characteristics")), FlagsOf(header.Child("Characteristics"))};

    for (const ReadobjNode& node : root.Child("Sections").children) {
        Section s;
        s.storedName = StoredName(node.Get("Name"));
        s.virtualSize = U32In(node.Get("VirtualSize"));
        s.virtualAddress = U32In(node.Get("VirtualAddress"));
        s.rawDataSize = U32In(node.Get("RawDataSize"));
        s.pointerToRawData = U32In(node.Get("PointerToRawData"));
        s.pointerToRelocations = U32In(node.Get("PointerToRelocations"));
        s.pointerToLineNumbers = U32In(node.Get("PointerToLineNumbers"));
        s.relocationCount = U32In(node.Get("RelocationCount"));
        s.lineNumberCount = U32In(node.Get("LineNumberCount"));
        s.characteristics = U32In(node.Get("Characteristics"));
        s.flags = FlagsOf(node.Child("Characteristics"));
        // Relocations are attached below through number - 1, which is right only if the sections
        // come numbered 1, 2, 3 and so on.
        EXPECT_EQ(U32In(node.Get("Number")), view.sections.size() + 1);
        view.sections.push_back(std::move(s));
    }

    // "Section (1) .text { Relocation { ... } ... }", only for sections that have relocations.
    for (const ReadobjNode& node : root.Child("Relocations").children) {
        // Cuts "Section (1) .text" after the first closing bracket, as NumberIn wants the number
        // at the end. With no bracket npos + 1 is 0, the text is empty, and the resulting 0 is
        // rejected below.
        const size_t number = NumberIn(node.key.substr(0, node.key.find(')') + 1));
        if (number == 0 || number > view.sections.size()) {
            ADD_FAILURE() << "llvm-readobj lists relocations of an unknown section: " << node.key;
            continue;
        }
        for (const ReadobjNode& entry : node.children) {
            view.sections[number - 1].relocations.push_back(
                {U32In(entry.Get("Offset")), U32In(entry.Get("Type")), entry.Get("Symbol"),
                 U32In(entry.Get("SymbolIndex")), NameIn(entry.Get("Type"))});
        }
    }

    for (const ReadobjNode& node : root.Child("Symbols").children) {
        Symbol s;
        s.name = node.Get("Name");
        s.value = U32In(node.Get("Value"));
        // Read with its sign, unlike the other numbers: "IMAGE_SYM_DEBUG (-2)" has to stay -2.
        s.section = static_cast<int32_t>(NumberIn(node.Get("Section")));
        // Rebuilds the COFF type field, the complex type above the four bits of the base type:
        // "Function (0x2)" with "Null (0x0)" gives 0x20.
        s.type = U32In(node.Get("ComplexType")) << 4 | U32In(node.Get("BaseType"));
        s.storageClass = U32In(node.Get("StorageClass"));
        s.auxCount = U32In(node.Get("AuxSymbolCount"));
        s.storageClassName = NameIn(node.Get("StorageClass"));
        s.baseTypeName = NameIn(node.Get("BaseType"));
        s.complexTypeName = NameIn(node.Get("ComplexType"));
        for (const ReadobjNode& child : node.children) {
            // AuxSymbolCount shares the prefix but is a plain number, not a record. The pointers
            // lead into root, which must outlive the view unchanged.
            if (child.key.starts_with("Aux") && child.key != "AuxSymbolCount")
                s.aux.push_back(&child);
        }
        view.symbols.push_back(std::move(s));
    }
    return view;
}

} // namespace readobj
