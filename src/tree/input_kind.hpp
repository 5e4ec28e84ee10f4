// What the input is, told by its first bytes that are not white space: du's
// lines, a JSON export of a disk-usage scanner (it begins with "["), or a
// form that voziv refuses with a message that says how to convert it.
#pragma once

#include "tree/input.hpp"

namespace voziv {

enum class InputKind { duLines, jsonExport };

// Reads the first bytes and puts them back, so that the reader of the
// input's kind reads it from the start. Raises a Failure for a compressed
// or binary export.
InputKind inputKindOf(Input& from);

}  // namespace voziv
