// llvm-readobj's view of an object file, for tests that check the program against an
// independent reader: runs it and parses its nested "Key {" / "Key: Value" output.
#pragma once

#include "support/run_command.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace readobj {

// The installed llvm-readobj, if any.
std::optional<std::string> ReadobjProgram();
// The llvm-readobj of one LLVM release (Debian's llvm-N package), for what older ones do not read:
// ARM64EC objects need 16.
std::optional<std::string> ReadobjProgramOfVersion(int major);
// Its headers, sections, relocations (expanded) and symbols of `file`.
testing_process::CommandOutput RunReadobj(const std::string& program,
                                          const std::filesystem::path& file);

// ---------------------------------------------------------------------------------------------
// llvm-readobj's output: nested "Key {" / "Key [" scopes holding "Key: Value" lines

struct ReadobjNode {
    std::string key;
    std::string value;
    std::vector<ReadobjNode> children;

    const ReadobjNode* Find(std::string_view name) const {
        for (const ReadobjNode& child : children) {
            if (child.key == name)
                return &child;
        }
        return nullptr;
    }
    const ReadobjNode& Child(std::string_view name) const {
        static const ReadobjNode kMissing;
        if (const ReadobjNode* child = Find(name))
            return *child;
        ADD_FAILURE() << "llvm-readobj printed no \"" << name << "\" under \"" << key << "\"";
        return kMissing;
    }
    const std::string& Get(std::string_view name) const { return Child(name).value; }
};

// One line of a "Characteristics [" list: "IMAGE_SCN_ALIGN_16BYTES (0x500000)".
struct Flag {
    std::string name;
    uint32_t value = 0;
};

struct FileHeader {
    uint32_t machine = 0;
    uint32_t sectionCount = 0;
    uint32_t timeDateStamp = 0;
    uint32_t pointerToSymbolTable = 0;
    uint32_t symbolCount = 0;
    uint32_t optionalHeaderSize = 0;
    uint32_t characteristics = 0;
    std::vector<Flag> flags;
};

struct Relocation {
    uint32_t offset = 0;
    uint32_t type = 0;
    std::string symbol;
    uint32_t symbolIndex = 0;
    std::string typeName; // "IMAGE_REL_AMD64_REL32", or "Unknown"
};

struct Section {
    std::string storedName; // the 8 name bytes up to the first NUL: "/4" for a long name
    uint32_t virtualSize = 0;
    uint32_t virtualAddress = 0;
    uint32_t rawDataSize = 0;
    uint32_t pointerToRawData = 0;
    uint32_t pointerToRelocations = 0;
    uint32_t pointerToLineNumbers = 0;
    uint32_t relocationCount = 0;
    uint32_t lineNumberCount = 0;
    uint32_t characteristics = 0;
    std::vector<Flag> flags;
    std::vector<Relocation> relocations;
};

struct Symbol {
    std::string name;
    uint32_t value = 0;
    int32_t section = 0;
    uint32_t type = 0;
    uint32_t storageClass = 0;
    uint32_t auxCount = 0;
    // llvm-readobj's words for the values ("External", "Null", "Function"); empty where it
    // prints a bare number.
    std::string storageClassName;
    std::string baseTypeName;
    std::string complexTypeName;
    std::vector<const ReadobjNode*> aux; // the auxiliary records as llvm-readobj decoded them
};

struct ReadobjView {
    FileHeader header;
    std::vector<Section> sections;
    std::vector<Symbol> symbols;
};

ReadobjNode ParseReadobj(const std::string& text);

// The number in a value: "0x1E0", "30", or the last parenthesised one, as in "Static (0x3)",
// "1970-01-01 00:00:00 (0x0)", ".text (1)" or "IMAGE_SYM_DEBUG (-2)".
int64_t NumberIn(std::string_view text);

uint32_t U32In(std::string_view text);

// The name before a parenthesised number: "External" of "External (0x2)", "IMAGE_REL_AMD64_REL32"
// of "IMAGE_REL_AMD64_REL32 (4)"; empty for a bare number ("0x44").
std::string NameIn(std::string_view text);

// "Name: .text (2E 74 65 78 74 00 00 00)": the name bytes as stored, up to the first NUL.
std::string StoredName(std::string_view value);

ReadobjView ViewOf(const ReadobjNode& root);

} // namespace readobj
