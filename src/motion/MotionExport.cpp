#include "motion/MotionExport.h"

#include "common/AttributeText.h"
#include "common/RealNumbers.h"
#include "common/ShiftJis.h"
#include "motion/MotionScript.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4Marks.h"
#include "rm4/model/BlockTag.h"
#include "rm4/model/MEditClass.h"

#include <QFileInfo>
#include <QStringList>

namespace MotionExport {

namespace {

using Rm4Grammar::Latin1;

constexpr int kServos = 24;
const QString kEol = Latin1(Rm4Marks::LineEnd);

// "0x" and four upper-case hexadecimal digits of the value's low 16 bits.
QString Word(qint64 value)
{
    return QStringLiteral("0x")
        + QStringLiteral("%1").arg(quint16(value & 0xFFFF), 4, 16, QLatin1Char('0')).toUpper();
}

// Servos 2 to 21 move with power 100; the others are not driven.
QString PowerWord(int servo)
{
    return Word(servo >= 2 && servo <= 21 ? 100 : 0);
}

// The 128-word pose image of a POSE block and the lines around it.
void AppendPose(QString &text, const std::array<qint64, kServos> &angles, qint64 speed)
{
    text += Latin1(Rm4Marks::PoseImage) + kEol;
    for (int half = 0; half < 2; ++half) {
        text += QLatin1Char('\t');
        for (int servo = half * 12 + 1; servo <= half * 12 + 12; ++servo)
            text += Word(angles[size_t(servo - 1)]) + QLatin1Char(',') + PowerWord(servo) + QLatin1Char(',');
        text += kEol;
    }
    const QString zeros = QStringLiteral("0x0000,").repeated(24);
    for (int i = 0; i < 3; ++i)
        text += QLatin1Char('\t') + zeros + kEol;
    text += QLatin1Char('\t') + QStringLiteral("0x0000,").repeated(7) + QStringLiteral("0x0000") + kEol;
    text += Latin1(Rm4Marks::MemoryWriteEnd) + kEol;
    text += Latin1(Rm4Marks::PoseSpeed) + Word(speed) + Latin1(Rm4Marks::MemoryWriteEnd) + kEol;
    text += Latin1(Rm4Marks::WaitLine) + kEol;
}

void AppendSection(QString &text, const QString &line)
{
    text += Latin1(Rm4Marks::Opening) + kEol + QLatin1Char('\t') + line + kEol + Latin1(Rm4Marks::Closing) + kEol;
}

// Where a block stands in the robot's flow view and where its arrows point.
struct TagPlace
{
    int type;
    int xpos;
    int ypos;
    int blueArrow;
    int redArrow;
};

// A block's opening, its tag line with the name and the attributes after it,
// and the line that closes its tag part.
void AppendBlockTag(QString &text, const QString &name, const TagPlace &place)
{
    AppendSection(text, Latin1(Rm4Marks::BlockName) + name
                            + TagAttributesText(place.type, place.xpos, place.ypos, place.blueArrow, place.redArrow));
}

const QString kJumpToFirstStep =
    Latin1(Rm4Marks::JumpAddress) + QStringLiteral("0x0000058f") + Latin1(Rm4Marks::ValueClose);

QString HeaderText()
{
    QString text;
    AppendSection(text, Latin1(Rm4Marks::Format));
    text += kEol + kEol;
    AppendBlockTag(text, QString(), {kBlockStart, 50, 10, 6, 0});
    text += kEol + kEol;
    AppendBlockTag(text, QStringLiteral("POSE 0"), {kBlockPose, 44, 69, 6, 6});
    AppendPose(text, {}, 0x32);
    text += kJumpToFirstStep + kEol + kEol + kEol;
    AppendBlockTag(text, QStringLiteral("   END   "), {kBlockEnd, 50, 600, 16, 46});
    text += Latin1(Rm4Marks::Return) + kEol + kEol + kEol;
    return text;
}

// The export reads a Move line on its own terms: the fields run to a second
// "(" only, so the last one keeps its ")"; a field that is not wholly a
// number sends its servo home.
void AppendPoseBlock(QString &text, int k, const QString &line, const std::array<int, 24> &home)
{
    QString inner = line.mid(line.indexOf(QLatin1Char('(')) + 1);
    const qsizetype second = inner.indexOf(QLatin1Char('('));
    if (second >= 0)
        inner.truncate(second);
    const QStringList fields = inner.split(QLatin1Char(','));

    std::array<qint64, kServos> angles{};
    for (int servo = 1; servo <= kServos; ++servo) {
        const QString field = MotionScript::Field(fields, servo);
        const double homeAngle = home[size_t(servo - 1)];
        const double angle = MotionScript::IsWholeNumber(field) ? MotionScript::FieldNumber(field) : homeAngle;
        angles[size_t(servo - 1)] = RoundHalfAwayFromZero(angle - homeAngle);
    }
    const double time = MotionScript::FieldNumber(MotionScript::Field(fields, kServos + 1));

    AppendBlockTag(text, QStringLiteral("POSE %1").arg(k), {kBlockPose, 45, 202, 6, 6});
    AppendPose(text, angles, RoundHalfAwayFromZero(time / 20));
    text += kEol + kEol;
}

void AppendSoundBlock(QString &text, const QString &name)
{
    AppendBlockTag(text, QStringLiteral("<<     SOUND    >>"), {kBlockPlay, 46, 495, 6, 6});
    text += Latin1(Rm4Marks::Play) + QStringLiteral("voice\\") + name + Latin1(Rm4Marks::ValueClose) + kEol + kEol
        + kEol;
}

} // namespace

bool IsUsableSoundName(const QString &name)
{
    // The rule for every text of the file, and beyond it what a name in the
    // voice folder may not hold.
    if (name.isEmpty() || !AttributeText::Refused(name).isEmpty())
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'\\' || c == u'¥' || c == u'<' || c == u'>')
            return false;
    }
    return true;
}

QByteArray Header()
{
    return ToSJIS(HeaderText());
}

Plan MakePlan(const StepQueue &queue, const std::array<int, 24> &home)
{
    Plan plan;
    QString text = HeaderText();
    int poses = 0;
    int sounds = 0;
    for (qsizetype i = 0; i < queue.Size(); ++i) {
        switch (MotionScript::CommandOf(queue.mType[i])) {
        case MotionScript::Command::Move:
            AppendPoseBlock(text, ++poses, queue.mData[i], home);
            break;
        case MotionScript::Command::Play: {
            const QString source = queue.mSndFile.value(sounds++);
            const QString name = QFileInfo(source).fileName();
            if (!IsUsableSoundName(name)) {
                plan.mRefusedName = name;
                return plan;
            }
            // The copy is named as the robot reads the program's name: a
            // character typed as a neighbour of the table's one is that one.
            const QString robotName = FromSJIS(ToSJIS(name));
            AppendSoundBlock(text, robotName);
            plan.mCopies.append({source, robotName});
            break;
        }
        default:
            break;
        }
    }
    text += kJumpToFirstStep + kEol + kEol;
    plan.mProgram = ToSJIS(text);
    return plan;
}

} // namespace MotionExport
