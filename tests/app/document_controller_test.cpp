// The document controller alone, without a window: what each open and close announces, in which
// order, and the reason a file is not shown, carried in the answer.
#include "document/document_controller.h"
#include "support/archive_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

using namespace coff;
using namespace document;
using namespace structure;

namespace fs = std::filesystem;

namespace {

const std::string kSample = std::string(TARNWICK_TEST_DATA) + "/clang-x64.obj";
// This file can be read but is not accepted, which sets it apart from paths that fail before there
// are any bytes.
const std::string kRejected = std::string(TARNWICK_TEST_DATA) + "/refused/unknown-machine.obj";

// Every announcement, by name; "imageReleasing" also says whether the bytes were still there to
// let go of.
class Announcements : public QObject {
public:
    // Passing this as the context object ends the connections when the recorder is destroyed. The
    // controller is captured by reference and so has to outlive the connections.
    explicit Announcements(DocumentController& controller) {
        connect(&controller, &DocumentController::fileOpening, this,
                [this](const std::string& path) { heard.push_back("fileOpening " + path); });
        // HasImage() is asked while the signal is being delivered. A release announced too late
        // records the other text, and the comparison of the whole list fails.
        connect(&controller, &DocumentController::imageReleasing, this, [this, &controller] {
            heard.push_back(controller.Document().HasImage() ? "imageReleasing"
                                                             : "imageReleasing after the free");
        });
        connect(&controller, &DocumentController::outOfMemory, this,
                [this] { heard.push_back("outOfMemory"); });
        connect(&controller, &DocumentController::imageLoaded, this,
                [this] { heard.push_back("imageLoaded"); });
        connect(&controller, &DocumentController::structureOpened, this,
                [this] { heard.push_back("structureOpened"); });
    }
    std::vector<std::string> heard;
};

TEST(DocumentController, AnnouncesEachStepOfAnOpenInOrderAndAnswersWhyAFileIsNotShown) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    // The rows run in order on one controller, so what a row expects depends on what the rows
    // before it left held. The missing file releases the refused one and leaves nothing, so the
    // folder, the empty path and the last sample expect no "imageReleasing".
    const struct {
        std::string path;
        std::vector<std::string> heard; // after "fileOpening path"
        ImageReadResult read;
        std::error_code error;
        bool accepted;
    } steps[] = {
        // Nothing held yet: nothing to release.
        {kSample, {"imageLoaded", "structureOpened"}, ImageReadResult::Read, {}, true},
        {kSample,
         {"imageReleasing", "imageLoaded", "structureOpened"},
         ImageReadResult::Read,
         {},
         true},
        // A refused file is held, unseen, and released like any other.
        {kRejected, {"imageReleasing"}, ImageReadResult::Read, {}, false},
        {"/nonexistent/file.obj",
         {"imageReleasing"},
         ImageReadResult::CannotOpen,
         std::make_error_code(std::errc::no_such_file_or_directory),
         false},
        {folder, {}, ImageReadResult::NotRegular, {}, false},
        {"",
         {},
         ImageReadResult::CannotOpen,
         std::make_error_code(std::errc::no_such_file_or_directory),
         false},
        {kSample, {"imageLoaded", "structureOpened"}, ImageReadResult::Read, {}, true},
    };
    DocumentController controller;
    for (const auto& step : steps) {
        // A fresh recorder for each step starts with an empty list, and its destruction at the end
        // of the step disconnects it, so steps do not mix.
        Announcements announcements(controller);
        const ImageOpenOutcome outcome = controller.Open(step.path);
        std::vector<std::string> expected = {"fileOpening " + step.path};
        expected.insert(expected.end(), step.heard.begin(), step.heard.end());
        EXPECT_EQ(announcements.heard, expected) << step.path;
        // The read result and acceptance are checked apart: the refused file answers Read with no
        // error and is still not accepted.
        EXPECT_EQ(outcome.read, step.read) << step.path;
        EXPECT_EQ(outcome.error, step.error) << step.path << ": " << outcome.error.message();
        EXPECT_EQ(outcome.accepted, step.accepted) << step.path;
        EXPECT_EQ(controller.Document().IsAccepted(), step.accepted) << step.path;
    }
}

TEST(DocumentController, ClosingReleasesOnlyWhatIsHeld) {
    DocumentController controller;
    Announcements announcements(controller);
    controller.Close();
    EXPECT_TRUE(announcements.heard.empty()) << "nothing held, nothing announced";
    controller.Open(kRejected);
    controller.Close();
    controller.Close();
    // Three closes and one open leave two entries: the first close found nothing held, the second
    // released the refused file, and the third was silent again.
    EXPECT_EQ(announcements.heard,
              (std::vector<std::string>{"fileOpening " + kRejected, "imageReleasing"}));
    EXPECT_FALSE(controller.Document().HasImage());
}

TEST(DocumentController, AnnouncementsCarryTheBytesAndTheStructureOfTheFileOpened) {
    const fs::path library = fs::temp_directory_path() / "tarnwick-controller-library.a";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the controller opens it.
    std::ofstream(library, std::ios::binary)
        << "!<arch>\n" + testing_archive::Member("hello.txt/", "hi");
    // The sample comes again after the archive, so that a top label left over from the file before
    // would show in either direction.
    const struct {
        std::string path;
        std::string top;
    } files[] = {{kSample, "COFF"}, {library.string(), "Archive"}, {kSample, "COFF"}};

    DocumentController controller;
    std::span<uint8_t> bytes;
    const structure::NodeSource* source = nullptr;
    std::string top;
    // Declared after the variables the lambdas capture, so it is destroyed before them and takes
    // its connections along.
    QObject listener;
    QObject::connect(&controller, &DocumentController::imageLoaded, &listener,
                     [&](std::span<uint8_t> loaded) { bytes = loaded; });
    QObject::connect(&controller, &DocumentController::structureOpened, &listener,
                     [&](const structure::NodeSource& opened) {
                         // Just the address is kept, to be compared later with the structure the
                         // document itself returns.
                         source = &opened;
                         // Read while it is announced: the tree is shown from here on.
                         LabelBuffer label;
                         // Assigning to a std::string copies the label's characters, so top stays
                         // valid once the local buffer is gone.
                         top = opened.FormatLabel(opened.Child(kRootNode, 0), label);
                     });
    for (const auto& file : files) {
        // Cleared before every open, so that a missing announcement cannot pass on values from the
        // previous file.
        bytes = {};
        source = nullptr;
        ASSERT_TRUE(controller.Open(file.path).accepted) << file.path;
        const CoffDocument& document = controller.Document();
        // Comparing the pointers shows that the announced span is the document's own memory and
        // not a copy of it; the size is checked against the file on disk.
        EXPECT_EQ(bytes.data(), document.Image().data) << file.path;
        EXPECT_EQ(bytes.size(), fs::file_size(file.path)) << file.path;
        EXPECT_EQ(source, &document.Structure()) << file.path;
        EXPECT_EQ(top, file.top) << file.path;
    }
    fs::remove(library);
}

} // namespace
