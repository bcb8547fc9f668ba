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
