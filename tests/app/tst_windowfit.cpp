/*
 * Opens windows in named states and measures what their controls draw. States() gives three tests
 * the same list of names, Open() turns a name into a window in that state, and Controls() picks
 * out the controls whose texts, fonts and rectangles are then checked. Problems are gathered as
 * strings and reported together, so one run shows all that was found in a state. Overlaps are let
 * through only where Layers() lists them. The find pane has a separate test, which searches large
 * generated programs and measures the result cells.
 */
#include "../../bench/LargeProgram.h"
#include "../rm4/file/Rm4TestFiles.h"
#include "OpenWindows.h"
#include "SeamDoubles.h"
#include "SimulatedServoBus.h"
#include "TesterOnBus.h"
#include "WavFixture.h"

#include "app/AboutWin.h"
#include "app/ToolWin.h"
#include "common/GlobalState.h"
#include "common/ShiftJis.h"
#include "common/InitGlobals.h"
#include "common/ui/ControlText.h"
#include "common/ui/UiFonts.h"
#include "motion/MotionWin.h"
#include "pose/PoseWin.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/BlockRow.h"
#include "rm4/editor/DebugFindWin.h"
#include "rm4/editor/NewBlockWin.h"
#include "rm4/editor/PictureCanvas.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/editor/Rm4Documents.h"
#include "rm4/editor/Rm4InfoPanes.h"
#include "rm4/model/MEditClass.h"
#include "servo/ServoReturnWin.h"
#include "servo/ServoWin.h"
#include "sound/MemMapWin.h"
#include "sound/PlayWin.h"
#include "sound/RecWrdPlyWin.h"
#include "startup/RobotCharWin.h"
#include "startup/StartupEditor.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// ---- what is a control, and where it is seen ----------------------------

bool IsControl(const QWidget *widget)
{
    // These classes are tested by type first because many of them have child widgets of their own,
    // such as the viewport of a scroll area or the line edit of a spin box. The rule below would
    // take them for containers.
    if (qobject_cast<const QLabel *>(widget) || qobject_cast<const QAbstractButton *>(widget)
        || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QLineEdit *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QAbstractSlider *>(widget)
        || qobject_cast<const QAbstractScrollArea *>(widget))
        return true;
    // Anything else without visible parts of its own is drawn as one piece
    // (canvases, swatches, arrows); what has parts is a container.
    for (const QObject *child : widget->children())
        if (child->isWidgetType() && static_cast<const QWidget *>(child)->isVisibleTo(widget))
            return false;
    return true;
}

// The part of a widget that its containers let be seen, in window coordinates.
QRect SeenRect(const QWidget *widget, const QWidget *window)
{
    // Starts from the full rectangle and cuts it down by each container on the way up. A control
    // 40 pixels wide that starts at x = 90 in a container 100 wide is seen for only 10 pixels. The
    // result is empty when nothing of it shows.
    QRect seen(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        seen &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    return seen & window->rect();
}

// The window's visible controls, outermost only: the parts of a pop-up or of
// a list are the control's own business.
QList<QWidget *> Controls(QWidget *window)
{
    QList<QWidget *> controls;
    // The walk is a std::function because a lambda held in an auto variable cannot name itself in
    // order to recurse.
    std::function<void(QWidget *)> walk = [&](QWidget *parent) {
        for (QObject *child : parent->children()) {
            auto *widget = qobject_cast<QWidget *>(child);
            // Skips child windows such as pop-ups, hidden widgets, and those scrolled or clipped
            // out of sight. Their children are skipped with them.
            if (!widget || widget->isWindow() || !widget->isVisibleTo(window)
                || SeenRect(widget, window).isEmpty())
                continue;
            if (IsControl(widget))
                controls << widget;
            else
                walk(widget);
        }
    };
    walk(window);
    return controls;
}

QString Describe(const QWidget *control, const QWidget *window)
{
    // Builds the text that identifies a control in a report: class, object name, shown text, place
    // and size, for example QLabel Label2 "On" at 10,20 60x16. The text is cut to 40 characters
    // and its line breaks become bars, so a report stays on one line.
    QString text = ShownText(control);
    // Places as the layouts give them: in the content area, under any menu bar.
    auto *main = qobject_cast<const QMainWindow *>(window);
    const QWidget *content = main && main->centralWidget() ? main->centralWidget() : window;
    const QRect at(control->mapTo(content, QPoint(0, 0)), control->size());
    QString name = QString::fromLatin1(control->metaObject()->className());
    if (!control->objectName().isEmpty())
        name += QLatin1Char(' ') + control->objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(text.left(40).replace(QLatin1Char('\n'), QLatin1Char('|')));
    return name + QStringLiteral(" at %1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
}

// Why a list cell would be drawn cut short ("479…"): its text is wider
// than the room its column leaves inside the style's item margins; empty
// when it shows whole.
QString CellMisfit(const QTreeWidget *list, const QTreeWidgetItem *item, int column)
{
    // Rebuilds the option the list's delegate would draw this cell with, so that the style itself
    // can say where the text goes. The font, elide mode and alignment have to match the list, or
    // the measured room would not be the real one.
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.font = list->font();
    // Without this feature the style would treat the cell as having no text and lay it out
    // accordingly.
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = item->text(column);
    option.displayAlignment = Qt::Alignment(item->textAlignment(column));
    option.textElideMode = list->textElideMode();
    // The cell's rectangle joins the column's position and width from the header with the row's
    // position and height from the list.
    option.rect = QRect(list->header()->sectionViewportPosition(column), list->visualItemRect(item).y(),
                        list->header()->sectionSize(column), list->visualItemRect(item).height());
    // Qt's item drawing keeps this margin free on both sides of the text. With a style margin of 2
    // it comes to 3, so a text rectangle 60 pixels wide leaves room for 54.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const QRect room = list->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, list)
                           .adjusted(margin, 0, -margin, 0);
    // elidedText() returns the text unchanged when it fits, so any difference means that the cell
    // is cut.
    const QString shown = option.fontMetrics.elidedText(option.text, option.textElideMode, room.width());
    if (shown == option.text)
        return QString();
    return QStringLiteral("\"%1\" shows as \"%2\" in %3 pixels").arg(option.text, shown).arg(room.width());
}

// ---- what a control draws, and in which font ------------------------------

struct DrawnText
{
    QString text;
    QFont font;
};

void AddMenuTexts(QList<DrawnText> &texts, const QMenu *menu)
{
    // Buttons without a menu pass null and add nothing.
    if (!menu)
        return;
    for (const QAction *action : menu->actions())
        texts.append({action->text(), menu->font()});
}

// Every text the control draws or shows when opened: its caption or
// contents, a pop-up's rows, a list's rows and headings, a button's menu.
QList<DrawnText> DrawnTexts(const QWidget *control)
{
    // The general text comes first and the class-specific ones are added to it. The same text may
    // appear twice, which does no harm because each entry is only checked.
    QList<DrawnText> texts{{ShownText(control), control->font()}};
    // The nested braces append two entries. The placeholder is included even while the field's
    // contents hide it, since clearing the field would show it.
    if (auto *field = qobject_cast<const QLineEdit *>(control))
        texts.append({{field->text(), field->font()}, {field->placeholderText(), field->font()}});
    if (auto *area = qobject_cast<const QTextEdit *>(control))
        texts.append({area->toPlainText(), area->font()});
    if (auto *area = qobject_cast<const QPlainTextEdit *>(control))
        texts.append({area->toPlainText(), area->font()});
    if (auto *popup = qobject_cast<const QComboBox *>(control)) {
        for (int row = 0; row < popup->count(); ++row)
            texts.append({popup->itemText(row), popup->font()});
    }
    if (auto *list = qobject_cast<const QListWidget *>(control)) {
        for (int row = 0; row < list->count(); ++row)
            texts.append({list->item(row)->text(), list->font()});
    }
    if (auto *tree = qobject_cast<const QTreeWidget *>(control)) {
        for (int column = 0; column < tree->columnCount(); ++column) {
            texts.append({tree->headerItem()->text(column), tree->header()->font()});
            // The iterator takes only a non-const tree, hence the cast; nothing is changed through
            // it. It visits nested items as well as the top level.
            for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
                texts.append({(*it)->text(column), tree->font()});
        }
    }
    // QAbstractButton has no menu(), so the two button classes that do are handled separately.
    if (auto *button = qobject_cast<const QToolButton *>(control))
        AddMenuTexts(texts, button->menu());
    if (auto *button = qobject_cast<const QPushButton *>(control))
        AddMenuTexts(texts, button->menu());
    return texts;
}

// The characters of text that neither the font nor any font Qt falls back
// on for them can draw: each would show as an empty box.
QString MissingGlyphs(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    QString missing;
    // Going through UCS-4 keeps a character outside the basic plane whole, where QString holds it
    // as two surrogates that no font could match.
    for (const char32_t character : text.toUcs4()) {
        const QString shown = QString::fromUcs4(&character, 1);
        // Control characters and spaces draw nothing, so they cannot be missing. A character that
        // occurs several times is listed once.
        if (QChar::isPrint(character) && !QChar::isSpace(character) && !metrics.inFontUcs4(character)
            && !missing.contains(shown))
            missing += shown;
    }
    return missing;
}

// ---- the windows in their usual states -----------------------------------

// Where a window is drawn in layers on purpose: in the states named, two
// controls that `pair` accepts (in either order) may share up to `depth`
// pixels of height (0: any).
struct Layer
{
    // A prefix of the state's name: "servo tester" also covers "servo tester connected", and "RM4
    // editor" covers every state of the editor.
    const char *states;
    std::function<bool(QWidget *window, const QWidget *lower, const QWidget *upper)> pair;
    int depth;
    const char *reason;
};

bool Named(const QWidget *control, const char *name)
{
    return control->objectName() == QLatin1String(name);
}

bool IsPicture(const QWidget *control)
{
    auto *label = qobject_cast<const QLabel *>(control);
    return label && !label->pixmap().isNull();
}

const QList<Layer> &Layers()
{
    // Built on the first call and kept. A new entry must name only states whose window has the
    // class its function casts to, because the casts are unchecked.
    static const QList<Layer> layers = {
        {"servo tester",
         [](QWidget *window, const QWidget *lower, const QWidget *) {
             // The upper control is not looked at, so anything may lie over the backdrop.
             return lower == static_cast<ServoWin *>(window)->Backdrop;
         },
         0, "every control of the tester lies over the picture of the tester"},
        {"read-back",
         [](QWidget *, const QWidget *lower, const QWidget *) {
             return Named(lower, "Label2") || Named(lower, "Label50") || Named(lower, "Label51")
                    || Named(lower, "Label52");
         },
         4, "each heading's rectangle reaches a few pixels into the first row below it"},
        {"RM4 editor",
         [](QWidget *window, const QWidget *lower, const QWidget *upper) {
             auto *editor = static_cast<RM4Editor *>(window);
             return lower == editor->TypeLB && upper == editor->IDNumLB;
         },
         3, "the block's ID is set just under its type name, into the name's rectangle"},
        {"RM4 editor POSE",
         [](QWidget *, const QWidget *lower, const QWidget *upper) {
             return (Named(lower, "LEDRT(0)") || Named(lower, "LEDRT(1)")) && Named(upper, "LedEyeBothCB");
         },
         0, "the check box that links the two eyes sits between their swatches, over both"},
        {"about",
         [](QWidget *window, const QWidget *lower, const QWidget *upper) {
             return lower == static_cast<AboutWin *>(window)->Label3() && IsPicture(upper);
         },
         5, "the description's rectangle reaches into the maker's picture; its lines end above it"},
    };
    return layers;
}

bool LaidOver(const QString &state, QWidget *window, const QWidget *a, const QWidget *b, int sharedHeight)
{
    for (const Layer &layer : Layers()) {
        // The state is compared first because it guards the casts inside pair(). Both orders are
        // tried, as the controls come in the order they were found and not in the order they are
        // stacked. With a depth of 5, a shared height of 5 passes and 6 is reported.
        if (state.startsWith(QLatin1String(layer.states))
            && (layer.pair(window, a, b) || layer.pair(window, b, a))
            && (layer.depth == 0 || sharedHeight <= layer.depth))
            return true;
    }
    return false;
}

} // namespace

// Every window opened offscreen in its usual states: each text shows whole
// inside its control, in the control's own font, every character of it has
// a glyph, and no control lies over another but where a window is drawn in
// layers on purpose.
class TestWindowFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Qt Test finds a test's rows through the slot of the same name ending in _data, so each of
    // the three tests has its own slot that calls States().
    void textsFitTheirControls_data() { States(); }
    void textsFitTheirControls();
    void controlsDoNotOverlap_data() { States(); }
    void controlsDoNotOverlap();
    void textsHaveTheirGlyphs_data() { States(); }
    void textsHaveTheirGlyphs();
    void findPaneShowsWholeNumbers_data();
    void findPaneShowsWholeNumbers();

private:
    void States();
    QWidget *Open(const QString &state);
    RM4Editor *OpenProgram(const QString &fixture);
    void AddEveryType(RM4Editor *editor);
    void ExpectNoProblems(const QString &state, const QStringList &problems);
    void ExpectNoControlProblems(const std::function<QStringList(const QWidget *control)> &problemsOf);

    // The folder and the recorders are replaced for every row by init() and cleanup(). The bus is
    // created once and serves the whole run.
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<SimulatedServoBus> mBus;
    std::unique_ptr<RecordingUserMessages> mMessages;
    std::unique_ptr<ScriptedFileDialogs> mDialogs;
    std::unique_ptr<RecordingSoundOutput> mSound;
};

void TestWindowFit::initTestCase()
{
    // As the application does at start-up.
    UseDefaultTextSize();
    // One simulated servo, named as the only serial port, so the tester and
    // the pose editor can be seen connected.
    mBus = std::make_unique<SimulatedServoBus>(QMap<quint8, qint16>{{1, 0}});
    // Set before any window opens, so that each one looking for serial ports finds the simulated
    // bus and not the ports of the machine.
    qputenv("KESTROVA_SERIAL_PORTS", mBus->slavePath().toLocal8Bit());
}

// Runs before every row. The recorders have to exist before Open() is called, since a window may
// show a message, ask for a file or play a sound while it opens.
void TestWindowFit::init()
{
    ResetGlobals();
    InitGlobals();
    mDir = std::make_unique<QTemporaryDir>();
    mMessages = std::make_unique<RecordingUserMessages>();
    mDialogs = std::make_unique<ScriptedFileDialogs>();
    mSound = std::make_unique<RecordingSoundOutput>();
}

void TestWindowFit::cleanup()
{
    // The windows go first, while the folder and the recorders they may use still exist. The rest
    // is released in the reverse of the order init() made it.
    CloseAllWindows();
    mSound.reset();
    mDialogs.reset();
    mMessages.reset();
    mDir.reset();
}

void TestWindowFit::States()
{
    QTest::addColumn<QString>("state");
    // Each name serves both as the row's name and as its data. Open() compares these strings and
    // ends the run on one it does not know, so a new state needs an entry in both places.
    const char *states[] = {
        "tool palette", "servo tester", "servo tester connected", "read-back", "pose editor",
        "pose editor connected", "motion editor", "startup editor", "character", "voice player",
        "voice player, all robot phrases", "sound player", "sound player paused", "memory map", "about",
        "add new block", "find",
        "RM4 editor nothing selected", "RM4 editor START", "RM4 editor POSE", "RM4 editor Compare",
        "RM4 editor Calc", "RM4 editor Call", "RM4 editor Play", "RM4 editor Read",
        "RM4 editor Write", "RM4 editor Comment", "RM4 editor Wait",
        "RM4 editor POSE, block names in Japanese",
    };
    for (const char *state : states)
        QTest::newRow(state) << QString::fromLatin1(state);
}

RM4Editor *TestWindowFit::OpenProgram(const QString &fixture)
{
    const QString path = mDir->filePath(QStringLiteral("card/PROG.RM4"));
    // QVERIFY returns without a value and so cannot be used in a function that returns a pointer.
    // A failed write ends the run instead.
    if (!WriteFile(path, Fixture(fixture))
        || !WriteFile(mDir->filePath(QStringLiteral("card/STARTUP.XML")), "<xml/>"))
        qFatal("cannot write the program");
    return OpenRM4File(path);
}

void TestWindowFit::AddEveryType(RM4Editor *editor)
{
    // The start block is not among these types, because Open() looks for it in the template
    // program itself.
    for (int type : {kBlockPose, kBlockComp, kBlockCalc, kBlockCall, kBlockPlay, kBlockRead,
                     kBlockWrite, kBlockRem, kBlockWait}) {
        // AddNewBlock() takes no arguments, so the type and the name are set in the editor
        // beforehand. The type's number in the name keeps the blocks apart.
        editor->mAddType = type;
        editor->mAddName = QStringLiteral("block %1").arg(type);
        editor->AddNewBlock();
    }
}

// Returns the window for a state, with the changes that state needs already made. The branches are
// tried from the top, so a special case has to stand before the prefix that would also match it.
QWidget *TestWindowFit::Open(const QString &state)
{
    if (state == QLatin1String("tool palette"))
        return ToolWin::Instance();
    if (state.startsWith(QLatin1String("servo tester"))) {
        return state.endsWith(QLatin1String("connected")) ? TesterOnBus::ConnectedOnBus(*mBus) : ServoWin::Instance();
    }
    if (state == QLatin1String("read-back"))
        return ServoReturnWin::Instance();
    if (state.startsWith(QLatin1String("pose editor"))) {
        PoseWin *pose = PoseWin::Instance();
        if (state.endsWith(QLatin1String("connected"))) {
            // The tester is connected to the bus before the pose editor's action runs, because the
            // action is meant to find a connection in place.
            TesterOnBus::ConnectedOnBus(*mBus);
            pose->TorquePB_Action(1);
        }
        return pose;
    }
    if (state == QLatin1String("motion editor"))
        return MotionWin::Instance();
    if (state == QLatin1String("startup editor"))
        return StartupEditor::Instance();
    if (state == QLatin1String("character"))
        return RobotCharWin::Instance();
    if (state.startsWith(QLatin1String("voice player"))) {
        RecWrdPlyWin *player = RecWrdPlyWin::Instance();
        if (state.endsWith(QLatin1String("all robot phrases"))) {
            // click() emits the button's signals as a user's click does, so the player's own
            // handlers run and fill the window.
            player->VoiceTypeRB(kRobotPhrases)->click();
            player->WrdTypRB(kAllPhrasesCategory)->click();
        }
        return player;
    }
    if (state.startsWith(QLatin1String("sound player"))) {
        const QString wav = mDir->filePath(QStringLiteral("001a.wav"));
        if (!WriteFixtureFile(wav, PcmWavBytes()))
            qFatal("cannot write the sound");
        PlayWin *player = PlayWin::PlaySoundFile(wav);
        // Stopping the timer freezes the player, so that its texts do not change while they are
        // being measured.
        player->Timer1()->stop();
        if (state.endsWith(QLatin1String("paused"))) {
            player->PushButton1_Action();
            // With the timer stopped, one tick is run by hand so that the window takes up the
            // paused state.
            player->Timer1_Action();
        }
        return player;
    }
    if (state == QLatin1String("memory map"))
        return MemMapWin::Instance();
    if (state == QLatin1String("about"))
        return AboutWin::Instance();
    if (state == QLatin1String("add new block")) {
        NewBlockWin *dialog = NewBlockWin::Instance();
        dialog->show();
        return dialog;
    }
    if (state == QLatin1String("find"))
        return DebugFindWin::Instance();
    // Stands before the general editor branch, whose prefix this state shares. There the rest of
    // the name would match no block type and nothing would be selected.
    if (state.endsWith(QLatin1String("block names in Japanese"))) {
        RM4Editor *editor = OpenProgram(QStringLiteral("with-every-block-type.RM4"));
        const QList<QTreeWidgetItem *> named =
            editor->lb->findItems(QStringLiteral("ブロック 4"), Qt::MatchExactly, kColName);
        if (named.isEmpty())
            qFatal("the program has no block named ブロック 4");
        editor->lb->SelectOnly(editor->lb->indexOfTopLevelItem(named.first()));
        // Run by hand so that the panel follows the new selection without waiting for its timer.
        editor->CheckPanelTimer_Action();
        return editor;
    }
    if (state.startsWith(QLatin1String("RM4 editor"))) {
        RM4Editor *editor = OpenProgram(QStringLiteral("template.RM4"));
        // Returns before any blocks are added, so this state shows the template as it was opened.
        if (state.endsWith(QLatin1String("nothing selected")))
            return editor;
        AddEveryType(editor);
        const QHash<QString, int> types = {
            {QStringLiteral("START"), kBlockStart}, {QStringLiteral("POSE"), kBlockPose},
            {QStringLiteral("Compare"), kBlockComp}, {QStringLiteral("Calc"), kBlockCalc},
            {QStringLiteral("Call"), kBlockCall},    {QStringLiteral("Play"), kBlockPlay},
            {QStringLiteral("Read"), kBlockRead},    {QStringLiteral("Write"), kBlockWrite},
            {QStringLiteral("Comment"), kBlockRem},  {QStringLiteral("Wait"), kBlockWait}};
        // Splits the name at its spaces and takes everything from the third word on: "RM4 editor
        // Compare" gives "Compare". A word missing from the table gives -2.
        const int type = types.value(state.section(QLatin1Char(' '), 2), -2);
        editor->lb->clearSelection();
        for (int row = 0; row < editor->lb->RowCount(); ++row) {
            // The block's type is stored as data of its type column, apart from the text shown
            // there. The first row of the wanted type is selected and the search stops.
            if (editor->lb->Row(row)->data(kColType, Qt::UserRole).toInt() == type) {
                editor->lb->SelectOnly(row);
                break;
            }
        }
        editor->CheckPanelTimer_Action();
        return editor;
    }
    // qFatal() does not return, so no value is needed after it.
    qFatal("no such window state %s", qPrintable(state));
}

void TestWindowFit::ExpectNoProblems(const QString &state, const QStringList &problems)
{
    // Each problem is logged on its own before the single failure that gives their number. A
    // failed QVERIFY2 returns only from this function, so the tests call it as their last step.
    for (const QString &problem : problems)
        qWarning("%s: %s", qPrintable(state), qPrintable(problem));
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problem(s)").arg(problems.size())));
}

// Opens the window in the row's state and tells each problem that
// problemsOf finds with one of its controls.
void TestWindowFit::ExpectNoControlProblems(const std::function<QStringList(const QWidget *control)> &problemsOf)
{
    QFETCH(QString, state);
    QWidget *window = Open(state);
    // Positions and sizes are read only once the window is exposed, because layouts may not have
    // placed the controls before that.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QStringList problems;
    for (const QWidget *control : Controls(window)) {
        for (const QString &why : problemsOf(control))
            problems << QStringLiteral("%1: %2").arg(Describe(control, window), why);
    }
    ExpectNoProblems(state, problems);
}

void TestWindowFit::textsFitTheirControls()
{
    ExpectNoControlProblems([](const QWidget *control) {
        QStringList problems;
        // An empty answer from TextMisfit() means the text fits. For the check after it,
        // pixelSize() returns -1 when a font was sized in points.
        if (const QString why = TextMisfit(control); !why.isEmpty())
            problems << why;
        // Points would make the text grow with the screen's dots per inch.
        if (control->font().pixelSize() <= 0)
            problems << QStringLiteral("text sized in points");
        return problems;
    });
}

void TestWindowFit::controlsDoNotOverlap()
{
    QFETCH(QString, state);
    QWidget *window = Open(state);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QList<QWidget *> controls = Controls(window);
    QStringList problems;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        // Starting at i + 1 compares each pair once and no control with itself: four controls make
        // six pairs.
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            // Only the seen parts count, so controls clipped apart by their containers do not
            // clash. Rectangles that merely touch, such as columns 0 to 9 and 10 to 19, share
            // nothing.
            const QRect shared = SeenRect(controls[i], window) & SeenRect(controls[j], window);
            if (shared.isEmpty() || LaidOver(state, window, controls[i], controls[j], shared.height()))
                continue;
            problems << QStringLiteral("%1 and %2 share %3x%4")
                            .arg(Describe(controls[i], window), Describe(controls[j], window))
                            .arg(shared.width()).arg(shared.height());
        }
    }
    ExpectNoProblems(state, problems);
}

// What a user reads, Japanese texts above all: the block names of a
// program, the panels' labels, the voice player's buttons and rows.
void TestWindowFit::textsHaveTheirGlyphs()
{
    ExpectNoControlProblems([](const QWidget *control) {
        QStringList problems;
        for (const DrawnText &drawn : DrawnTexts(control)) {
            // The report names the family QFontInfo resolves, which may differ from the one the
            // control asked for.
            if (const QString missing = MissingGlyphs(drawn.text, drawn.font); !missing.isEmpty())
                problems << QStringLiteral("no font has \"%1\" of \"%2\" (the font is %3)")
                                .arg(missing, drawn.text.left(40), QFontInfo(drawn.font).family());
        }
        return problems;
    });
}

void TestWindowFit::findPaneShowsWholeNumbers_data()
{
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("lineLength"); // of a line in the header that ends in a hit; 0: none
    QTest::addColumn<bool>("searchedBefore"); // for a text found in the header alone
    QTest::newRow("3,000 blocks, hits up to line 38,998") << 3000 << 0 << false;
    QTest::newRow("32,000 blocks, hits up to line 416,006") << 32000 << 0 << false;
    // The line gets 12,345 spaces before the word, so the hit starts at column 12,346, counted
    // from 1.
    QTest::newRow("a hit at column 12,346") << 300 << 12345 << false;
    QTest::newRow("3,000 blocks, after a search with one hit") << 3000 << 0 << true;
}

// Every number of every result (its row, column and block) shows whole in
// the find pane, up to the last hit of the largest program the editor opens.
void TestWindowFit::findPaneShowsWholeNumbers()
{
    QFETCH(int, blocks);
    QFETCH(int, lineLength);
    QFETCH(bool, searchedBefore);
    QByteArray program = MakeLargeProgram(blocks);
    if (lineLength > 0) {
        const QByteArray format = "<format data=\"1\"/>";
        // Puts the long line straight after the format tag in the header, ahead of the blocks, so
        // its hit becomes the first result. The word is encoded in Shift-JIS to match the bytes of
        // the program.
        program.replace(program.indexOf(format), format.size(),
                        format + "\r\n" + QByteArray(lineLength, ' ') + ToSJIS(kLargeProgramHitWord));
    }
    const QString path = mDir->filePath(QStringLiteral("card/LARGE.RM4"));
    if (!WriteFile(path, program) || !WriteFile(mDir->filePath(QStringLiteral("card/STARTUP.XML")), "<xml/>"))
        qFatal("cannot write the program");
    RM4Editor *editor = OpenRM4File(path);
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowExposed(editor));

    QTreeWidget *list = editor->flb;
    // Runs a whole search without waiting: the first call starts it, and the second is repeated
    // until the search stops its own timer. All results are in the list when this returns.
    const auto search = [editor](const QString &needle) {
        editor->SearchEF->setText(needle);
        editor->mInfoPanes->FindTimer_Action();
        while (editor->FindingTimer.isActive())
            editor->mInfoPanes->FindingTimer_Action();
    };
    // A search with a single hit comes first, so that the columns have to make room for the longer
    // numbers of the second search and not keep widths that suited the first.
    if (searchedBefore) {
        search(QStringLiteral("<format data="));
        QCOMPARE(list->topLevelItemCount(), 1);
    }
    search(kLargeProgramHitWord);
    // Every second block holds a hit: 3,000 blocks give 1,500 results, and 300 blocks with the
    // extra header line give 151.
    QCOMPARE(list->topLevelItemCount(), blocks / 2 + (lineLength > 0 ? 1 : 0));
    const QTreeWidgetItem *last = list->topLevelItem(list->topLevelItemCount() - 1);
    QCOMPARE(last->text(Rm4InfoPanes::IdColumn).toInt(), blocks);
    // Makes sure the numbers measured really are large. For 3,000 blocks the last line must lie
    // beyond 36,000, and for 32,000 blocks beyond 384,000.
    QVERIFY(last->text(Rm4InfoPanes::RowColumn).toInt() > 12 * blocks);
    if (lineLength > 0)
        QCOMPARE(list->topLevelItem(0)->text(Rm4InfoPanes::ColColumn), QString::number(lineLength + 1));

    // The largest program gives 16,000 results, so the loop below stops once ten problems are
    // known. The limit is tested between rows, which means the last row may take the list a little
    // past it.
    QStringList problems;
    // From the last result up, so the largest numbers are told first.
    for (int row = list->topLevelItemCount() - 1; row >= 0 && problems.size() < 10; --row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        // Covers the columns from the row number up to, but not including, the data column. That
        // one holds text from the program, which may be cut short.
        for (int column = Rm4InfoPanes::RowColumn; column < Rm4InfoPanes::DataColumn; ++column) {
            const QString why = CellMisfit(list, item, column);
            if (!why.isEmpty())
                problems << QStringLiteral("result %1, %2: %3").arg(row).arg(list->headerItem()->text(column), why);
        }
    }
    ExpectNoProblems(QStringLiteral("find pane"), problems);
}

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
