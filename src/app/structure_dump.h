// The structure tree as text: one node per line in display order, two spaces per depth level,
// control bytes and the backslash escaped as \xNN; optionally each node's framed range.
#pragma once

#include "platform/tree_ctrl.h"

#include <cstdio>
#include <string>

class CCoffStructure;

// Appends the dump of `tree` to `out`. With `ranges`, nodes whose selection frames bytes get a tab
// and "@0x<first>+0x<count>".
void AppendStructureDump(const CTreeCtrl& tree, const CCoffStructure* ranges, std::string& out);

// Writes the dump to `stream` in large blocks; false when the stream fails.
bool WriteStructureDump(const CTreeCtrl& tree, const CCoffStructure* ranges, std::FILE* stream);
