// Opens the structure of an in-memory image and prints it the way `--dump --ranges` does.
#pragma once

#include "structure/coff_structure.h"
#include "structure/structure_dump.h"
#include "support/coff_builder.h"
#include "treectrl/tree_state.h"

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
        m_tree.DeleteAllItems();
        m_image = bytes;
        m_structure.Open(testing_coff::ViewOf(m_image));
        m_tree.SetSource(&m_structure);
    }
    std::string Dump(bool ranges = true) const {
        std::string out;
        structure::AppendStructureDump(m_structure, {.ranges = ranges}, out);
        return out;
    }
    // The node reached from the root by a path of labels; fails the test when one is missing.
    treectrl::NodeId Find(const std::vector<std::string>& path) const {
        treectrl::NodeId item = treectrl::kRootNode;
        for (const std::string& label : path) {
            treectrl::NodeId found = treectrl::kNoItem;
            for (uint32_t row = 0; row < m_tree.GetChildCount(item) && found == treectrl::kNoItem;
                 ++row) {
                const treectrl::NodeId child = m_tree.GetChildItem(item, row);
                if (m_tree.GetItemText(child) == label)
                    found = child;
            }
            EXPECT_NE(found, treectrl::kNoItem) << "no node " << label;
            item = found;
        }
        return item;
    }
    std::vector<std::string> ChildLabels(treectrl::NodeId item) const {
        std::vector<std::string> labels;
        for (uint32_t row = 0; row < m_tree.GetChildCount(item); ++row)
            labels.emplace_back(m_tree.GetItemText(m_tree.GetChildItem(item, row)));
        return labels;
    }
    std::optional<structure::ShowRange> RangeOf(const std::vector<std::string>& path) const {
        return m_structure.RangeForItem(Find(path));
    }

    testing_coff::Bytes m_image;
    structure::CCoffStructure m_structure;
    treectrl::CTreeState m_tree;
};
