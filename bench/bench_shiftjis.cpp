// Times FromSJIS and ToSJIS on 10 MB of Shift-JIS text beside Qt's own
// Shift_JIS converters, for three kinds of robot text, and prints the median
// of several runs. Qt's converters map 5C and "¥" differently from ours, so
// only their times are compared, not their output.
#include "common/ShiftJis.h"

#include <QElapsedTimer>
#include <QList>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr qsizetype kSampleBytes = 10 * 1000 * 1000;
constexpr int kRuns = 9;

// Characters of ordinary Japanese text, each as its Shift-JIS pair.
struct JapaneseAlphabet
{
    QList<QByteArray> hiragana, katakana, kanji;
};

QList<QByteArray> PairsOf(unsigned firstLead, unsigned lastLead)
{
    QList<QByteArray> pairs;
    for (unsigned lead = firstLead; lead <= lastLead; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const char raw[2] = {char(lead), char(trail)};
            const QByteArray pair(raw, 2);
            const QString text = FromSJIS(pair);
            // A real character is one code unit outside the private-use area.
            if (text.size() == 1 && (text[0].unicode() < 0xE000 || text[0].unicode() > 0xF8FF))
                pairs << pair;
        }
    }
    return pairs;
}

const JapaneseAlphabet &Alphabet()
{
    static const JapaneseAlphabet alphabet{PairsOf(0x82, 0x82).mid(60), PairsOf(0x83, 0x83),
                                           PairsOf(0x88, 0x9F) + PairsOf(0xE0, 0xEA)};
    return alphabet;
}

// Hiragana, katakana and kanji in about the shares of everyday writing, with
// the odd comma or full stop.
void AppendJapanese(QByteArray &bytes, int characters, QRandomGenerator &random)
{
    const JapaneseAlphabet &alphabet = Alphabet();
    for (int i = 0; i < characters; ++i) {
        const int pick = random.bounded(100);
        if (pick < 40)
            bytes += alphabet.hiragana[random.bounded(alphabet.hiragana.size())];
        else if (pick < 55)
            bytes += alphabet.katakana[random.bounded(alphabet.katakana.size())];
        else if (pick < 95)
            bytes += alphabet.kanji[random.bounded(alphabet.kanji.size())];
        else
            bytes += pick < 98 ? QByteArray("\x81\x41") : QByteArray("\x81\x42");
    }
}

// Sections of an RM4 program whose names and comments are long Japanese
// texts: mostly kanji and kana, with the ASCII markup around them.
QByteArray JapaneseProgram()
{
    QRandomGenerator random(20261213);
    QByteArray bytes;
    bytes.reserve(kSampleBytes + 1000);
    for (int block = 1; bytes.size() < kSampleBytes; ++block) {
        bytes += "<medit>\r\n\t<rem id=\"" + QByteArray::number(block) + "\" name=\"";
        AppendJapanese(bytes, 4 + random.bounded(8), random);
        bytes += "\">\r\n\t\t<comment>";
        AppendJapanese(bytes, 40 + random.bounded(80), random);
        bytes += "</comment>\r\n\t</rem>\r\n</medit>\r\n\r\n\r\n";
    }
    return bytes;
}

// Japanese text alone: no ASCII at all.
QByteArray PureJapanese()
{
    QRandomGenerator random(20261214);
    QByteArray bytes;
    bytes.reserve(kSampleBytes + 1000);
    while (bytes.size() < kSampleBytes)
        AppendJapanese(bytes, 1000, random);
    return bytes;
}

// An everyday RM4 program: mostly ASCII markup with short Japanese names,
// half-width kana and card paths with "¥".
QByteArray AsciiProgram()
{
    const QByteArray section("<medit>\r\n<name>\x95\xe0\x82\xad</name>\x83\x5c\xb1\xb2 voice\x5c" "a.wav\r\n");
    QByteArray bytes;
    bytes.reserve(kSampleBytes + section.size());
    while (bytes.size() < kSampleBytes)
        bytes += section;
    return bytes;
}

double MedianMs(const std::function<void()> &work)
{
    QList<double> times;
    QElapsedTimer timer;
    for (int run = 0; run < kRuns; ++run) {
        timer.start();
        work();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times[kRuns / 2];
}

// Prints the four timings of one sample; false when our round trip changed a byte.
bool Measure(const char *name, const QByteArray &bytes)
{
    const QString text = FromSJIS(bytes);
    const bool exact = ToSJIS(text) == bytes;
    const qsizetype sink = QStringEncoder("Shift_JIS").encode(text).operator QByteArray().size()
                           + QStringDecoder("Shift_JIS").decode(bytes).operator QString().size();

    qsizetype total = sink;
    const double encodeOurs = MedianMs([&] { total += ToSJIS(text).size(); });
    const double encodeQt = MedianMs([&] {
        QStringEncoder encoder("Shift_JIS");
        total += QByteArray(encoder.encode(text)).size();
    });
    const double decodeOurs = MedianMs([&] { total += FromSJIS(bytes).size(); });
    const double decodeQt = MedianMs([&] {
        QStringDecoder decoder("Shift_JIS");
        total += QString(decoder.decode(bytes)).size();
    });

    std::printf("%s: %lld bytes, %lld UTF-16 units, round trip %s\n", name,
                static_cast<long long>(bytes.size()), static_cast<long long>(text.size()),
                exact ? "exact" : "CHANGED");
    std::printf("  encode  ToSJIS %7.2f ms   Qt %7.2f ms   ratio %.2f\n", encodeOurs, encodeQt,
                encodeOurs / encodeQt);
    std::printf("  decode  FromSJIS %5.2f ms   Qt %7.2f ms   ratio %.2f\n", decodeOurs, decodeQt,
                decodeOurs / decodeQt);
    if (total == 0)
        std::printf("(nothing converted)\n");
    return exact;
}

} // namespace

int main()
{
    if (!QStringEncoder("Shift_JIS").isValid() || !QStringDecoder("Shift_JIS").isValid()) {
        std::printf("Qt has no Shift_JIS converter here\n");
        return 1;
    }
    std::printf("median of %d runs each\n", kRuns);
    bool exact = Measure("RM4 sections with Japanese names and comments", JapaneseProgram());
    exact = Measure("pure Japanese", PureJapanese()) && exact;
    exact = Measure("ASCII RM4 markup with short names", AsciiProgram()) && exact;
    return exact ? 0 : 1;
}
