/*
 * Cuts clipboard text into lines and takes from a pose or play line the values a block needs.
 * PutMoveLine relies on MoveFields returning a list of fixed length, so it indexes the fields
 * unchecked. Nothing is kept between calls.
 */
#include "rm4/editor/Rm4PasteText.h"

#include "pose/PoseText.h"
#include "rm4/editor/BlockPanelState.h"

#include <QLocale>

namespace Rm4PasteText {

namespace {

constexpr int kMoveFieldCount = 25;
constexpr int kFirstPanelServo = 2;
constexpr int kLastPanelServo = 21;

QString Counted(int blockCount)
{
    return QStringLiteral("%1").arg(blockCount, 3, 10, QLatin1Char('0'));
}

} // namespace

QStringList Lines(const QString &text)
{
    QString unified = text;
    // CR LF must go first: replacing lone CRs before it would turn one CR LF into two line ends.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(u'\r', u'\n');
    return unified.split(u'\n');
}

QStringList MoveFields(const QString &line)
{
    const QString opener = QStringLiteral("Move(");
    const qsizetype start = line.indexOf(opener, 0, Qt::CaseInsensitive);
    QString inside;
    if (start >= 0) {
        const qsizetype from = start + opener.size();
        const qsizetype close = line.indexOf(u')', from);
        inside = close < 0 ? line.mid(from) : line.mid(from, close - from);
    }
    // Without an opener this splits empty text, and the padding below makes 25 empty fields.
    QStringList fields = inside.split(u',');
    fields = fields.mid(0, kMoveFieldCount);
    while (fields.size() < kMoveFieldCount)
        fields.append(QString());
    return fields;
}

void PutMoveLine(BlockPanelState &panel, const QString &line, const std::array<int, 24> &home)
{
    const QStringList fields = MoveFields(line);
    for (int servo = kFirstPanelServo; servo <= kLastPanelServo; ++servo) {
        // Fields and home angles count from servo 1, panel rows from servo 2: servo 5 reads index
        // 4 and writes row 3.
        const PastedServo field = ReadPoseField(fields.at(servo - 1));
        if (!field.checked)
            continue;
        const double angle = field.angle - home.at(servo - 1);
        panel.mServoRows[servo - kFirstPanelServo][0] = QString::number(angle, 'f', QLocale::FloatingPointShortest);
    }
    // Written even when the line has no time, which empties the panel's field.
    panel.mSpeed = fields.at(kMoveFieldCount - 1);
}

QString PlayPath(const QString &line)
{
    const QString opener = QStringLiteral("Play(");
    // Text before the opener is skipped: "x play(a.wav,5)" gives "a.wav".
    const qsizetype start = line.indexOf(opener, 0, Qt::CaseInsensitive);
    if (start < 0)
        return {};
    const qsizetype from = start + opener.size();
    const qsizetype comma = line.indexOf(u',', from);
    return comma < 0 ? line.mid(from) : line.mid(from, comma - from);
}

QString PoseName(int blockCount)
{
    return QStringLiteral("POSE ") + Counted(blockCount);
}

QString SoundName(int blockCount)
{
    return QStringLiteral(" <<  SOUND  ") + Counted(blockCount) + QStringLiteral("  >>");
}

} // namespace Rm4PasteText
