// Decodes and encodes 1 MB of Shift-JIS text and prints the times.
#include "common/ShiftJis.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

int main()
{
    // Mostly ASCII with kanji and kana mixed in, like an RM4 program.
    const QByteArray sample("<medit>\r\n<name>\x95\xe0\x82\xad</name>\x83\x5c\xb1\xb2 voice\x5c" "a.wav\r\n");
    QByteArray bytes;
    while (bytes.size() < (1 << 20))
        bytes += sample;

    QElapsedTimer timer;
    timer.start();
    QString text;
    for (int i = 0; i < 10; ++i)
        text = FromSJIS(bytes);
    const double decodeMs = timer.nsecsElapsed() / 1e7;

    timer.restart();
    QByteArray back;
    for (int i = 0; i < 10; ++i)
        back = ToSJIS(text);
    const double encodeMs = timer.nsecsElapsed() / 1e7;

    std::printf("%lld bytes: FromSJIS %.2f ms, ToSJIS %.2f ms, round trip %s\n",
                static_cast<long long>(bytes.size()), decodeMs, encodeMs,
                back == bytes ? "exact" : "CHANGED");
    return back == bytes ? 0 : 1;
}
