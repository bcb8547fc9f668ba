#pragma once

// Damaged program files made from the fixture programs: the lone CRs a text
// editor leaves among CR LF lines, and seeded mutations (bytes flipped,
// inserted and deleted, lines spliced, markers put in). The same seed gives
// the same files on every machine, so a failing case can be run again by
// its name.

#include <QByteArray>
#include <QByteArrayList>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>
#include <random>

struct NamedProgram
{
    QByteArray name;
    QByteArray text;
};

// Every program file under tests/fixtures, by its path there.
inline QList<NamedProgram> FixturePrograms()
{
    const QDir root(QStringLiteral(KESTROVA_FIXTURES));
    QDirIterator files(root.path(), {QStringLiteral("*.rm4")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (files.hasNext())
        paths << files.next();
    paths.sort();
    QList<NamedProgram> programs;
    for (const QString &path : std::as_const(paths)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("unreadable fixture %s", qPrintable(path));
        programs.append({root.relativeFilePath(path).toUtf8(), file.readAll()});
    }
    return programs;
}

// Every file that ends one or two of the program's CR LF lines with a lone
// CR instead.
inline QList<NamedProgram> LoneCrFiles(const QByteArray &program)
{
    QList<qsizetype> lineEnds;
    for (qsizetype at = program.indexOf("\r\n"); at >= 0; at = program.indexOf("\r\n", at + 2))
        lineEnds << at;
    const auto withLoneCrs = [&](std::initializer_list<qsizetype> lines) {
        QByteArray text = program;
        // From the back, so the offsets before stay true.
        for (auto line = std::rbegin(lines); line != std::rend(lines); ++line)
            text.remove(lineEnds.at(*line) + 1, 1);
        return text;
    };
    QList<NamedProgram> files;
    for (qsizetype first = 0; first < lineEnds.size(); ++first) {
        files.append({"lone CR ending line " + QByteArray::number(first + 1), withLoneCrs({first})});
        for (qsizetype second = first + 1; second < lineEnds.size(); ++second)
            files.append({"lone CRs ending lines " + QByteArray::number(first + 1) + " and "
                              + QByteArray::number(second + 1),
                          withLoneCrs({first, second})});
    }
    return files;
}

// The ways a line end is damaged after a save: a program that writes text
// mode puts a CR before the LF, a text editor or a transfer cuts the CR LF
// to one of its halves.
enum class LineEndDamage { CrBeforeLf, LoneCr, LoneLf };

struct DamagedLineEnd
{
    qsizetype line = 0; // 0-based: the line whose line end is damaged
    LineEndDamage damage = LineEndDamage::CrBeforeLf;
};

// The program with the CR LF line ends of the given lines damaged; each line
// at most once, and only lines that end in CR LF.
inline QByteArray WithDamagedLineEnds(const QByteArray &program, QList<DamagedLineEnd> places)
{
    QList<qsizetype> lineEnds;
    for (qsizetype at = program.indexOf("\r\n"); at >= 0; at = program.indexOf("\r\n", at + 2))
        lineEnds << at;
    std::sort(places.begin(), places.end(),
              [](const DamagedLineEnd &a, const DamagedLineEnd &b) { return a.line > b.line; });
    QByteArray text = program;
    // From the back, so the offsets before stay true.
    for (const DamagedLineEnd &place : std::as_const(places)) {
        const qsizetype at = lineEnds.at(place.line);
        switch (place.damage) {
        case LineEndDamage::CrBeforeLf: text.insert(at, '\r'); break;
        case LineEndDamage::LoneCr: text.remove(at + 1, 1); break;
        case LineEndDamage::LoneLf: text.remove(at, 1); break;
        }
    }
    return text;
}

inline QByteArray LineEndDamageName(const QList<DamagedLineEnd> &places)
{
    QByteArray name;
    for (const DamagedLineEnd &place : places) {
        static const char *const kinds[] = {"CR CR LF", "lone CR", "lone LF"};
        name += (name.isEmpty() ? "" : ", ") + QByteArray("line ") + QByteArray::number(place.line + 1) + " "
                + kinds[int(place.damage)];
    }
    return name;
}

inline qsizetype LineEndCount(const QByteArray &program)
{
    return program.count("\r\n");
}

struct LineEndDamagedProgram
{
    QList<DamagedLineEnd> places;
    QByteArray name;
    QByteArray text;
};

// Files that differ from the program only in line ends: every line end
// damaged alone in each of the three ways, then `count` files damaged in two
// or three places drawn from the seed.
inline QList<LineEndDamagedProgram> LineEndDamages(const QByteArray &program, int count, quint32 seed = 20261214)
{
    const qsizetype lines = LineEndCount(program);
    QList<LineEndDamagedProgram> files;
    const auto add = [&](const QList<DamagedLineEnd> &places) {
        files.append({places, LineEndDamageName(places), WithDamagedLineEnds(program, places)});
    };
    for (qsizetype line = 0; line < lines; ++line) {
        for (const LineEndDamage damage : {LineEndDamage::CrBeforeLf, LineEndDamage::LoneCr, LineEndDamage::LoneLf})
            add({{line, damage}});
    }
    std::mt19937 random(seed);
    const auto below = [&random](qsizetype n) { return qsizetype(random() % quint64(n)); };
    for (int k = 0; k < count && lines >= 3; ++k) {
        QList<DamagedLineEnd> places;
        const qsizetype wanted = 2 + below(2);
        while (places.size() < wanted) {
            const qsizetype line = below(lines);
            if (std::any_of(places.cbegin(), places.cend(), [line](const DamagedLineEnd &p) { return p.line == line; }))
                continue;
            places.append({line, LineEndDamage(below(3))});
        }
        std::sort(places.begin(), places.end(),
                  [](const DamagedLineEnd &a, const DamagedLineEnd &b) { return a.line < b.line; });
        add(places);
    }
    return files;
}

// Where the line ends of two lines in a row are cut, the first to a lone CR
// and the second, an empty line's, to a lone LF: the two halves read as one
// CR LF, and nothing in the bytes shows the line end lost between them. The
// offset of the first line's line end in the program, -1 for none.
inline qsizetype LineEndLostUnseen(const QByteArray &program, const QList<DamagedLineEnd> &places)
{
    const QList<QByteArray> lines = program.split('\n');
    for (const DamagedLineEnd &first : places) {
        for (const DamagedLineEnd &second : places) {
            if (first.damage != LineEndDamage::LoneCr || second.damage != LineEndDamage::LoneLf
                || second.line != first.line + 1 || lines.value(second.line) != "\r")
                continue;
            qsizetype at = 0;
            for (qsizetype line = 0; line < first.line; ++line)
                at += lines.at(line).size() + 1;
            return at + lines.at(first.line).size() - 1;
        }
    }
    return -1;
}

namespace Rm4MutationsDetail {

// The bytes and texts that take a reader's rules apart.
inline const QByteArrayList &Markers()
{
    static const QByteArrayList markers{
        "<medit>",
        "</medit>",
        "<block name=\"",
        "\" type=\"",
        "\" xpos=\"",
        "\"/>",
        " />",
        ">",
        "<",
        "\"",
        "<jump adr=\"",
        "<jump adr=\"0x0000002c\"/>",
        "<wait size=\"1\" adr=\"0x0b43\"/>",
        "<return/>",
        "\r\n\r\n<medit>\r\n",
        "\r\n\r\n",
        "\r",
        "\n",
        "\r\r\n",
        "<mem_w size=\"2\" adr=\"0x0a00\">",
        "</mem_w>",
        "<mem_r size=\"2\" adr=\"",
        "<const data=\"",
        "<comment data=\"",
        "<servoenable size=\"0\" data=\"",
        "<calc>",
        "&lt;",
        "\xEF\xBB\xBF",
        QByteArray(1, '\0'),
        "\\",
        "\x82\xa0",
    };
    return markers;
}

inline const QByteArray &Bytes()
{
    static const QByteArray bytes("<>\"/= \t\r\n\\x0a9-+\x82\x81\xa0\x7f\xff" + QByteArray(1, '\0'));
    return bytes;
}

class Mutator
{
public:
    explicit Mutator(quint32 seed) : mRandom(seed) {}

    // A number from 0 to below `count`, the same on every machine.
    qsizetype Below(qsizetype count) { return count <= 0 ? 0 : qsizetype(mRandom() % quint64(count)); }

    QByteArray Mutate(const QByteArray &program, QByteArray *what)
    {
        QByteArray text = program;
        const qsizetype steps = 1 + Below(3);
        for (qsizetype step = 0; step < steps; ++step)
            MutateOnce(text, what);
        return text;
    }

private:
    qsizetype LineStart(const QByteArray &text)
    {
        const qsizetype at = Below(text.size() + 1);
        const qsizetype lineEnd = text.lastIndexOf('\n', at - 1);
        return lineEnd < 0 ? 0 : lineEnd + 1;
    }

    // The line starting at `from`, with its line end.
    static QByteArray LineAt(const QByteArray &text, qsizetype from)
    {
        const qsizetype end = text.indexOf('\n', from);
        return text.mid(from, end < 0 ? -1 : end + 1 - from);
    }

    void MutateOnce(QByteArray &text, QByteArray *what)
    {
        const qsizetype at = Below(text.size() + 1);
        switch (Below(7)) {
        case 0:
            if (at < text.size()) {
                const char byte = Below(2) == 0 ? Bytes().at(Below(Bytes().size())) : char(Below(256));
                *what += " flip@" + QByteArray::number(at);
                text[at] = byte;
            }
            break;
        case 1: {
            QByteArray inserted;
            for (qsizetype n = 1 + Below(3); n > 0; --n)
                inserted += Bytes().at(Below(Bytes().size()));
            *what += " insert@" + QByteArray::number(at);
            text.insert(at, inserted);
            break;
        }
        case 2: {
            const qsizetype length = 1 + Below(8);
            *what += " delete@" + QByteArray::number(at);
            text.remove(at, length);
            break;
        }
        case 3:
            *what += " marker@" + QByteArray::number(at);
            text.insert(at, Markers().at(Below(Markers().size())));
            break;
        case 4: {
            const qsizetype from = LineStart(text);
            const qsizetype to = LineStart(text);
            *what += " copy-line@" + QByteArray::number(from);
            text.insert(to, LineAt(text, from));
            break;
        }
        case 5: {
            const qsizetype from = LineStart(text);
            *what += " delete-line@" + QByteArray::number(from);
            text.remove(from, LineAt(text, from).size());
            break;
        }
        default: {
            // A line end cut, doubled or turned into another one.
            const qsizetype lineEnd = text.indexOf("\r\n", at);
            if (lineEnd < 0)
                break;
            static const QByteArrayList ends{"", "\r", "\n", "\r\r\n", "\n\r", "\r\n\r\n", " \r\n"};
            *what += " line-end@" + QByteArray::number(lineEnd);
            text.replace(lineEnd, 2, ends.at(Below(ends.size())));
            break;
        }
        }
    }

    std::mt19937 mRandom;
};

} // namespace Rm4MutationsDetail

// `count` mutations of every fixture program, from a fixed seed.
inline QList<NamedProgram> SeededMutations(int count, quint32 seed = 20261213)
{
    QList<NamedProgram> mutations;
    Rm4MutationsDetail::Mutator mutator(seed);
    for (const NamedProgram &program : FixturePrograms()) {
        for (int k = 0; k < count; ++k) {
            QByteArray what = program.name + " #" + QByteArray::number(k) + ":";
            QByteArray text = mutator.Mutate(program.text, &what);
            mutations.append({what, std::move(text)});
        }
    }
    return mutations;
}
