/*
 * Converts between LED colours, their hex texts and eye pattern numbers, and keeps the panel's LED
 * state consistent while it is edited. An eye pattern packs two three-bit colour codes, the left
 * eye above the right. In PanelLeds, mSameColor ties the eyes together: ChangeTarget copies the
 * eye just changed to the other. The mouth has two colours, mLEDMouthC for the value and
 * mLEDMouthCx for display.
 */
#include "rm4/editor/EyeLeds.h"

#include "common/TextHelpers.h"
#include "rm4/model/MEditClass.h"

#include <algorithm>

namespace EyeLeds {

QColor CodeColor(int code)
{
    // Bit 2 is red, bit 1 green and bit 0 blue: code 5 gives red and blue, magenta.
    return QColor(code & 4 ? 255 : 0, code & 2 ? 255 : 0, code & 1 ? 255 : 0);
}

QColor LeftColorOf(int pattern)
{
    // Pattern 44 is 101100 in binary: the left eye gets code 5, the right eye code 4.
    return CodeColor((pattern & 56) >> 3);
}

QColor RightColorOf(int pattern)
{
    return CodeColor(pattern & 7);
}

int FindEyePattern(const QColor &left, const QColor &right)
{
    for (int p = 0; p < kPatternCount; ++p) {
        if (LeftColorOf(p).rgb() == left.rgb() && RightColorOf(p).rgb() == right.rgb())
            return p;
    }
    // 0 is also the pattern with both eyes black, so a caller cannot tell that match from no
    // match.
    return 0;
}

QString ColorHex(const QColor &color)
{
    return QStringLiteral("%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString MouthHex(const QColor &mouthValue)
{
    return QStringLiteral("%1").arg(mouthValue.red(), 2, 16, QLatin1Char('0')).toUpper();
}

QColor ColorFromHex(QStringView text)
{
    int part[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // The start is held to the text's length, so a short text gives an empty pair instead of a
        // position past its end.
        const QStringView pair = text.mid(std::min<qsizetype>(2 * i, text.size()), 2);
        part[i] = std::clamp(ValInt(QString(QStringLiteral("&h") + pair.toString())), 0, 255);
    }
    return QColor(part[0], part[1], part[2]);
}

QColor MouthDisplayColor(int m)
{
    // 0 would give -1 and is held at 0; 16 gives 127, and 32 or more gives full red.
    return QColor(std::clamp(m * 8 - 1, 0, 255), 0, 0);
}

} // namespace EyeLeds

QString PanelLeds::HexText(int index) const
{
    switch (index) {
    case 0: return EyeLeds::ColorHex(mLEDEyeLC);
    case 1: return EyeLeds::ColorHex(mLEDEyeRC);
    default: return EyeLeds::MouthHex(mLEDMouthC);
    }
}

void PanelLeds::SetHexText(int index, QStringView text)
{
    const QColor color = EyeLeds::ColorFromHex(text);
    if (index == 0) {
        mLEDEyeLC = color;
    } else if (index == 1) {
        mLEDEyeRC = color;
    } else {
        // The mouth uses just the first pair: "20" stores red 32 and displays as 255.
        mLEDMouthC = QColor(color.red(), 0, 0);
        mLEDMouthCx = EyeLeds::MouthDisplayColor(color.red());
    }
}

void PanelLeds::ChangeTarget(int index)
{
    if (!mSameColor)
        return;
    if (index == 0)
        mLEDEyeRC = mLEDEyeLC;
    else if (index == 1)
        mLEDEyeLC = mLEDEyeRC;
}

void PanelLeds::SetEyePattern(int pattern)
{
    mPattern = pattern;
    mLEDEyeLC = EyeLeds::LeftColorOf(pattern);
    mLEDEyeRC = EyeLeds::RightColorOf(pattern);
    mSameColor = mLEDEyeLC.rgb() == mLEDEyeRC.rgb();
    ChangeTarget(0);
    ChangeTarget(1);
}

void PanelLeds::PickEyeColor(int index, const QColor &color)
{
    if (index != 0 && index != 1)
        return;
    // A freely picked colour belongs to no chosen pattern. Going through rgb() makes the colour
    // opaque, which matters because the comparisons of rgb() include alpha.
    mPattern = 0;
    (index == 0 ? mLEDEyeLC : mLEDEyeRC) = QColor(color.rgb());
    ChangeTarget(index);
}

void PanelLeds::SetMouth(bool on)
{
    mMouthOn = on;
    // 32 is the lowest value that MouthDisplayColor shows as 255, so the two colours agree.
    mLEDMouthC = on ? QColor(32, 0, 0) : QColor(Qt::black);
    mLEDMouthCx = on ? QColor(255, 0, 0) : QColor(Qt::black);
}

void PanelLeds::ShowBlock(const MEditClass &block)
{
    mLEDEyeLC = block.mLEDEyeLC;
    mLEDEyeRC = block.mLEDEyeRC;
    mLEDMouthC = block.mLEDMouthC;
    mLEDMouthCx = block.mLEDMouthCx;
    mSameColor = mLEDEyeLC.rgb() == mLEDEyeRC.rgb();
    ChangeTarget(0);
    ChangeTarget(1);
    const int pattern = EyeLeds::FindEyePattern(mLEDEyeLC, mLEDEyeRC);
    if (pattern != 0)
        SetEyePattern(pattern);
    else
        mPattern = 0;
    // The mask drops alpha, without which opaque black would count as lit. SetMouth then replaces
    // the copied mouth colours with plain on or off.
    SetMouth((mLEDMouthCx.rgb() & 0xFFFFFF) != 0);
}
