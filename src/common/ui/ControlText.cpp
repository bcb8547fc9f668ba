/*
 * Measures whether a control's text fits the room it is drawn in, and reads or sets that text.
 * TextMisfit picks a helper by the control's Qt type, and the helper works out the size needed and
 * the size available. An empty string means a fit at every level, so results are passed up
 * unchanged. Nothing is cached: an answer holds for the control's size, font and style at the
 * moment of the call.
 */
#include "common/ui/ControlText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

namespace {

// An exact match fits, and one dimension too small is enough to fail: 80x18 in 80x17 is reported
// although the width is right.
QString Misfit(QSize need, QSize space)
{
    if (need.width() <= space.width() && need.height() <= space.height())
        return {};
    return QStringLiteral("needs %1x%2, has %3x%4")
        .arg(need.width()).arg(need.height()).arg(space.width()).arg(space.height());
}

QString LabelMisfit(const QLabel *label)
{
    if (label->text().isEmpty())
        return {};
    // The label's own measure: margins, indent, tabs and wrapping as drawn.
    if (!label->wordWrap())
        return Misfit(label->sizeHint(), label->size());
    // A wrapped label trades width for height, so its size hint is no fixed need. It must be at
    // least as wide as its minimum hint, and as high as its text becomes at the present width.
    return Misfit({label->minimumSizeHint().width(), label->heightForWidth(label->width())},
                  label->size());
}

// Fills the style option by hand, since the button's own initStyleOption is protected. The style
// works out its rectangles from this option, so it has to describe the button as it is drawn.
QStyleOptionButton ButtonOption(const QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // A style may reserve room around a default or auto-default button, which changes the space
    // left for the caption.
    if (auto *push = qobject_cast<const QPushButton *>(button)) {
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
    }
    return option;
}

QString PushButtonMisfit(const QPushButton *button, const QFontMetrics &metrics)
{
    const QStyleOptionButton option = ButtonOption(button);
    const QStyle *style = button->style();
    QRect space = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // The margin the style itself asks around a caption.
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) / 2;
    // The metric covers both sides together, so half comes off each: a margin of 6 turns a
    // contents width of 90 into 84.
    space.adjust(margin, 0, -margin, 0);
    // TextShowMnemonic leaves the shortcut marker out of the width, so "&Open" is measured as
    // "Open".
    return Misfit(metrics.size(Qt::TextShowMnemonic, button->text()), space.size());
}

QString ToolButtonMisfit(const QToolButton *button, const QFontMetrics &metrics)
{
    // The text is not drawn in this style, so it cannot be cut off however long it is.
    if (button->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return {};
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    // The frame comes off all four sides: with a frame of 2, a 60x24 button leaves 56x20.
    return Misfit(metrics.size(Qt::TextShowMnemonic, button->text()),
                  button->rect().adjusted(frame, frame, -frame, -frame).size());
}

QString CheckMisfit(const QAbstractButton *button, QStyle::SubElement contents,
                    const QFontMetrics &metrics)
{
    const QStyleOptionButton option = ButtonOption(button);
    // The caller names the contents element for its kind of button; that rectangle leaves out the
    // box or circle beside the caption.
    const QRect space = button->style()->subElementRect(contents, &option, button);
    return Misfit(metrics.size(Qt::TextShowMnemonic, button->text()), space.size());
}

// The style centres a pop-up's line in its field and clips to the field, so
// in a pop-up lower than the line (they can be 14 pixels high) the text is
// whole as long as its glyphs stay inside: measure the ink, not the line.
QString PopupTextMisfit(const QFontMetrics &metrics, const QString &text, const QRect &space)
{
    const QRect ink = metrics.tightBoundingRect(text);
    // Where the baseline lands once the line is centred. In a field 14 high, a line of height 18
    // and ascent 14 gives (14 - 18) / 2 + 14 = 12. Ink from -10 to 1 then covers rows 2 to 13 and
    // fits, though the line itself is higher than the field.
    const int baseline = (space.height() - metrics.height()) / 2 + metrics.ascent();
    // Ink coordinates count from the baseline, negative upwards. QRect's bottom is the last row
    // inside, hence the strict comparison with the height.
    const bool inside = baseline + ink.top() >= 0 && baseline + ink.bottom() < space.height();
    const int width = metrics.horizontalAdvance(text);
    if (inside && width <= space.width())
        return {};
    return QStringLiteral("needs %1 wide, glyphs %2 to %3 high, has %4x%5")
        .arg(width).arg(baseline + ink.top()).arg(baseline + ink.bottom())
        .arg(space.width()).arg(space.height());
}

QString PopupMisfit(const QComboBox *popup, const QFontMetrics &metrics)
{
    QStyleOptionComboBox option;
    option.initFrom(popup);
    option.editable = popup->isEditable();
    option.frame = popup->hasFrame();
    option.currentText = popup->currentText();
    option.subControls = QStyle::SC_All;
    // The edit field is the part of the pop-up that holds the text, without the arrow. The style
    // derives it from the option, so the editable and frame flags above must match the widget.
    QRect space = popup->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                 QStyle::SC_ComboBoxEditField, popup);
    // A text field keeps a small margin inside. A menu that shows its choice
    // may show any row; a pick menu, which shows none, shows no text.
    QStringList texts{popup->currentText()};
    if (popup->isEditable()) {
        space.adjust(2, 0, -2, 0);
    } else if (popup->currentIndex() < 0) {
        return {};
    } else {
        // Measuring every row makes the answer hold whichever row is chosen later. An editable
        // pop-up is judged by its current text alone.
        for (int row = 0; row < popup->count(); ++row)
            texts << popup->itemText(row);
    }
    for (const QString &text : texts) {
        const QString why = PopupTextMisfit(metrics, text, space);
        // Stops at the first text that does not fit and names it. Both values go into one arg
        // call, so a "%2" inside an item's text is not taken for a placeholder.
        if (!why.isEmpty())
            return QStringLiteral("\"%1\" %2").arg(text, why);
    }
    return {};
}

} // namespace

QString TextMisfit(const QWidget *control)
{
    if (auto *label = qobject_cast<const QLabel *>(control))
        return LabelMisfit(label);
    // Read directly from the control, which therefore must not be null.
    const QFontMetrics metrics(control->font());
    if (auto *popup = qobject_cast<const QComboBox *>(control))
        return PopupMisfit(popup, metrics);
    auto *button = qobject_cast<const QAbstractButton *>(control);
    // Filters out empty captions for all the button helpers below, which do not check for them.
    if (!button || button->text().isEmpty())
        return {};
    if (auto *push = qobject_cast<const QPushButton *>(button))
        return PushButtonMisfit(push, metrics);
    if (auto *tool = qobject_cast<const QToolButton *>(button))
        return ToolButtonMisfit(tool, metrics);
    if (qobject_cast<const QCheckBox *>(button))
        return CheckMisfit(button, QStyle::SE_CheckBoxContents, metrics);
    if (qobject_cast<const QRadioButton *>(button))
        return CheckMisfit(button, QStyle::SE_RadioButtonContents, metrics);
    // Other kinds of button are not measured and count as fitting.
    return {};
}

// A pop-up gives its current text, which is empty when no row is chosen. A null control gives an
// empty string, as the casts then fail.
QString ShownText(const QWidget *control)
{
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (auto *popup = qobject_cast<const QComboBox *>(control))
        return popup->currentText();
    return {};
}

// Pop-ups are left alone here although ShownText reads them, so text read from one cannot be put
// back through this function.
void ShowText(QWidget *control, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
}
