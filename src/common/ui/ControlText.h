#pragma once

#include <QString>

class QWidget;

// Why a control's text does not fit the rectangle its style draws it in, in
// the control's own font: "needs 94x18, has 82x18"; empty when it fits or
// the control shows no text. Labels, push and tool buttons, check boxes,
// radio buttons and pop-up menus are measured; other controls always fit.
QString TextMisfit(const QWidget *control);

// The text the control shows now, empty for controls without one.
QString ShownText(const QWidget *control);

// Shows `text` on a label or button; nothing for other controls.
void ShowText(QWidget *control, const QString &text);
