#include "rm4/file/Rm4MeaningChanges.h"

#include "common/ShiftJis.h"
#include "common/TextHelpers.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4GrammarScans.h"
#include "rm4/file/Rm4Marks.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The words of a POSE's image the editor reads: each servo's position and
// power, then, after sixteen unused words, the eyes and the mouth.
constexpr int kServoWords = 48;
constexpr int kFirstEyeWord = 65;
constexpr int kMouthWord = 71;

// Two texts of one value mean the same where both read as the same clean
// number, or stand the same; damaged text equals nothing.
bool SameValue(const std::optional<QByteArray> &a, const std::optional<QByteArray> &b, bool hex = false)
{
    if (!a || !b)
        return !a && !b;
    const auto clean = hex ? CleanHex : CleanNumber;
    const std::optional<qint64> x = clean(*a), y = clean(*b);
    if (x && y)
        return *x == *y;
    return !x && !y && *a == *b && !a->isEmpty();
}

std::optional<QByteArray> At(const QList<QByteArray> &list, qsizetype index)
{
    return index < list.size() ? std::optional<QByteArray>(list.at(index)) : std::nullopt;
}

bool SameValues(const QList<QByteArray> &a, const QList<QByteArray> &b, bool hex = false)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!SameValue(a.at(i), b.at(i), hex))
            return false;
    }
    return true;
}

// A saved word as the signed value the editor shows.
qint64 SignedWord(const std::optional<QByteArray> &word)
{
    const qint64 value = word ? CleanNumber(*word).value_or(0) : 0;
    return value >= 0x8000 && value <= 0xFFFF ? value - 0x10000 : value;
}

// A text of the file for a clause: short, in the user's characters.
// Thirty characters are shown of a text, which may be a comment that holds
// a whole file; an element is shown whole, its file name and address in it.
QString Quoted(const QByteArray &text, qsizetype characters = 30)
{
    // Two bytes hold at least one character.
    const qsizetype bytesShown = 2 * characters + 4;
    QString shown = FromSJIS(text.size() > bytesShown ? text.first(bytesShown) : text);
    shown.replace(u'\r', u' ').replace(u'\n', u' ');
    if (shown.size() > characters)
        shown = shown.first(characters) + QStringLiteral("\u2026");
    return QStringLiteral("\u201c%1\u201d").arg(shown);
}

// Values read as 0 are told in one clause, the others each in its own.
struct ValueClauses
{
    QStringList zeros;
    QStringList others;
};

void ImageChanges(const Rm4SectionMeaning &file, const Rm4SectionMeaning &saved, ValueClauses &told)
{
    if (!file.hasImage && !saved.hasImage)
        return;
    // A save that holds no image reads no value of it as anything.
    if (!saved.hasImage) {
        told.others << QStringLiteral("the positions and powers of its servos, its eye colours and its mouth colour "
                                      "are left out");
        return;
    }
    // Servo values by what they are read as, positions and powers apart.
    QMap<qint64, QList<int>> positions, powers;
    bool eyes = false, eyesZero = true, unusedDamaged = false, unusedMissing = false;
    std::optional<qint64> mouth;
    const qsizetype words = std::max(file.image.size(), saved.image.size());
    for (qsizetype k = 1; k <= words; ++k) {
        const std::optional<QByteArray> f = At(file.image, k - 1), s = At(saved.image, k - 1);
        if (SameValue(f, s, true) || (!s && k > kMouthWord))
            continue;
        const qint64 value = SignedWord(s);
        if (k <= kServoWords) {
            (k % 2 ? positions : powers)[value] << int((k + 1) / 2);
        } else if (k >= kFirstEyeWord && k < kMouthWord) {
            eyes = true;
        } else if (k == kMouthWord) {
            // A colour: its sixteen bits, no sign.
            mouth = value & 0xffff;
        } else {
            (f ? unusedDamaged : unusedMissing) = true;
        }
    }
    for (qsizetype k = kFirstEyeWord; eyes && k < kMouthWord; ++k)
        eyesZero = eyesZero && SignedWord(At(saved.image, k - 1)) == 0;
    // A servo whose position and power are both read as 0 is told once.
    const QList<int> zeroPositions = positions.take(0), zeroPowers = powers.take(0);
    QList<int> both, positionsOnly, powersOnly;
    for (const int servo : zeroPositions)
        (zeroPowers.contains(servo) ? both : positionsOnly) << servo;
    for (const int servo : zeroPowers) {
        if (!both.contains(servo))
            powersOnly << servo;
    }
    if (!both.isEmpty())
        told.zeros << ServoValues(both, QStringLiteral("position and power"), QStringLiteral("positions and powers"));
    if (!positionsOnly.isEmpty())
        told.zeros << ServoValues(positionsOnly, QStringLiteral("position"), QStringLiteral("positions"));
    if (!powersOnly.isEmpty())
        told.zeros << ServoValues(powersOnly, QStringLiteral("power"), QStringLiteral("powers"));
    for (auto value = positions.cbegin(); value != positions.cend(); ++value)
        told.others << ServoValues(*value, QStringLiteral("position"), QStringLiteral("positions"))
                           + (value->size() == 1 ? QStringLiteral(" is read as %1") : QStringLiteral(" are read as %1"))
                                 .arg(value.key());
    for (auto value = powers.cbegin(); value != powers.cend(); ++value)
        told.others << ServoValues(*value, QStringLiteral("power"), QStringLiteral("powers"))
                           + (value->size() == 1 ? QStringLiteral(" is read as %1") : QStringLiteral(" are read as %1"))
                                 .arg(value.key());
    if (eyes && eyesZero)
        told.zeros << QStringLiteral("its eye colours");
    else if (eyes)
        told.others << QStringLiteral("its eye colours are written from what their damaged text gives");
    if (mouth && *mouth == 0)
        told.zeros << QStringLiteral("its mouth colour");
    else if (mouth)
        told.others << QStringLiteral("its mouth colour is read as %1").arg(*mouth);
    if (unusedDamaged)
        told.others << QStringLiteral("its unused image words are written anew");
    else if (unusedMissing)
        told.others << QStringLiteral("its unused image words are written as 0");
}

// What the word at a place of the image stands for, counted from 1.
QString ImagePlace(int place)
{
    if (place <= kServoWords)
        return QStringLiteral("servo %1's %2").arg((place + 1) / 2).arg(place % 2 ? QStringLiteral("position")
                                                                                    : QStringLiteral("power"));
    if (place >= kFirstEyeWord && place < kFirstEyeWord + 3)
        return QStringLiteral("its left eye colour");
    if (place >= kFirstEyeWord + 3 && place < kMouthWord)
        return QStringLiteral("its right eye colour");
    if (place == kMouthWord)
        return QStringLiteral("its mouth colour");
    return QStringLiteral("word %1 of its image").arg(place);
}

// Where the image's layout put words back in their places: read as a
// stream they would stand at other servos.
void ImageMends(const Rm4SectionMeaning &file, QStringList &clauses)
{
    using Kind = PoseImageWords::Mend::Kind;
    for (const PoseImageWords::Mend &mend : file.imageMends) {
        QString clause;
        if (mend.kind == Kind::CommaPutBack)
            clause = QStringLiteral("the comma lost after %1 is put back, so the words after it keep their servos and "
                                    "colours")
                         .arg(ImagePlace(mend.place));
        else
            clause = QStringLiteral("its image line from %1 holds %2 than the editor writes, and the words of its "
                                    "other lines keep their servos and colours")
                         .arg(ImagePlace(mend.place),
                              mend.kind == Kind::LineShort ? QStringLiteral("fewer words") : QStringLiteral("more words"));
        if (!clauses.contains(clause))
            clauses << clause;
    }
}

// "its speed and its time are read as 0": the subjects joined.
QString ZeroClause(const QStringList &subjects)
{
    const QString joined = subjects.size() == 1 ? subjects.first()
                                                : subjects.mid(0, subjects.size() - 1).join(QStringLiteral(", "))
                                                      + QStringLiteral(" and ") + subjects.last();
    const QString &only = subjects.first();
    const bool one = subjects.size() == 1 && !only.startsWith(QStringLiteral("the "))
                     && only != QStringLiteral("its eye colours") && !only.contains(QStringLiteral(" and "));
    // A time alone is told in the unit the user knows it by.
    const bool time = subjects.size() == 1 && (only == QStringLiteral("its time") || only == QStringLiteral("its speed"));
    return joined + (one ? QStringLiteral(" is read as 0") : QStringLiteral(" are read as 0"))
           + (time ? QStringLiteral(" ms") : QString());
}

// A tick count of the saved text in the milliseconds the user knows.
QString Milliseconds(const QList<QByteArray> &saved)
{
    const qint64 ticks = saved.isEmpty() ? 0 : CleanNumber(saved.first()).value_or(0);
    return QStringLiteral("%1 ms").arg(ticks * 20);
}

// What the file holds that the save does not, by count.
void Fewer(int file, int saved, const QString &one, QStringList &clauses)
{
    if (file > saved)
        clauses << one.arg(QStringLiteral("left out"));
    else if (file < saved)
        clauses << one.arg(QStringLiteral("added"));
}

void TagChanges(const Rm4SectionMeaning::Tag &file, const Rm4SectionMeaning::Tag &saved, QStringList &clauses)
{
    if (file.name != saved.name)
        clauses << QStringLiteral("its name is read as %1").arg(Quoted(saved.name.value_or(QByteArray())));
    if (!SameValue(file.type, saved.type))
        clauses << QStringLiteral("its type is read as %1")
                       .arg(saved.type && CleanNumber(*saved.type) ? GetBlockTypeString(int(*CleanNumber(*saved.type)))
                                                                   : QStringLiteral("none"));
    if (!SameValue(file.xpos, saved.xpos) || !SameValue(file.ypos, saved.ypos))
        clauses << QStringLiteral("its place in the chart is written anew");
    if (!SameValue(file.blueArrow, saved.blueArrow) || !SameValue(file.redArrow, saved.redArrow))
        clauses << QStringLiteral("its arrows are written anew");
}

// Whether two comments' texts are the same, every run of line ends read
// as one LF or, with `lineEnds` false, as nothing. Compared in place: one
// may hold a whole file.
bool SameComment(QByteArrayView a, QByteArrayView b, bool lineEnds)
{
    using Rm4Grammar::IsLineEnd;
    qsizetype i = 0, j = 0;
    const auto skipRun = [](QByteArrayView text, qsizetype &at) {
        while (at < text.size() && IsLineEnd(text[at]))
            ++at;
    };
    for (;;) {
        // A line of `a` that `b` holds alike is passed at once; where they
        // part, byte by byte.
        const qsizetype lineEnd = Rm4Grammar::EndOfLine(a, i);
        if (lineEnd - i <= b.size() - j && std::memcmp(a.data() + i, b.data() + j, std::size_t(lineEnd - i)) == 0) {
            j += lineEnd - i;
            i = lineEnd;
        }
        while (i < a.size() && j < b.size() && a[i] == b[j] && !IsLineEnd(a[i])) {
            ++i;
            ++j;
        }
        const bool runInA = i < a.size() && IsLineEnd(a[i]);
        const bool runInB = j < b.size() && IsLineEnd(b[j]);
        if (!runInA && !runInB)
            return i == a.size() && j == b.size();
        if (lineEnds && runInA != runInB)
            return false;
        skipRun(a, i);
        skipRun(b, j);
    }
}

void CommentChanges(const std::optional<QByteArray> &file, const std::optional<QByteArray> &saved,
                    QStringList &clauses)
{
    if (file == saved)
        return;
    if (file && saved && SameComment(*file, *saved, true))
        return;
    if (file && saved && SameComment(*file, *saved, false))
        clauses << QStringLiteral("its comment's line ends are written anew");
    else if (!saved || saved->isEmpty())
        clauses << QStringLiteral("its comment is left out");
    else
        clauses << QStringLiteral("its comment is read as %1").arg(Quoted(*saved));
}

// Jump lines the save does not write; the addresses of those it writes
// are told once the blocks are laid out.
void JumpLineChanges(const QList<QByteArray> &file, const QList<QByteArray> &saved, QStringList &clauses)
{
    if (file.size() <= saved.size())
        return;
    QList<QByteArray> written = saved;
    for (const QByteArray &address : file) {
        if (!written.removeOne(address))
            clauses << QStringLiteral("its jump line to %1 is left out").arg(Quoted(address));
    }
}

// A servo-enable element's value: the text of one of its attributes (the
// element as read, its blanks taken out), after the attribute's mark.
std::optional<QByteArray> EnableAttribute(const QByteArray &element, QByteArrayView mark)
{
    const qsizetype from = element.indexOf(mark);
    if (from < 0)
        return std::nullopt;
    const qsizetype start = from + mark.size();
    const qsizetype end = element.indexOf('"', start);
    return end < 0 ? std::nullopt : std::optional<QByteArray>(element.mid(start, end - start));
}

// The servos the enable elements are for, in the order they stand.
QList<std::optional<qint64>> ServoOrder(const QList<QByteArray> &enables)
{
    QList<std::optional<qint64>> servos;
    for (const QByteArray &element : enables) {
        const std::optional<QByteArray> size =
            EnableAttribute(element, Rm4Marks::AttributeMarkOf(Rm4Marks::ServoEnable));
        servos << (size ? CleanNumber(*size) : std::nullopt);
    }
    return servos;
}

// Each servo's enable word as its element holds it, by servo; nullopt where
// an element does not say which servo it is for.

std::optional<QMap<qint64, QByteArray>> EnablesByServo(const QList<QByteArray> &enables)
{
    QMap<qint64, QByteArray> byServo;
    const QList<std::optional<qint64>> servos = ServoOrder(enables);
    for (qsizetype k = 0; k < enables.size(); ++k) {
        const std::optional<qint64> servo = servos.at(k);
        if (!servo || byServo.contains(*servo + 1))
            return std::nullopt;
        const QByteArrayView data = Rm4Marks::AttributeMarkOf(Rm4Marks::NextData);
        byServo.insert(*servo + 1, EnableAttribute(enables.at(k), data).value_or(QByteArray()));
    }
    return byServo;
}

// An enable word's low half, the enable; its high half repeats the servo's
// position, which the image tells.
std::optional<qint64> EnableOf(const QByteArray &word)
{
    const std::optional<qint64> value = CleanNumber(word);
    return value ? std::optional<qint64>(*value & 0xFFFF) : std::nullopt;
}

// Whether every servo's enable is the same in both.
bool SameEnables(const QList<QByteArray> &file, const QList<QByteArray> &saved)
{
    const std::optional<QMap<qint64, QByteArray>> before = EnablesByServo(file), after = EnablesByServo(saved);
    if (!before || !after || before->keys() != after->keys())
        return false;
    for (auto it = before->cbegin(); it != before->cend(); ++it) {
        if (EnableOf(it.value()) != EnableOf(after->value(it.key())))
            return false;
    }
    return true;
}

// Each servo whose enable the save writes otherwise than the file holds it.
void EnableChanges(const QList<QByteArray> &file, const QList<QByteArray> &saved, QStringList &clauses)
{
    if (file == saved)
        return;
    const std::optional<QMap<qint64, QByteArray>> before = EnablesByServo(file), after = EnablesByServo(saved);
    if (!before || !after) {
        clauses << QStringLiteral("its servo enables are written anew");
        return;
    }
    const auto low = EnableOf;
    for (auto it = before->cbegin(); it != before->cend(); ++it) {
        if (!after->contains(it.key())) {
            clauses << QStringLiteral("servo %1's enable is left out").arg(it.key());
            continue;
        }
        const std::optional<qint64> was = low(it.value()), now = low(after->value(it.key()));
        if (was != now)
            clauses << QStringLiteral("servo %1's enable is read as %2").arg(it.key()).arg(now.value_or(0));
    }
    for (auto it = after->cbegin(); it != after->cend(); ++it) {
        if (!before->contains(it.key()))
            clauses << QStringLiteral("servo %1's enable is written as %2").arg(it.key()).arg(low(it.value()).value_or(0));
    }
    // The robot sets the servos in the order the elements stand; the editor
    // writes them by servo.
    if (before->keys() == after->keys() && ServoOrder(file) != ServoOrder(saved))
        clauses << QStringLiteral("its servo enables are written in the editor's order");
}

// A "<" or ">" put into a number that the save leaves out, the number kept:
// told where the value it stood in means what the file's does.
void ValueBytesLeftOut(const Rm4SectionMeaning &file, const Rm4SectionMeaning &saved, QStringList &clauses)
{
    for (const QByteArray &name : file.valueBytesLeftOut) {
        QString shown;
        bool same = false;
        if (name == "servoenable") {
            shown = QStringLiteral("a servo's enable");
            same = SameEnables(file.enables, saved.enables);
        } else if (name == "image") {
            shown = QStringLiteral("its servo positions, powers or colours");
            same = SameValues(file.image, saved.image, true);
        } else if (name == "speed") {
            shown = QStringLiteral("its speed");
            same = SameValues(file.speed, saved.speed, true);
        } else if (name == "wait") {
            shown = QStringLiteral("its time");
            same = SameValues(file.time, saved.time);
        } else if (name == "jump") {
            shown = QStringLiteral("its jump line");
            same = file.jumps == saved.jumps;
        } else if (name == "call" || name == "play" || name == "fread" || name == "fwrite") {
            shown = QStringLiteral("its file element");
            same = file.files == saved.files;
        } else {
            shown = QStringLiteral("its calculation");
            same = file.calc == saved.calc && file.editorLines == saved.editorLines;
        }
        const QString clause = QStringLiteral("a byte put into %1 is left out").arg(shown);
        if (same && !clauses.contains(clause))
            clauses << clause;
    }
}

// What a user calls the element a text stood before.
QString ElementShown(const QByteArray &name)
{
    static const QHash<QByteArray, QString> shown{
        {"jump", QStringLiteral("its jump line")},
        {"wait", QStringLiteral("its wait line")},
        {"return", QStringLiteral("its Return")},
        {"mem_w", QStringLiteral("its servo positions and powers")},
        {"speed", QStringLiteral("its speed")},
        {"servoenable", QStringLiteral("its servo enables")},
        {"call", QStringLiteral("its file element")},
        {"play", QStringLiteral("its file element")},
        {"fread", QStringLiteral("its file element")},
        {"fwrite", QStringLiteral("its file element")},
        {"mem_r", QStringLiteral("its calculation")},
        {"const", QStringLiteral("its calculation")},
        {"calc", QStringLiteral("its calculation")},
        {"/calc", QStringLiteral("the end of its calculation")},
    };
    return shown.value(name);
}

// Whether an element is one of the lines only the editor reads of a
// calculation, which a save writes anew from the calculation's own lines.
bool InTheCalculationsEditorPart(const QByteArray &name)
{
    using Rm4Marks::ElementNameOf;
    static const QByteArrayView kNames[] = {
        ElementNameOf(Rm4Marks::Varcalc), ElementNameOf(Rm4Marks::Vconst), ElementNameOf(Rm4Marks::Vaddress),
        ElementNameOf(Rm4Marks::Flagconst), ElementNameOf(Rm4Marks::VarcalcEnd)};
    return std::find(std::begin(kNames), std::end(kNames), QByteArrayView(name)) != std::end(kNames);
}

// `calculationWrittenAnew`: told so already, which tells the text that stood
// among the lines of the calculation only the editor reads.
void OtherChanges(const Rm4SectionMeaning &file, const Rm4SectionMeaning &saved, bool calculationWrittenAnew,
                  QStringList &clauses)
{
    QList<QByteArray> kept = saved.other;
    for (qsizetype k = 0; k < file.other.size(); ++k) {
        const QByteArray &text = file.other.at(k);
        if (text.isEmpty() || kept.removeOne(text))
            continue;
        if (calculationWrittenAnew && InTheCalculationsEditorPart(file.otherBefore.value(k)))
            continue;
        // Text after the block's last element is what a card left in the
        // gap after it, however many lines it spans.
        if (file.otherBefore.value(k).isEmpty() && k + 1 == file.other.size()) {
            clauses << StrayBytesLeftOut();
            continue;
        }
        const QString before = ElementShown(file.otherBefore.value(k));
        clauses << (before.isEmpty() ? QStringLiteral("the text %1 is left out").arg(Quoted(text))
                                     : QStringLiteral("the text %1 before %2 is left out").arg(Quoted(text), before));
    }
}

} // namespace

QString ServoNumbers(QList<int> servos)
{
    std::sort(servos.begin(), servos.end());
    QStringList parts;
    for (qsizetype i = 0; i < servos.size();) {
        qsizetype j = i;
        while (j + 1 < servos.size() && servos.at(j + 1) == servos.at(j) + 1)
            ++j;
        if (j - i >= 2) {
            parts << QStringLiteral("%1 to %2").arg(servos.at(i)).arg(servos.at(j));
        } else {
            for (qsizetype k = i; k <= j; ++k)
                parts << QString::number(servos.at(k));
        }
        i = j + 1;
    }
    if (parts.size() == 1)
        return parts.first();
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + parts.last();
}

QString ServoValues(const QList<int> &servos, const QString &one, const QString &many)
{
    if (servos.size() == 1)
        return QStringLiteral("servo %1's %2").arg(servos.first()).arg(one);
    return QStringLiteral("the %1 of servos %2").arg(many, ServoNumbers(servos));
}

QString StrayBytesLeftOut()
{
    return QStringLiteral("the stray bytes after it are left out");
}

QStringList MeaningChanges(const Rm4SectionMeaning &file, const Rm4SectionMeaning &saved)
{
    QStringList clauses;
    if (file.tagFound || saved.tagFound)
        TagChanges(file.tag, saved.tag, clauses);
    ImageMends(file, clauses);
    ValueClauses values;
    ImageChanges(file, saved, values);
    const auto timeChange = [&values](const QList<QByteArray> &fileTicks, const QList<QByteArray> &savedTicks,
                                      bool hex, const QString &subject) {
        if (SameValues(fileTicks, savedTicks, hex))
            return;
        if (savedTicks.isEmpty())
            values.others << subject + QStringLiteral(" is left out");
        else if (Milliseconds(savedTicks) == QStringLiteral("0 ms"))
            values.zeros << subject;
        else
            values.others << subject + QStringLiteral(" is read as ") + Milliseconds(savedTicks);
    };
    timeChange(file.speed, saved.speed, true, QStringLiteral("its speed"));
    timeChange(file.time, saved.time, false, QStringLiteral("its time"));
    if (!values.zeros.isEmpty())
        clauses << ZeroClause(values.zeros);
    clauses << values.others;
    Fewer(file.waitLines, saved.waitLines, QStringLiteral("its wait for the servos is %1"), clauses);
    Fewer(file.returns, saved.returns, QStringLiteral("its Return is %1"), clauses);
    JumpLineChanges(file.jumps, saved.jumps, clauses);
    if (file.files != saved.files)
        clauses << (saved.files.isEmpty() ? QStringLiteral("its file element is left out")
                                          : QStringLiteral("its file element is read as %1")
                                                .arg(Quoted(saved.filesShown.join(' '), 80)));
    const bool calculationWrittenAnew = file.calc != saved.calc || file.editorLines != saved.editorLines;
    if (calculationWrittenAnew)
        clauses << QStringLiteral("its calculation is written anew from what its lines give");
    EnableChanges(file.enables, saved.enables, clauses);
    // A damaged element the save writes is written anew; one it leaves out
    // is told so above.
    const auto count = [](const Rm4SectionMeaning &meaning, const QByteArray &name) -> qsizetype {
        if (name == "jump")
            return meaning.jumps.size();
        if (name == "wait")
            return meaning.waitLines + meaning.time.size();
        if (name == "return")
            return meaning.returns;
        if (name == "servoenable")
            return meaning.enables.size();
        return meaning.files.size();
    };
    QStringList damaged;
    for (const QByteArray &name : file.damagedElements) {
        const QString shown = ElementShown(name);
        if (!shown.isEmpty() && !damaged.contains(shown) && count(saved, name) >= count(file, name))
            damaged << shown;
    }
    for (const QString &element : std::as_const(damaged)) {
        const bool plural = element == ElementShown("servoenable") || element == ElementShown("mem_w");
        clauses << QStringLiteral("%1, damaged, %2 written anew").arg(element, plural ? u"are" : u"is");
    }
    ValueBytesLeftOut(file, saved, clauses);
    CommentChanges(file.comment, saved.comment, clauses);
    if (file.comment && saved.comment && !file.commentClosedAsWritten && saved.commentClosedAsWritten)
        clauses << QStringLiteral("its comment's close is written anew");
    OtherChanges(file, saved, calculationWrittenAnew, clauses);
    if (file.endsWithOpening && !saved.endsWithOpening && !clauses.contains(StrayBytesLeftOut()))
        clauses << StrayBytesLeftOut();
    return clauses;
}
