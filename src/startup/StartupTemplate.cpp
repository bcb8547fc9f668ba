/*
 * Builds the default settings text once and hands it out by reference, along with the default
 * servo offsets. Small builders make single tags and value lists, MotorBlock and Motors lay out
 * the 64 motor blocks, and BuildTemplate joins the sections in file order. The tags of the
 * editable values come from StartupXml or are spelled like its offset markers, so StartupXml::Read
 * finds them here as in a loaded file. The motor blocks take their offsets from
 * DefaultServoOffsets, which keeps table and text in agreement.
 */
#include "startup/StartupTemplate.h"

#include "common/TextHelpers.h"
#include "startup/StartupXml.h"

#include <QStringList>

namespace {

constexpr int kMotorBlocks = 64;
// At two bytes a word, 32 words fill the 64-byte step between block addresses in MotorBlock, so
// the two must change together.
constexpr int kWordsPerBlock = 32;

// The cast turns a negative value into its two's complement: -300 becomes 0xfffffed4, whose low
// sixteen bits are 0xfed4.
QString Word(int value) { return AddHexU16(static_cast<quint32>(value), QStringLiteral("0x")); }

// An element whose values run over lines of their own, each opened by a tab
// and each but the last closed by ",".
QString ListElement(const QString &start, const QStringList &values, int perLine)
{
    QStringList lines{start};
    for (qsizetype at = 0; at < values.size(); at += perLine) {
        QString line = QStringLiteral("\t") + values.mid(at, perLine).join(QLatin1Char(','));
        // 128 values at 8 a line give 16 lines; the one starting at 120 gets no comma, since 120 +
        // 8 is not below 128.
        if (at + perLine < values.size())
            line += QLatin1Char(',');
        lines << line;
    }
    lines << StartupXml::ValueEnd();
    return lines.join(QLatin1Char('\r'));
}

QString Element(const QString &start, const QString &value)
{
    return start + value + StartupXml::ValueEnd();
}

QString MemW(int size, int address)
{
    return QStringLiteral("<mem_w size=\"%1\" adr=\"%2\">").arg(size).arg(Word(address));
}

QString Interpolation()
{
    QStringList values;
    for (int entry = 0; entry < 128; ++entry) {
        // Odd entries below 48 and entry 71 get 3, which makes 25 of the 128; the rest get 1.
        const bool three = entry < 48 ? entry % 2 == 1 : entry == 71;
        values << (three ? QStringLiteral("3") : QStringLiteral("1"));
    }
    return ListElement(MemW(1, 0x0b80), values, 8);
}

QString MotorBlock(int n)
{
    QStringList words;
    for (int word = 1; word <= kWordsPerBlock; ++word) {
        int value = 0;
        switch (word) {
        case 1: value = 0x0d80 + 2 * n; break;
        case 2: value = n <= 23 ? 0x0c00 + 4 * n : 0; break;
        case 3: value = n <= 23 ? 0x0c02 + 4 * n : 0; break;
        // Runs from 0x0d00 to 0x0d7e, the addresses of the 64 words BuildTemplate sets to 0x8000.
        case 4: value = 0x0d00 + 2 * n; break;
        case 5: value = 0x0100; break;
        // This is the word StartupXml::SixthField picks out. Blocks 1 to 20 are the offset rows,
        // so block 3 takes element 2, -300; block 0 and those from 21 on hold 0.
        case 6: value = n >= 1 && n <= 20 ? DefaultServoOffsets()[n - 1] : 0; break;
        case 7: value = 0x8001; break;
        case 8: value = 0x7fff; break;
        case 22: value = n <= 20 ? 0x003c : 0; break;
        default: break;
        }
        words << Word(value);
    }
    const QString id = n < 24 ? QStringLiteral("ID%1").arg(n + 1) : QString();
    // The empty last string ends the block with a CR, so the join in Motors leaves one blank line
    // before the next block.
    return QStringList{
               QStringLiteral("#MOT%1 \"%2\"").arg(n).arg(id),
               QStringLiteral("<medit>\t<motor name=\"%1\" data=\"%2\"/>").arg(id).arg(n),
               QStringLiteral("</medit>"),
               ListElement(MemW(2, 0x1000 + 64 * n), words, 8),
               QString()}
        .join(QLatin1Char('\r'));
}

QString Motors()
{
    QStringList lines{QStringLiteral("#モータの設定（64個）"),
                      QStringLiteral("#  ADRRDP,ADR0,ADREN,ADROVR,K0,OFS,LIML,LIMH,"),
                      QStringLiteral("#  ADR2A,ADR2B,K3,ADR3A,ADR3B,K4,ADR4A,ADR4B,"),
                      QStringLiteral("#  (ONDELAY<<8) + KSIGN,SOFTST,SU16_ADRRDMT,reserved...")};
    for (int n = 0; n < kMotorBlocks; ++n)
        lines << MotorBlock(n);
    lines << QString(); // the section ends with a second blank line
    return lines.join(QLatin1Char('\r'));
}

QString Section(const QString &comment, const QString &element)
{
    return comment + QLatin1Char('\r') + element + QLatin1Char('\r') + QLatin1Char('\r');
}

QString BuildTemplate()
{
    QString text;
    text += Section(QStringLiteral("#ロボット名(robot4)"),
                    Element(StartupXml::RobotNameStart(), QStringLiteral("0x72,0x6f,0x62,0x6f,0x74,0x34")));
    text += Section(QStringLiteral("#基本制御周期"),
                    Element(StartupXml::ControlCycleStart(), QStringLiteral("16667")));
    text += Section(QStringLiteral("#音声のアッテネータ"),
                    Element(StartupXml::AttenuatorStart(), QStringLiteral("0x0000")));
    text += Section(QStringLiteral("#補間方法（128個）"), Interpolation());
    text += Motors() + QLatin1Char('\r');
    text += Section(QStringLiteral("#補間バッファのリセット"), Element(MemW(1, 0x0b44), QStringLiteral("1")));
    text += Section(QStringLiteral("#サーボのオーバーライド値（0x8000で初期化）"),
                    ListElement(MemW(2, 0x0d00), QStringList(64, QStringLiteral("0x8000")), 6));
    QStringList sliders{QStringLiteral("0x0c80"), QStringLiteral("0x0c82"), QStringLiteral("0x0c84"),
                        QStringLiteral("0x0c86"), QStringLiteral("0x0c88"), QStringLiteral("0x0c8a"),
                        QStringLiteral("0x0c8c"), QStringLiteral("0x0c8c")};
    sliders << QStringList(8, QStringLiteral("0x008a")) << QStringList(6, QStringLiteral("0x0000"))
            << QStringLiteral("0x0c8e") << QStringLiteral("0x0c8e");
    text += Section(QStringLiteral("#LEDのポーズスライダ設定"), ListElement(MemW(2, 0x0e20), sliders, 8));
    text += Section(QStringLiteral("#サーボモータをONにする"), Element(MemW(2, 0x0048), QStringLiteral("0x0001")));
    // Put together by hand because this value closes with its own end marker, not the ValueEnd
    // that Element appends.
    text += Section(QStringLiteral("#起動モーションの設定"),
                    StartupXml::InitialMotionStart()
                        + QStringLiteral("main5_InitFlag確認補完無し_シーン1固定0415_test2.RM4")
                        + StartupXml::InitialMotionEnd());
    return text;
}

} // namespace

const std::array<int, 20> &DefaultServoOffsets()
{
    static const std::array<int, 20> offsets{25,  120, -300, 115, -20, -15, -120, 260, -145, 35,
                                             20,  20,  75,   -85, -30, 610, 435,  50,  -590, -415};
    return offsets;
}

const QString &kStartupTemplate()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QString text = BuildTemplate();
    return text;
}
