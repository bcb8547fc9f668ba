#include "common/ui/UiFonts.h"

#include "common/ui/ControlText.h"

#include <QApplication>
#include <QFontInfo>
#include <QWidget>

namespace {

// Fitting stops here: smaller text can no longer be read. The pop-ups that
// are only 14 pixels high show their kanji whole at 9.
constexpr int kSmallestTextPixels = 8;

} // namespace

QFont PixelFont(QFont base, int pixels)
{
    base.setPixelSize(pixels);
    return base;
}

void UseDefaultTextSize()
{
    QApplication::setFont(PixelFont(QApplication::font(), kDefaultTextPixels));
}

void SetTextPixels(QWidget *control, int pixels, bool bold)
{
    QFont font = PixelFont(control->font(), pixels);
    font.setBold(bold);
    control->setFont(font);
}

void FitText(QWidget *control, const QStringList &otherTexts)
{
    const QString shown = ShownText(control);
    const auto fits = [&] {
        bool all = TextMisfit(control).isEmpty();
        for (const QString &text : otherTexts) {
            ShowText(control, text);
            all = all && TextMisfit(control).isEmpty();
        }
        if (!otherTexts.isEmpty())
            ShowText(control, shown);
        return all;
    };
    if (fits())
        return;
    // The narrower face where the family has one; then the size steps down.
    QFont narrow = control->font();
    narrow.setStretch(QFont::SemiCondensed);
    for (int pixels = QFontInfo(control->font()).pixelSize(); pixels >= kSmallestTextPixels; --pixels) {
        control->setFont(PixelFont(narrow, pixels));
        if (fits())
            return;
    }
}
