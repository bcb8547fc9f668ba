#pragma once

#include <QString>

class MEditClass;

// Whether a REM block's comment survives a save: its section, written as a
// save writes it and read as opening the file reads it, gives the same
// comment (in the file's bytes, line ends aside: the file holds CR LF) and reads as the block
// does with no comment. A comment holding an empty line and then a line
// "<medit>" would start a block of its own, and one holding "<return/>"
// would make the block return.
bool CommentReadsBack(const MEditClass &block);

// The message that refuses such a comment.
QString CommentRefusal();
