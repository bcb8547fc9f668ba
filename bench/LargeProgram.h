#pragma once

// Builds RM4 programs of any size for the benchmarks: START, a mix of every
// common block type, each leading to the next, END and the end marker, with
// double-byte names. Every other block between START and END, and END
// itself, is named with "歩行", which no other text holds, so a search for it
// lists exactly half of the blocks.

#include "rm4/file/Rm4Document.h"
#include "rm4/model/MEditClass.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

#include <memory>

inline const QString kLargeProgramHitWord = QStringLiteral("歩行");

// A header section alone.
inline QByteArray LargeProgramTemplate()
{
    return QByteArrayLiteral(
        "<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n\r\n\r\n");
}

inline QByteArray MakeLargeProgram(int blocks)
{
    QRandomGenerator random(20261213);
    Rm4Document doc;
    doc.Load(LargeProgramTemplate());
    // About half are poses, the largest blocks, as in a dance or a walk.
    const int types[] = {kBlockPose, kBlockComp, kBlockPose, kBlockCalc, kBlockPose,
                         kBlockPlay, kBlockPose, kBlockWait, kBlockPose, kBlockCall,
                         kBlockPose, kBlockRead, kBlockRem};
    auto start = std::make_shared<MEditClass>(QStringLiteral("START"), kBlockStart, 1, 2, &random);
    doc.mBlock << start;
    for (int i = 0; i + 2 < blocks; ++i) {
        const int id = 2 + i;
        const QString name = (i % 2 == 0 ? kLargeProgramHitWord : QStringLiteral("ブロック"))
                             + QStringLiteral(" %1").arg(id);
        doc.mBlock << std::make_shared<MEditClass>(name, types[i % 13], id, id + 1, &random);
    }
    const int endID = blocks;
    // END goes back to START; the end marker closes the file as the editor
    // writes it.
    doc.mBlock << std::make_shared<MEditClass>(kLargeProgramHitWord + QStringLiteral(" END"), kBlockEnd, endID, 1, &random);
    doc.ApplyBlockPos();
    return doc.NowSJIS() + "<wait size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\r\n";
}
