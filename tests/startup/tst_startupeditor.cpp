/*
 * Drives the startup editor window through its own buttons and fields and compares the settings
 * file it writes with expected bytes. The helpers at the top build those bytes by swapping one
 * value inside a fixture file, so a test can demand that the rest stays identical. A typical test
 * writes a file into a temporary card folder, queues its path as the answer to the file dialog,
 * presses Open, edits a field, presses Save and reads the file back. Message and dialog doubles
 * stand in for the user and live from init to cleanup, around each test and each data row. The
 * window is a single shared instance, so it must be closed and its deferred deletion delivered
 * before a fresh one can be tested.
 */
#include "SeamDoubles.h"
#include "StartupTestFiles.h"
#include "common/GlobalState.h"
#include "startup/StartupEditor.h"
#include "startup/StartupTemplate.h"
#include "startup/StartupXml.h"
#include "startup/UpDownArrows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// Where a value stands in a settings file: from its start marker to the end
// of its end marker, found ignoring case as the editor finds them.
struct ValueSpan
{
    // Index of the first byte of the start marker, not of the value behind it; -1 until found.
    qsizetype Begin = -1;
    // Index one past the last byte of the end marker, so End - Begin is the length of the whole
    // span, markers included.
    qsizetype End = -1;
};

// Takes the first match in the file. The markers are turned into Latin-1, one byte per character,
// so their QString sizes can be used as byte counts in the arithmetic here and in WithValue.
ValueSpan FindValue(const QByteArray &bytes, const QString &start, const QString &end)
{
    // Lowering changes only ASCII letters and never the length, so an index found in the copy is
    // valid in the original bytes. The copy is used for searching only; its Shift-JIS text may be
    // altered by the lowering.
    const QByteArray lower = bytes.toLower();
    ValueSpan span;
    span.Begin = lower.indexOf(start.toLower().toLatin1());
    // This function returns a value, so QVERIFY, which does a plain return, cannot be used here.
    // Going on with -1 would make the callers cut the file at a wrong place.
    if (span.Begin < 0)
        qFatal("no such marker");
    // The search for the end marker starts behind the start marker, so the end of an earlier
    // element cannot be taken for it.
    span.End = lower.indexOf(end.toLower().toLatin1(), span.Begin + start.size()) + end.size();
    return span;
}

// Rows count from 1 and belong to the servo ID one higher: row 3 is ID4, row 20 is ID21.
ValueSpan OffsetSpan(const QByteArray &bytes, int row)
{
    // The flag chooses between two spellings of the marker that differ in case, as the seeded test
    // uses it. Either one finds the block, because FindValue ignores case.
    return FindValue(bytes, StartupXml::OffsetStart(row, false), StartupXml::ValueEnd());
}

// The file with the sixth word of a row's block replaced.
QByteArray WithSixthWord(QByteArray bytes, int row, const QByteArray &word)
{
    // The bytes come in by value, so the caller's file stays as it was and can still serve as the
    // expected old content.
    const ValueSpan span = OffsetSpan(bytes, row);
    // The search begins at the start marker and steps past the first '>', so that commas are
    // counted from the block's first word.
    qsizetype first = bytes.indexOf('>', span.Begin) + 1;
    // Skips five words by their commas. In 0x0d86,0x0c0c,0x0c0e,0x0d06,0x0100,0xFED4,0x8001 the
    // index then stands on the 0 of 0xFED4.
    for (int comma = 0; comma < 5; ++comma)
        first = bytes.indexOf(',', first) + 1;
    // Replaces everything up to the next comma, including blanks or a line break in front of the
    // number. A caller that wants to keep a line break has to pass it as part of the word.
    return bytes.replace(first, bytes.indexOf(',', first) - first, word);
}

// Replaces just what lies between the two markers. The markers keep the spelling they have in the
// file, which matters when an expected file is compared byte for byte.
QByteArray WithValue(QByteArray bytes, const QString &start, const QByteArray &value,
                     const QString &end = StartupXml::ValueEnd())
{
    const ValueSpan span = FindValue(bytes, start, end);
    const qsizetype first = span.Begin + start.size();
    // End lies behind the end marker, so its size is taken off first; what remains after
    // subtracting the value's start is the length of the old value, which may be 0.
    return bytes.replace(first, span.End - end.size() - first, value);
}

// The value is taken as raw bytes, so tests can put fractions, units or control characters where
// the number belongs.
QByteArray WithCycle(const QByteArray &bytes, const QByteArray &value)
{
    return WithValue(bytes, StartupXml::ControlCycleStart(), value);
}

// The initial motion is closed by an end marker of its own, unlike the values that end with
// ValueEnd.
QByteArray WithMotion(const QByteArray &bytes, const QByteArray &value)
{
    return WithValue(bytes, StartupXml::InitialMotionStart(), value, StartupXml::InitialMotionEnd());
}

// The file with one value replaced: "name", "cycle", "attenuator", "motion",
// or the offset row's number for the sixth word of its block.
QByteArray WithFileValue(const QByteArray &bytes, const QString &value, const QByteArray &text)
{
    if (value == u"name")
        return WithValue(bytes, StartupXml::RobotNameStart(), text);
    if (value == u"cycle")
        return WithCycle(bytes, text);
    if (value == u"attenuator")
        return WithValue(bytes, StartupXml::AttenuatorStart(), text);
    if (value == u"motion")
        return WithMotion(bytes, text);
    // Any other text is read as a row number. A misspelt value name gives row 0 from toInt, which
    // is no valid row.
    return WithSixthWord(bytes, value.toInt(), text);
}

// The fixture as Load, Default, Save leaves it: every value the default,
// written in the form the editor writes.
QByteArray FixtureWithDefaults()
{
    // StartupFixture already holds some of the defaults, but in part with another spelling, such
    // as 0xFED4 for ID4. Setting every value here makes the result independent of that.
    QByteArray bytes = StartupFixture();
    bytes = WithValue(bytes, StartupXml::RobotNameStart(), "0x72,0x6f,0x62,0x6f,0x74,0x34");
    bytes = WithCycle(bytes, "16667");
    bytes = WithValue(bytes, StartupXml::AttenuatorStart(), "0x0000");
    // The motion is Shift-JIS text in the file, while the number values are plain ASCII.
    bytes = WithMotion(bytes, ToSJIS(QStringLiteral("main5_InitFlag確認補完無し_シーン1固定0415_test2.RM4")));
    // The defaults for rows 1 to 20 as 16-bit two's complement words. For row 3, 0xfed4 is 65236,
    // and 65236 - 65536 gives -300. The list must have one word per row: a larger kOffsetRowCount
    // would still compile and leave null pointers at the end.
    const char *words[kOffsetRowCount] = {"0x0019", "0x0078", "0xfed4", "0x0073", "0xffec", "0xfff1", "0xff88",
                                          "0x0104", "0xff6f", "0x0023", "0x0014", "0x0014", "0x004b", "0xffab",
                                          "0xffe2", "0x0262", "0x01b3", "0x0032", "0xfdb2", "0xfe61"};
    // Rows count from 1 and the array from 0, hence row - 1.
    for (int row = 1; row <= kOffsetRowCount; ++row)
        bytes = WithSixthWord(bytes, row, words[row - 1]);
    return bytes;
}

} // namespace

// The startup editor window driven through its controls, offscreen.
class TestStartupEditor : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before and cleanup after each test function, and once more for each data
    // row, so no row sees the window or files of the row before.
    void init();
    // Runs after a failed test too, which is why it copes with a window that is still open as well
    // as with none.
    void cleanup();
    void opensWithInitialContents();
    void loadShowsValuesAndUntouchedSaveIsByteForByte();
    // A slot ending in _data is no test of its own. QtTest calls it first and then runs the
    // function of the same name once for each row it added.
    void untouchedControlCycleKeepsItsBytes_data();
    void untouchedControlCycleKeepsItsBytes();
    void typedOffsetChangesExactlyThatWord();
    void typedNumberIsWrittenAsItsValue_data();
    void typedNumberIsWrittenAsItsValue();
    void fileValueNeverBlocksAnotherEdit_data();
    void fileValueNeverBlocksAnotherEdit();
    void attenuatorBeyondTheItemsIsKeptUntilPicked();
    void seededEditsChangeOnlyTheEditedValue_data();
    void seededEditsChangeOnlyTheEditedValue();
    void offsetFieldsKeepTheirLimits();
    void loadedWordBeyondTheLimitIsKeptUntilEdited();
    void missingValueDisablesSaveUntilAFullLoad();
    void defaultFillsTheFormOnly();
    void defaultThenSaveWritesOnlyTheValues();
    void defaultThenSaveWritesEveryDefault_data();
    void defaultThenSaveWritesEveryDefault();
    void defaultIsWrittenUntilALoadReplacesIt();
    void failedWriteKeepsFileAndEdits();
    void vanishedCardIsReported();
    void failedLoadKeepsThePreviousFile();
    void fileWithoutSettingsIsRefused_data();
    void fileWithoutSettingsIsRefused();
    void nameShiftJisCannotWriteIsRefused();
    void saveRefusesWhatItsFieldsCannotHold_data();
    void saveRefusesWhatItsFieldsCannotHold();
    void referFillsThePathBelowTheCard();
    void resizingMovesOnlyDefault();
    void reopenedWindowStartsAfresh();

private:
    // Returns the shared window after the Open button was pressed. It does not check that the load
    // succeeded, so tests of damaged files can use it as well.
    StartupEditor *LoadCardFile(const QByteArray &bytes);
    QLineEdit *TypedField(StartupEditor *editor, const QString &field) const;
    // Loads the file, types into one field and presses Save.
    void SaveTyped(const QByteArray &file, const QString &field, const QString &typed);
    // Reads the file from disk each time, so it shows what Save really wrote and not what the
    // editor holds in memory.
    QByteArray SavedFile() const { return ReadFile(CardPath(QStringLiteral("STARTUP.XML"))); }
    // The files go into a card folder below the temporary directory, so that a test can remove the
    // whole card while the directory itself stays.
    QString CardPath(const QString &name) const { return mDir->filePath(QStringLiteral("card/") + name); }

    // Deletes its directory with everything in it when reset, so it has to outlast the window that
    // may still refer to files there.
    std::unique_ptr<QTemporaryDir> mDir;
    // Collects the texts and beeps the editor would have shown or sounded; many tests compare the
    // whole list, so an unexpected message fails them too.
    std::unique_ptr<RecordingUserMessages> mMessages;
    // Answers the file dialogs from a list of paths set by the test. An empty answer, or a list
    // that is used up, counts as a cancelled dialog.
    std::unique_ptr<ScriptedFileDialogs> mDialogs;
};

// The global state is reset before anything else is made, because flags such as StartupWinOpen
// outlive a window and would carry over from the previous test.
void TestStartupEditor::init()
{
    ResetGlobals();
    mDir = std::make_unique<QTemporaryDir>();
    mMessages = std::make_unique<RecordingUserMessages>();
    mDialogs = std::make_unique<ScriptedFileDialogs>();
}

void TestStartupEditor::cleanup()
{
    // Only asks for a window that is already open. Calling Instance here would create one in tests
    // that have none left.
    if (StartupEditor *editor = StartupEditor::OpenInstance())
        editor->close();
    // A deferred deletion is normally carried out by the event loop, which does not run between
    // tests. Delivering it here destroys the closed window while the doubles and the directory
    // still exist; the resets that follow depend on this order.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mDialogs.reset();
    mMessages.reset();
    mDir.reset();
}

StartupEditor *TestStartupEditor::LoadCardFile(const QByteArray &bytes)
{
    const QString path = CardPath(QStringLiteral("STARTUP.XML"));
    // As this function returns a pointer, a failed write ends the run with qFatal; QVERIFY works
    // only in functions that return nothing.
    if (!WriteFile(path, bytes))
        qFatal("cannot write the settings file");
    // Gives back the window that is already open, if there is one. The seeded test relies on this
    // when it loads a second file and goes on using its earlier pointer.
    StartupEditor *editor = StartupEditor::Instance();
    // The answer must be in place before the click, since the dialog is asked for while the click
    // is being handled.
    mDialogs->mAnswers = {path};
    QTest::mouseClick(editor->OpenPB(), Qt::LeftButton);
    return editor;
}

// "name", "cycle", "motion", or the offset row's number.
QLineEdit *TestStartupEditor::TypedField(StartupEditor *editor, const QString &field) const
{
    // The names are the ones used in the field columns of the data tables, so one row can say
    // which field to type into.
    if (field == u"name")
        return editor->RbNameEf();
    if (field == u"cycle")
        return editor->FqEf();
    if (field == u"motion")
        return editor->InitFileEf();
    // Offset fields are numbered from 1 like the rows in the file, so the same text serves this
    // call and WithSixthWord.
    return editor->SvEf(field.toInt());
}

void TestStartupEditor::SaveTyped(const QByteArray &file, const QString &field, const QString &typed)
{
    StartupEditor *editor = LoadCardFile(file);
    // A disabled button ignores mouse clicks, so without this check a failed load would look like
    // a Save that changed nothing. If it fails, only this helper returns; the failure is recorded
    // and the calling test runs on.
    QVERIFY(editor->SavePB()->isEnabled());
    // setText puts in the whole text at once without key events, so the field sees no half-typed
    // numbers. The editor has to count this as an edit as well.
    TypedField(editor, field)->setText(typed);
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
}

void TestStartupEditor::opensWithInitialContents()
{
    StartupEditor *editor = StartupEditor::Instance();
    QVERIFY(Globals().StartupWinOpen);
    QCOMPARE(editor->windowTitle(), QStringLiteral("STARTUP EDITOR"));
    // With no file loaded there is nothing to write to and no folder for a motion path to be
    // relative to, so Save and the motion button start disabled.
    QVERIFY(!editor->SavePB()->isEnabled());
    QVERIFY(!editor->InitFilePB()->isEnabled());
    // Name, cycle, attenuator and motion start with the values that Default fills in, but the
    // offsets start at 0; defaultFillsTheFormOnly shows the Default button bringing them to values
    // such as -300.
    QCOMPARE(editor->RbNameEf()->text(), QStringLiteral("robot4"));
    QCOMPARE(editor->FqEf()->text(), QStringLiteral("16667"));
    QCOMPARE(editor->VolPm()->count(), 8);
    QCOMPARE(editor->VolPm()->currentText(), QStringLiteral("0"));
    QCOMPARE(editor->InitFileEf()->text(), QStringLiteral("main5_InitFlag確認補完無し_シーン1固定0415_test2.RM4"));
    for (int row = 1; row <= kOffsetRowCount; ++row)
        QCOMPARE(editor->SvEf(row)->text(), QStringLiteral("0"));
    QCOMPARE(editor->SvLv(12)->text(), QStringLiteral("ID13:"));
    // The three controls of a row stand side by side: the label ends at 71 + 40 = 111, the field
    // covers 116 to 156, and the arrows begin at 160.
    QCOMPARE(editor->SvLv(12)->geometry(), QRect(71, 231, 40, 20));
    QCOMPARE(editor->SvEf(12)->geometry(), QRect(116, 230, 40, 22));
    QCOMPARE(editor->SvUd(12)->geometry(), QRect(160, 230, 13, 23));
    QCOMPARE(editor->SvUd(1)->toolTip(), QStringLiteral("＋:内転、ー：外転"));
    // Row 8 stands for the rows without a direction hint: it must have an empty tooltip and not
    // one borrowed from another row.
    QVERIFY(editor->SvUd(8)->toolTip().isEmpty());
    QCOMPARE(editor->AreaLv(4)->text(), QStringLiteral("R-Leg"));
    // Tab order: the offsets in servo order, then the initial motion.
    QCOMPARE(editor->FqEf()->nextInFocusChain(), editor->SvEf(1));
    // Checks the step from row 11 to row 12. nextInFocusChain lists widgets whatever their focus
    // policy, so the arrows must not stand between two fields in the chain either.
    QCOMPARE(editor->SvEf(11)->nextInFocusChain(), editor->SvEf(12));
    QCOMPARE(editor->SvEf(20)->nextInFocusChain(), editor->InitFilePB());
    // The arrows take no focus, so clicking one leaves the keyboard focus where it was.
    QCOMPARE(editor->SvUd(1)->focusPolicy(), Qt::NoFocus);
}

void TestStartupEditor::loadShowsValuesAndUntouchedSaveIsByteForByte()
{
    // The fixture serves as both input and expected output, so every byte counts, including line
    // ends, letter case and blanks between the values.
    const QByteArray bytes = StartupFixture();
    StartupEditor *editor = LoadCardFile(bytes);
    QVERIFY(editor->SavePB()->isEnabled());
    QVERIFY(editor->InitFilePB()->isEnabled());
    QCOMPARE(editor->RbNameEf()->text(), QStringLiteral("kestrel"));
    QCOMPARE(editor->FqEf()->text(), QStringLiteral("16667"));
    // The attenuator is compared by item index, which is the number itself, since the items run
    // from 0 to 7.
    QCOMPARE(editor->VolPm()->currentIndex(), 3);
    QCOMPARE(editor->InitFileEf()->text(), QStringLiteral("motion/起動_歩く.RM4"));
    QStringList offsets;
    for (int row = 1; row <= kOffsetRowCount; ++row)
        offsets << editor->SvEf(row)->text();
    // The words are shown as signed numbers: row 5 holds 0xffec, which is 65516 - 65536 = -20.
    QCOMPARE(offsets.join(','), QStringLiteral("25,120,-300,115,-20,-15,-120,260,-145,35,20,20,75,-85,-30,610,"
                                               "435,50,-590,-415"));

    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(ReadFile(CardPath(QStringLiteral("STARTUP.XML"))), bytes);
    // The second Save works from the text kept after the first one. Comparing again shows that
    // saving does not wear the file down step by step.
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(ReadFile(CardPath(QStringLiteral("STARTUP.XML"))), bytes);
    QCOMPARE(mMessages->mMessages, QStringList());
}

void TestStartupEditor::untouchedControlCycleKeepsItsBytes_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("shown");
    // The vertical tab is not a blank to the number rule, so the text in front of the digits makes
    // the whole value read as 0.
    QTest::newRow("vertical tab") << QByteArray("\v16667") << "\v16667";
    QTest::newRow("full-width space") << QByteArray("\x81\x40" "16667") << "\u300016667";
}

// The field shows what the file's number rule reads (not 16667), and a
// Save with no edit writes the value back as it was.
void TestStartupEditor::untouchedControlCycleKeepsItsBytes()
{
    QFETCH(QByteArray, value);
    QByteArray bytes = StartupFixture();
    // Matching the angle brackets too makes sure that only a complete element value is replaced
    // and not digits inside another number.
    bytes.replace(">16667<", ">" + value + "<");
    StartupEditor *editor = LoadCardFile(bytes);
    QTEST(editor->FqEf()->text(), "shown");
    // Shows that the stray character really spoils the number. Without this the row could pass
    // with a value the rule reads as 16667, and the test would prove little.
    QCOMPARE(StartupXml::ReadFileNumber(editor->FqEf()->text()), 0.0);
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(ReadFile(CardPath(QStringLiteral("STARTUP.XML"))), bytes);

    // Typing the plain number is an edit, so the odd bytes are now replaced. The fixture's own
    // cycle is 16667, hence the result must be the untouched fixture.
    editor->FqEf()->setText(QStringLiteral("16667"));
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(ReadFile(CardPath(QStringLiteral("STARTUP.XML"))), StartupFixture());
}

void TestStartupEditor::typedOffsetChangesExactlyThatWord()
{
    const QByteArray bytes = StartupFixture();
    StartupEditor *editor = LoadCardFile(bytes);
    QLineEdit *field = editor->SvEf(5);
    // Selecting everything lets the first key replace the old -20. The keys arrive one at a time,
    // so the field also has to accept a lone minus sign on the way.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("-21"));
    QCOMPARE(field->text(), QStringLiteral("-21"));
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);

    // -20 is 0xffec and -21 is 0xffeb, so a single hexadecimal digit differs in the whole file.
    const ByteDiff diff = DiffBytes(bytes, ReadFile(CardPath(QStringLiteral("STARTUP.XML"))));
    QCOMPARE(diff.Old, QByteArray("c"));
    QCOMPARE(diff.New, QByteArray("b"));
    // The changed digit is the sixth character of its word, so the word begins five bytes before
    // it.
    QCOMPARE(bytes.mid(diff.First - 5, 6), QByteArray("0xffec"));
    // Looks backwards from the changed byte for both addresses. The block at 0x1140 must be the
    // nearer one, which shows that the edit did not land in the block at 0x1100.
    QVERIFY(bytes.lastIndexOf("adr=\"0x1140\"", diff.First) > bytes.lastIndexOf("adr=\"0x1100\"", diff.First));
}

void TestStartupEditor::typedNumberIsWrittenAsItsValue_data()
{
    QTest::addColumn<QString>("field"); // cycle, or the offset row's number
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written"); // the value, or the offset's sixth word
    QTest::newRow("cycle decimal") << "cycle" << "16668" << QByteArray("16668");
    // 411C in hexadecimal is 16384 + 256 + 28 = 16668, one more than the fixture's cycle, so a
    // Save that ignored the edit would be noticed.
    QTest::newRow("cycle &h") << "cycle" << "&h411C" << QByteArray("16668");
    QTest::newRow("cycle &H, lower-case digits") << "cycle" << "&H411c" << QByteArray("16668");
    // The typed text differs from the field's but has the same value, so the file stays as it is.
    // Reading the &h form as 0 would show up here.
    QTest::newRow("cycle &h411B is the file's 16667, not 0") << "cycle" << "&h411B" << QByteArray("16667");
    QTest::newRow("cycle 0x") << "cycle" << "0x411c" << QByteArray("16668");
    QTest::newRow("cycle 0X") << "cycle" << "0X411C" << QByteArray("16668");
    QTest::newRow("cycle blanks around decimal") << "cycle" << " 16668\t" << QByteArray("16668");
    QTest::newRow("cycle blanks around &h") << "cycle" << "\t&h411C " << QByteArray("16668");
    QTest::newRow("cycle blanks around 0x") << "cycle" << "  0x411c  " << QByteArray("16668");
    // The largest value of four bytes, 4294967295, needs an unsigned type or a wider one to come
    // through.
    QTest::newRow("cycle largest as &h") << "cycle" << "&hFFFFFFFF" << QByteArray("4294967295");
    QTest::newRow("offset decimal") << "1" << "26" << QByteArray("0x001a");
    // Negative offsets are written in two's complement: 65536 - 21 = 65515, which is 0xffeb.
    QTest::newRow("offset negative") << "5" << "-21" << QByteArray("0xffeb");
    QTest::newRow("offset &h") << "1" << "&h1A" << QByteArray("0x001a");
    QTest::newRow("offset blanks around decimal") << "5" << "\t-21 " << QByteArray("0xffeb");
    QTest::newRow("offset blanks around &h") << "1" << " \t&h1a " << QByteArray("0x001a");
    // 3E7 in hexadecimal is 999, the largest offset a field takes; the row below is one beyond it.
    QTest::newRow("offset &h at the limit") << "20" << "&h3E7" << QByteArray("0x03e7");
    // The field's rule reads it as Save does: 1000 is brought to the limit.
    QTest::newRow("offset &h beyond the limit") << "20" << "&h3E8" << QByteArray("0x03e7");
}

// What the check lets through is written as the number it read, and only
// there: every other byte of the file stays.
void TestStartupEditor::typedNumberIsWrittenAsItsValue()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);
    const QByteArray bytes = StartupFixture();
    SaveTyped(bytes, field, typed);
    // Checked before the file, so a refused value is reported by its message and not just as a
    // difference in bytes.
    QCOMPARE(mMessages->mMessages, QStringList());
    // The cycle is written in decimal and an offset as a four-digit hexadecimal word, so the two
    // cases build the expected file in different ways.
    QCOMPARE(SavedFile(), field == u"cycle" ? WithCycle(bytes, written)
                                            : WithSixthWord(bytes, field.toInt(), written));
}

void TestStartupEditor::fileValueNeverBlocksAnotherEdit_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("saved"); // empty: refused, the file stays
    QTest::addColumn<QString>("message");

    const QByteArray fixture = StartupFixture();
    // Every refusal is compared with the full text, so these rules must match the editor's wording
    // exactly.
    const QString cycleRule = QStringLiteral("Control cycle: a whole number of microseconds from 0 to 4294967295.");
    const QString nameRule =
        QStringLiteral("Robot name: at most 32 bytes in Shift-JIS (32 letters, or 16 Japanese characters).");

    // A value the editor would refuse if it were typed. The rows show that it is harmless while
    // untouched and judged only after a change.
    const QByteArray fraction = WithCycle(fixture, "16666.7");
    QTest::newRow("cycle 16666.7, ID2 edited") << fraction << "1" << "26"
                                               << WithSixthWord(fraction, 1, "0x001a") << "";
    // Setting the same text again is no edit, so the fraction passes although the rule asks for a
    // whole number.
    QTest::newRow("cycle 16666.7 typed again") << fraction << "cycle" << "16666.7" << fraction << "";
    QTest::newRow("cycle 16666.7 edited to a fraction") << fraction << "cycle" << "16666.8" << QByteArray()
                                                        << cycleRule;
    // The fixture's cycle is 16667 as well, so the corrected file is equal to the fixture.
    QTest::newRow("cycle 16666.7 edited to a whole number") << fraction << "cycle" << "16667" << fixture << "";

    const QByteArray unit = WithCycle(fixture, "16667 us");
    QTest::newRow("cycle with a unit, name edited")
        << unit << "name" << "Robo" << WithValue(unit, StartupXml::RobotNameStart(), "0x52,0x6f,0x62,0x6f") << "";

    // 39 repeats with a comma and one without make 40 bytes, eight more than the 32 a typed name
    // may have.
    const QByteArray longName = WithValue(fixture, StartupXml::RobotNameStart(),
                                          QByteArray("0x72,").repeated(39) + "0x72");
    QTest::newRow("name of 40 bytes, cycle edited")
        << longName << "cycle" << "&h411C" << WithCycle(longName, "16668") << "";
    // Once the name is edited the limit applies, even though the file already held a name that was
    // too long.
    QTest::newRow("name of 40 bytes edited to 41") << longName << "name" << QString(41, u'r') << QByteArray()
                                                   << nameRule;
    QTest::newRow("name of 40 bytes edited to 32")
        << longName << "name" << QString(32, u'r')
        << WithValue(fixture, StartupXml::RobotNameStart(), QByteArray("0x72,").repeated(31) + "0x72") << "";

    // Row 9 belongs to ID10. 0x04b0 is 4 * 256 + 176 = 1200, above the limit of 999.
    const QByteArray beyond = WithSixthWord(fixture, 9, "0x04b0");
    QTest::newRow("ID10 at 1200, ID2 edited") << beyond << "1" << "26" << WithSixthWord(beyond, 1, "0x001a")
                                              << "";
    // 0xfc18 is 64536, and minus 65536 that is -1000, just below the lower limit.
    const QByteArray below = WithSixthWord(fixture, 9, "0xfc18");
    QTest::newRow("ID10 at -1000, cycle edited") << below << "cycle" << "16668" << WithCycle(below, "16668")
                                                 << "";
    // Typing the shown 1200 again must neither bring it down to 999 nor rewrite the word.
    QTest::newRow("ID10 at 1200 typed again") << beyond << "9" << "1200" << beyond << "";

    // Mixed letter case, blanks and a closing comma are all kept, since the name is not rewritten
    // while another field is edited.
    const QByteArray odd = WithValue(fixture, StartupXml::RobotNameStart(), "0x6B, 0x65 ,0x73,");
    QTest::newRow("name in other spelling, ID2 edited") << odd << "1" << "26" << WithSixthWord(odd, 1, "0x001a")
                                                        << "";
}

// A value the file holds is checked and rewritten only once the user edits
// it: an edit elsewhere saves, and the value keeps its bytes.
void TestStartupEditor::fileValueNeverBlocksAnotherEdit()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);
    QFETCH(QString, message);
    SaveTyped(file, field, typed);
    // An empty message column means that no message may appear at all, not that an empty one is
    // shown.
    QCOMPARE(mMessages->mMessages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(SavedFile(), saved.isEmpty() ? file : saved);
}

// The pop-up shows a file's 9 as its last item, 7. Left alone it keeps the
// file's 0x0009; picked by the user, even back to 7, it writes 0x0007.
void TestStartupEditor::attenuatorBeyondTheItemsIsKeptUntilPicked()
{
    // There are only eight items, 0 to 7, so 9 cannot be displayed as itself.
    const QByteArray bytes = WithValue(StartupFixture(), StartupXml::AttenuatorStart(), "0x0009");
    StartupEditor *editor = LoadCardFile(bytes);
    QCOMPARE(editor->VolPm()->currentIndex(), 7);
    // An edit elsewhere forces a real change to the file, so the test also covers a Save that has
    // to write around the unshown 9.
    editor->SvEf(1)->setText(QStringLiteral("26"));
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    const QByteArray edited = WithSixthWord(bytes, 1, "0x001a");
    QCOMPARE(SavedFile(), edited);

    // The keys move from 7 to 6 and back to 7. They go through the combo box's own input handling,
    // which marks a choice by the user; setCurrentIndex would be a change made by the program.
    QTest::keyClick(editor->VolPm(), Qt::Key_Up);
    QTest::keyClick(editor->VolPm(), Qt::Key_Down);
    QCOMPARE(editor->VolPm()->currentIndex(), 7);
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(SavedFile(), WithValue(edited, StartupXml::AttenuatorStart(), "0x0007"));
    QCOMPARE(mMessages->mMessages, QStringList());
}

void TestStartupEditor::seededEditsChangeOnlyTheEditedValue_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds repeat the same rounds on each run, and the row name in a failure says which
    // seed to run again.
    QTest::newRow("seed 33") << 33u;
    QTest::newRow("seed 2026") << 2026u;
    QTest::newRow("seed 90210") << 90210u;
}

// Settings files in many spellings, each value the editor reads written in a
// form the file may hold (odd blanks, fractions, values beyond the limits,
// upper-case markers). Loaded and saved unedited, the file keeps its bytes;
// with one value edited in any form its field takes, only the bytes of that
// value change, it reads back as typed, and a second load and save keeps
// the new bytes.
void TestStartupEditor::seededEditsChangeOnlyTheEditedValue()
{
    QFETCH(quint32, seed);
    // One generator serves all choices in turn. Adding, removing or moving a draw therefore
    // changes every later round of a seed.
    QRandomGenerator random(seed);
    // Takes one form from any of the arrays below and returns a copy. bounded leaves out its upper
    // limit, so the index stays within the array.
    const auto pick = [&random](const auto &forms) { return forms[random.bounded(int(std::size(forms)))]; };
    // Holds values Save would refuse when typed, such as 16666.7 and 4294967296, next to good
    // ones, because an unedited value must survive whatever it is.
    const QByteArray cycles[] = {"16667", "16666.7", " 16667 ", "\r\n\t16667\r\n", "0x411b", "16667 us",
                                 "\x81\x40" "16667", "4294967296"};
    const QByteArray names[] = {"0x6b,0x65,0x73", "0x6B,0x65", "0x6b, 0x65 ,0x73,", "107,101",
                                QByteArray("0x72,").repeated(39) + "0x72", "0x83,0x8d,0x83,0x7b",
                                "\r\n\t0x6b,0x65\r\n"};
    const QByteArray attenuators[] = {"0x0003", "0x3", "3", "0x0009", " 0x0005", "-1"};
    const QByteArray motions[] = {"a.RM4", "motion/x y.RM4", "\x83\x8d.RM4"};
    // Includes words beyond the limits (1200 and -1000), decimal forms and 0x1fed4, which needs
    // more than sixteen bits.
    const QByteArray words[] = {"0x04b0", "0xfc18", "0xFED4", "-300", " 0x0019 ", "25", "0x1fed4", "\r\n\t0x0019"};
    // The blanks a number field accepts around a typed value; one is drawn for each side.
    const QString blanks[] = {"", " ", "\t", " \t"};
    const QString japanese = QStringLiteral("ロボット歩く起動");

    // The rounds share one window, so each load must also clear away the edits and the form
    // contents of the round before.
    for (int round = 0; round < 40; ++round) {
        QByteArray bytes = StartupFixture();
        // About half of the files keep the fixture's value here, so odd and ordinary spellings
        // meet in many combinations.
        if (random.bounded(2))
            bytes = WithCycle(bytes, pick(cycles));
        if (random.bounded(2))
            bytes = WithValue(bytes, StartupXml::RobotNameStart(), pick(names));
        if (random.bounded(2))
            bytes = WithValue(bytes, StartupXml::AttenuatorStart(), pick(attenuators));
        if (random.bounded(2))
            bytes = WithMotion(bytes, pick(motions));
        for (int row = 1; row <= kOffsetRowCount; ++row) {
            // A quarter of the rows get another word, so a file normally holds both changed and
            // unchanged blocks.
            if (random.bounded(4) == 0)
                bytes = WithSixthWord(bytes, row, pick(words));
            if (random.bounded(4) == 0) {
                const QByteArray marker = StartupXml::OffsetStart(row, false).toLatin1();
                // Only the marker's case changes, not its length or the block behind it. The
                // helpers still find the block afterwards because they ignore case.
                bytes.replace(marker, StartupXml::OffsetStart(row, true).toLatin1());
            }
        }

        StartupEditor *editor = LoadCardFile(bytes);
        QVERIFY(editor->SavePB()->isEnabled());
        QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
        // Checked in every round before the edit, so a later difference can only come from the
        // edited value.
        QCOMPARE(SavedFile(), bytes);

        // One value, edited in a form its field takes.
        ValueSpan span;
        // Filled by the chosen branch with a check of the value just typed; the captures are
        // copies because the branch's variables are gone when it is called.
        std::function<bool(const StartupValues &)> readsAsTyped;
        // Draws one of five kinds of value. Each branch edits it and notes where it lies in the
        // file as loaded, since span must refer to the old bytes.
        const int kind = random.bounded(5);
        if (kind == 0) {
            QString name;
            const bool letters = random.bounded(2);
            // Draws 1 to 32 letters or 1 to 16 Japanese characters. The latter take two bytes each
            // in Shift-JIS, so both kinds reach the limit of 32 bytes but never pass it.
            for (int count = 1 + random.bounded(letters ? 32 : 16); count > 0; --count)
                name += letters ? QChar(u'a' + random.bounded(26)) : japanese[random.bounded(japanese.size())];
            editor->RbNameEf()->setText(name);
            span = FindValue(bytes, StartupXml::RobotNameStart(), StartupXml::ValueEnd());
            readsAsTyped = [name](const StartupValues &read) { return read.RobotName == name; };
        } else if (kind == 1) {
            const quint32 cycle = random.bounded(200000u);
            // The same number is offered in decimal and three hexadecimal spellings, yet the file
            // must read back as the decimal text.
            const QString hex = QString::number(cycle, 16);
            const QString forms[] = {QString::number(cycle), QStringLiteral("&h") + hex.toUpper(),
                                     QStringLiteral("&H") + hex, QStringLiteral("0x") + hex};
            editor->FqEf()->setText(pick(blanks) + pick(forms) + pick(blanks));
            span = FindValue(bytes, StartupXml::ControlCycleStart(), StartupXml::ValueEnd());
            readsAsTyped = [cycle](const StartupValues &read) { return read.ControlCycle == QString::number(cycle); };
        } else if (kind == 2) {
            const int index = editor->VolPm()->currentIndex();
            // Item 7 can only go up and item 0 only down; anywhere else the direction is drawn.
            // That way each key press really changes the item and counts as a pick.
            const bool up = index == 7 || (index > 0 && random.bounded(2));
            QTest::keyClick(editor->VolPm(), up ? Qt::Key_Up : Qt::Key_Down);
            const int picked = index + (up ? -1 : 1);
            span = FindValue(bytes, StartupXml::AttenuatorStart(), StartupXml::ValueEnd());
            // The file may have held 9 or -1, shown as 7 or 0; what has to be saved is the
            // neighbour of the shown item.
            readsAsTyped = [picked](const StartupValues &read) { return read.Attenuator == picked; };
        } else if (kind == 3) {
            const QString motion = QStringLiteral("motion/m%1.RM4").arg(random.bounded(1000));
            editor->InitFileEf()->setText(motion);
            span = FindValue(bytes, StartupXml::InitialMotionStart(), StartupXml::InitialMotionEnd());
            readsAsTyped = [motion](const StartupValues &read) { return read.InitialMotion == motion; };
        } else {
            const int row = 1 + random.bounded(kOffsetRowCount);
            // bounded(1999) gives 0 to 1998, so the offset runs from -999 to 999 and never meets
            // the limit rule.
            const int offset = int(random.bounded(1999)) - 999;
            // The &h form is used only for offsets from 0 upwards; negative ones are typed in
            // decimal with their sign.
            const QString typed = offset >= 0 && random.bounded(2)
                                      ? QStringLiteral("&h") + QString::number(offset, 16)
                                      : QString::number(offset);
            editor->SvEf(row)->setText(pick(blanks) + typed + pick(blanks));
            span = OffsetSpan(bytes, row);
            readsAsTyped = [row, offset](const StartupValues &read) {
                return read.Offsets[row - 1] == QString::number(offset);
            };
        }
        QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
        QCOMPARE(mMessages->mMessages, QStringList());

        const QByteArray saved = SavedFile();
        const ByteDiff diff = DiffBytes(bytes, saved);
        // A negative First means that the files are equal, which happens when the typed number is
        // the one the file already held. There is then no position to check.
        if (diff.First >= 0) {
            // The whole replaced stretch of the old file must lie within the value's span. For an
            // offset that is its entire block, not just the sixth word.
            QVERIFY2(diff.First >= span.Begin && diff.First + diff.Old.size() <= span.End,
                     qPrintable(QStringLiteral("round %1 changed bytes outside the edited value").arg(round)));
        }
        // Reads the saved file afresh instead of asking the form, so an edit that was shown but
        // not written fails here.
        QVERIFY2(readsAsTyped(StartupXml::Read(FromSJIS(saved)).Values), qPrintable(QString::number(round)));

        // The editor's own output becomes the input. The form it writes must be one it loads and
        // leaves alone, or files would change with each visit.
        LoadCardFile(saved);
        QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
        QCOMPARE(SavedFile(), saved);
    }
}

void TestStartupEditor::offsetFieldsKeepTheirLimits()
{
    StartupEditor *editor = StartupEditor::Instance();
    QLineEdit *field = editor->SvEf(3);
    // The field starts with 0, which would otherwise stay in front of the typed digits.
    field->clear();
    QTest::keyClicks(field, QStringLiteral("1000"));
    // The limit acts while typing: 100 is still allowed, and the last 0 makes it 1000, which is
    // brought down to 999.
    QCOMPARE(field->text(), QStringLiteral("999"));
    QTest::mouseClick(editor->SvUd(3)->UpButton(), Qt::LeftButton);
    // At the limit the arrow has no effect; it must neither pass 999 nor wrap round to the
    // negative end.
    QCOMPARE(field->text(), QStringLiteral("999"));
    QTest::mouseClick(editor->SvUd(3)->DownButton(), Qt::LeftButton);
    QCOMPARE(field->text(), QStringLiteral("998"));

    field->clear();
    QTest::keyClicks(field, QStringLiteral("-1000"));
    QCOMPARE(field->text(), QStringLiteral("-999"));
    QTest::mouseClick(editor->SvUd(3)->DownButton(), Qt::LeftButton);
    QCOMPARE(field->text(), QStringLiteral("-999"));

    field->clear();
    QTest::keyClicks(field, QStringLiteral("12.7"));
    // A fraction is rounded to the nearest whole number, not cut off: 12.7 becomes 13.
    QCOMPARE(field->text(), QStringLiteral("13"));
    field->setText(QStringLiteral("abc"));
    // Text that is no number is left standing for the user to correct; Save is what refuses it.
    QCOMPARE(field->text(), QStringLiteral("abc"));
    QTest::mouseClick(editor->SvUd(3)->UpButton(), Qt::LeftButton);
    // The arrow counts from 0 where the text is no number, so one step up gives 1.
    QCOMPARE(field->text(), QStringLiteral("1"));
    // Each arrow steps its own row.
    QTest::mouseClick(editor->SvUd(20)->UpButton(), Qt::LeftButton);
    QCOMPARE(editor->SvEf(20)->text(), QStringLiteral("1"));
    QCOMPARE(editor->SvEf(19)->text(), QStringLiteral("0"));
}

// The field shows the file's word as it stands; the limits come in with the
// first edit, and only then is the word rewritten.
void TestStartupEditor::loadedWordBeyondTheLimitIsKeptUntilEdited()
{
    const QByteArray bytes = WithSixthWord(StartupFixture(), 8, "0x04b0");
    StartupEditor *editor = LoadCardFile(bytes);
    // 0x04b0 is 1200. Showing 999 instead would hide from the user what the file holds.
    QCOMPARE(editor->SvEf(8)->text(), QStringLiteral("1200"));
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(SavedFile(), bytes);

    QTest::mouseClick(editor->SvUd(8)->DownButton(), Qt::LeftButton);
    // One step down from 1200 is 1199, still beyond the limit, so the field goes to 999 and the
    // file gets 0x03e7.
    QCOMPARE(editor->SvEf(8)->text(), QStringLiteral("999"));
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(SavedFile(), WithSixthWord(bytes, 8, "0x03e7"));
    QCOMPARE(mMessages->mMessages, QStringList());
}

void TestStartupEditor::missingValueDisablesSaveUntilAFullLoad()
{
    QByteArray bytes = StartupFixture();
    // Renaming the attribute leaves the element in place but breaks the marker the motion is found
    // by, so one of the values is missing.
    bytes.replace("<jump filename=\"", "<jump file=\"");
    StartupEditor *editor = LoadCardFile(bytes);
    QVERIFY(!editor->SavePB()->isEnabled());
    // The motion button needs only a loaded file, while Save needs every value to have its place
    // in it.
    QVERIFY(editor->InitFilePB()->isEnabled());
    QCOMPARE(editor->InitFileEf()->text(), QString());
    // The values that were found are still shown, before and after the missing one.
    QCOMPARE(editor->RbNameEf()->text(), QStringLiteral("kestrel"));
    QCOMPARE(editor->SvEf(20)->text(), QStringLiteral("-415"));

    // A complete file under another name must lift the block, so the disabled Save belongs to the
    // loaded file and not to the window.
    mDialogs->mAnswers = {CardPath(QStringLiteral("FULL.XML"))};
    QVERIFY(WriteFile(mDialogs->mAnswers.constFirst(), StartupFixture()));
    QTest::mouseClick(editor->OpenPB(), Qt::LeftButton);
    QVERIFY(editor->SavePB()->isEnabled());
}

void TestStartupEditor::defaultFillsTheFormOnly()
{
    StartupEditor *editor = StartupEditor::Instance();
    editor->RbNameEf()->setText(QStringLiteral("x"));
    QTest::mouseClick(editor->DefaultPB(), Qt::LeftButton);
    QCOMPARE(editor->RbNameEf()->text(), QStringLiteral("robot4"));
    QCOMPARE(editor->SvEf(3)->text(), QStringLiteral("-300"));
    QCOMPARE(editor->SvEf(16)->text(), QStringLiteral("610"));
    // Filling the form gives it no file to write to, so Save stays disabled and the file name and
    // its text stay empty.
    QVERIFY(!editor->SavePB()->isEnabled());
    QVERIFY(editor->mStartUpFile.isEmpty());
    QVERIFY(editor->mStartUpData.isEmpty());
}

void TestStartupEditor::defaultThenSaveWritesOnlyTheValues()
{
    const QByteArray bytes = StartupFixture();
    StartupEditor *editor = LoadCardFile(bytes);
    QTest::mouseClick(editor->DefaultPB(), Qt::LeftButton);
    QVERIFY(editor->SavePB()->isEnabled());
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);

    const QByteArray saved = ReadFile(CardPath(QStringLiteral("STARTUP.XML")));
    const StartupReading reading = StartupXml::Read(FromSJIS(saved));
    // The expected values come from the template through the same reader, so the test follows the
    // template if its name, attenuator or motion change.
    const StartupValues defaults = StartupXml::Read(kStartupTemplate()).Values;
    QCOMPARE(reading.Values.RobotName, defaults.RobotName);
    QCOMPARE(reading.Values.Attenuator, defaults.Attenuator);
    QCOMPARE(reading.Values.InitialMotion, defaults.InitialMotion);
    // The fixture's offsets already are the defaults, ID4's written in
    // capitals; name, attenuator, that word's line and jump are the only
    // lines that change.
    const QList<QByteArray> before = bytes.split('\n');
    const QList<QByteArray> after = saved.split('\n');
    // An equal number of lines is needed before the two lists may be walked with one index.
    QCOMPARE(after.size(), before.size());
    QList<QByteArray> changed;
    for (qsizetype line = 0; line < before.size(); ++line) {
        if (before[line] != after[line])
            changed << before[line] + after[line];
    }
    QCOMPARE(changed.size(), 4);
    QVERIFY(changed[0].startsWith(StartupXml::RobotNameStart().toLatin1()));
    QVERIFY(changed[1].startsWith(StartupXml::AttenuatorStart().toLatin1()));
    QCOMPARE(changed[2], QByteArray("\t0x0d86,0x0c0c,0x0c0e,0x0d06,0x0100,0xFED4,0x8001,0x7fff,\r"
                                    "\t0x0d86,0x0c0c,0x0c0e,0x0d06,0x0100,0xfed4,0x8001,0x7fff,\r"));
    QVERIFY(changed[3].startsWith(StartupXml::InitialMotionStart().toLatin1()));
    // The text in memory has to follow the file, since the next Save starts from it.
    QCOMPARE(editor->mStartUpData, FromSJIS(saved));
}

void TestStartupEditor::defaultThenSaveWritesEveryDefault_data()
{
    QTest::addColumn<QString>("value"); // name, cycle, attenuator, motion, or the offset row's number
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved"); // that value in the saved file

    // Each shows as its default does, yet is not the default's text.
    QTest::newRow("attenuator -1, shown as item 0") << "attenuator" << QByteArray("-1") << QByteArray("0x0000");
    QTest::newRow("attenuator 0xffffffff") << "attenuator" << QByteArray("0xffffffff") << QByteArray("0x0000");
    QTest::newRow("attenuator 0") << "attenuator" << QByteArray("0") << QByteArray("0x0000");
    QTest::newRow("attenuator 0x0 among blanks") << "attenuator" << QByteArray(" 0x0 ") << QByteArray("0x0000");
    QTest::newRow("cycle in list form") << "cycle" << QByteArray("\r\n\t16667\r\n") << QByteArray("16667");
    QTest::newRow("cycle among blanks") << "cycle" << QByteArray(" 16667\t") << QByteArray("16667");
    QTest::newRow("cycle in hexadecimal") << "cycle" << QByteArray("0x411b") << QByteArray("16667");
    QTest::newRow("name in capital hexadecimal")
        << "name" << QByteArray("0x72,0x6F,0x62,0x6F,0x74,0x34") << QByteArray("0x72,0x6f,0x62,0x6f,0x74,0x34");
    QTest::newRow("name in decimal")
        << "name" << QByteArray("114,111,98,111,116,52") << QByteArray("0x72,0x6f,0x62,0x6f,0x74,0x34");
    QTest::newRow("name with blanks and a last comma")
        << "name" << QByteArray("0x72, 0x6f,0x62 ,0x6f,0x74,0x34,") << QByteArray("0x72,0x6f,0x62,0x6f,0x74,0x34");
    QTest::newRow("name in list form")
        << "name" << QByteArray("\r\n\t0x72,0x6f,0x62,0x6f,0x74,0x34\r\n") << QByteArray("0x72,0x6f,0x62,0x6f,0x74,0x34");
    QTest::newRow("ID4 in capitals, as the fixture has it") << "3" << QByteArray("0xFED4") << QByteArray("0xfed4");
    QTest::newRow("ID4 in decimal") << "3" << QByteArray("-300") << QByteArray("0xfed4");
    // Only the low sixteen bits count: 0x1fed4 without its leading 1 is 0xfed4, or -300.
    QTest::newRow("ID4 beyond sixteen bits") << "3" << QByteArray("0x1fed4") << QByteArray("0xfed4");
    QTest::newRow("ID2 in short hexadecimal") << "1" << QByteArray("0x19") << QByteArray("0x0019");
    QTest::newRow("ID2 with a capital X") << "1" << QByteArray("0X0019") << QByteArray("0x0019");
    // Leading zeros do not make the number octal: 0025 is 25, which is 0x0019.
    QTest::newRow("ID2 with leading zeros") << "1" << QByteArray("0025") << QByteArray("0x0019");
    QTest::newRow("ID2 with a plus sign") << "1" << QByteArray("+25") << QByteArray("0x0019");
    // The word's line break stays; only the number is the default's.
    QTest::newRow("ID2 in decimal at the start of a line")
        << "1" << QByteArray("\r\n\t25") << QByteArray("\r\n\t0x0019");
    QTest::newRow("ID21 in decimal") << "20" << QByteArray("-415") << QByteArray("0xfe61");
}

// Default fills every value, so Save writes every default, even where the
// form shows just what the file's value showed. Every other value of the
// file already is the default in the editor's form.
void TestStartupEditor::defaultThenSaveWritesEveryDefault()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    StartupEditor *editor = LoadCardFile(WithFileValue(FixtureWithDefaults(), value, file));
    QVERIFY(editor->SavePB()->isEnabled());
    QTest::mouseClick(editor->DefaultPB(), Qt::LeftButton);
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(mMessages->mMessages, QStringList());
    // Both the loaded and the expected file are built from the same base, so a change to any other
    // value fails as well.
    QCOMPARE(SavedFile(), WithFileValue(FixtureWithDefaults(), value, saved));
}

// A Save that fails leaves Default's values to be written by the next one;
// a Load takes the file's values as they are again, so what Default had
// filled is no longer written.
void TestStartupEditor::defaultIsWrittenUntilALoadReplacesIt()
{
    const QByteArray bytes =
        WithValue(WithSixthWord(FixtureWithDefaults(), 1, "25"), StartupXml::AttenuatorStart(), "-1");
    StartupEditor *editor = LoadCardFile(bytes);
    const QString path = CardPath(QStringLiteral("STARTUP.XML"));
    QTest::mouseClick(editor->DefaultPB(), Qt::LeftButton);
    {
        // Writes to this path fail while the object lives. The block ends its life before the next
        // Save, which must succeed.
        FailingDocumentFiles failing(path);
        QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    }
    QCOMPARE(ReadFile(path), bytes);
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(SavedFile(), FixtureWithDefaults());

    // Puts the odd spellings back, because the Save above has replaced them with the defaults.
    QVERIFY(WriteFile(path, bytes));
    // Default is pressed again before the load, so there is something for the load to cancel.
    QTest::mouseClick(editor->DefaultPB(), Qt::LeftButton);
    mDialogs->mAnswers = {path};
    QTest::mouseClick(editor->OpenPB(), Qt::LeftButton);
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(SavedFile(), bytes);
    QCOMPARE(mMessages->mMessages.size(), 1);  // the failed write's
}

void TestStartupEditor::failedWriteKeepsFileAndEdits()
{
    const QByteArray bytes = StartupFixture();
    StartupEditor *editor = LoadCardFile(bytes);
    const QString path = CardPath(QStringLiteral("STARTUP.XML"));
    // A copy of the text taken before the failure; the editor must not take over the new text
    // until it is safely in the file.
    const QString kept = editor->mStartUpData;
    editor->RbNameEf()->setText(QStringLiteral("Robo"));
    {
        FailingDocumentFiles failing(path);
        QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    }
    QCOMPARE(mMessages->mBeeps, 1);
    QCOMPARE(mMessages->mMessages.size(), 1);
    // The message must name the file, so the user knows which card or folder to look at.
    QVERIFY(mMessages->mMessages.constFirst().contains(path));
    QCOMPARE(ReadFile(path), bytes);
    QCOMPARE(editor->RbNameEf()->text(), QStringLiteral("Robo"));
    QCOMPARE(editor->mStartUpData, kept);

    // No retyping is needed: the edit is still pending and the same click now writes it.
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(StartupXml::Read(FromSJIS(ReadFile(path))).Values.RobotName, QStringLiteral("Robo"));
}

void TestStartupEditor::vanishedCardIsReported()
{
    StartupEditor *editor = LoadCardFile(StartupFixture());
    editor->SvEf(1)->setText(QStringLiteral("30"));
    // Removes the folder along with the file, as when a card is pulled out after loading.
    QVERIFY(QDir(mDir->filePath(QStringLiteral("card"))).removeRecursively());
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(mMessages->mBeeps, 1);
    // value(0) gives an empty string when there is no message, so the test fails normally where
    // constFirst would hit an assertion.
    QVERIFY(mMessages->mMessages.value(0).contains(QStringLiteral("STARTUP.XML")));
    QCOMPARE(editor->SvEf(1)->text(), QStringLiteral("30"));
    // Save must not create the file anew, which would hide that the card is gone.
    QVERIFY(!QFileInfo::exists(CardPath(QStringLiteral("STARTUP.XML"))));
}

void TestStartupEditor::failedLoadKeepsThePreviousFile()
{
    StartupEditor *editor = LoadCardFile(StartupFixture());
    const QString first = editor->mStartUpFile;
    const QString data = editor->mStartUpData;
    editor->RbNameEf()->setText(QStringLiteral("typed"));
    // This file is never written, so opening it must fail.
    mDialogs->mAnswers = {CardPath(QStringLiteral("GONE.XML"))};
    QTest::mouseClick(editor->OpenPB(), Qt::LeftButton);
    QCOMPARE(mMessages->mMessages.size(), 1);
    QCOMPARE(editor->mStartUpFile, first);
    QCOMPARE(editor->mStartUpData, data);
    QCOMPARE(editor->RbNameEf()->text(), QStringLiteral("typed"));

    // A cancelled dialog changes nothing either.
    QTest::mouseClick(editor->OpenPB(), Qt::LeftButton);
    QCOMPARE(editor->mStartUpFile, first);
    QCOMPARE(mMessages->mMessages.size(), 1);
}

void TestStartupEditor::fileWithoutSettingsIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("Kestrova\r\nA README renamed STARTUP.XML.\r\n");
    // The length is given because the first byte is zero, and a plain literal would end there.
    QTest::newRow("random bytes") << QByteArray("\x00\xff\x81\x40\x1b\x5c\xfe", 7);
    QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?>\n<mem_w size=\"2\" adr=\"0x0048\">0x0001</mem_w>\n");
    // Markers alone are not enough: each of these is followed directly by its end, so no value can
    // be read.
    QTest::newRow("markers without values")
        << (StartupXml::RobotNameStart() + "</mem_w>" + StartupXml::ControlCycleStart() + "</mem_w>"
            + StartupXml::OffsetStart(3, false) + "</mem_w><jump filename=\"\"/>").toLatin1();
}

// A file that holds none of the five values is reported like one that
// cannot be read: the previous file, its text and the form stay.
void TestStartupEditor::fileWithoutSettingsIsRefused()
{
    QFETCH(QByteArray, bytes);
    StartupEditor *editor = LoadCardFile(StartupFixture());
    const QString first = editor->mStartUpFile;
    const QString data = editor->mStartUpData;
    editor->RbNameEf()->setText(QStringLiteral("typed"));
    const QString foreign = CardPath(QStringLiteral("FOREIGN.XML"));
    QVERIFY(WriteFile(foreign, bytes));
    mDialogs->mAnswers = {foreign};
    // The form still holds an unsaved name here, which the refused load has to leave alone.
    QTest::mouseClick(editor->OpenPB(), Qt::LeftButton);

    QCOMPARE(mMessages->mMessages.size(), 1);
    QVERIFY(mMessages->mMessages.constFirst().contains(QDir::toNativeSeparators(foreign)));
    QVERIFY(mMessages->mMessages.constFirst().contains(QStringLiteral("no startup settings")));
    QCOMPARE(editor->mStartUpFile, first);
    QCOMPARE(editor->mStartUpData, data);
    QCOMPARE(editor->RbNameEf()->text(), QStringLiteral("typed"));
    QCOMPARE(editor->SvEf(3)->text(), QStringLiteral("-300"));
    QVERIFY(editor->SavePB()->isEnabled());
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    // Save goes to the file loaded first. If the refused path had been taken over, the foreign
    // file would now be overwritten.
    QCOMPARE(ReadFile(foreign), bytes);

    // In a new window there is no previous file: Save stays impossible.
    editor->close();
    // Without this the closed window might still exist, and Instance has to give a new one for the
    // checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editor = StartupEditor::Instance();
    mDialogs->mAnswers = {foreign};
    QTest::mouseClick(editor->OpenPB(), Qt::LeftButton);
    QVERIFY(editor->mStartUpFile.isEmpty());
    QVERIFY(!editor->SavePB()->isEnabled());
    QVERIFY(!editor->InitFilePB()->isEnabled());
    QCOMPARE(editor->RbNameEf()->text(), QStringLiteral("robot4"));
}

void TestStartupEditor::nameShiftJisCannotWriteIsRefused()
{
    const QByteArray bytes = StartupFixture();
    StartupEditor *editor = LoadCardFile(bytes);
    editor->SvEf(1)->setText(QStringLiteral("30"));
    editor->RbNameEf()->setText(QStringLiteral("ロボ\u00e9"));
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(mMessages->mMessages.size(), 1);
    QVERIFY(mMessages->mMessages.constFirst().contains(QStringLiteral("robot name")));
    // The valid offset of 30 is not written either: a Save goes through as a whole or leaves the
    // file alone.
    QCOMPARE(ReadFile(CardPath(QStringLiteral("STARTUP.XML"))), bytes);

    editor->RbNameEf()->setText(QStringLiteral("ロボ"));
    // With the name corrected, the same check must stop the motion path, which is also stored as
    // text.
    editor->InitFileEf()->setText(QStringLiteral("motion/\u00e9.RM4"));
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(mMessages->mMessages.size(), 2);
    QCOMPARE(ReadFile(CardPath(QStringLiteral("STARTUP.XML"))), bytes);
}

void TestStartupEditor::saveRefusesWhatItsFieldsCannotHold_data()
{
    QTest::addColumn<QString>("field"); // name, cycle, or the offset row's number
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: saved
    const QString cycle =
        QStringLiteral("Control cycle: a whole number of microseconds from 0 to 4294967295.");
    const QString name =
        QStringLiteral("Robot name: at most 32 bytes in Shift-JIS (32 letters, or 16 Japanese characters).");
    QTest::newRow("cycle abc, not 0") << "cycle" << "abc" << cycle;
    QTest::newRow("cycle empty") << "cycle" << "" << cycle;
    QTest::newRow("cycle with a unit") << "cycle" << "16667 us" << cycle;
    QTest::newRow("cycle fraction") << "cycle" << "16667.25" << cycle;
    QTest::newRow("cycle negative") << "cycle" << "-1" << cycle;
    // 4294967296 is one more than four bytes can hold; cutting it down would silently store 0.
    QTest::newRow("cycle beyond 4 bytes") << "cycle" << "4294967296" << cycle;
    QTest::newRow("cycle largest") << "cycle" << "4294967295" << "";
    // 0x411b is the 16667 the file already has, so this row changes nothing in the cycle itself.
    QTest::newRow("cycle robot hex") << "cycle" << "0x411b" << "";
    QTest::newRow("offset xyz, not 0") << "3" << "xyz" << "Offset of ID4: a whole number from -999 to 999.";
    QTest::newRow("offset empty") << "20" << "" << "Offset of ID21: a whole number from -999 to 999.";
    QTest::newRow("offset number then letters")
        << "1" << "12abc" << "Offset of ID2: a whole number from -999 to 999.";
    QTest::newRow("offset &h") << "1" << "&h10" << "";
    QTest::newRow("name of 40 letters, not into the cycle") << "name" << QString(40, u'r') << name;
    // 17 characters of two bytes make 34 bytes, while the 16 further down make exactly the 32
    // allowed.
    QTest::newRow("name of 17 Japanese characters") << "name" << QString(17, u'ロ') << name;
    QTest::newRow("name of 32 letters") << "name" << QString(32, u'r') << "";
    QTest::newRow("name of 16 Japanese characters") << "name" << QString(16, u'ロ') << "";
}

// A refused value writes nothing and every field keeps what was typed.
void TestStartupEditor::saveRefusesWhatItsFieldsCannotHold()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    const QByteArray bytes = StartupFixture();
    StartupEditor *editor = LoadCardFile(bytes);
    QLineEdit *edited = TypedField(editor, field);
    // A second, valid edit in another field. It shows that a refusal holds back the whole Save,
    // and it makes the file differ after an accepted one even where the typed number equals the
    // old.
    editor->SvEf(5)->setText(QStringLiteral("31"));
    edited->setText(typed);
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(edited->text(), typed);
    QCOMPARE(editor->SvEf(5)->text(), QStringLiteral("31"));
    if (message.isEmpty()) {
        QVERIFY(mMessages->mMessages.isEmpty());
        QVERIFY(ReadFile(CardPath(QStringLiteral("STARTUP.XML"))) != bytes);
        return;
    }
    QCOMPARE(mMessages->mMessages, QStringList{message});
    QCOMPARE(ReadFile(CardPath(QStringLiteral("STARTUP.XML"))), bytes);
}

void TestStartupEditor::referFillsThePathBelowTheCard()
{
    StartupEditor *editor = LoadCardFile(StartupFixture());
    // Three answers for the three clicks below: a path on the card, one outside it, and a
    // cancelled dialog.
    mDialogs->mAnswers = {CardPath(QStringLiteral("motion/walk.RM4")), QStringLiteral("/mnt/other/x.RM4"),
                          QString()};
    QTest::mouseClick(editor->InitFilePB(), Qt::LeftButton);
    // The path is cut down to the part below the folder of the loaded settings file. The motion
    // file does not exist here, so only the path itself matters.
    QCOMPARE(editor->InitFileEf()->text(), QStringLiteral("motion/walk.RM4"));
    QTest::mouseClick(editor->InitFilePB(), Qt::LeftButton);
    // A file outside the card has no path below it and is entered in full.
    QCOMPARE(editor->InitFileEf()->text(), QStringLiteral("/mnt/other/x.RM4"));
    QTest::mouseClick(editor->InitFilePB(), Qt::LeftButton);
    QCOMPARE(editor->InitFileEf()->text(), QStringLiteral("/mnt/other/x.RM4"));
}

void TestStartupEditor::resizingMovesOnlyDefault()
{
    StartupEditor *editor = StartupEditor::Instance();
    QWidget *content = editor->centralWidget();
    const QPoint open = editor->OpenPB()->pos();
    const QPoint field = editor->SvEf(5)->pos();
    editor->resize(editor->width() + 100, editor->height() + 50);
    // The new size may reach the content area only after events have run, so this comparison is
    // retried until it holds or times out. The button keeps its left edge 109 pixels from the
    // right border.
    QTRY_COMPARE(editor->DefaultPB()->x(), content->width() - 20 - 89);
    // The added height must not move the button down.
    QCOMPARE(editor->DefaultPB()->y(), 14);
    QCOMPARE(editor->OpenPB()->pos(), open);
    QCOMPARE(editor->SvEf(5)->pos(), field);
}

void TestStartupEditor::reopenedWindowStartsAfresh()
{
    StartupEditor *editor = LoadCardFile(StartupFixture());
    editor->close();
    // The flag falls as soon as the window closes, before its deletion is delivered.
    QVERIFY(!Globals().StartupWinOpen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editor = StartupEditor::Instance();
    QVERIFY(Globals().StartupWinOpen);
    // The earlier file must not survive in the new window, or Save could write to a file the user
    // has not opened this time.
    QVERIFY(editor->mStartUpFile.isEmpty());
    QVERIFY(!editor->SavePB()->isEnabled());
    QVERIFY(!editor->InitFilePB()->isEnabled());
    QCOMPARE(editor->RbNameEf()->text(), QStringLiteral("robot4"));
}

// Supplies main with an application object and runs the private slots in the order they are
// declared. The generated file below is included because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestStartupEditor)
#include "tst_startupeditor.moc"
