// The JSON export of a disk-usage scan, as ncdu -o and gdu -o write it
// (format version 1): one directory per array, its information object
// first, then its entries, files as objects and directories as arrays.
// Values are read for what they say, whatever other keys stand beside them.
#pragma once

namespace voziv {

struct Input;
struct Sink;

// Reads the whole export from the input into the sink's tree:
// the scan's root as du would name it (an absolute /a/b as ./a/b), every
// directory with its size as du gives it (its own, its files' and its
// subdirectories'), and with -files every file as a node of its own.
void readExport(Sink& sink, Input& from);

}  // namespace voziv
