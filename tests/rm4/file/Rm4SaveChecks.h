#pragma once

// Checks on what a program's save writes: where its sections start, where
// its jumps lead, and whether a save read back saves the same.

#include "common/ShiftJis.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/model/BlockTag.h"
#include "rm4/model/BlockTextReading.h"
#include "rm4/model/MEditClass.h"

#include <QByteArray>
#include <QList>
#include <QtTest>

inline QList<int> TypesOf(const Rm4Document &doc)
{
    QList<int> types;
    for (const auto &block : doc.mBlock)
        types << block->mType;
    return types;
}

// What the first save of the text writes.
inline QByteArray FirstSave(const QByteArray &text)
{
    Rm4Document doc;
    doc.Load(text);
    return doc.NowSJIS();
}

// Loads the text, saves, loads what was saved and saves again.
inline QByteArray SavedTwice(const QByteArray &text, QByteArray *firstSave, QList<int> *types)
{
    Rm4Document first;
    first.Load(text);
    *firstSave = first.NowSJIS();
    *types = TypesOf(first);
    Rm4Document second;
    second.Load(*firstSave);
    return second.NowSJIS();
}

// Where the sections of a saved text begin: the header at 0, each section
// after the two empty lines before its "<medit>" line, and the end marker.
inline QList<qint64> SectionStarts(const QByteArray &saved)
{
    QList<qint64> starts{0};
    const QByteArray separator = "\r\n\r\n<medit>\r\n";
    for (qsizetype hit = saved.indexOf(separator); hit >= 0; hit = saved.indexOf(separator, hit + 4))
        starts << hit + 4;
    const qsizetype marker = saved.lastIndexOf("\r\n\r\n<wait size=\"1\" adr=\"0x0b43\"/>\r\n");
    if (marker >= 0 && marker + 4 > starts.last())
        starts << marker + 4;
    return starts;
}

// Every jump element of a block in a saved text leads to the first byte of
// a section: each jump the reader takes from a section, and each element
// holding a number anywhere after the header (a name, say, which the reader
// passes over but the robot may not). The header is kept as read.
inline void VerifyJumpsLandOnSections(const QByteArray &saved)
{
    const QList<qint64> starts = SectionStarts(saved);
    const QString text = FromSJIS(saved);
    const auto verify = [&starts](const QString &holder, const Rm4Grammar::JumpElement &jump) {
        const QString value = holder.mid(jump.from, jump.length);
        bool ok = false;
        const qint64 address = value.startsWith(QLatin1String("0x")) ? value.mid(2).toLongLong(&ok, 16) : -1;
        QVERIFY2(ok && jump.closed && starts.contains(address), qPrintable(holder.mid(jump.from - 11, 40)));
    };
    const qsizetype headerEnd = starts.size() < 2 ? text.size() : FromSJIS(saved.left(starts.at(1))).size();
    for (const Rm4Grammar::JumpElement &jump : Rm4Grammar::JumpElements(text)) {
        const QChar first = jump.length > 0 ? text.at(jump.from) : QChar();
        if (jump.from >= headerEnd && (first.isDigit() || first == u'-' || first == u'+' || first == u'&'))
            verify(text, jump);
    }
    for (qsizetype k = 1; k < starts.size(); ++k) {
        const qint64 end = k + 1 < starts.size() ? starts.at(k + 1) : saved.size();
        const QString section = FromSJIS(saved.mid(starts.at(k), end - starts.at(k)));
        const QString data = SectionData(section, ReadBlockTag(section));
        for (const Rm4Grammar::JumpElement &jump : Rm4Grammar::JumpElements(data))
            verify(data, jump);
    }
}

// Every block's first line stands at its position in the text a save writes,
// and every jump names the position of the block carrying its target ID.
inline void VerifyAddressesTrue(const Rm4Document &doc)
{
    const QByteArray saved = doc.NowSJIS();
    for (int i = 1; i < doc.mBlock.size(); ++i) {
        const MEditClass &block = *doc.mBlock.at(i);
        QCOMPARE(saved.mid(block.mPos, block.mBlockSJISx.size()), block.mBlockSJISx);
        for (int j = 0; j < block.mJumpID.size(); ++j) {
            for (int k = 1; k < doc.mBlock.size(); ++k) {
                if (doc.mBlock.at(k)->mID == block.mJumpID.at(j)) {
                    QCOMPARE(block.mJump.at(j), doc.mBlock.at(k)->mPos);
                    break;
                }
            }
        }
    }
}

// The bytes in C notation, for a failing input to be pasted into a table.
inline QByteArray CNotation(const QByteArray &bytes)
{
    QByteArray text;
    for (const char c : bytes) {
        const auto byte = uchar(c);
        if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\t')
            text += "\\t";
        else if (c == '"' || c == '\\')
            text += QByteArray("\\") + c;
        else if (byte < 0x20 || byte >= 0x7f)
            text += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0') + "\"\"";
        else
            text += c;
    }
    return text;
}

// The first save of the text writes `expected`; where not, the input is
// told in C notation for a table.
inline void VerifyFirstSave(const QByteArray &text, const QByteArray &expected)
{
    const QByteArray saved = FirstSave(text);
    if (saved != expected)
        qWarning("input \"%s\"", CNotation(text).constData());
    QCOMPARE(saved, expected);
}

// The first save of the text is final: read back, it saves the same bytes,
// with the same blocks, and every jump that led to a block leads to that
// block's section in both saves.
inline void VerifySaveSettles(const QByteArray &text)
{
    const QByteArray shown = "input \"" + CNotation(text) + "\"";
    Rm4Document first;
    first.Load(text);
    const QByteArray firstSave = first.NowSJIS();
    VerifyAddressesTrue(first);
    if (QTest::currentTestFailed())
        qWarning("%s", shown.constData());
    Rm4Document second;
    second.Load(firstSave);
    QVERIFY2(second.NowSJIS() == firstSave,
             (shown + "\nfirst save  \"" + CNotation(firstSave) + "\"\nsecond save \"" + CNotation(second.NowSJIS())
              + "\"")
                 .constData());
    QVERIFY2(TypesOf(second) == TypesOf(first), shown.constData());
    VerifyAddressesTrue(second);
    // An address read back names the block it named before. (A jump the
    // block's layout does not write is not read back.)
    for (int i = 1; i < first.mBlock.size(); ++i) {
        const MEditClass &before = *first.mBlock.at(i);
        const MEditClass &after = *second.mBlock.at(i);
        for (int j = 0; j < before.mJumpID.size() && j < after.mJumpID.size(); ++j) {
            if (before.mJumpID.at(j) > 0 && after.mJump.at(j) == before.mJump.at(j))
                QVERIFY2(after.mJumpID.at(j) == before.mJumpID.at(j), shown.constData());
        }
    }
}
