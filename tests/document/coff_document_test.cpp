// The document's states: what each outcome of opening a path leaves held and shown, and that
// every opening first lets go of what was held before.
#include "document/coff_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace coff;
using namespace document;
using namespace structure;

namespace fs = std::filesystem;

namespace {

const std::string kData = TARNWICK_TEST_DATA;

TEST(CoffDocument, EachOutcomeOfOpeningLeavesItsState) {
    // Held and accepted are separate states: a file that was read but refused keeps its bytes in
    // the document and has no structure under the root.
    const struct {
        std::string path;
        ImageReadResult result;
        bool held;
        bool accepted;
    } cases[] = {
        {kData + "/clang-x64.obj", ImageReadResult::Read, true, true},
        {kData + "/refused/unknown-machine.obj", ImageReadResult::Read, true,
         false}, // Machine 0x8665
        {kData + "/missing.obj", ImageReadResult::CannotOpen, false, false},
        {kData, ImageReadResult::NotRegular, false, false},
    };
    // One document serves all the cases and is filled with a good object before each, so anything
    // a failed opening left behind would be noticed.
    CoffDocument document;
    for (const auto& c : cases) {
        // Whatever was open before: an accepted object.
        ASSERT_EQ(document.Open((kData + "/clang-x64.obj").c_str()).result, ImageReadResult::Read);
        ASSERT_TRUE(document.IsAccepted());

        EXPECT_EQ(document.Open(c.path.c_str()).result, c.result) << c.path;
        EXPECT_EQ(document.HasImage(), c.held) << c.path;
        EXPECT_EQ(document.IsAccepted(), c.accepted) << c.path;
        // The size on disk is asked for just where an image is held, since file_size throws for
        // the missing file and has no portable meaning for a directory.
        const uint32_t size = c.held ? static_cast<uint32_t>(fs::file_size(c.path)) : 0;
        EXPECT_EQ(document.Size(), size) << c.path;
        EXPECT_EQ(document.Image().size, size) << c.path;
        // Both accessors must name the same memory, so that bytes written through one are seen
        // through the other. The comparison also has to hold when there is no image.
        EXPECT_EQ(document.Image().data, document.WritableBytes()) << c.path;
        EXPECT_EQ(document.Structure().ChildCount(kRootNode), c.accepted ? 1u : 0u) << c.path;
    }
}

TEST(CoffDocument, CloseLetsGoOfTheImageAndItsStructure) {
    CoffDocument document;
    document.Close(); // nothing held: nothing to do
    ASSERT_EQ(document.Open((kData + "/clang-x64.obj").c_str()).result, ImageReadResult::Read);
    LabelBuffer label;
    // Checking the label of the root's first child proves that there was a structure for Close to
    // drop, so the zero child count afterwards means something.
    const NodeId coff = document.Structure().Child(kRootNode, 0);
    EXPECT_EQ(document.Structure().FormatLabel(coff, label), "COFF");
    document.Close();
    EXPECT_FALSE(document.HasImage());
    EXPECT_FALSE(document.IsAccepted());
    EXPECT_EQ(document.Image().data, nullptr);
    EXPECT_EQ(document.Structure().ChildCount(kRootNode), 0u);
}

} // namespace
