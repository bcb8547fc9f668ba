#pragma once

#include "rm4/model/PoseImageWords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>
#include <vector>

// What a section's bytes say, field by field, with their layout set aside:
// line ends (a lone CR or LF inside a line too), blanks, the letter case of
// hexadecimal digits and how many words stand on a line never change a
// field. Read leniently, so that a damaged section and the block a save
// writes for it can be compared field by field, and what a save changes
// told in the user's words.
struct Rm4SectionMeaning
{
    // The tag's attributes as they stand; absent where the tag lacks them.
    struct Tag
    {
        std::optional<QByteArray> name, type, xpos, ypos, blueArrow, redArrow;
    };
    Tag tag;
    bool tagFound = false;

    // A POSE's image words, in order.
    bool hasImage = false;
    QList<QByteArray> image;
    // Where its lines' layout put a word back in its place.
    std::vector<PoseImageWords::Mend> imageMends;
    QList<QByteArray> speed;
    QList<QByteArray> time;
    int waitLines = 0;
    int returns = 0;
    QList<QByteArray> jumps;
    // Call, Play, Read and Write elements, and each as its line shows it,
    // its blanks and line ends run together, for telling.
    QList<QByteArray> files;
    QList<QByteArray> filesShown;
    // The lines of a calculation, and those only the editor reads.
    QList<QByteArray> calc;
    QList<QByteArray> editorLines;
    QList<QByteArray> enables;
    std::optional<QByteArray> comment;
    // Its value closed as the editor closes it.
    bool commentClosedAsWritten = false;
    // Elements read across a damaged byte of their name or a "<" lost.
    QList<QByteArray> damagedElements;
    // Elements a "<" or ">" a card put into a number of was left out of,
    // the image's and the speed's told apart ("image", "speed").
    QList<QByteArray> valueBytesLeftOut;
    // Its last element is a section's opening line: an opening no block's
    // lines follow.
    bool endsWithOpening = false;
    // Text no element explains, and the name of the element after each.
    QList<QByteArray> other;
    QList<QByteArray> otherBefore;
};

Rm4SectionMeaning ReadSectionMeaning(QByteArrayView section);

// The value a hexadecimal word or a decimal number stands for where its
// text is clean ("0x" and 1 to 8 digits, or a decimal integer); nullopt for
// damaged text, which equals no value.
std::optional<qint64> CleanNumber(QByteArrayView text);
// The same for a word that must be hexadecimal: text without its "0x" is
// damaged.
std::optional<qint64> CleanHex(QByteArrayView text);

// Whether two program texts hold the same lines but for their layout: empty
// lines and line ends (a comment's own aside), the letter case of
// hexadecimal digits, how many of a POSE's image words stand on a line, and
// jump addresses, which the caller has found leading where they led.
// Another writer's text, saved, differs from the file only so.
bool SameLinesButLayout(QByteArrayView file, QByteArrayView saved);

