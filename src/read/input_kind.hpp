// What the input is, told by its first bytes that are not white space: du's
// lines, a JSON export of a disk-usage scanner (it begins with "["), or a
// form that voziv refuses with a message that says how to convert it.
#pragma once

#include "read/input.hpp"

namespace voziv {

// Reads the first bytes and puts them back, so that the reader of the
// input's kind reads it from the start; the input keeps what they told.
// Raises a Failure for a compressed or binary export: called before any
// document is begun, so that such an input gets a message and no output.
InputKind inputKindOf(Input& from);

}  // namespace voziv
