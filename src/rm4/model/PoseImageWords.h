#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// The words of a POSE's image, each at the place it stands for. The editor
// and the motion export write the image 24 words a line, each word "0x" and
// four digits, a comma after each but the last: that layout says where each
// value stands, so a damaged word or comma moves no value of another line.
//
// A comma lost or turned into another byte (a blank, a line end, any byte)
// joins two words into one token: read as the two words it holds. A line
// that holds a word more or fewer than the lines around it keeps its own
// values in order, and every later line keeps its place. An image in another
// layout (one line, other counts a line) is read word after word.
class PoseImageWords
{
public:
    // Takes the image's text, which a reader has at hand as its own copy.
    explicit PoseImageWords(QString image);

    // The word at a place counted from 1; empty past the last.
    QStringView At(int place) const;
    // The places up to the last word's.
    int Count() const { return int(mWords.size()); }

    // Where the layout put a word back in its place, for telling.
    struct Mend
    {
        enum class Kind
        {
            // The comma after the word at `place` was lost or damaged.
            CommaPutBack,
            // The line whose first place is `place` holds words too few or
            // too many.
            LineShort,
            LineLong,
        };
        Kind kind;
        int place;
    };
    const std::vector<Mend> &Mends() const { return mMends; }

private:
    // Reads an image as a writer wrote it; false where it is not so.
    bool ReadAsWritten();

    QString mText;
    // Each place's word as an offset and length in mText; -1 for none.
    std::vector<std::pair<qsizetype, qsizetype>> mWords;
    std::vector<Mend> mMends;
};
