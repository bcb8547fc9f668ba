/*
 * Checks the servo tester's backdrop picture against the controls laid over it. initTestCase opens
 * the window once and keeps a copy of the picture; OverlaidControls then picks the widgets to
 * check, and the data functions turn each one's rectangle into a test row. Two pixel scans follow:
 * one measures the contrast of label texts, the other looks for detail under any control. Widget
 * geometry serves directly as picture coordinates, because both use the same 500 by 500 area.
 */
#include "common/GlobalState.h"
#include "rm4/editor/PictureCanvas.h"
#include "servo/ServoWin.h"

#include <QLabel>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// WCAG 2 relative luminance of an sRGB colour.
double Luminance(QColor colour)
{
    // Undoes the sRGB curve for a channel between 0 and 1: linear near black, a power curve above.
    // The weights after it add up to 1, so black gives 0 and white gives 1.
    auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
           + 0.0722 * linear(colour.blueF());
}

// The lighter colour is always put on top, so the order of the arguments does not matter. Equal
// colours give 1; black and white give 1.05 / 0.05 = 21, the highest ratio there is.
double ContrastRatio(QColor a, QColor b)
{
    const double first = Luminance(a);
    const double second = Luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

const QRect kVisibleArea(0, 0, 500, 500);

// The controls laid over the backdrop in the visible area, as the window
// builds them; the picture canvases stand over the device's own keys and LEDs
// and are drawn for them.
QList<QWidget *> OverlaidControls(const ServoWin &window)
{
    QList<QWidget *> controls;
    for (QWidget *child : window.centralWidget()->findChildren<QWidget *>(
             Qt::FindDirectChildrenOnly)) {
        // isHidden() is true only for a widget that was itself hidden, so the choice does not
        // depend on whether the window is on screen. A control that merely overlaps the area is
        // included too.
        if (!child->isHidden() && !qobject_cast<PictureCanvas *>(child)
            && kVisibleArea.intersects(child->geometry()))
            controls << child;
    }
    return controls;
}

// Position and class keep rows apart when texts are equal or missing. Line breaks in a label
// become single spaces, and the text is cut to 24 characters.
QString RowName(const QWidget *control)
{
    const auto *label = qobject_cast<const QLabel *>(control);
    const QString text = label ? label->text().simplified().left(24) : QString();
    const QRect at = control->geometry();
    return QStringLiteral("%1 at %2,%3 %4")
        .arg(QLatin1String(control->metaObject()->className()))
        .arg(at.x())
        .arg(at.y())
        .arg(text);
}

} // namespace

// The picture under the servo tester's controls: every text laid over it can
// be read, and no control stands on lettering or detail of the picture.
class TestTesterBackdrop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ResetGlobals();
        mWindow = ServoWin::Instance();
        // Polishing applies the style's final fonts and palette. It has to come before the data
        // functions, which read the text colours from the labels.
        mWindow->ensurePolished();
        for (QWidget *control : OverlaidControls(*mWindow))
            control->ensurePolished();
        // RGB32 has no transparency, so each pixel read later is an opaque colour that can be
        // compared as it stands.
        mBackdrop = mWindow->Backdrop->Backdrop().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(mBackdrop.size(), QSize(500, 500));
    }
    void cleanupTestCase() { mWindow->close(); }

    // The labels found are the window's five overlaid texts, so the checks
    // below run over all of them.
    void everyOverlaidTextIsChecked()
    {
        QList<QWidget *> labels;
        for (QWidget *control : OverlaidControls(*mWindow)) {
            if (qobject_cast<QLabel *>(control))
                labels << control;
        }
        const QList<QWidget *> expected = {mWindow->StaticText1, mWindow->StaticText112,
                                           mWindow->StaticText1122, mWindow->StaticText11221,
                                           mWindow->StaticText1121};
        // The sizes are equal and each expected label is found, so together the two checks rule
        // out an extra label as well as a missing one.
        QCOMPARE(labels.size(), expected.size());
        for (QWidget *label : expected)
            QVERIFY(labels.contains(label));
    }

    void overlaidTextIsReadable_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QColor>("text");
        for (QWidget *control : OverlaidControls(*mWindow)) {
            if (auto *label = qobject_cast<QLabel *>(control)) {
                QTest::newRow(qPrintable(RowName(label)))
                    << label->geometry() << label->palette().color(label->foregroundRole());
            }
        }
    }
    void overlaidTextIsReadable()
    {
        QFETCH(QRect, area);
        QFETCH(QColor, text);
        // Starts at the highest possible ratio, so any real pixel with less contrast replaces it.
        double lowest = 21;
        QPoint worst;
        // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=.
        // The scan covers the whole label, not just the part behind its letters.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const double ratio = ContrastRatio(text, mBackdrop.pixelColor(x, y));
                if (ratio < lowest) {
                    lowest = ratio;
                    worst = QPoint(x, y);
                }
            }
        }
        qInfo("lowest contrast %.2f : 1 at %d,%d", lowest, worst.x(), worst.y());
        // 4.5 : 1 is the WCAG AA minimum for text of normal size. The worst pixel decides, so one
        // bright spot under a label is enough to fail its row.
        QVERIFY2(lowest >= 4.5, qPrintable(QStringLiteral("%1 : 1 at %2,%3 under %4")
                                               .arg(lowest, 0, 'f', 2)
                                               .arg(worst.x())
                                               .arg(worst.y())
                                               .arg(text.name())));
    }

    // Under a label, button, pop-up or check box the picture is one plain
    // colour: no lettering or edge shows through or beside it.
    void controlsStandOnPlainBackdrop_data()
    {
        QTest::addColumn<QRect>("area");
        for (QWidget *control : OverlaidControls(*mWindow))
            QTest::newRow(qPrintable(RowName(control))) << control->geometry();
    }
    void controlsStandOnPlainBackdrop()
    {
        QFETCH(QRect, area);
        // Each pixel is compared with this one corner and not with its neighbour, so a slow
        // gradient cannot creep past the tolerance.
        const QColor plain = mBackdrop.pixelColor(area.topLeft());
        constexpr int kTolerance = 6;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor here = mBackdrop.pixelColor(x, y);
                // The channel that differs most counts: red 40 against 46 passes, 40 against 47
                // fails, even if green and blue match.
                const int difference = std::max({std::abs(here.red() - plain.red()),
                                                  std::abs(here.green() - plain.green()),
                                                  std::abs(here.blue() - plain.blue())});
                QVERIFY2(difference <= kTolerance,
                         qPrintable(QStringLiteral("%1 at %2,%3 on plain %4")
                                        .arg(here.name())
                                        .arg(x)
                                        .arg(y)
                                        .arg(plain.name())));
            }
        }
    }

private:
    // Not owned: it comes from ServoWin::Instance(), is shared by all tests and is closed after
    // the last one.
    ServoWin *mWindow = nullptr;
    QImage mBackdrop;
};

QTEST_MAIN(TestTesterBackdrop)
#include "tst_testerbackdrop.moc"
