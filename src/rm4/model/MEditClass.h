#pragma once

#include "rm4/model/BlockReadNotes.h"
#include "rm4/model/ServoEnables.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include <array>
#include <memory>

class QRandomGenerator;

// Block type codes held in MEditClass::mType.
enum BlockType : int {
    kBlockHeader = -1, // also the end marker until the editor marks it EOF
    kBlockPose = 0,
    kBlockComp = 1,
    kBlockCalc = 2,
    kBlockStart = 3,
    kBlockEnd = 4,
    kBlockCall = 5,
    kBlockPlay = 6,
    kBlockRead = 7,
    kBlockWrite = 8,
    kBlockRem = 9,
    kBlockWait = 10,
    kBlockEof = 999,
};


// One block of an RM4 program: a section of the program file held as typed
// fields, next to the section's text as read and as regenerated.
class MEditClass
{
public:
    // An empty block: type -1, no jumps, every field at its initial value.
    MEditClass();

    // A new block of the given type with that type's defaults. Its Next exit
    // points at block jumpID; xpos and ypos are drawn from random (the
    // global generator when none is given).
    MEditClass(const QString &name, int type, int id, int jumpID,
               QRandomGenerator *random = nullptr);

    // A block read from one section of a program file. blockText is the
    // section's Shift-JIS text, fileText the whole file and searchFrom a byte
    // offset at or after which the section is expected to begin. With notes,
    // what the section holds damaged or lacks is noted there.
    MEditClass(const QByteArray &blockText, int id, const QByteArray &fileText, qsizetype searchFrom,
               BlockReadNotes *notes = nullptr);

    // Type name for the block list ("Unknown n" for codes without one).
    QString GetType() const;
    // "o" when the block waits for the busy flag, else "".
    QString DoWait() const;
    // Servo values first..last, each followed by "," below servo number 24.
    QString GetServoString(int first, int last) const;

    // The block section text in the writer's form, CR LF after every line.
    QString MakeBlockData() const;
    // Whether MakeBlockData writes the block's Return: a START, Comp, Calc,
    // Read or REM section has no return line, so a Return read into one is
    // not the block's.
    bool WritesReturn() const;
    QString GetCalcOpeBlockStr() const;
    QString GetCompOpeBlockStr() const;

    // An independent deep copy (the block clipboard keeps one).
    std::unique_ptr<MEditClass> Duplicate() const;

    // True when this section was read from a file but the writer cannot
    // regenerate it (a block tag without a type, or an unknown type code):
    // MakeBlockData then gives the section as read instead of dropping it,
    // its jump addresses following mJump, also once marked EOF, until mType
    // becomes one of 0 to 10. A Comp read without operands and jumps is kept
    // the same way until it is given either.
    bool IsKeptAsRead() const { return mKeepAsRead || mKeepLines; }
    // Keeps a section that holds no block at all (only the editor knows it
    // is not the end marker) and regenerates its text accordingly.
    void KeepAsRead();
    // Keeps a block's section as read although its writer could write it:
    // the section holds lines another block left there, which the writer
    // would drop. Its fields, once changed, are written again.
    void KeepLinesAsRead();
    bool KeepsLinesAsRead() const { return mKeepLines; }
    void WriteFromFields() { mKeepLines = false; }

    QByteArray mBlockSJIS;
    // Where the section starts in the file's Shift-JIS bytes.
    qsizetype mPos = 0;
    qint32 mID = 0;
    qint32 mType = kBlockHeader;
    bool mWait = false;
    quint16 mSpeed = 0;
    QList<qint32> mJump;
    std::array<qint16, kServoNumberCount + 1> mServo{};
    QList<qint32> mJumpID;
    QString mNameUTF;
    QString mBlockUTF;
    QString mExecFile;
    QString mComment;
    qint32 mWaitData = 0;
    QString mCalcConst;
    QString mCalcOpeStr;
    std::array<qint16, kServoNumberCount + 1> mPower{};
    std::array<qint32, 3> mLEDEyeL{};
    std::array<qint32, 3> mLEDEyeR{};
    std::array<qint32, 3> mLEDMouth{};
    QColor mLEDEyeLC = Qt::black;
    QColor mLEDEyeRC = Qt::black;
    QColor mLEDMouthC = Qt::black;
    std::array<qint32, 3> mCalcSize{};
    std::array<QString, 3> mCalcVar;
    qint32 mCalcOpeNum = 0;
    qint32 mCalcType = 0;
    ServoEnables mEnable;
    QColor mLEDMouthCx = Qt::black;
    QString mTypeXYpos;
    bool mReturn = false;
    QString mBlockUTFx;
    QByteArray mBlockSJISx;
    // The length of the document's regenerated text, kept also when the
    // document holds only the text's Shift-JIS bytes.
    qsizetype mBlockTextLength = 0;
    // Where the document found each jump's address digits in mBlockUTFx and
    // mBlockSJISx, counted from their end, when it last regenerated them:
    // one entry per jump the text was made with, -1 for an address that
    // cannot be rewritten in place.
    QList<qsizetype> mJumpDigitsFromEnd;

    // Recomputes the four display colours from the LED arrays; whoever
    // changes the arrays calls it.
    void UpdateLEDColors();

private:
    // Each reads its fields from the section without its block tag's line.
    void ReadPose(const QString &data);
    void ReadComp(const QString &data);
    void ReadCalc(const QString &data);
    void TakeDamagedOperandsFromTheVarcalc(const QString &data);
    // Operands 0 and 1 from the memory read lines; returns how many there are.
    int ReadMemoryOperands(const QString &data);
    void ReadOtherFields(const QString &data);

    void WritePose(QString &text) const;
    void WriteComp(QString &text) const;
    void WriteCalc(QString &text) const;
    void WriteVarcalc(QString &text) const;

    // A Comp with neither operands nor jumps.
    bool IsBareComp() const { return mType == kBlockComp && mCalcType == 0 && mJump.isEmpty(); }

    bool mKeepAsRead = false;
    bool mKeepLines = false;
};
