#pragma once

#include <QString>
#include <QStringView>

// The tag line of a block section (its name, then the attributes type,
// xpos, ypos, bluearrow and redarrow, each quoted), read from its own line only: a tag another writer closed by " />", left
// open, or followed by more text must not take its values from the lines
// after it.
struct BlockTag
{
    QString name;
    QString type;
    // The attributes from the x position on as they are written again,
    // between the x position's mark and the close of the tag. A whole tag
    // gives them as read; a damaged one (a value never closed, no "/>")
    // gives each name and closed value as read and an unclosed number as
    // its number.
    QString positions;
    // What followed the tag on its line, as it is written again (TailText).
    QString tail;
    // The tag's line in the section: from "<block" to its line end; what
    // follows the tag on it starts at tailFrom.
    qsizetype from = -1;
    qsizetype to = -1;
    qsizetype tailFrom = -1;
};

BlockTag ReadBlockTag(const QString &section);

// The section without its block tag's line: the name, the attributes and
// what follows them there are never the block's data. The line end stays.
QString SectionData(const QString &section, const BlockTag &tag);

// Text after a block's tag on its line is kept, but nothing in it may be
// read as an element: the block's data is on the lines below, and an
// element kept there (a jump with an address no layout updates, a wait)
// would be taken by the robot or by the next load. So every "<" in it is
// written "&lt;", which no reader takes for an element; a text written so
// holds no "<" and is written again unchanged.
QString TailText(QStringView tail);

// A tag line from the end of the name on, as the writer writes it: the type,
// the positions (the x position's value and what follows it, as
// BlockTag::positions holds them) and the close.
QString TagAttributesText(QStringView type, QStringView positions);
// The same from each value of the tag.
QString TagAttributesText(int type, int xpos, int ypos, int blueArrow, int redArrow);
