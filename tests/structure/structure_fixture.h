// Opens the structure of an in-memory image and prints it the way `--dump --ranges` does.
#pragma once

#include "structure/coff_structure.h"
#include "structure/node_source.h"
#include "structure/structure_dump.h"
#include "support/coff_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// The bytes of a file of tests/data.
inline testing_coff::Bytes ReadTestFile(const std::string& name) {
    std::ifstream in(std::string(TARNWICK_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A value as the labels show it: lowercase hexadecimal without leading zeros.
inline std::string HexText(uint32_t value) {
    std::ostringstream out;
    out << std::hex << value;
    return out.str();
}

class StructureTest : public ::testing::Test {
protected:
    // Shows a copy of `bytes`, held by the test in m_image.
    void Load(const testing_coff::Bytes& bytes) {
        m_image = bytes;
        m_structure.Open(testing_coff::ViewOf(m_image));
    }
    std::string Dump(bool ranges = true) const {
        std::string out;
        structure::AppendStructureDump(m_structure, {.ranges = ranges}, out);
        return out;
    }
    // The node reached from the root by a path of labels; fails the test when one is missing.
    structure::NodeId Find(const std::vector<std::string>& path) const {
        structure::NodeId item = structure::kRootNode;
        for (const std::string& label : path) {
            structure::NodeId found = structure::kNoItem;
            for (uint32_t row = 0; row < m_tree.ChildCount(item) && found == structure::kNoItem;
                 ++row) {
                const structure::NodeId child = m_tree.Child(item, row);
                if (Label(child) == label)
                    found = child;
            }
            EXPECT_NE(found, structure::kNoItem) << "no node " << label;
            item = found;
        }
        return item;
    }
    // The label of `item`; empty for anything that is not a node.
    std::string Label(structure::NodeId item) const {
        structure::LabelBuffer label;
        return std::string(m_tree.FormatLabel(item, label));
    }
    std::vector<std::string> ChildLabels(structure::NodeId item) const {
        std::vector<std::string> labels;
        for (uint32_t row = 0; row < m_tree.ChildCount(item); ++row)
            labels.emplace_back(Label(m_tree.Child(item, row)));
        return labels;
    }
    std::optional<structure::ByteRange> RangeOf(const std::vector<std::string>& path) const {
        return m_structure.RangeForItem(Find(path));
    }

    testing_coff::Bytes m_image;
    structure::CoffStructure m_structure;
    // The tree as everything that shows it reads it.
    const structure::NodeSource& m_tree = m_structure;
};
