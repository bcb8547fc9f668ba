/*
 * Feeds in-memory and on-disk WAV data to the header probe, the conversion to plain PCM and the
 * sound output, and checks what each accepts, refuses and produces. Byte-array rows are built from
 * fixtures and patched at fixed header offsets, so each row differs from a good file in one known
 * way. The conversion tests send their output back through the probe, which ties the two together.
 * Tests of playback reach the real output through SoundOutput::Current(); the last test builds a
 * recording double first, and the same call then returns that double.
 */
#include "SeamDoubles.h"
#include "WavFixture.h"

#include "common/WavConversion.h"
#include "common/WavProbe.h"
#include "common/seams/SoundOutput.h"

#include <QAudioDevice>
#include <QBuffer>
#include <QMediaDevices>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

#include <sys/stat.h>

namespace {

// Overwrites two bytes in place, so b must already hold at + 2 bytes. data() detaches a shared
// array, which is why patching a copy of mono16 leaves mono16 as it was.
void setLe16(QByteArray &b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }

// A header whose fmt chunk is the extensible form with the given sub-format.
QByteArray extensibleWav(quint16 subFormat, quint16 bits)
{
    // Supplies the RIFF header and the data chunk; only its fmt chunk is replaced.
    QByteArray plain = PcmWavBytes(10, 8000, 1, bits);
    QByteArray fmt(40, '\0');
    setLe16(fmt, 0, 0xFFFE);
    setLe16(fmt, 2, 1);
    qToLittleEndian<quint32>(8000, fmt.data() + 4);
    qToLittleEndian<quint32>(8000 * bits / 8, fmt.data() + 8);
    setLe16(fmt, 12, bits / 8);
    setLe16(fmt, 14, bits);
    setLe16(fmt, 16, 22);
    // The first two bytes of the sub-format GUID carry the real format code. The rest of the GUID,
    // the valid bits and the channel mask stay zero.
    setLe16(fmt, 24, subFormat);
    // A plain header has 12 bytes of RIFF and WAVE, then 8 + 16 bytes of fmt chunk, so its data
    // chunk starts at 36. With the 40-byte fmt the samples start at 12 + 8 + 40 + 8 = 68, an
    // offset the conversion rows rely on.
    QByteArray out = plain.left(12) + "fmt " + QByteArray(4, '\0') + fmt + plain.mid(36);
    qToLittleEndian<quint32>(40, out.data() + 16);
    return out;
}

} // namespace

// Qt Test runs the private slots in this order, and a slot ending in _data supplies the rows for
// the slot of the same name without it.
class TestWavProbe : public QObject
{
    Q_OBJECT
private slots:
    void probesHeaders_data();
    void probesHeaders();
    void probesOnlyRegularFiles();
    void realOutputOpensOnlyWavFiles();
    void floatAndExtensibleFilesPlay_data();
    void floatAndExtensibleFilesPlay();
    void withoutAnAudioDeviceASoundEndsAtOnce();
    void plainPcmCopies_data();
    void plainPcmCopies();
    void conversionReadsInChunks();
    void conversionFailures();
    void doubleRecordsWhatWasStarted();
};

void TestWavProbe::probesHeaders_data()
{
    // Refused rows give 0 for channels and bits; the test reads those two columns only for
    // playable rows.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("playable");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");

    const QByteArray mono16 = PcmWavBytes(250);
    QTest::newRow("16-bit mono") << mono16 << true << 1 << 16;
    QTest::newRow("8-bit stereo") << PcmWavBytes(20, 11025, 2, 8) << true << 2 << 8;

    // A LIST chunk of odd length (padded by one byte) before the data.
    QByteArray listed = mono16.left(36) + "LIST" + QByteArray("\x03\0\0\0abc\0", 8) + mono16.mid(36);
    QTest::newRow("odd chunk before data") << listed << true << 1 << 16;
    QTest::newRow("extensible PCM") << extensibleWav(1, 16) << true << 1 << 16;
    QTest::newRow("extensible float") << extensibleWav(3, 32) << true << 1 << 32;

    QByteArray adpcm = mono16;
    // Offset 20 is the format code of a plain header, and offset 22, patched below, its channel
    // count.
    setLe16(adpcm, 20, 2);
    QTest::newRow("ADPCM") << adpcm << false << 0 << 0;
    QTest::newRow("extensible ADPCM") << extensibleWav(2, 16) << false << 0 << 0;
    QTest::newRow("24-bit") << PcmWavBytes(10, 8000, 1, 24) << false << 0 << 0;
    QByteArray noChannels = mono16;
    setLe16(noChannels, 22, 0);
    QTest::newRow("no channels") << noChannels << false << 0 << 0;
    QTest::newRow("no data chunk") << mono16.left(36) << false << 0 << 0;
    // Takes the RIFF header, then the 8-byte data header without its samples, then the 24-byte fmt
    // chunk: the format comes too late to describe the data.
    QTest::newRow("data before fmt")
        << mono16.left(12) + mono16.mid(36, 8) + mono16.mid(12, 24) << false << 0 << 0;
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    QTest::newRow("not WAVE") << QByteArray("RIFF\x04\0\0\0AVI LIST", 16) << false << 0 << 0;
    QTest::newRow("text named wav") << QByteArray("PLAY(x,1000)\n") << false << 0 << 0;
    // Byte 30 lies inside the fmt chunk, before the bits per sample at 34.
    QTest::newRow("truncated header") << mono16.left(30) << false << 0 << 0;
    QTest::newRow("empty") << QByteArray() << false << 0 << 0;
}

void TestWavProbe::probesHeaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, playable);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const std::optional<WavFormat> format = ProbeWav(buffer);
    // A mismatch returns from the test here, so format is known to hold a value wherever it is
    // dereferenced below.
    QCOMPARE(format.has_value(), playable);
    if (playable) {
        QTEST(format->channels, "channels");
        QTEST(format->bitsPerSample, "bits");
        QVERIFY(format->sampleRate > 0);
    }
}

void TestWavProbe::probesOnlyRegularFiles()
{
    QTemporaryDir dir;
    const QString wav = dir.filePath("a.wav");
    QVERIFY(WritePcmWav(wav));
    QVERIFY(ProbeWavFile(wav));
    // A quarter second at 8000 Hz in 16-bit mono: 2000 frames of 2 bytes, 4000 in all.
    QCOMPARE(ProbeWavFile(wav)->dataBytes, quint32(8000 / 4 * 2));

    QVERIFY(QDir(dir.path()).mkdir("x.wav"));
    QVERIFY(!ProbeWavFile(dir.filePath("x.wav")));
    QVERIFY(!ProbeWavFile(dir.filePath("missing.wav")));
    QVERIFY(!ProbeWavFile(QString()));
    // A pipe would block a reader that waits for its header.
    const QString fifo = dir.filePath("pipe.wav");
    // The result is checked so that the refusal below is about a pipe that exists, not a missing
    // file.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!ProbeWavFile(fifo));
}

void TestWavProbe::realOutputOpensOnlyWavFiles()
{
    QTemporaryDir dir;
    const QString text = dir.filePath("text.wav");
    QVERIFY(WriteFixtureFile(text, "not a sound"));
    QVERIFY(!SoundOutput::Current().Open(text));
    QVERIFY(!SoundOutput::Current().Open(dir.path()));
    const QString wav = dir.filePath("a.wav");
    QVERIFY(WritePcmWav(wav));
    std::unique_ptr<Sound> sound = SoundOutput::Current().Open(wav);
    QVERIFY(sound);
    QVERIFY(!sound->IsPlaying());
    // Qt's sample cache leaks the file of a sound destroyed while it still
    // loads; let it finish so sanitizer runs stay clean.
    QTRY_VERIFY(!sound->IsLoading());
    QVERIFY(!sound->Failed());
}

// Qt reads plain integer PCM only: these play from a plain PCM copy. Silence
// of a quarter second each.
void TestWavProbe::floatAndExtensibleFilesPlay_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // 2000 samples at 8000 Hz last 0.25 seconds.
    const QList<float> silence(2000, 0.0f);
    QTest::newRow("float, 16-byte format, no fact chunk") << FloatWavBytes(silence);
    QTest::newRow("float, 18-byte format and a fact chunk") << FloatWavBytes(silence, true);
    QTest::newRow("extensible float") << extensibleWav(3, 32);
    QTest::newRow("extensible 16-bit PCM") << extensibleWav(1, 16);
}

void TestWavProbe::floatAndExtensibleFilesPlay()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString wav = dir.filePath("a.wav");
    QVERIFY(WriteFixtureFile(wav, bytes));
    std::unique_ptr<Sound> sound = SoundOutput::Current().Open(wav);
    QVERIFY(sound);
    QTRY_VERIFY(!sound->IsLoading());
    QVERIFY(!sound->Failed());
    sound->Play();
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        // Without a device no sound plays, whatever its kind.
        QVERIFY(!sound->IsPlaying());
        QVERIFY(sound->TakePlayFailure().contains(QStringLiteral("no audio output device")));
    } else {
        // Either outcome ends the wait, so a failed sound is reported by the check below and not
        // as a timeout.
        QTRY_VERIFY(sound->IsPlaying() || sound->Failed());
    }
    QVERIFY(!sound->Failed());
}

// Qt's own effect, with no device, takes Play and then says it is playing for
// ever. The real output's sound ends at once instead and says why, once per
// Play.
void TestWavProbe::withoutAnAudioDeviceASoundEndsAtOnce()
{
    if (!QMediaDevices::defaultAudioOutput().isNull())
        QSKIP("this machine has an audio output device");
    QTemporaryDir dir;
    const QString wav = dir.filePath("a.wav");
    QVERIFY(WritePcmWav(wav, 1500));
    std::unique_ptr<Sound> sound = SoundOutput::Current().Open(wav);
    QVERIFY(sound);
    QTRY_VERIFY(!sound->IsLoading());
    // The second round shows that a new Play gives its reason again after the first one was taken.
    for (int press = 0; press < 2; ++press) {
        sound->Play();
        QVERIFY(!sound->IsPlaying());
        // Runs the event loop, so a sound that started late would be caught by the next check.
        QTest::qWait(300);
        QVERIFY(!sound->IsPlaying());
        const QString why = sound->TakePlayFailure();
        QVERIFY2(why.startsWith(QStringLiteral("a.wav cannot be played: no audio output device")), qPrintable(why));
        // Taking the reason clears it: a second call without a new Play gives an empty string.
        QCOMPARE(sound->TakePlayFailure(), QString());
    }
    QVERIFY(!sound->Failed());
}

void TestWavProbe::plainPcmCopies_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("samples");
    // The ten 16-bit results for the ten floats below, low byte first. Full scale is 32767: 0.5
    // gives 16383.5, rounded to 16384, and 3.0e-5 gives about 0.98, rounded to 1. 2.0 and -7.5 are
    // held to 32767 and -32767. The later rows cut their results out of this array, so its order
    // matters.
    QByteArray expected;
    for (qint16 v : {0, 16384, -16384, 32767, -32767, 32767, -32767, 0, 0, 1})
        expected.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const QByteArray floats = FloatWavBytes({0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -7.5f, nan, 1e-9f, 3.0e-5f});
    QTest::newRow("float: scaled, rounded half away, held to full scale, NaN silent")
        << floats << 1 << 16 << expected;
    QByteArray cut = FloatWavBytes({0.5f, 0.5f});
    // Leaves 5 of 8 data bytes: one whole sample and a byte that is dropped. The expected 2 bytes
    // are the 16384 at offset 2.
    cut.chop(3);
    QTest::newRow("float, data cut short: what is there") << cut << 1 << 16 << expected.mid(2, 2);
    // Five samples make two stereo frames and half of a third. The lone last sample is dropped,
    // leaving 4 samples of 2 bytes.
    QByteArray stereoCut = FloatWavBytes({0.5f, -0.5f, 1.0f, -1.0f, 0.5f}, false, 8000, 2);
    QTest::newRow("stereo float, last frame cut: whole frames") << stereoCut << 2 << 16 << expected.mid(2, 8);
    // A header may promise up to 4 GB: only what the file holds is read.
    QByteArray promising = floats;
    // Offset 40 is the size field of the data chunk in a 44-byte header.
    qToLittleEndian<quint32>(0xFFFFFFF0u, promising.data() + 40);
    QTest::newRow("float declaring 4 GB: what is there") << promising << 1 << 16 << expected;
    const QByteArray pcm = extensibleWav(1, 16);
    QTest::newRow("extensible PCM keeps its samples") << pcm << 1 << 16 << pcm.mid(68);
    QTest::newRow("extensible 8-bit PCM") << extensibleWav(1, 8) << 1 << 8 << extensibleWav(1, 8).mid(68);
}

// Every row is converted in chunks of one frame, of a few frames and of the
// default size: the copy is the same.
void TestWavProbe::plainPcmCopies()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(QByteArray, samples);
    // A size need not be a multiple of the frame. One byte is less than a float frame, and 12
    // bytes hold three mono float frames but only one and a half stereo ones.
    for (qint64 chunkBytes : {qint64(1), qint64(12), kWavConversionChunkBytes}) {
        QBuffer in(&bytes);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray copy;
        QBuffer out(&copy);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(WritePlainPcmWav(in, out, nullptr, chunkBytes), WavConversion::Written);
        out.close();
        // Opened again for reading so that the probe starts at the first byte of the finished
        // copy.
        QVERIFY(out.open(QIODevice::ReadOnly));
        const std::optional<WavFormat> format = ProbeWav(out);
        QVERIFY(format);
        QVERIFY(QtReadsWav(*format));
        QCOMPARE(format->bitsPerSample, bits);
        QCOMPARE(format->channels, channels);
        QCOMPARE(format->sampleRate, 8000);
        // The copy has the short 44-byte header even where the source samples began at 68.
        QCOMPARE(format->dataOffset, qint64(44));
        QCOMPARE(copy.mid(44).toHex(' '), samples.toHex(' '));
        QCOMPARE(format->dataBytes, quint32(samples.size()));
        // The RIFF size leaves out its own first 8 bytes: ten samples give a 64-byte copy and a
        // RIFF size of 56.
        QCOMPARE(quint32(qFromLittleEndian<quint32>(copy.constData() + 4)), quint32(copy.size() - 8));
    }
}

namespace {

// A file in memory that remembers the largest read asked of it.
class ReadSizeRecorder final : public QBuffer
{
public:
    using QBuffer::QBuffer;
    qint64 mLargestRead = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        mLargestRead = std::max(mLargestRead, maxSize);
        return QBuffer::readData(data, maxSize);
    }
};

} // namespace

// However large the data chunk, a conversion holds one chunk of it at a time.
void TestWavProbe::conversionReadsInChunks()
{
    QByteArray bytes = FloatWavBytes(QList<float>(100000, 0.25f));
    ReadSizeRecorder in(&bytes);
    // Unbuffered hands each request straight to readData, so the recorded sizes are the
    // converter's and not those of a read-ahead buffer.
    QVERIFY(in.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    QByteArray copy;
    QBuffer out(&copy);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(WritePlainPcmWav(in, out, nullptr, 4096), WavConversion::Written);
    // 100000 floats, 400000 bytes read in about 98 chunks, become 200000 bytes of 16-bit samples
    // after the header.
    QCOMPARE(copy.size(), 44 + 200000);
    QVERIFY2(in.mLargestRead <= 4096, qPrintable(QString::number(in.mLargestRead)));
}

void TestWavProbe::conversionFailures()
{
    QByteArray floats = FloatWavBytes(QList<float>(1000, 0.25f));
    QByteArray text("not a sound");
    QByteArray copy;
    {
        QBuffer in(&text);
        QBuffer out(&copy);
        QVERIFY(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        QCOMPARE(WritePlainPcmWav(in, out), WavConversion::NotPlayable);
    }
    {
        // Cancelled before the first chunk: the header at most is written.
        QBuffer in(&floats);
        QBuffer out(&copy);
        QVERIFY(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        const std::atomic<bool> cancel = true;
        QCOMPARE(WritePlainPcmWav(in, out, &cancel), WavConversion::Cancelled);
        QVERIFY(copy.size() <= 44);
    }
    {
        QBuffer in(&floats);
        QBuffer out(&copy);
        // The output is opened for reading only, so QBuffer refuses every write.
        QVERIFY(in.open(QIODevice::ReadOnly) && out.open(QIODevice::ReadOnly));
        QCOMPARE(WritePlainPcmWav(in, out), WavConversion::WriteFailed);
    }
}

void TestWavProbe::doubleRecordsWhatWasStarted()
{
    QTemporaryDir dir;
    const QString wav = dir.filePath("a.wav");
    QVERIFY(WritePcmWav(wav));
    // Must exist before the Open calls below, which go to it through SoundOutput::Current().
    RecordingSoundOutput output;
    QVERIFY(!SoundOutput::Current().Open(dir.filePath("none.wav")));
    std::unique_ptr<Sound> sound = SoundOutput::Current().Open(wav);
    QVERIFY(sound);
    sound->SetVolume(30);
    sound->Play();
    // The record is still read after the sound is destroyed, so its lifetime must not depend on
    // the sound.
    const auto record = output.Find(wav);
    QVERIFY(record);
    QCOMPARE(record->plays, 1);
    QCOMPARE(record->volumes, QList<int>{30});
    QVERIFY(sound->IsPlaying());
    sound.reset();
    QVERIFY(record->destroyed);
    QVERIFY(!record->playing);
    // The refused file counts as an attempt too.
    QCOMPARE(output.mOpenAttempts.size(), 2);
}

// Loading, playing and the QTRY waits need the event loop of the application object made here. The
// moc file is included because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestWavProbe)
#include "tst_wavprobe.moc"
