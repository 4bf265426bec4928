// Checks what `tarnwick --dump --explain` says values mean against llvm-readobj's reading of the
// same object: the machine, every file-header and section flag, every relocation type, each
// symbol's section, type and storage class, and each section definition's Number and Selection.
#pragma once

#include "support/readobj_view.h"

#include <cstddef>
#include <string>
#include <vector>

namespace readobj {

// `dumpLines` are one object's lines of an explained dump, its "COFF" node first, indented by
// `indent` spaces; `root` is llvm-readobj's output for the object (RunReadobj, ParseReadobj).
// Returns how many meanings were compared.
size_t ExpectMeaningsAgree(const std::vector<std::string>& dumpLines, size_t indent,
                           const ReadobjNode& root);

} // namespace readobj
