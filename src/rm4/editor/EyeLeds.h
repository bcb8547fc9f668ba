#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

class MEditClass;

// The LED maths of the POSE page: the 64 eye patterns (8 x left code + right
// code, each code 4 red + 2 green + 1 blue at full strength), the hexadecimal
// texts behind the swatches and the mouth's display shade.
namespace EyeLeds {

inline constexpr int kPatternCount = 64;

// Code 0 to 7 as its pure colour (black to white).
QColor CodeColor(int code);
QColor LeftColorOf(int pattern);
QColor RightColorOf(int pattern);
// The first pattern whose two colours equal the pair; 0 when none does.
int FindEyePattern(const QColor &left, const QColor &right);

// Six hexadecimal digits, red first ("FF0000").
QString ColorHex(const QColor &color);
// Two hexadecimal digits of the stored mouth value (the colour's red).
QString MouthHex(const QColor &mouthValue);
// Three pairs of hexadecimal digits; a missing or unreadable pair reads 0.
QColor ColorFromHex(QStringView text);
// The shade a stored mouth value m shows: red m x 8 - 1, held to 0..255.
QColor MouthDisplayColor(int m);

} // namespace EyeLeds

// The POSE page's LED working state: what the hidden hexadecimal fields,
// swatches, check boxes, pattern icons and face preview show. The window
// draws it; Apply reads the three value colours and the mouth shade.
struct PanelLeds
{
    QColor mLEDEyeLC = Qt::black;
    QColor mLEDEyeRC = Qt::black;
    QColor mLEDMouthC = Qt::black;
    QColor mLEDMouthCx = Qt::black;
    bool mSameColor = true; // "Same color..."
    bool mMouthOn = true;   // "ON"
    int mPattern = 0;       // the pattern the icons show

    // Text of hidden field 0 (left eye), 1 (right eye) or 2 (mouth value).
    QString HexText(int index) const;
    // The field's text changed: its LED takes the colour the text names.
    void SetHexText(int index, QStringView text);
    // After LED index changed: while "Same color..." is ticked, an eye's
    // colour goes to the other eye too.
    void ChangeTarget(int index);
    // Both eyes from a pattern; "Same color..." follows whether they match,
    // before the copy rule runs, so a two-colour pattern stays two-coloured.
    void SetEyePattern(int pattern);
    // A colour picked for eye 0 or 1: the icons fall back to pattern 0.
    void PickEyeColor(int index, const QColor &color);
    // The mouth on (value 32, shown full red) or off (both black).
    void SetMouth(bool on);
    // Takes a POSE block's colours as the show does.
    void ShowBlock(const MEditClass &block);
};
