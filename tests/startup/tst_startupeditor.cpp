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
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// The startup editor window driven through its controls, offscreen.
class TestStartupEditor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensWithInitialContents();
    void loadShowsValuesAndUntouchedSaveIsByteForByte();
    void untouchedControlCycleKeepsItsBytes_data();
    void untouchedControlCycleKeepsItsBytes();
    void typedOffsetChangesExactlyThatWord();
    void offsetFieldsKeepTheirLimits();
    void loadedWordBeyondTheLimitIsShownAndSavedClamped();
    void missingValueDisablesSaveUntilAFullLoad();
    void defaultFillsTheFormOnly();
    void defaultThenSaveWritesOnlyTheValues();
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
    StartupEditor *LoadCardFile(const QByteArray &bytes);
    QString CardPath(const QString &name) const { return mDir->filePath(QStringLiteral("card/") + name); }

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<RecordingUserMessages> mMessages;
    std::unique_ptr<ScriptedFileDialogs> mDialogs;
};

void TestStartupEditor::init()
{
    ResetGlobals();
    mDir = std::make_unique<QTemporaryDir>();
    mMessages = std::make_unique<RecordingUserMessages>();
    mDialogs = std::make_unique<ScriptedFileDialogs>();
}

void TestStartupEditor::cleanup()
{
    if (StartupEditor *editor = StartupEditor::OpenInstance())
        editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mDialogs.reset();
    mMessages.reset();
    mDir.reset();
}

StartupEditor *TestStartupEditor::LoadCardFile(const QByteArray &bytes)
{
    const QString path = CardPath(QStringLiteral("STARTUP.XML"));
    if (!WriteFile(path, bytes))
        qFatal("cannot write the settings file");
    StartupEditor *editor = StartupEditor::Instance();
    mDialogs->mAnswers = {path};
    QTest::mouseClick(editor->OpenPB(), Qt::LeftButton);
    return editor;
}

void TestStartupEditor::opensWithInitialContents()
{
    StartupEditor *editor = StartupEditor::Instance();
    QVERIFY(Globals().StartupWinOpen);
    QCOMPARE(editor->windowTitle(), QStringLiteral("STARTUP EDITOR"));
    QVERIFY(!editor->SavePB()->isEnabled());
    QVERIFY(!editor->InitFilePB()->isEnabled());
    QCOMPARE(editor->RbNameEf()->text(), QStringLiteral("robot4"));
    QCOMPARE(editor->FqEf()->text(), QStringLiteral("16667"));
    QCOMPARE(editor->VolPm()->count(), 8);
    QCOMPARE(editor->VolPm()->currentText(), QStringLiteral("0"));
    QCOMPARE(editor->InitFileEf()->text(), QStringLiteral("main5_InitFlag確認補完無し_シーン1固定0415_test2.RM4"));
    for (int row = 1; row <= kOffsetRowCount; ++row)
        QCOMPARE(editor->SvEf(row)->text(), QStringLiteral("0"));
    QCOMPARE(editor->SvLv(12)->text(), QStringLiteral("ID13:"));
    QCOMPARE(editor->SvLv(12)->geometry(), QRect(71, 231, 40, 20));
    QCOMPARE(editor->SvEf(12)->geometry(), QRect(116, 230, 40, 22));
    QCOMPARE(editor->SvUd(12)->geometry(), QRect(160, 230, 13, 23));
    QCOMPARE(editor->SvUd(1)->toolTip(), QStringLiteral("＋:内転、ー：外転"));
    QVERIFY(editor->SvUd(8)->toolTip().isEmpty());
    QCOMPARE(editor->AreaLv(4)->text(), QStringLiteral("R-Leg"));
    // Tab order: the offsets in servo order, then the initial motion.
    QCOMPARE(editor->FqEf()->nextInFocusChain(), editor->SvEf(1));
    QCOMPARE(editor->SvEf(11)->nextInFocusChain(), editor->SvEf(12));
    QCOMPARE(editor->SvEf(20)->nextInFocusChain(), editor->InitFilePB());
    QCOMPARE(editor->SvUd(1)->focusPolicy(), Qt::NoFocus);
}

void TestStartupEditor::loadShowsValuesAndUntouchedSaveIsByteForByte()
{
    const QByteArray bytes = StartupFixture();
    StartupEditor *editor = LoadCardFile(bytes);
    QVERIFY(editor->SavePB()->isEnabled());
    QVERIFY(editor->InitFilePB()->isEnabled());
    QCOMPARE(editor->RbNameEf()->text(), QStringLiteral("kestrel"));
    QCOMPARE(editor->FqEf()->text(), QStringLiteral("16667"));
    QCOMPARE(editor->VolPm()->currentIndex(), 3);
    QCOMPARE(editor->InitFileEf()->text(), QStringLiteral("motion/起動_歩く.RM4"));
    QStringList offsets;
    for (int row = 1; row <= kOffsetRowCount; ++row)
        offsets << editor->SvEf(row)->text();
    QCOMPARE(offsets.join(','), QStringLiteral("25,120,-300,115,-20,-15,-120,260,-145,35,20,20,75,-85,-30,610,"
                                               "435,50,-590,-415"));

    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(ReadFile(CardPath(QStringLiteral("STARTUP.XML"))), bytes);
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(ReadFile(CardPath(QStringLiteral("STARTUP.XML"))), bytes);
    QCOMPARE(mMessages->mMessages, QStringList());
}

void TestStartupEditor::untouchedControlCycleKeepsItsBytes_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("vertical tab") << QByteArray("\v16667") << "\v16667";
    QTest::newRow("full-width space") << QByteArray("\x81\x40" "16667") << "\u300016667";
}

// The field shows what the file's number rule reads (not 16667), and a
// Save with no edit writes the value back as it was.
void TestStartupEditor::untouchedControlCycleKeepsItsBytes()
{
    QFETCH(QByteArray, value);
    QByteArray bytes = StartupFixture();
    bytes.replace(">16667<", ">" + value + "<");
    StartupEditor *editor = LoadCardFile(bytes);
    QTEST(editor->FqEf()->text(), "shown");
    QCOMPARE(StartupXml::ReadFileNumber(editor->FqEf()->text()), 0.0);
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(ReadFile(CardPath(QStringLiteral("STARTUP.XML"))), bytes);

    editor->FqEf()->setText(QStringLiteral("16667"));
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(ReadFile(CardPath(QStringLiteral("STARTUP.XML"))), StartupFixture());
}

void TestStartupEditor::typedOffsetChangesExactlyThatWord()
{
    const QByteArray bytes = StartupFixture();
    StartupEditor *editor = LoadCardFile(bytes);
    QLineEdit *field = editor->SvEf(5);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("-21"));
    QCOMPARE(field->text(), QStringLiteral("-21"));
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);

    const ByteDiff diff = DiffBytes(bytes, ReadFile(CardPath(QStringLiteral("STARTUP.XML"))));
    QCOMPARE(diff.Old, QByteArray("c"));
    QCOMPARE(diff.New, QByteArray("b"));
    QCOMPARE(bytes.mid(diff.First - 5, 6), QByteArray("0xffec"));
    QVERIFY(bytes.lastIndexOf("adr=\"0x1140\"", diff.First) > bytes.lastIndexOf("adr=\"0x1100\"", diff.First));
}

void TestStartupEditor::offsetFieldsKeepTheirLimits()
{
    StartupEditor *editor = StartupEditor::Instance();
    QLineEdit *field = editor->SvEf(3);
    field->clear();
    QTest::keyClicks(field, QStringLiteral("1000"));
    QCOMPARE(field->text(), QStringLiteral("999"));
    QTest::mouseClick(editor->SvUd(3)->UpButton(), Qt::LeftButton);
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
    QCOMPARE(field->text(), QStringLiteral("13"));
    field->setText(QStringLiteral("abc"));
    QCOMPARE(field->text(), QStringLiteral("abc"));
    QTest::mouseClick(editor->SvUd(3)->UpButton(), Qt::LeftButton);
    QCOMPARE(field->text(), QStringLiteral("1"));
    // Each arrow steps its own row.
    QTest::mouseClick(editor->SvUd(20)->UpButton(), Qt::LeftButton);
    QCOMPARE(editor->SvEf(20)->text(), QStringLiteral("1"));
    QCOMPARE(editor->SvEf(19)->text(), QStringLiteral("0"));
}

void TestStartupEditor::loadedWordBeyondTheLimitIsShownAndSavedClamped()
{
    QByteArray bytes = StartupFixture();
    const qsizetype block = bytes.indexOf("adr=\"0x1200\"");
    QCOMPARE(bytes.mid(bytes.indexOf(",0x0104,", block), 8), QByteArray(",0x0104,"));
    bytes.replace(bytes.indexOf(",0x0104,", block), 8, ",0x04b0,");
    StartupEditor *editor = LoadCardFile(bytes);
    QCOMPARE(editor->SvEf(8)->text(), QStringLiteral("999"));
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QByteArray expected = bytes;
    expected.replace(expected.indexOf(",0x04b0,", block), 8, ",0x03e7,");
    QCOMPARE(ReadFile(CardPath(QStringLiteral("STARTUP.XML"))), expected);
}

void TestStartupEditor::missingValueDisablesSaveUntilAFullLoad()
{
    QByteArray bytes = StartupFixture();
    bytes.replace("<jump filename=\"", "<jump file=\"");
    StartupEditor *editor = LoadCardFile(bytes);
    QVERIFY(!editor->SavePB()->isEnabled());
    QVERIFY(editor->InitFilePB()->isEnabled());
    QCOMPARE(editor->InitFileEf()->text(), QString());
    QCOMPARE(editor->RbNameEf()->text(), QStringLiteral("kestrel"));
    QCOMPARE(editor->SvEf(20)->text(), QStringLiteral("-415"));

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
    const StartupValues defaults = StartupXml::Read(kStartupTemplate()).Values;
    QCOMPARE(reading.Values.RobotName, defaults.RobotName);
    QCOMPARE(reading.Values.Attenuator, defaults.Attenuator);
    QCOMPARE(reading.Values.InitialMotion, defaults.InitialMotion);
    // The fixture's offsets already are the defaults; name, attenuator and
    // jump are the only lines that change.
    const QList<QByteArray> before = bytes.split('\n');
    const QList<QByteArray> after = saved.split('\n');
    QCOMPARE(after.size(), before.size());
    QList<QByteArray> changed;
    for (qsizetype line = 0; line < before.size(); ++line) {
        if (before[line] != after[line])
            changed << before[line];
    }
    QCOMPARE(changed.size(), 3);
    QVERIFY(changed[0].startsWith(StartupXml::RobotNameStart().toLatin1()));
    QVERIFY(changed[1].startsWith(StartupXml::AttenuatorStart().toLatin1()));
    QVERIFY(changed[2].startsWith(StartupXml::InitialMotionStart().toLatin1()));
    QCOMPARE(editor->mStartUpData, FromSJIS(saved));
}

void TestStartupEditor::failedWriteKeepsFileAndEdits()
{
    const QByteArray bytes = StartupFixture();
    StartupEditor *editor = LoadCardFile(bytes);
    const QString path = CardPath(QStringLiteral("STARTUP.XML"));
    const QString kept = editor->mStartUpData;
    editor->RbNameEf()->setText(QStringLiteral("Robo"));
    {
        FailingDocumentFiles failing(path);
        QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    }
    QCOMPARE(mMessages->mBeeps, 1);
    QCOMPARE(mMessages->mMessages.size(), 1);
    QVERIFY(mMessages->mMessages.constFirst().contains(path));
    QCOMPARE(ReadFile(path), bytes);
    QCOMPARE(editor->RbNameEf()->text(), QStringLiteral("Robo"));
    QCOMPARE(editor->mStartUpData, kept);

    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(StartupXml::Read(FromSJIS(ReadFile(path))).Values.RobotName, QStringLiteral("Robo"));
}

void TestStartupEditor::vanishedCardIsReported()
{
    StartupEditor *editor = LoadCardFile(StartupFixture());
    editor->SvEf(1)->setText(QStringLiteral("30"));
    QVERIFY(QDir(mDir->filePath(QStringLiteral("card"))).removeRecursively());
    QTest::mouseClick(editor->SavePB(), Qt::LeftButton);
    QCOMPARE(mMessages->mBeeps, 1);
    QVERIFY(mMessages->mMessages.value(0).contains(QStringLiteral("STARTUP.XML")));
    QCOMPARE(editor->SvEf(1)->text(), QStringLiteral("30"));
    QVERIFY(!QFileInfo::exists(CardPath(QStringLiteral("STARTUP.XML"))));
}

void TestStartupEditor::failedLoadKeepsThePreviousFile()
{
    StartupEditor *editor = LoadCardFile(StartupFixture());
    const QString first = editor->mStartUpFile;
    const QString data = editor->mStartUpData;
    editor->RbNameEf()->setText(QStringLiteral("typed"));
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
    QTest::newRow("random bytes") << QByteArray("\x00\xff\x81\x40\x1b\x5c\xfe", 7);
    QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?>\n<mem_w size=\"2\" adr=\"0x0048\">0x0001</mem_w>\n");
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
    QCOMPARE(ReadFile(foreign), bytes);

    // In a new window there is no previous file: Save stays impossible.
    editor->close();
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
    QCOMPARE(ReadFile(CardPath(QStringLiteral("STARTUP.XML"))), bytes);

    editor->RbNameEf()->setText(QStringLiteral("ロボ"));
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
    QTest::newRow("cycle beyond 4 bytes") << "cycle" << "4294967296" << cycle;
    QTest::newRow("cycle largest") << "cycle" << "4294967295" << "";
    QTest::newRow("cycle robot hex") << "cycle" << "0x411b" << "";
    QTest::newRow("offset xyz, not 0") << "3" << "xyz" << "Offset of ID4: a whole number from -999 to 999.";
    QTest::newRow("offset empty") << "20" << "" << "Offset of ID21: a whole number from -999 to 999.";
    QTest::newRow("offset number then letters")
        << "1" << "12abc" << "Offset of ID2: a whole number from -999 to 999.";
    QTest::newRow("offset &h") << "1" << "&h10" << "";
    QTest::newRow("name of 40 letters, not into the cycle") << "name" << QString(40, u'r') << name;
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
    QLineEdit *edited = field == u"name"    ? editor->RbNameEf()
                        : field == u"cycle" ? editor->FqEf()
                                            : editor->SvEf(field.toInt());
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
    mDialogs->mAnswers = {CardPath(QStringLiteral("motion/walk.RM4")), QStringLiteral("/mnt/other/x.RM4"),
                          QString()};
    QTest::mouseClick(editor->InitFilePB(), Qt::LeftButton);
    QCOMPARE(editor->InitFileEf()->text(), QStringLiteral("motion/walk.RM4"));
    QTest::mouseClick(editor->InitFilePB(), Qt::LeftButton);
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
    QTRY_COMPARE(editor->DefaultPB()->x(), content->width() - 20 - 89);
    QCOMPARE(editor->DefaultPB()->y(), 14);
    QCOMPARE(editor->OpenPB()->pos(), open);
    QCOMPARE(editor->SvEf(5)->pos(), field);
}

void TestStartupEditor::reopenedWindowStartsAfresh()
{
    StartupEditor *editor = LoadCardFile(StartupFixture());
    editor->close();
    QVERIFY(!Globals().StartupWinOpen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editor = StartupEditor::Instance();
    QVERIFY(Globals().StartupWinOpen);
    QVERIFY(editor->mStartUpFile.isEmpty());
    QVERIFY(!editor->SavePB()->isEnabled());
    QVERIFY(!editor->InitFilePB()->isEnabled());
    QCOMPARE(editor->RbNameEf()->text(), QStringLiteral("robot4"));
}

QTEST_MAIN(TestStartupEditor)
#include "tst_startupeditor.moc"
