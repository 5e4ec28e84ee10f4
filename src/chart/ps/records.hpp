// The block records of the PostScript document: one line per block, read
// back by the document's own loop. Each gives the depth column, the label,
// the height, the top edge and the fill colour.
#pragma once

namespace voziv {

struct BlockWalk;
struct Fill;

// Writes a record for every block of the walk.
void putRecords(BlockWalk walk);

// A grey as setgray takes it, in the fewest digits: ".9".
void putGrey(const Fill& grey);

}  // namespace voziv
