// One input opened the way a file is opened: through the document, from a path, so that whatever
// the document shows for the bytes (an object, a library and the objects it holds) is built by
// the code the window and the dump use.

#include "fuzz_inputs.h"

#include "document/coff_document.h"
#include "structure/node_source.h"

#include <cstdio>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using namespace coff;
using namespace document;
using namespace structure;

namespace {

// A file in memory that holds the current input; the document reads it by its /proc path like
// any regular file. One per process, rewritten for each input.
class InputFile {
public:
    InputFile() : m_fd(::memfd_create("tarnwick-fuzz-input", MFD_CLOEXEC)) {
        std::snprintf(m_path, sizeof m_path, "/proc/self/fd/%d", m_fd);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool Hold(const uint8_t* data, size_t size) {
        if (m_fd < 0 || ::ftruncate(m_fd, 0) != 0)
            return false;
        size_t written = 0;
        while (written < size) {
            const ssize_t n =
                ::pwrite(m_fd, data + written, size - written, static_cast<off_t>(written));
            if (n <= 0)
                return false;
            written += static_cast<size_t>(n);
        }
        return true;
    }
    const char* Path() const { return m_path; }

private:
    int m_fd;
    char m_path[32] = {};
};

// Walks every node depth-first: each is valid, names its parent and its row, has a label, and
// leads, if anywhere, to a node.
// Returns the tree as text (labels and ranges, indented), or sets `problem`.
std::string Walk(const NodeSource& source, uint64_t& nodes, std::string& problem) {
    struct Frame {
        NodeId item;
        uint32_t nextRow;
    };
    std::vector<Frame> stack{{kRootNode, 0}};
    LabelBuffer label;
    std::string text;
    nodes = 0;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.nextRow == source.ChildCount(top.item)) {
            stack.pop_back();
            continue;
        }
        const uint32_t row = top.nextRow++;
        const NodeId parent = top.item;
        const NodeId child = source.Child(parent, row);
        ++nodes;
        const std::string name = "node " + std::to_string(child);
        if (!source.IsValid(child) || source.Parent(child) != parent || source.Row(child) != row) {
            problem = name + " does not name its place";
            return text;
        }
        const std::string_view labelText = source.FormatLabel(child, label);
        if (labelText.empty()) {
            problem = name + " has an empty label";
            return text;
        }
        if (const auto reference = source.ReferenceOf(child);
            reference && !source.IsValid(reference->target)) {
            problem = name + " leads to no node";
            return text;
        }
        text.append(2 * (stack.size() - 1), ' ').append(labelText);
        // A range is what the tables claim, which may run past the file: the hex view cuts it.
        if (const auto range = source.RangeForItem(child))
            text += " @" + std::to_string(range->first) + "+" + std::to_string(range->count);
        text += '\n';
        stack.push_back({child, 0});
    }
    if (source.RangeForItem(kNoItem))
        problem = "kNoItem maps to a range";
    return text;
}

} // namespace

InputOutcome RunLibraryInput(const uint8_t* data, size_t size) {
    static InputFile file;
    InputOutcome outcome;
    if (!file.Hold(data, size)) {
        outcome.problem = "the input could not be put in a file";
        return outcome;
    }
    CoffDocument document;
    if (document.Open(file.Path()).result != ImageReadResult::Read || !document.IsAccepted())
        return outcome;
    if (document.Size() != size) {
        outcome.problem = "the document holds " + std::to_string(document.Size()) + " bytes of " +
                          std::to_string(size);
        return outcome;
    }
    const std::string first = Walk(document.Structure(), outcome.items, outcome.problem);
    if (!outcome.problem.empty())
        return outcome;

    // Opening the same file again must show the same tree: nothing of the first opening stays.
    document.Close();
    if (document.Open(file.Path()).result != ImageReadResult::Read || !document.IsAccepted()) {
        outcome.problem = "the same bytes are not accepted a second time";
        return outcome;
    }
    uint64_t again = 0;
    const std::string second = Walk(document.Structure(), again, outcome.problem);
    if (outcome.problem.empty() && second != first)
        outcome.problem = "a second opening of the same bytes gives another tree";
    return outcome;
}
