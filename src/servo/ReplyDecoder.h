#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// Turns a servo reply into the texts of the read-back window's value labels.
// A reply is decoded by the flag of the request that asked for it (3, 5, 7, 9
// or 11), never by its own header fields.

// The three value-label arrays of the read-back window.
enum class ReturnLabelArray { ROMLv, RAM30Lv, RAM42Lv };

struct ReturnLabelText
{
    ReturnLabelArray array;
    int index;
    QString text;

    bool operator==(const ReturnLabelText &) const = default;
};

// A present-position answer of an angle read: the answering servo's own ID
// byte and its position in tenths of a degree.
struct AngleAnswer
{
    int id;
    int position;

    bool operator==(const AngleAnswer &) const = default;
};

struct DecodedReply
{
    // The labels this flag writes, in writing order.
    QList<ReturnLabelText> texts;
    // Flag 9 only.
    std::optional<AngleAnswer> angle;
};

// Bytes of a complete reply for a flag (7 header bytes, one per requested
// address, the sum); 0 for a flag without decoding.
int CompleteReplyLength(int flag);

// Nothing for a flag without decoding or for a packet shorter than the
// complete reply of its flag: a partial reply is never half shown, and the
// bytes still to come get it read whole later.
std::optional<DecodedReply> DecodeReply(int flag, QByteArrayView packet);

// A value divided by 10 or 100, printed with only the fraction digits it
// needs: 125/10 "12.5", 120/10 "12", -5/10 "-0.5", 7/100 "0.07".
QString FormatScaled(qint64 value, int divisor);
